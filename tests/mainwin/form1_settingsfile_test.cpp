/*
 * Runs the main window over one real settings file in a temporary config folder, so a second
 * session reads what the first one wrote. FileBench wires a QtSettingsStore on that file into the
 * platform services, next to fake dialogs, clock, desktop and volumes. Its start and end load and
 * unload the window the way the program does. The tests cover a folder name whose bytes are not
 * valid UTF-8, and a settings folder that cannot be created.
 */
#include "mainwin/filebrowser.h"
#include "mainwin/form1.h"
#include "platform/gui/services.h"
#include "platform/fsname.h"
#include "platform/settingsstore.h"
#include "tests/common/fakes.h"
#include "tests/common/guifakes.h"
#include "tests/common/rawbytes.h"
#include "tests/common/tempdir.h"
#include "tests/common/testfs.h"
#include "tests/mainwin/windowbench.h"

#include <QAction>
#include <QUtf8StringView>

#include <gtest/gtest.h>

#include <memory>

namespace tavil::test {
namespace {

using namespace Qt::Literals::StringLiterals;

// The main window over the real settings file, started and ended as the
// program does it, so a restart reads what the last session wrote.
struct FileBench {
    TempDir home;
    TempDir dir;
    TempDir data;
    TempDir config;
    TestFileSystem fs;
    FakeDialogs dialogs;
    FakeClock clock;
    FakeDesktop desktop;
    FakeVolumes volumes;
    // Built from config, so config must be declared above this member, because members are
    // initialised in declaration order.
    QString settingsPath = config.file(u"Tavil/Tavil.conf"_s);
    std::unique_ptr<platform::QtSettingsStore> store;
    std::unique_ptr<platform::Services> services;
    std::unique_ptr<mainwin::Form1> form;

    // Makes a new store on each call, so a second start reads the file from disk and carries no
    // state over from the last session. Form_Load must succeed. One Timer1_Timer tick then runs
    // before the test acts.
    void start()
    {
        store = std::make_unique<platform::QtSettingsStore>(settingsPath);
        store->reportTo(&dialogs);
        services = std::make_unique<platform::Services>(platform::Services{
            fs, *store, dialogs, clock, desktop, volumes, data.file(u"errlog"_s), home.path()});
        form = std::make_unique<mainwin::Form1>(*services, QString());
        ASSERT_TRUE(form->Form_Load());
        form->Timer1_Timer();
    }
    // Form_Unload is where the session's settings reach the file, which the tests read only after
    // this. The resets run in reverse order of construction, so the form and the services are gone
    // before the store they were built on.
    void end()
    {
        form->Form_Unload();
        form.reset();
        services.reset();
        store.reset();
    }
};

TEST(Form1SettingsFile, AStartFolderAndAShortcutNotInUtf8SurviveARestart)
{
    FileBench b;
    // The last byte makes the name invalid UTF-8. The sibling "caf" exists so that a conversion
    // which dropped that byte would land on a real, different folder instead of failing.
    const QByteArray cafe = b.dir.root() + "/caf\xE9";
    ASSERT_TRUE(raw::makeDir(cafe));
    ASSERT_TRUE(raw::makeDir(b.dir.root() + "/caf"));
    // The QString the program uses for these exact bytes. Both sessions compare path() against it.
    const QString folder = platform::nameFromBytes(cafe);

    b.start();
    ASSERT_EQ(b.form->browser().setPath(folder), platform::Err::None);
    // Stores the current folder as shortcut 0, which appears in the file below as Dir0.
    control<QAction>(*b.form, "mnuPopup2Reg")->trigger();
    b.end();

    const QByteArray text = b.config.read(u"Tavil/Tavil.conf"_s);
    EXPECT_TRUE(QUtf8StringView(text).isValidUtf8()) << text.constData();
    // The odd byte is written as the escape backslash, x, E, 9. This keeps the whole file valid
    // UTF-8 and still lets the exact bytes be read back.
    EXPECT_TRUE(text.contains("\nDir=" + b.dir.root() + "/caf\\xE9\n")) << text.constData();
    EXPECT_TRUE(text.contains("\nDir0=" + b.dir.root() + "/caf\\xE9\n")) << text.constData();

    b.start();
    EXPECT_EQ(b.form->browser().path(), folder);
    ASSERT_TRUE(shortcutEntry(*b.form, 0)->isVisible());
    EXPECT_EQ(shortcutEntry(*b.form, 0)->data().toString(), folder);
    // The shortcut leads to its own folder, not to the one named "caf".
    ASSERT_EQ(b.form->browser().setPath(b.home.path()), platform::Err::None);
    // The test moved to home first, so a path equal to folder here can only come from the
    // shortcut.
    shortcutEntry(*b.form, 0)->trigger();
    EXPECT_EQ(b.form->browser().path(), folder);
    b.end();
    // Covers both sessions: the name never caused a message.
    EXPECT_TRUE(b.dialogs.shown.isEmpty());
}

TEST(Form1SettingsFile, SettingsThatCannotBeSavedAreToldOnceAtTheEnd)
{
    FileBench b;
    // A file where the settings' folder should be.
    b.config.createFile(u"Tavil"_s, "not a folder");
    b.start();
    // Nothing is told while loading, even though the folder is blocked.
    EXPECT_TRUE(b.dialogs.shown.isEmpty());
    b.end();
    ASSERT_EQ(b.dialogs.shown.size(), 1);
    EXPECT_EQ(b.dialogs.shown[0].title, u"設定ﾌｧｲﾙ"_s);
    EXPECT_EQ(b.dialogs.shown[0].style, 48);
    // section(…, 0, 1) keeps the first two CRLF-separated lines, the fixed sentence and the
    // settings path. Anything after them is not checked.
    EXPECT_EQ(b.dialogs.shown[0].text.section(u"\r\n"_s, 0, 1),
              u"設定ﾌｧｲﾙに書き込むことができませんでした。\r\n"_s + b.settingsPath);
    // The blocking file is left exactly as it was.
    EXPECT_EQ(b.config.read(u"Tavil"_s), QByteArray("not a folder"));
}

} // namespace
} // namespace tavil::test
