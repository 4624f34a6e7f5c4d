/*
 * Exercises SetAttribute, which sets or clears the read-only, archive, hidden and system
 * attributes of each listed file, either in place or on copies written to an output folder. Each
 * test builds files in the fixture's folder and takes a fresh run context from the OperationTest
 * base. It calls SetAttribute once, then checks the stored attributes, the Unix write bits, the
 * recorded dialogs, the error count and the log. The card test mounts an exFAT image to see how
 * attributes that a file system cannot keep are reported.
 */
#include "engine/setattribute.h"

#include "tests/common/fsprobe.h"
#include "tests/common/opfixture.h"
#include "tests/common/scopedmount.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace tavil;
using namespace Qt::Literals::StringLiterals;
using engine::SetAttributeParams;
namespace Attr = platform::Attr;

namespace {

// Keeps the permission bits together with set-user-ID, set-group-ID and sticky, and drops the
// file-type bits of st_mode, so checks compare permissions alone.
mode_t modeOf(const QString& path)
{
    return test::statOf(path).st_mode & 07777;
}

// k = 0 read-only, 1 archive, 2 hidden, 3 system.
SetAttributeParams change(std::initializer_list<std::pair<int, bool>> changes)
{
    // Only the listed indexes are marked as chosen; every other attribute stays unchosen and so
    // keeps its value. A repeated index takes the last value given, e.g. {{2, true}, {2, false}}
    // clears hidden.
    SetAttributeParams p;
    for (const auto& [k, value] : changes) {
        p.AttributeChange[k] = true;
        p.AttributeValue[k] = value;
    }
    return p;
}

// Each run takes a fresh context().
class SetAttributeRun : public test::OperationTest {
protected:
    // Hidden, system and archive are kept in user extended attributes, so both folders must
    // support them; otherwise GTEST_SKIP here skips the whole test body.
    void SetUp() override
    {
        ASSERT_TRUE(src.isValid());
        ASSERT_TRUE(out.isValid());
        if (!test::userXattrsIn(src.path()) || !test::userXattrsIn(out.path()))
            GTEST_SKIP() << "no user extended attributes here: hidden, system and archive cannot be stored";
    }

    // On a failed read the EXPECT records a failure naming the path and 0 is returned, so the
    // comparison that follows fails too.
    quint32 attrs(const QString& path)
    {
        quint32 a = 0;
        EXPECT_TRUE(fs.readAttributes(path, &a).ok()) << path.toStdString();
        return a;
    }

    // A reference to the base fixture's folder, not a second temporary folder.
    test::TempDir& src = dir; // the folder of the run
    test::TempDir out;
};

// Each chosen attribute is set or cleared; the others keep their values.
TEST_F(SetAttributeRun, ChangesOnlyTheChosenAttributes)
{
    struct Case {
        const char* name;
        quint32 initial; // a fresh file has the archive attribute alone
        SetAttributeParams params;
        quint32 expected;
    };
    // For example clearArchiveSetSystem starts from Archive, chooses archive=false and
    // system=true, and expects System alone; readOnlyAlreadySet shows that setting a value already
    // present leaves it as it is.
    const Case cases[] = {
        {"setHidden", Attr::Archive, change({{2, true}}), Attr::Archive | Attr::Hidden},
        {"clearReadOnly", Attr::ReadOnly | Attr::Archive | Attr::System, change({{0, false}}),
         Attr::Archive | Attr::System},
        {"setReadOnlyAndHidden", Attr::Archive, change({{0, true}, {2, true}}),
         Attr::ReadOnly | Attr::Archive | Attr::Hidden},
        {"readOnlyAlreadySet", Attr::ReadOnly, change({{0, true}}), Attr::ReadOnly},
        {"clearArchiveSetSystem", Attr::Archive, change({{1, false}, {3, true}}), Attr::System},
        // Hidden and system change on a read-only file too.
        {"hiddenOnReadOnly", Attr::ReadOnly | Attr::Hidden | Attr::System, change({{2, false}}),
         Attr::ReadOnly | Attr::System},
        {"nothingChosen", Attr::Hidden, SetAttributeParams(), Attr::Hidden},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name) + ".txt";
        const QString path = src.createFile(name, "data");
        // The starting attributes are written before the context is made, replacing the
        // archive-only state of a fresh file.
        ASSERT_TRUE(fs.writeAttributes(path, c.initial).ok());
        auto ctx = context({name});
        EXPECT_FALSE(engine::SetAttribute(*ctx, c.params));
        EXPECT_EQ(attrs(path), c.expected);
        // Read-only is mirrored in the mode: no write bit for owner, group or others (0222)
        // exactly when the expected attributes hold ReadOnly; e.g. clearReadOnly must leave a
        // write bit set.
        EXPECT_EQ((modeOf(path) & 0222) == 0, (c.expected & Attr::ReadOnly) != 0);
        // Changing attributes never touches the contents.
        EXPECT_EQ(src.read(name), "data");
    }
    // Hidden is stored, never made by renaming to a dot name.
    EXPECT_TRUE(src.exists("setHidden.txt"));
    EXPECT_FALSE(src.exists(".setHidden.txt"));
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

// A clash in the output folder is counted; the file already there keeps its
// attributes, and the next file is copied and changed as usual.
TEST_F(SetAttributeRun, OutputClashWithSkipOptionChangesNoOtherFile)
{
    src.createFile("a.txt", "A");
    src.createFile("b.txt", "B");
    const QString oldA = out.createFile("a.txt", "old A");
    auto ctx = context({"a.txt", "b.txt"});
    ctx->outFolder = out.folder();
    ctx->outputButtonPressed = true;
    // fileDouble2 is the skip option: a clash in the output folder is counted without a dialog.
    ctx->opts.fileDouble2 = true;

    EXPECT_FALSE(engine::SetAttribute(*ctx, change({{2, true}})));
    EXPECT_EQ(ctx->errCount, 1);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(out.read("a.txt"), "old A");
    // The existing copy still has the archive-only state of a fresh file; hidden was not applied
    // to it.
    EXPECT_EQ(attrs(oldA), Attr::Archive);
    EXPECT_EQ(out.read("b.txt"), "B");
    // b.txt is copied, and only the copy becomes hidden.
    EXPECT_EQ(attrs(out.file("b.txt")), Attr::Archive | Attr::Hidden);
    // In output mode the source files keep their attributes.
    EXPECT_EQ(attrs(src.file("a.txt")), Attr::Archive);
    EXPECT_EQ(attrs(src.file("b.txt")), Attr::Archive);
}

// Without the skip option the clash is told with OK alone and never stops the
// run; the log names the file with the attribute mark.
TEST_F(SetAttributeRun, OutputClashIsToldAndLogged)
{
    src.createFile("a.txt", "A");
    src.createFile("b.txt", "B");
    out.createFile("b.txt", "old B");
    src.createFile("c.txt", "C");
    auto ctx = context({"a.txt", "b.txt", "c.txt"});
    ctx->outFolder = out.folder();
    ctx->outputButtonPressed = true;
    // The log must be open before the run for the entry checked below to be written.
    ASSERT_TRUE(openLog(*ctx));

    EXPECT_FALSE(engine::SetAttribute(*ctx, change({{3, true}})));
    EXPECT_EQ(ctx->errCount, 1);
    ASSERT_EQ(dialogs.shown.size(), 1);
    // The message names the existing destination path first and the source path second, with
    // carriage returns between its parts.
    EXPECT_EQ(dialogs.shown[0].text, out.folder() + u"b.txt\rと同じ名前のファイルが存在するため\r"_s
                                         + src.folder() + u"b.txt\rのファイルをコピーできませんでした。"_s);
    EXPECT_EQ(dialogs.shown[0].title, u"同名ファイルの存在"_s);
    // Style 0 here; the run carries on to c.txt, which is copied and made system below.
    EXPECT_EQ(dialogs.shown[0].style, 0);
    EXPECT_EQ(attrs(out.file("b.txt")), Attr::Archive);
    EXPECT_EQ(attrs(out.file("a.txt")), Attr::Archive | Attr::System);
    EXPECT_EQ(attrs(out.file("c.txt")), Attr::Archive | Attr::System);
    const QString logText = QString::fromUtf8(logBytes());
    // A log entry is the source path, CRLF, a tab and arrow, the destination path with the
    // attribute mark, and a blank line; the clashing file is logged like any other.
    EXPECT_TRUE(logText.contains(src.folder() + u"b.txt\r\n\t-> "_s + out.folder() + u"b.txt(属性変更)\r\n\r\n"_s))
        << logText.toStdString();
}

TEST_F(SetAttributeRun, VanishedFileIsPassedOverSilently)
{
    const QString b = src.createFile("b.txt", "B");
    // gone.txt does not exist; it is skipped with no dialog, no error count and no file created.
    auto ctx = context({"gone.txt", "b.txt"});
    EXPECT_FALSE(engine::SetAttribute(*ctx, change({{2, true}})));
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(ctx->errCount, 0);
    EXPECT_EQ(attrs(b), Attr::Archive | Attr::Hidden);
    EXPECT_EQ(src.list(), QStringList{"b.txt"});
    // Progress is set once per entry, the missing one included, and reset to 0 at the end.
    EXPECT_EQ(host.progressValues, (QList<int>{1, 2, 0}));
}

TEST_F(SetAttributeRun, WrapUpFollowsKeepList)
{
    src.createFile("a.txt", "A");
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "kept" : "emptied");
        // The host is reset on each pass so its counters start from zero for each keepList value.
        host = test::FakeHost();
        auto ctx = context({"a.txt"});
        ctx->opts.keepList = keep;
        EXPECT_FALSE(engine::SetAttribute(*ctx, change({{1, true}})));
        // Keeping the list means neither clearing nor refreshing; emptying it does each exactly
        // once.
        EXPECT_EQ(host.workListCleared, keep ? 0 : 1);
        EXPECT_EQ(host.fileListRefreshed, keep ? 0 : 1);
    }
}

} // namespace

namespace {

// On an exFAT card (exfat-fuse) hidden and read-only can be kept nowhere:
// each file is counted and logged with the attribute and its cause, and
// nothing on the card changes.
class CardAttributeRun : public test::OperationTest {};

TEST_F(CardAttributeRun, WhatAnExfatCardCantKeepIsTold)
{
    test::TempDir scratch;
    const QString folder = scratch.createDir(u"card"_s);
    // Mounts the image file onto the folder for the life of card.
    test::ScopedCard card(test::ScopedCard::Type::Exfat, scratch.file(u"card.img"_s), folder);
    if (!card.mounted())
        GTEST_SKIP() << "no exfat-fuse card: " << card.problem().toStdString();
    for (const char* name : {"IMG_0001.JPG", "IMG_0002.JPG"}) {
        QFile f(folder + u'/' + QString::fromLatin1(name));
        // Opening for writing creates an empty file; QFile closes it when f leaves scope at the
        // end of each pass.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    auto ctx = context({u"IMG_0001.JPG"_s, u"IMG_0002.JPG"_s});
    // The run works on the card folder instead of the fixture's folder.
    ctx->SourceFolder = folder;
    ASSERT_TRUE(openLog(*ctx));
    EXPECT_FALSE(engine::SetAttribute(*ctx, change({{0, true}, {2, true}})));

    // Two files each fail on two attributes, yet the count is 2: one error per file, not per
    // attribute.
    EXPECT_EQ(ctx->errCount, 2);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    const QString cause = u"このファイルシステムではできない操作です。"_s;
    // The whole log is compared, starting with the fixed header.
    QByteArray expected = test::kLogHeader;
    for (const QString& name : {u"IMG_0001.JPG"_s, u"IMG_0002.JPG"_s}) {
        const QString path = folder + u'/' + name;
        quint32 a = 0;
        ASSERT_TRUE(fs.readAttributes(path, &a).ok());
        EXPECT_EQ(a, Attr::Archive);
        // Each entry has the same path as source and destination, since the change is in place,
        // then one cause line per chosen attribute, read-only before hidden, then a blank line.
        expected += (path + u"\r\n\t-> "_s + path + u"(属性変更)\r\n\t読み取り専用： "_s + cause + u"\r\n\t隠しファイル： "_s
                     + cause + u"\r\n\r\n"_s)
                        .toUtf8();
    }
    EXPECT_EQ(QString::fromUtf8(logBytes()), QString::fromUtf8(expected));
}

} // namespace
