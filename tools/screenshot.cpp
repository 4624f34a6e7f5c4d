// Draws the main window as a user sees it, for the README: a folder of
// photos listed, the numbering tab filled in. Run it under a real X server
// (scripts/screenshot.sh starts one with Xvfb).
//
//   tavil_screenshot OUT.png [TAB]    (TAB: 1 to 8, the numbering tab when left out)

#include "mainwin/filebrowser.h"
#include "mainwin/form1.h"
#include "mainwin/selectedlists.h"
#include "mainwin/tabpages.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/gui/desktop.h"
#include "platform/gui/screenscale.h"
#include "platform/gui/services.h"
#include "platform/linuxfilesystem.h"
#include "platform/settingsstore.h"
#include "platform/volumes.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

using namespace tavil;

namespace {

// No box may wait for an answer here.
class SilentDialogs final : public platform::Dialogs {
public:
    // Any message box counts as answered with Ok.
    platform::MsgButton msgBox(const QString&, const QString&, int) override { return platform::MsgButton::Ok; }
    // An input box hands back its default text unchanged.
    QString inputBox(const QString&, const QString&, const QString& def) override { return def; }
};

} // namespace

int main(int argc, char** argv)
{
    platform::chooseWholeScreenScale();
    QApplication app(argc, argv);
    // Only OUT.png is required; TAB is optional.
    if (argc < 2) {
        std::fprintf(stderr, "usage: tavil_screenshot OUT.png\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    // QTemporaryDir removes itself when main returns, taking the made-up photo folder and the
    // error log with it.
    QTemporaryDir home;
    const QString photos = home.path() + QStringLiteral("/写真");
    QDir().mkpath(photos);
    const QStringList names = {
        QStringLiteral("IMG_0412.jpg"),         QStringLiteral("IMG_0413.jpg"),
        QStringLiteral("IMG_0414.jpg"),         QStringLiteral("IMG_0415.jpg"),
        QStringLiteral(u"京都_金閣寺.jpg"),     QStringLiteral(u"京都_清水寺.jpg"),
        QStringLiteral(u"ｽｷｬﾝ_001.tif"),        QStringLiteral("DSC00781.JPG"),
        QStringLiteral("DSC00782.JPG"),         QStringLiteral(u"旅行メモ.txt"),
    };
    // Opening each name for writing creates it as an empty file. If any file can't be created, the
    // run ends with status 1.
    for (const QString& n : names) {
        QFile f(photos + u'/' + n);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
    }

    platform::LinuxFileSystem fs;
    platform::MemorySettingsStore store;
    // The folder is written as Setting/Dir before the form is built from the store.
    store.write(QStringLiteral("Setting"), QStringLiteral("Dir"), photos);
    SilentDialogs dialogs;
    platform::SystemClock clock;
    platform::QtDesktop desktop;
    platform::SystemVolumes volumes;
    platform::Services services{fs, store, dialogs, clock, desktop, volumes, home.path() + QStringLiteral("/errlog"),
                                home.path()};
    mainwin::Form1 form(services, QString());
    // If Form_Load fails, the run ends with status 1 before anything is shown.
    if (!form.Form_Load())
        return 1;
    form.Timer1_Timer();
    form.setGeometryTwips(0, 0, 7650, 7200);
    // A TAB argument that is no number makes std::atoi return 0, and that value is passed on as it
    // is.
    form.tabs().selectTab(argc > 2 ? std::atoi(argv[2]) : 1);
    form.tabs().Text1->setText(QStringLiteral("_"));
    form.tabs().Text2->setText(QStringLiteral("1"));
    form.tabs().Text6->setText(QStringLiteral("3"));
    form.lists().Check1->click();
    form.browser().selectAllFiles();
    form.lists().Command1_Click();
    form.show();
    // The grab waits 1500 ms after show so the window can lay out and paint. The exit status tells
    // whether the PNG was written.
    QTimer::singleShot(1500, &form, [&] {
        const bool saved = form.grab().save(out);
        std::printf("%s %s\n", saved ? "saved" : "could not save", qPrintable(out));
        QCoreApplication::exit(saved ? 0 : 1);
    });
    return app.exec();
}
