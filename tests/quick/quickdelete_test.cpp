// Deletion by conditions, run from the window in the delete mode on a small
// fixture: which files survive each condition.

#include "tests/quick/quickfixture.h"

#include "platform/filesystem.h"
#include "quick/form4.h"
#include "tests/common/datahomeguard.h"
#include "tests/common/faults.h"
#include "tests/common/fsprobe.h"
#include "tests/common/rawbytes.h"
#include "tests/common/scopedmount.h"
#include "tests/common/tzguard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTest>
#include <QTimeEdit>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using tavil::platform::MsgButton;
using tavil::quick::QuickMode;

namespace tavil::test {
namespace {

// The confirmation every run asks before deleting, written as title and text joined by '|', which
// is the form the expectations compare with boxes().
const QString kQuestion = u"ファイルの削除|条件にあったファイルを削除します。\r\nよろしいですか？"_s;
// Opening words of the report that follows a trash run that left files behind; ToTheTrashOfACard
// filters boxes() by it to show that no such report appeared.
const QString kStayedPrefix = u"ゴミ箱へ移せなかった "_s;

// dir1: a.txt, b.doc, a hidden .h.txt, a read-only r.txt; dir2: c.txt.
class QuickDelete : public QuickFixture {
protected:
    // Runs before every test in this file. The store values set up the window in delete mode with
    // Trash at "0"; tests tick Check1 when they want the trash. They also give the pattern list
    // its saved entries, and ThePatternIsTheOneTheBoxShows relies on "*.doc" sitting at index 1.
    QuickDelete()
    {
        a = dir.createFile(u"dir1/a.txt"_s, "a");
        b = dir.createFile(u"dir1/b.doc"_s, "b");
        h = dir.createFile(u"dir1/.h.txt"_s, "h");
        // r.txt is made mode 0444 on the next line, so it is the one fixture file the read-only
        // condition picks out.
        r = dir.createFile(u"dir1/r.txt"_s, "r");
        ::chmod(QFile::encodeName(r).constData(), 0444);
        c = dir.createFile(u"dir2/c.txt"_s, "c");
        store.setValue(u"QuickPos"_s, u"tlBar"_s, u"Del"_s);
        store.setValue(u"QuickPos"_s, u"Trash"_s, u"0"_s);
        store.setValue(u"FilePatt"_s, u"All"_s, u"2"_s);
        store.setValue(u"FilePatt"_s, u"Patt0"_s, u"*.doc"_s);
        store.setValue(u"FilePatt"_s, u"Patt1"_s, u"*.txt"_s);
    }

    // Opens the window and drops the paths on it. Tests that need an empty collection call open()
    // alone instead.
    quick::Form4& openAndDrop(const QStringList& paths)
    {
        quick::Form4& w = open();
        drop(paths);
        return w;
    }
    // Every fixture path, the hidden and read-only ones included, with dir1's files before dir2's.
    QStringList all() const { return {a, b, h, r, c}; }
    // The survivors, by name, of both folders.
    QStringList left() const { return dir.list(u"dir1"_s) + dir.list(u"dir2"_s); }
    // Clears the box first because keyClicks appends to whatever the line edit holds; without it a
    // second call would run the old and new patterns together.
    void typePattern(const QString& text)
    {
        window->Combo1->lineEdit()->clear();
        QTest::keyClicks(window->Combo1->lineEdit(), text);
    }
    // Empties the recorded dialogs first, so boxes() and dialogs.shown[n] index only this run's
    // boxes. desktop.beeps is not reset, so it counts across runs.
    void run()
    {
        dialogs.shown.clear();
        window->mnuFileDel_Click();
    }
    // As the tests use the tabs: 0 is the name pattern, 1 the attributes (Check2 and Check3), and
    // 2 the dates (the pickers and Option1 to Option5).
    void chooseTab(int tab) { window->TabStrip1->setCurrentIndex(tab); }

    // Full paths, kept so that tests can drop them or name them in fault rules.
    QString a, b, h, r, c;
};

TEST_F(QuickDelete, NamePatternDeletesDroppedFilesOfTheListedFolder)
{
    openAndDrop(all());
    typePattern(u"*.txt"_s);
    run();
    // With all five dropped and "*.txt", a.txt and r.txt go, so the 0444 mode does not protect
    // r.txt. Hidden .h.txt and dir2's c.txt stay.
    EXPECT_EQ(left(), (QStringList{u".h.txt"_s, u"b.doc"_s, u"c.txt"_s}));
    EXPECT_EQ(boxes(), QStringList{kQuestion});
    // The question box must carry style 36; the boxes that refuse or report later carry 48.
    EXPECT_EQ(dialogs.shown[0].style, 36);
    EXPECT_EQ(desktop.beeps, 1);
    EXPECT_EQ(window->collection().size(), 5) << "the collection stays";

    // Again, to the trash, by an attribute the deleted r.txt had: the files
    // already gone are passed over without a word.
    window->Check1->setChecked(true);
    typePattern(u"*.*"_s);
    chooseTab(1);
    // Check2[i] turns on the test of attribute i and Check3[i] gives the wanted value; index 1 is
    // read-only, as the tests' own comments name it.
    window->Check2[1]->setChecked(true);
    window->Check3[1]->setChecked(true);
    // Nothing left is read-only, and a.txt and r.txt, already gone, raise no error box, so the
    // only box is the question. The beep count still rises to 2 although nothing is deleted.
    run();
    EXPECT_EQ(boxes(), QStringList{kQuestion});
    EXPECT_EQ(left(), (QStringList{u".h.txt"_s, u"b.doc"_s, u"c.txt"_s}));
    EXPECT_EQ(desktop.beeps, 2);
}

TEST_F(QuickDelete, EnterInThePatternBoxDeletes)
{
    openAndDrop(all());
    typePattern(u"*.doc"_s);
    // Return in the pattern box starts the same deletion as the menu command, asking the same
    // single question.
    QTest::keyClick(window->Combo1->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(boxes(), QStringList{kQuestion}) << "no numbered menu, one question";
    EXPECT_EQ(left(), (QStringList{u".h.txt"_s, u"a.txt"_s, u"r.txt"_s, u"c.txt"_s}));
    EXPECT_EQ(window->Combo1->count(), 3) << "Enter adds nothing to the list";
}

TEST_F(QuickDelete, ThePatternIsTheOneTheBoxShows)
{
    openAndDrop(all());
    typePattern(u"*.txt"_s);
    // Picked from the list: the box shows "*.doc", and that deletes.
    window->Combo1->setCurrentIndex(1);
    // Guards the premise: if the saved order changed, index 1 would no longer be "*.doc" and the
    // test would prove nothing.
    ASSERT_EQ(window->Combo1->currentText(), u"*.doc"_s);
    run();
    EXPECT_EQ(left(), (QStringList{u".h.txt"_s, u"a.txt"_s, u"r.txt"_s, u"c.txt"_s}));
}

TEST_F(QuickDelete, AnAttributeRunLeavesTheTypedPatternAsItIs)
{
    openAndDrop(all());
    typePattern(u"*.txt;"_s);
    chooseTab(1);
    window->Check2[3]->setChecked(true); // system set: no file has it
    window->Check3[3]->setChecked(true);
    run();
    // The attribute run takes nothing, because no file has the system bit. Switching back to tab 0
    // then shows that the typed "*.txt;" still deletes a.txt and r.txt.
    EXPECT_EQ(left().size(), 5);
    chooseTab(0);
    run();
    EXPECT_EQ(left(), (QStringList{u".h.txt"_s, u"b.doc"_s, u"c.txt"_s}));
}

TEST_F(QuickDelete, AttributesCombinedByAndOrOr)
{
    // Archive wanted set, read-only wanted clear; r.txt has both set.
    for (const bool useOr : {false, true}) {
        SCOPED_TRACE(useOr ? "OR" : "AND");
        // Only r.txt is dropped, so each pass can touch that file alone.
        openAndDrop({r});
        chooseTab(1);
        window->Check2[0]->setChecked(true);
        window->Check3[0]->setChecked(true);
        window->Check2[1]->setChecked(true);
        window->Check3[1]->setChecked(false);
        // Option6[0] chooses AND and Option6[1] chooses OR, by the trace label. With AND, r.txt
        // fails the read-only-clear test and stays; with OR, its archive bit is enough to delete
        // it.
        window->Option6[useOr ? 1 : 0]->setChecked(true);
        run();
        EXPECT_EQ(dir.exists(u"dir1/r.txt"_s), !useOr);
        // Destroys the window, so the next pass opens and drops afresh with unticked boxes.
        window.reset();
    }
    // The others were not dropped.
    EXPECT_EQ(left(), (QStringList{u".h.txt"_s, u"a.txt"_s, u"b.doc"_s, u"c.txt"_s}));
}

TEST_F(QuickDelete, AttributeConditionReachesHiddenAndOtherFolders)
{
    openAndDrop(all());
    chooseTab(1);
    window->Check2[2]->setChecked(true); // hidden, wanted set
    window->Check3[2]->setChecked(true);
    // Hidden wanted set takes .h.txt alone, although it sits in dir1 beside the other files.
    run();
    EXPECT_EQ(left(), (QStringList{u"a.txt"_s, u"b.doc"_s, u"r.txt"_s, u"c.txt"_s}));

    window->Check3[2]->setChecked(false); // not hidden: every other one
    run();
    // Hidden wanted clear takes the other four, from both folders, so dir2 is reached by this
    // condition.
    EXPECT_TRUE(left().isEmpty());
}

TEST_F(QuickDelete, NoAttributeTested)
{
    openAndDrop(all());
    chooseTab(1);
    // With the attribute tab chosen and no box ticked, the question still comes first. A second
    // box then refuses the run with style 48, nothing is deleted, and no beep sounds.
    run();
    EXPECT_EQ(boxes(), (QStringList{kQuestion, u"ファイルの削除|1つ以上チェックする必要があります。"_s}));
    EXPECT_EQ(dialogs.shown[1].style, 48);
    EXPECT_EQ(left().size(), 5);
    EXPECT_EQ(desktop.beeps, 0);
}

TEST_F(QuickDelete, NoAnswerOrNothingDropped)
{
    open();
    run();
    // With nothing dropped, the command shows no box at all, not even the question.
    EXPECT_TRUE(dialogs.shown.isEmpty());
    drop(all());
    // dialogs.answers queues the reply to the question; answering No leaves all five files in
    // place and sounds no beep.
    dialogs.answers = {MsgButton::No};
    run();
    EXPECT_EQ(boxes(), QStringList{kQuestion});
    EXPECT_EQ(left().size(), 5);
    EXPECT_EQ(desktop.beeps, 0);
}

TEST_F(QuickDelete, EmptyListingDeletesNothingUnderAnyCondition)
{
    openAndDrop(all());
    typePattern(u"*.xyz"_s);
    // On every tab, "*.xyz" leaves the listing empty. So neither the attribute condition nor a
    // date in 2100 deletes anything, yet the question is still asked each time.
    for (int tab = 0; tab < 3; ++tab) {
        SCOPED_TRACE(tab);
        chooseTab(tab);
        window->Check2[0]->setChecked(true);
        window->Check3[0]->setChecked(true);
        window->DTPicker1->setDate(QDate(2100, 1, 1)); // everything is older
        run();
        EXPECT_EQ(boxes(), QStringList{kQuestion});
        EXPECT_EQ(left().size(), 5);
    }
    // No run beeps when the listing is empty.
    EXPECT_EQ(desktop.beeps, 0);
}

class QuickDeleteByDate : public QuickDelete {
protected:
    // Declared before moment, so the JST-9 zone is set when moment is built, since members are
    // initialised in declaration order. moment is then 12:00 local, which is 03:00 UTC.
    TzGuard tz{"JST-9"};
    const QDateTime moment{QDate(2020, 5, 1), QTime(12, 0, 0)};

    // Makes dates/<name> and sets its access and write times. A failed setTimes is recorded as a
    // test failure, but the path is still returned.
    QString fileAt(const QString& name, timespec access, timespec write)
    {
        const QString path = dir.createFile(u"dates/"_s + name);
        EXPECT_TRUE(setTimes(path, access, write));
        return path;
    }
    timespec at(qint64 offsetSeconds, long nanoseconds = 0) const
    {
        // Offsets are seconds from moment; for example, at(0, 700000000) is 12:00:00.7 on the
        // chosen day and at(-1) is 11:59:59.
        return timespec{time_t(moment.toSecsSinceEpoch() + offsetSeconds), nanoseconds};
    }
    // Goes to the date tab and picks the stamp and the direction. As these tests use them, Option1
    // is creation, Option2 last write and Option3 access, while Option5 deletes older files and
    // Option4 newer ones.
    void setMoment(QRadioButton* stamp, QRadioButton* direction)
    {
        chooseTab(2);
        stamp->setChecked(true);
        direction->setChecked(true);
        window->DTPicker1->setDate(moment.date());
        window->DTPicker2->setTime(moment.time());
    }
};

TEST_F(QuickDeleteByDate, LastWriteStrictlyOlderOrNewer)
{
    const timespec old = at(-86400);
    // Writes at 11:59:59, 12:00:00.7 and 12:00:01, with every access time a day earlier, so only
    // the write stamp decides.
    const QStringList files{fileAt(u"before.txt"_s, old, at(-1)), fileAt(u"equal.txt"_s, old, at(0, 700000000)),
                            fileAt(u"after.txt"_s, old, at(1))};
    openAndDrop(files);
    setMoment(window->Option2, window->Option5);
    // Older than 12:00:00 takes before.txt only.
    run();
    EXPECT_EQ(dir.list(u"dates"_s), (QStringList{u"after.txt"_s, u"equal.txt"_s}));
    setMoment(window->Option2, window->Option4);
    run();
    // equal.txt was written 0.7 s after 12:00:00, inside the same second, so it stays for both
    // directions.
    EXPECT_EQ(dir.list(u"dates"_s), QStringList{u"equal.txt"_s}) << "equal to the second is neither";
}

TEST_F(QuickDeleteByDate, AccessDayCountsFromMidnight)
{
    // Accessed at 10:00 on the chosen day; the time box says 12:00, but the
    // access date compares with the day's start.
    const QString f = fileAt(u"read.txt"_s, at(-2 * 3600), at(-86400 * 30));
    openAndDrop({f});
    setMoment(window->Option3, window->Option5);
    // The time picker is disabled once the access stamp is chosen.
    EXPECT_FALSE(window->DTPicker2->isEnabled());
    // Older than midnight of May 1 does not take a file accessed at 10:00 that day, so it stays.
    run();
    EXPECT_TRUE(dir.exists(u"dates/read.txt"_s));
    // Newer than midnight takes it, even though 10:00 is earlier than the 12:00 still in the time
    // box.
    setMoment(window->Option3, window->Option4);
    run();
    EXPECT_FALSE(dir.exists(u"dates/read.txt"_s));
}

TEST_F(QuickDeleteByDate, UnknownCreationTimeNeverDeletes)
{
    fs.hideCreation = true;
    openAndDrop(all());
    typePattern(u"*.*"_s);
    for (QRadioButton* direction : {window->Option5, window->Option4}) {
        setMoment(window->Option1, direction);
        // The dates, 2100 for older and 1990 for newer, are ones any real time would satisfy; with
        // creation times hidden, all five files still stay.
        window->DTPicker1->setDate(direction == window->Option5 ? QDate(2100, 1, 1) : QDate(1990, 1, 1));
        run();
        EXPECT_EQ(left().size(), 5);
    }
}

TEST_F(QuickDeleteByDate, KnownCreationTimeDeletes)
{
    const QString f = dir.createFile(u"dates/made.txt"_s);
    // Only a creation time is written, a minute before moment; the test skips where the file
    // system cannot store one.
    if (!fs.writeTimes(f, moment.addSecs(-60), QDateTime(), QDateTime()).ok())
        GTEST_SKIP() << "this file system keeps no creation time";
    openAndDrop({f});
    setMoment(window->Option1, window->Option4);
    run();
    // Created at 11:59, the file is not newer than 12:00, so it stays; older, on the next run,
    // deletes it.
    EXPECT_TRUE(dir.exists(u"dates/made.txt"_s));
    setMoment(window->Option1, window->Option5);
    run();
    EXPECT_FALSE(dir.exists(u"dates/made.txt"_s));
}

TEST_F(QuickDelete, ToTheTrashNeverForGood)
{
    Faults faults;
    // Faults records each call fs makes, so the test can prove that the trash run never uses
    // unlink.
    fs.injectErrno = faults.injector();
    openAndDrop(all());
    window->Check1->setChecked(true);
    typePattern(u"*.txt"_s);
    run();
    EXPECT_EQ(left(), (QStringList{u".h.txt"_s, u"b.doc"_s, u"c.txt"_s}));
    EXPECT_FALSE(faults.called(u"unlink"_s));
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/Trash/files"_s;
    const QStringList trashed = QDir(trash).entryList(QDir::Files | QDir::Hidden);
    EXPECT_TRUE(trashed.contains(u"a.txt"_s)) << trashed.join(u' ').toStdString();
    EXPECT_TRUE(trashed.contains(u"r.txt"_s));
    // r.txt reaches Trash/files under the generic data location, and its 0444 mode is still intact
    // there.
    EXPECT_EQ(raw::statOf(QFile::encodeName(trash + u"/r.txt"_s)).st_mode & 0777, 0444u)
        << "attributes are not touched on the way to the trash";

    // A trash that can't be reached leaves the file where it is.
    faults.calls.clear();
    // Every renameat2 fails with EXDEV, the cross-device error. b.doc stays where it is and unlink
    // is still not tried, so the trash never turns into deleting for good.
    faults.rule = [](const QString& call, const QString&) { return call == u"renameat2" ? EXDEV : 0; };
    typePattern(u"*.doc"_s);
    run();
    EXPECT_TRUE(dir.exists(u"dir1/b.doc"_s));
    EXPECT_FALSE(faults.called(u"unlink"_s));
    // The report counts the one file under the reason that no usable trash was within reach.
    EXPECT_EQ(boxes(), (QStringList{kQuestion, u"ファイルの削除|"_s + kStayedPrefix
                                                   + u"1 個のファイルは削除されずに残っています。\r\n"
                                                     u"ゴミ箱が使えない場所にあるもの: 1 個"_s}));
}

// Cards and USB disks have a trash of their own, also where the file system
// has no RENAME_NOREPLACE (both FUSE drivers) or no hard links (exFAT).
TEST_F(QuickDelete, ToTheTrashOfACard)
{
    // One pass for exFAT and one for NTFS. GTEST_SKIP leaves the whole test, so if exFAT cannot
    // mount, the NTFS pass does not run either.
    for (const ScopedCard::Type type : {ScopedCard::Type::Exfat, ScopedCard::Type::Ntfs}) {
        const QString name = QString::fromLatin1(ScopedCard::name(type));
        SCOPED_TRACE(name.toStdString());
        ScopedCard card(type, dir.file(name + u".img"_s), dir.createDir(name));
        if (!card.mounted())
            GTEST_SKIP() << name.toStdString() << ": " << card.problem().toStdString();
        const QString photo = dir.createFile(name + u"/photo.txt"_s, "p");
        openAndDrop({photo});
        window->Check1->setChecked(true);
        typePattern(u"*.txt"_s);
        run();
        EXPECT_FALSE(dir.exists(name + u"/photo.txt"_s));
        // The file lands with its content in the card's own .Trash-<uid>/files, and no "stayed"
        // report appears.
        EXPECT_EQ(dir.read(name + u"/.Trash-%1/files/photo.txt"_s.arg(::getuid())), "p");
        EXPECT_EQ(boxes().filter(kStayedPrefix), QStringList());
        // Closed inside the pass, so the next pass opens a fresh window for its own card.
        closeWindow();
    }
}

// A trash that won't take a file leaves it, and the run ends by saying how
// many stayed and why; the files the trash took are gone.
TEST_F(QuickDelete, WhatTheTrashRefusedStaysAndIsCounted)
{
    // The name is 247 + 4 = 251 characters; adding ".trashinfo" would make 261, more than a
    // 255-byte name allows.
    const QString longName = QString(247, u'x') + u".txt"_s; // no room for ".trashinfo"
    const struct {
        const char* name;
        bool trashIsAFile;
        QStringList left;
        QString told;
    } cases[] = {
        {"trashIsAFile", true, {u".h.txt"_s, u"a.txt"_s, u"b.doc"_s, u"r.txt"_s, longName, u"c.txt"_s},
         kStayedPrefix + u"3 個のファイルは削除されずに残っています。\r\n"
                         u"ゴミ箱が使えない場所にあるもの: 3 個"_s},
        {"nameTooLongForItsRecord", false, {u".h.txt"_s, u"b.doc"_s, longName, u"c.txt"_s},
         kStayedPrefix + u"1 個のファイルは削除されずに残っています。\r\n"
                         u"ファイル名が長すぎてゴミ箱に記録できないもの: 1 個"_s},
    };
    const QString lengthy = dir.createFile(u"dir1/"_s + longName, "long");
    // The cases run in order. The first deletes nothing, so the second starts with every fixture
    // file and the long name still present.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir data;
        // Each pass gets its own data home, so one pass's trash never carries over. In the first
        // case a plain file named Trash blocks the trash folder, so a.txt, r.txt and the long name
        // all stay and are counted as 3.
        const DataHomeGuard home(data.root());
        if (c.trashIsAFile)
            data.createFile(u"Trash"_s, "not a folder");
        openAndDrop(all() << lengthy);
        window->Check1->setChecked(true);
        typePattern(u"*.txt"_s);
        run();
        EXPECT_EQ(left(), c.left);
        EXPECT_EQ(boxes(), (QStringList{kQuestion, u"ファイルの削除|"_s + c.told}));
        EXPECT_EQ(dialogs.shown.last().style, 48);
        // The blocking file keeps its text; in the second case Trash is a folder, which reads as
        // empty.
        EXPECT_EQ(data.read(u"Trash"_s).isEmpty(), !c.trashIsAFile);
        window.reset();
    }
}

// Deleting needs only the folder's permission: the file's mode and
// attributes, which a second hard link elsewhere shares, stay as they were.
TEST_F(QuickDelete, ASecondHardLinkKeepsItsModeAndAttributes)
{
    const QByteArray link = QFile::encodeName(dir.file(u"dir2/r-again.txt"_s));
    // r.txt and r-again.txt now share one inode, so a change to the deleted name's mode or
    // attributes would show on the survivor.
    ASSERT_EQ(::link(QFile::encodeName(r).constData(), link.constData()), 0);
    // The attribute half runs only where user extended attributes work in the temporary folder.
    const bool xattrs = userXattrsWork(dir.path());
    if (xattrs) {
        ::chmod(QFile::encodeName(r).constData(), 0644);
        ASSERT_TRUE(fs.writeAttributes(r, platform::Attr::ReadOnly | platform::Attr::Hidden | platform::Attr::System).ok());
    }
    openAndDrop(all());
    chooseTab(1);
    window->Check2[1]->setChecked(true); // read-only, wanted set
    window->Check3[1]->setChecked(true);
    run();
    EXPECT_FALSE(dir.exists(u"dir1/r.txt"_s));
    const QString again = QFile::decodeName(link);
    // The surviving link still reads 0444, so the deletion changed nothing on the shared inode.
    EXPECT_EQ(statOf(again).st_mode & 0777, 0444u);
    if (xattrs) {
        quint32 attrs = 0;
        ASSERT_TRUE(fs.readAttributes(again, &attrs).ok());
        EXPECT_EQ(attrs & (platform::Attr::ReadOnly | platform::Attr::Hidden | platform::Attr::System),
                  platform::Attr::ReadOnly | platform::Attr::Hidden | platform::Attr::System);
    }
}

// Deleting for good: a file that can't be deleted stays, and the run ends by
// saying how many stayed and why, as the trash does; a file gone meanwhile
// has not stayed.
TEST_F(QuickDelete, WhatCouldNotBeDeletedForGoodIsToldAndCounted)
{
    const QString d = dir.createFile(u"dir1/d.txt"_s, "d");
    const QString e = dir.createFile(u"dir1/e.txt"_s, "e");
    Faults faults;
    faults.rule = [&](const QString& call, const QString& path) {
        if (call != u"unlink")
            return 0;
        if (path == a || path == d)
            return EACCES; // a folder the user may not write
        if (path == r)
            return EBUSY; // an entry in use: a mount point
        if (path == e)
            return ENOENT; // deleted by another program meanwhile
        return 0;
    };
    // Only unlink fails, and only for the paths named in the rule; every other call and path
    // proceeds.
    fs.injectErrno = faults.injector();
    openAndDrop(all() << d << e);
    typePattern(u"*.txt"_s);
    run();
    // All seven stay on disk. e.txt exists only because its ENOENT was injected rather than real.
    EXPECT_EQ(left(), (QStringList{u".h.txt"_s, u"a.txt"_s, u"b.doc"_s, u"d.txt"_s, u"e.txt"_s, u"r.txt"_s, u"c.txt"_s}));
    // Four unlinks fail, but ENOENT means already gone, so the report says 3: two under EACCES
    // (a.txt and d.txt) and one under EBUSY (r.txt).
    EXPECT_EQ(boxes(), (QStringList{kQuestion, u"ファイルの削除|削除できなかった 3 個のファイルが残っています。\r\n"
                                               u"アクセス権がありません: 2 個\r\n"
                                               u"使用中か、マウントされています: 1 個"_s}));
    EXPECT_EQ(dialogs.shown.last().style, 48);
}

// A disk that can't be written (a card with its lock switch set): nothing is
// deleted, and the user is told so.
TEST_F(QuickDelete, DeletingForGoodOnAReadOnlyDiskIsTold)
{
    const QString card = dir.createDir(u"card"_s);
    ScopedMount mount(card);
    if (!mount.mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    const QString x = dir.createFile(u"card/x.txt"_s, "x");
    const QString y = dir.createFile(u"card/y.txt"_s, "y");
    // Both files are made while the tmpfs is still writable; once it is remounted read-only, both
    // stay and are counted under one read-only-disk reason.
    ASSERT_TRUE(mount.remountReadOnly());
    openAndDrop({x, y});
    typePattern(u"*.txt"_s);
    run();
    EXPECT_EQ(dir.list(u"card"_s), (QStringList{u"x.txt"_s, u"y.txt"_s}));
    EXPECT_EQ(boxes(), (QStringList{kQuestion, u"ファイルの削除|削除できなかった 2 個のファイルが残っています。\r\n"
                                               u"読み取り専用のディスクです: 2 個"_s}));
}

TEST_F(QuickDelete, FailedRemoveKeepsTheAttributes)
{
    Faults faults;
    faults.rule = [](const QString& call, const QString&) { return call == u"unlink" ? EACCES : 0; };
    fs.injectErrno = faults.injector();
    openAndDrop(all());
    // A literal name works as a pattern. Every unlink fails, and r.txt must keep 0444, so nothing
    // about its mode is left changed after the failed attempt.
    typePattern(u"r.txt"_s);
    run();
    ASSERT_TRUE(dir.exists(u"dir1/r.txt"_s));
    EXPECT_EQ(statOf(r).st_mode & 0777, 0444u);
}

TEST_F(QuickDelete, LiteralNamesFifosAndLinks)
{
    const QString star = dir.createFile(u"dir1/*.txt"_s, "*");
    const QByteArray fifo = QFile::encodeName(dir.file(u"dir1/pipe.txt"_s));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0644), 0);
    const QString target = dir.createFile(u"dir2/target.dat"_s, "T");
    ::chmod(QFile::encodeName(target).constData(), 0444);
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(dir.file(u"dir1/link.txt"_s)).constData()),
              0);
    // The file named "*.txt", a FIFO and a symlink to a read-only file are dropped, and all three
    // names end in ".txt".
    openAndDrop({star, dir.file(u"dir1/pipe.txt"_s), dir.file(u"dir1/link.txt"_s)});
    typePattern(u"*.txt"_s);
    run();
    // The file named "*.txt" alone, and the link itself.
    EXPECT_FALSE(dir.exists(u"dir1/*.txt"_s));
    EXPECT_FALSE(dir.exists(u"dir1/link.txt"_s));
    // a.txt matches "*.txt" but was not dropped, so it stays.
    EXPECT_TRUE(dir.exists(u"dir1/a.txt"_s));
    // The FIFO matches the pattern but is not deleted.
    EXPECT_TRUE(dir.exists(u"dir1/pipe.txt"_s));
    EXPECT_EQ(dir.read(u"dir2/target.dat"_s), "T");
    // Deleting the link removed only the link: the target keeps both its content and its 0444
    // mode.
    EXPECT_EQ(statOf(target).st_mode & 0777, 0444u);

    // Neither the attribute nor the date condition takes the FIFO.
    chooseTab(1);
    window->Check2[0]->setChecked(false);
    // The FIFO was made with mode 0644, so it is not read-only, and its times fall before 2100; it
    // stays through both conditions all the same.
    window->Check2[1]->setChecked(true); // read-only clear
    run();
    chooseTab(2);
    window->DTPicker1->setDate(QDate(2100, 1, 1));
    window->Option2->setChecked(true);
    run();
    EXPECT_TRUE(dir.exists(u"dir1/pipe.txt"_s));
}

TEST_F(QuickDelete, FoldersAreNeverDeleted)
{
    // A folder whose name ends in ".txt", so the name pattern would match it as well.
    const QString sub = dir.createDir(u"dir1/sub.txt"_s);
    openAndDrop({sub, a});
    chooseTab(1);
    window->Check2[1]->setChecked(true); // read-only clear: the folder is
    run();
    EXPECT_TRUE(dir.exists(u"dir1/sub.txt"_s));
    // The same condition takes a.txt, showing that the run did delete.
    EXPECT_FALSE(dir.exists(u"dir1/a.txt"_s));
}

} // namespace
} // namespace tavil::test
