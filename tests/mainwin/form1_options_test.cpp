/*
 * Drives the options dialog the way a user would, through the Settings menu action on a started
 * WindowBench, and checks what OK and Cancel do to the settings store, the menu check marks, the
 * file browser and the two selection lists. runOptions installs a hook on the form's execModal, so
 * no real modal loop runs: the test callback sets the dialog's controls, then OK or Cancel is
 * clicked. Each test clears b.writes.log after startup, so only writes the dialog causes are
 * compared, and reads the store and the window afterwards.
 */
#include "tests/mainwin/windowbench.h"
#include "mainwin/filebrowser.h"
#include "mainwin/form1.h"
#include "mainwin/frmoptions.h"
#include "mainwin/listentries.h"
#include "mainwin/picturebox.h"
#include "mainwin/selectedlists.h"
#include "mainwin/statusarea.h"
#include "platform/settingsstore.h"

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>

namespace tavil::test {
namespace {

using mainwin::Form1;
using mainwin::frmOptions;

// Returns the item texts in row order so a whole list compares as one QStringList; an empty widget
// gives an empty list.
QStringList rowsOf(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

// Opens the options dialog from the Settings menu; drive does the user's
// part before OK (or Cancel).
void runOptions(WindowBench& b, const std::function<void(frmOptions&)>& drive, bool ok = true)
{
    int runs = 0;
    // The hook stands in for the modal loop: it counts calls so the caller can check that the menu
    // opened exactly one dialog, and it returns the dialog's own result after the button click.
    b.form->execModal = [&](QDialog& dialog) {
        ++runs;
        auto* options = qobject_cast<frmOptions*>(&dialog);
        EXPECT_NE(options, nullptr);
        // EXPECT does not stop the test, so returning Rejected here keeps a wrong dialog type from
        // being used after the failed check.
        if (options == nullptr)
            return int(QDialog::Rejected);
        EXPECT_EQ(dialog.parentWidget(), b.form.get());
        drive(*options);
        (ok ? options->cmdOK : options->cmdCancel)->click();
        return dialog.result();
    };
    // Triggering the action runs the hook before it returns, so runs is already set on the next
    // line.
    b.find<QAction>("mnuSetMove")->trigger();
    EXPECT_EQ(runs, 1);
    // After closing, the dialog must be gone, not left behind as a child of the form.
    EXPECT_TRUE(b.form->findChildren<frmOptions*>().isEmpty()) << "the dialog goes when it closed";
}

TEST(Form1Options, OkWritesEachKeyOnceAndAppliesItAtOnce)
{
    WindowBench b;
    b.startIn({QStringLiteral("a.txt"), QStringLiteral(".hidden")});
    Form1& f = *b.form;
    b.writes.log.clear();
    runOptions(b, [](frmOptions& o) {
        o.chkFileHidden->setChecked(true);
        o.chkFileSys->setChecked(true);
        o.chkListClear->setChecked(false);
        o.chkLog->setChecked(false);
        o.Check1->setChecked(true);
        o.Mesure->setChecked(true);
        o.chkAutoComp->setChecked(false);
        o.chkDouble->setChecked(true);
    });
    // Each key is written once and in this fixed order, including PrBar and Sorted, which drive
    // left as they were.
    EXPECT_EQ(b.writes.log, (QStringList{
                                "ActionSetting/PrBar=1",
                                "ActionSetting/Hidden=True",
                                "ActionSetting/System=True",
                                "ActionSetting/Sorted=True",
                                "ActionSetting/Clear=False",
                                "ActionSetting/LogFile=False",
                                "ActionSetting/FileDouble2=True",
                                "ActionSetting/TimeMeasure=True",
                                "ActionSetting/AutoComp=False",
                                "ActionSetting/FileDouble=True",
                            }));
    EXPECT_TRUE(control<QAction>(f, "mnuSetVisHidden")->isChecked());
    EXPECT_TRUE(control<QAction>(f, "mnuSetVisSystem")->isChecked());
    EXPECT_TRUE(control<QAction>(f, "mnuSetSort")->isChecked());
    // With hidden files shown, .hidden now appears in the browser and comes before a.txt.
    EXPECT_EQ(f.browser().allFiles(), (QStringList{".hidden", "a.txt"}));
    EXPECT_FALSE(f.options().keepList);
    EXPECT_FALSE(f.options().logFile);
    EXPECT_TRUE(f.options().fileDouble2);
    EXPECT_TRUE(f.options().timeMeasure);
    EXPECT_FALSE(f.options().autoComp);
    EXPECT_TRUE(f.options().fileDouble);
}

// The choice is in force at once, but neither display shows before a run:
// shown between runs it would lie over status panel 2 and hide its text.
TEST(Form1Options, ProgressChoiceIsUsedByTheNextRunAndHidesNoPanel)
{
    struct Case {
        const char* name;
        bool drawn;
        const char* stored;
    };
    // Each case seeds the store with the other value so the choice is a real change: drawnBar goes
    // from 2 to 1, control from 1 to 2.
    const Case cases[] = {{"drawnBar", true, "1"}, {"control", false, "2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowBench b;
        b.store.write("ActionSetting", "PrBar", c.drawn ? "2" : "1");
        b.start();
        Form1& f = *b.form;
        runOptions(b, [&](frmOptions& o) { (c.drawn ? o.optPrBar1 : o.optPrBar2)->setChecked(true); });
        EXPECT_EQ(b.store.read("ActionSetting", "PrBar"), QString::fromLatin1(c.stored));
        EXPECT_FALSE(f.status().Picture1->isVisibleTo(&f));
        EXPECT_FALSE(f.status().PBar->isVisibleTo(&f));
        // gProgress already points at the chosen display right after OK, although neither display
        // is visible yet.
        EXPECT_EQ(&f.status().gProgress() == &f.status().gProgressBar, c.drawn);
        // The next run shows the chosen display and only that one.
        (void)f.status().showProgress();
        EXPECT_EQ(f.status().Picture1->isVisibleTo(&f), c.drawn);
        EXPECT_EQ(f.status().PBar->isVisibleTo(&f), !c.drawn);
        f.status().hideProgress();
    }
}

TEST(Form1Options, SortedOffMovesTheEntriesAndOnSortsThemAgain)
{
    WindowBench b;
    b.startIn({QStringLiteral("b.txt"), QStringLiteral("c.txt"), QStringLiteral("a.txt")});
    Form1& f = *b.form;
    mainwin::SelectedLists& lists = f.lists();
    // Command5_Click fills the sorted List1 with the browser's entries, which the assertion shows
    // in alphabetical order.
    lists.Command5_Click();
    ASSERT_EQ(rowsOf(lists.List1), (QStringList{"a.txt", "b.txt", "c.txt"}));

    runOptions(b, [](frmOptions& o) { o.chkSorted->setChecked(false); });
    // Turning sorting off makes the unsorted twin List2 the work list and carries the entries over
    // in their current order.
    EXPECT_EQ(lists.gWorkList(), lists.List2);
    EXPECT_TRUE(lists.List2->isVisibleTo(&f));
    EXPECT_FALSE(lists.List1->isVisibleTo(&f));
    EXPECT_EQ(rowsOf(lists.List2), (QStringList{"a.txt", "b.txt", "c.txt"}));
    EXPECT_FALSE(control<QAction>(f, "mnuSetSort")->isChecked());
    EXPECT_EQ(b.store.read("ActionSetting", "Sorted"), QStringLiteral("False"));

    // In the unsorted list an entry moves to the end; sorting puts it back.
    lists.List2->addItem(lists.List2->takeItem(0));
    ASSERT_EQ(rowsOf(lists.List2), (QStringList{"b.txt", "c.txt", "a.txt"}));
    // Turning sorting back on moves the entries to List1, which turns b, c, a back into a, b, c.
    runOptions(b, [](frmOptions& o) { o.chkSorted->setChecked(true); });
    EXPECT_EQ(lists.gWorkList(), lists.List1);
    EXPECT_TRUE(lists.List1->isVisibleTo(&f));
    EXPECT_EQ(rowsOf(lists.List1), (QStringList{"a.txt", "b.txt", "c.txt"}));
    EXPECT_TRUE(control<QAction>(f, "mnuSetSort")->isChecked());
}

TEST(Form1Options, OkWithoutChangingSortedLeavesTheListAsItWas)
{
    WindowBench b;
    b.startIn({QStringLiteral("b.txt"), QStringLiteral("a.txt")});
    Form1& f = *b.form;
    mainwin::SelectedLists& lists = f.lists();
    // The hidden twin holds something stale.
    ASSERT_TRUE(mainwin::lists::insertEntries(lists.List2, 0, {QStringLiteral("stale")}));
    lists.Command5_Click();
    // An OK that leaves Sorted unchanged must not swap lists, so the stale row never reaches List1
    // and List2 stays hidden.
    runOptions(b, [](frmOptions&) {});
    EXPECT_EQ(lists.gWorkList(), lists.List1);
    EXPECT_EQ(rowsOf(lists.List1), (QStringList{"a.txt", "b.txt"}));
    EXPECT_FALSE(lists.List2->isVisibleTo(&f));
}

TEST(Form1Options, CancelLeavesTheStoreAndTheWindow)
{
    WindowBench b;
    b.startIn({QStringLiteral("a.txt"), QStringLiteral(".hidden")});
    Form1& f = *b.form;
    // Snapshot of the options before the dialog; logFile is compared after Cancel because drive
    // clears chkLog.
    const auto options = f.options();
    b.writes.log.clear();
    runOptions(
        b,
        [](frmOptions& o) {
            o.chkFileHidden->setChecked(true);
            o.chkSorted->setChecked(false);
            o.optPrBar2->setChecked(true);
            o.chkLog->setChecked(false);
        },
        false);
    // Cancel writes no key at all, even though drive changed four controls.
    EXPECT_TRUE(b.writes.log.isEmpty());
    EXPECT_FALSE(control<QAction>(f, "mnuSetVisHidden")->isChecked());
    EXPECT_TRUE(control<QAction>(f, "mnuSetSort")->isChecked());
    // .hidden stays out of the listing because the hidden-files choice was cancelled.
    EXPECT_EQ(f.browser().allFiles(), QStringList{"a.txt"});
    EXPECT_EQ(f.options().logFile, options.logFile);
}

TEST(Form1Options, TheMenuAndTheDialogShowTheSameState)
{
    WindowBench b;
    b.start();
    // The menu toggles turn hidden files on and sorting off before the dialog opens, and the
    // dialog must load those states.
    b.find<QAction>("mnuSetVisHidden")->trigger();
    b.find<QAction>("mnuSetSort")->trigger();
    // Each local starts opposite to the value checked below, so the checks pass only if drive
    // really read the dialog's controls.
    bool hidden = false;
    bool system = true;
    bool sorted = true;
    runOptions(
        b,
        [&](frmOptions& o) {
            hidden = o.chkFileHidden->isChecked();
            system = o.chkFileSys->isChecked();
            sorted = o.chkSorted->isChecked();
        },
        false);
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(system);
    EXPECT_FALSE(sorted);
}

} // namespace
} // namespace tavil::test
