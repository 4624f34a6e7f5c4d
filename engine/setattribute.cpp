#include "engine/setattribute.h"

#include "engine/operation.h"
#include "engine/runcontext.h"
#include "platform/dialogs.h"
#include "platform/filesystem.h"
#include "support/classfile.h"

namespace tavil::engine {

using platform::FsStatus;

namespace {

const QString kLogSuffix = QStringLiteral("(属性変更)");

// The captions of the tab's attributes, k = 0 to 3, which name them in the
// error log.
const QString kCaptions[4] = {QStringLiteral("読み取り専用"), QStringLiteral("アーカイブ"),
                              QStringLiteral("隠しファイル"), QStringLiteral("システム")};

// Every chosen attribute is tried, whichever other fails; what could not be
// set comes back as "caption: cause". A file that vanished stays vanished,
// silently. Hidden is a stored attribute; the file is never renamed to a
// dot name.
QStringList applyAttributes(support::classFile& file, const SetAttributeParams& p)
{
    QStringList refused;
    for (int k = 0; k < 4; ++k) {
        if (!p.AttributeChange[k])
            continue;
        const bool value = p.AttributeValue[k];
        switch (k) {
        case 0: file.setReadOnly(value); break;
        case 1: file.setArchive(value); break;
        case 2: file.setHidden(value); break;
        case 3: file.setSystem(value); break;
        }
        if (const FsStatus st = file.lastWriteStatus(); !st.ok())
            refused << kCaptions[k] + QStringLiteral("： ") + platform::causeText(st);
    }
    return refused;
}

bool anyChange(const SetAttributeParams& p)
{
    for (const bool change : p.AttributeChange) {
        if (change)
            return true;
    }
    return false;
}

} // namespace

bool SetAttribute(RunContext& ctx, const SetAttributeParams& params)
{
    // The lists stay usable during the pauses, so the loop works on a copy.
    const QStringList list = ctx.objList;
    OperationLoop loop(ctx);
    const int n = static_cast<int>(list.size());
    loop.begin(n, false);
    support::classFile file(ctx.fs, ctx.dialogs);

    for (int i = 0; i < n; ++i) {
        if (loop.abortRequested(i))
            return true;
        QString working;
        // A clash is only ever told, with OK alone: it never stops the run.
        const QString& name = list.at(i);
        const auto s = loop.workingFile(name, loop.copyClash(name, kLogSuffix, platform::MsgStyle::Ok), &working);
        if (s == OperationLoop::Step::Stop)
            return true;
        if (s == OperationLoop::Step::Go) {
            // A link can carry no attribute of its own; its target's are
            // never changed in its place.
            if (anyChange(params) && ctx.fs.stat(working).isSymlink) {
                loop.refuseLink(loop.copyClash(name, kLogSuffix, platform::MsgStyle::Ok));
            } else {
                file.setFileName(working);
                // What could not be set is counted and logged; the run goes on.
                if (const QStringList refused = applyAttributes(file, params); !refused.isEmpty())
                    loop.countRefused(loop.copyClash(name, kLogSuffix, platform::MsgStyle::Ok), refused);
            }
        }
        loop.setProgress(i + 1);
    }

    const bool clear = !ctx.opts.keepList;
    return loop.finish(clear, clear);
}

} // namespace tavil::engine
