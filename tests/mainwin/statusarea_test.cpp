/*
 * Tests for StatusArea, the status-bar part of the main window. It covers the output-folder toggle
 * button and its folder picker, the choice between a drawn progress bar (Picture1 with
 * gProgressBar) and a QProgressBar (PBar) made from the ActionSetting/PrBar value, and the
 * geometry of the progress area over panel 2 and of the button's toolbar. Each test gets a fresh
 * shown main window from the fixture, and the fake services record every picker title and message
 * box, so tests assert on what the user would have seen.
 */
#include "mainwin/statusarea.h"

#include "mainwin/picturebox.h"
#include "mainwin/twips.h"
#include "platform/fsname.h"
#include "tests/mainwin/statuswindowfixture.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <optional>

using tavil::mainwin::StatusArea;
namespace twips = tavil::mainwin::twips;

namespace {

// The tip the button shows when no output folder is set; the cancelled, released and locked cases
// all expect it.
const QString kNoOutputTip = QStringLiteral("出力先フォルダを設定します");

// Builds the StatusArea over a real QMainWindow; TearDown destroys the area before the window and
// then checks that no top-level widget was left behind.
class StatusAreaTest : public ::testing::Test {
protected:
    void SetUp() override { make(); }
    void TearDown() override
    {
        // Resetting the area first means StatusArea is destroyed while the window and widgets it
        // was built on still exist.
        area.reset();
        window.reset();
        tavil::test::expectNoTopLevelWidgets();
    }
    // A main window of the design size, shown, with the status area.
    void make()
    {
        // Tests that call make() again per case drop the old area before assigning a new window,
        // because that assignment destroys the old window.
        area.reset();
        window = std::make_unique<QMainWindow>();
        // The form is owned by the window once it is set as central widget, which is why it is a
        // raw pointer.
        form = new QWidget;
        window->setCentralWidget(form);
        area = std::make_unique<StatusArea>(window.get(), form, window->statusBar(), fake.services);
        // 410 px at 15 twips per pixel is 6150 twips, the width passed to layout below.
        window->resize(410, 437); // 6150 x 6550 twips
        window->show();
        area->layout(6150);
    }
    void setPrBar(const std::optional<QString>& value)
    {
        // nullopt removes the key so the "missing" setting case can be tested, which differs from
        // storing an empty string.
        if (value)
            fake.store.write(QStringLiteral("ActionSetting"), QStringLiteral("PrBar"), *value);
        else
            fake.store.removeKey(QStringLiteral("ActionSetting"), QStringLiteral("PrBar"));
    }
    void clickOutputButton() { QTest::mouseClick(area->outputButton, Qt::LeftButton); }

    tavil::test::FakeServices fake;
    std::unique_ptr<QMainWindow> window;
    QWidget* form = nullptr;
    std::unique_ptr<StatusArea> area;
};

TEST_F(StatusAreaTest, ControlsCarryTheirNames)
{
    // Toolbar3 is looked up under the form rather than the window, so the button's bar is a child
    // of the central widget.
    EXPECT_EQ(window->findChild<QStatusBar*>("SBar1"), area->SBar1);
    EXPECT_EQ(window->findChild<QWidget*>("Picture1"), area->Picture1);
    EXPECT_EQ(window->findChild<QProgressBar*>("PBar"), area->PBar);
    EXPECT_EQ(form->findChild<QToolBar*>("Toolbar3"), area->Toolbar3);
    ASSERT_NE(area->outputButton, nullptr);
    EXPECT_EQ(area->outputButton->defaultAction(), area->outputAction);
    EXPECT_TRUE(area->outputAction->isCheckable());
}

TEST_F(StatusAreaTest, OutputFolderIsChosenWithThePicker)
{
    struct Case {
        const char* name;
        QString picked;
        QString outFolder;
        QString tip;
        bool inForce;
    };
    // A picked folder gets one trailing "/" unless it already ends with one, so "/" stays "/"; an
    // empty pick means the picker was cancelled.
    const Case cases[] = {
        {"folder", "/tmp/x", "/tmp/x/", "出力先：/tmp/x/", true},
        {"endsWithSeparator", "/tmp/x/", "/tmp/x/", "出力先：/tmp/x/", true},
        {"root", "/", "/", "出力先：/", true},
        {"japanese", "/home/u/出力", "/home/u/出力/", "出力先：/home/u/出力/", true},
        // Not UTF-8: kept as the raw name, shown readably.
        {"rawBytes", tavil::platform::nameFromBytes("/tmp/caf\xE9"), tavil::platform::nameFromBytes("/tmp/caf\xE9/"),
         "出力先：/tmp/caf\\xE9/", true},
        {"cancelled", "", "", kNoOutputTip, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh area so the button starts released and the picker is called
        // exactly once.
        make();
        QSignalSpy changed(area.get(), &StatusArea::outputFolderChanged);
        fake.desktop.pickerTitles.clear();
        fake.desktop.folders = {c.picked};

        clickOutputButton();

        EXPECT_EQ(fake.desktop.pickerTitles, QStringList({"出力先フォルダを選択して下さい。"}));
        EXPECT_EQ(area->outFolder(), c.outFolder);
        EXPECT_EQ(area->outputButtonPressed(), c.inForce);
        EXPECT_EQ(area->outputAction->isChecked(), c.inForce);
        EXPECT_EQ(area->outputAction->toolTip(), c.tip);
        EXPECT_EQ(area->outputButton->toolTip(), c.tip);
        // Even a cancelled pick emits outputFolderChanged once, carrying false.
        ASSERT_EQ(changed.count(), 1);
        EXPECT_EQ(changed.at(0).at(0).toBool(), c.inForce);
    }
}

TEST_F(StatusAreaTest, ReleasingTheButtonEndsTheOutputFolder)
{
    fake.desktop.folders = {"/tmp/x"};
    clickOutputButton();
    ASSERT_EQ(area->outFolder(), QStringLiteral("/tmp/x/"));
    QSignalSpy changed(area.get(), &StatusArea::outputFolderChanged);

    clickOutputButton();

    // Releasing goes straight to the no-folder state; the picker count stays at the one from the
    // first click.
    EXPECT_EQ(fake.desktop.pickerTitles.size(), 1); // no picker to release it
    EXPECT_FALSE(area->outputButtonPressed());
    EXPECT_EQ(area->outFolder(), QString());
    EXPECT_EQ(area->outputAction->toolTip(), kNoOutputTip);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_FALSE(changed.at(0).at(0).toBool());
}

TEST_F(StatusAreaTest, TheRunCanReleaseAndLockTheButton)
{
    fake.desktop.folders = {"/tmp/x"};
    clickOutputButton();
    QSignalSpy changed(area.get(), &StatusArea::outputFolderChanged);

    // The run's release behaves like a user release, including one false signal.
    area->releaseOutputButton();
    EXPECT_FALSE(area->outputButtonPressed());
    EXPECT_EQ(area->outFolder(), QString());
    EXPECT_EQ(area->outputAction->toolTip(), kNoOutputTip);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_FALSE(changed.at(0).at(0).toBool());

    // Locked, a click changes nothing.
    area->setOutputButtonEnabled(false);
    fake.desktop.folders = {"/tmp/y"};
    clickOutputButton();
    EXPECT_FALSE(area->outputButtonPressed());
    // The disabled button neither toggles nor opens the picker; after re-enabling, a click picks
    // /tmp/y.
    EXPECT_EQ(fake.desktop.pickerTitles.size(), 1);
    area->setOutputButtonEnabled(true);
    clickOutputButton();
    EXPECT_EQ(area->outFolder(), QStringLiteral("/tmp/y/"));
}

TEST_F(StatusAreaTest, RightButtonTellsTheOutputFolder)
{
    // With no folder set, the right button shows the not-set message in a style-0 box.
    QTest::mouseClick(area->outputButton, Qt::RightButton);
    ASSERT_EQ(fake.dialogs.shown.size(), 1);
    EXPECT_EQ(fake.dialogs.shown[0].text, QStringLiteral("出力先フォルダは設定されていません"));
    EXPECT_EQ(fake.dialogs.shown[0].title, QStringLiteral("Tavil"));
    EXPECT_EQ(fake.dialogs.shown[0].style, 0);
    // The right button neither toggles the button nor opens the picker.
    EXPECT_FALSE(area->outputButtonPressed());
    EXPECT_TRUE(fake.desktop.pickerTitles.isEmpty());

    fake.desktop.folders = {"/tmp/x"};
    clickOutputButton();
    QTest::mouseClick(area->outputButton, Qt::RightButton);
    ASSERT_EQ(fake.dialogs.shown.size(), 2);
    EXPECT_EQ(fake.dialogs.shown[1].text, QStringLiteral("出力先：/tmp/x/"));
    EXPECT_EQ(fake.dialogs.shown[1].title, QStringLiteral("Tavil"));
    EXPECT_EQ(fake.dialogs.shown[1].style, 0);
    EXPECT_TRUE(area->outputButtonPressed());

    // Also while a run has the button locked, and on the bar beside it.
    area->setOutputButtonEnabled(false);
    QTest::mouseClick(area->outputButton, Qt::RightButton);
    QTest::mouseClick(area->Toolbar3, Qt::RightButton, {}, QPoint(0, 0));
    // Two more boxes, one from the locked button and one from the toolbar at (0,0), give four in
    // all.
    EXPECT_EQ(fake.dialogs.shown.size(), 4);
}

TEST_F(StatusAreaTest, PrBarChoosesTheDisplay)
{
    struct Case {
        const char* name;
        std::optional<QString> prBar;
        bool drawn;
    };
    // From these cases the drawn bar is chosen when PrBar is missing, unparsable, empty or
    // numerically 1 (" 1 ", "1.0"); 0, 2 and 1.5 pick the QProgressBar.
    const Case cases[] = {
        {"missing", std::nullopt, true}, {"one", "1", true},     {"two", "2", false},
        {"notANumber", "abc", true},      {"empty", "", true},    {"zero", "0", false},
        {"blanks", " 1 ", true},          {"oneDotZero", "1.0", true}, {"oneAndAHalf", "1.5", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setPrBar(c.prBar);
        EXPECT_EQ(tavil::mainwin::drawnBarChosen(fake.store), c.drawn);

        tavil::mainwin::Progress& shown = area->showProgress();
        // showProgress returns whichever display is chosen, and gProgress() afterwards refers to
        // the same object.
        EXPECT_EQ(&shown == &area->gProgressBar, c.drawn);
        EXPECT_EQ(&area->gProgress(), &shown);
        EXPECT_EQ(area->Picture1->isVisible(), c.drawn);
        EXPECT_EQ(area->PBar->isVisible(), !c.drawn);

        shown.setMax(10);
        shown.setValue(4);
        EXPECT_EQ(c.drawn ? area->gProgressBar.value() : area->PBar->value(), 4);

        area->hideProgress();
        EXPECT_FALSE(area->Picture1->isVisible());
        EXPECT_FALSE(area->PBar->isVisible());
        // Hiding resets the value to 0, so the next run starts from an empty bar.
        EXPECT_EQ(shown.value(), 0);
    }
}

TEST_F(StatusAreaTest, StartUpChoosesWithoutShowing)
{
    // Before any showProgress, neither display is visible and gProgress() defaults to the drawn
    // bar.
    EXPECT_FALSE(area->Picture1->isVisible());
    EXPECT_FALSE(area->PBar->isVisible());
    EXPECT_EQ(&area->gProgress(), &area->gProgressBar);

    setPrBar(QStringLiteral("2"));
    // chooseProgress re-reads PrBar and switches displays without showing either one.
    area->chooseProgress();
    EXPECT_NE(&area->gProgress(), &area->gProgressBar);
    EXPECT_FALSE(area->Picture1->isVisible());
    EXPECT_FALSE(area->PBar->isVisible());

    // The drawn bar as the main window has it: tinted, no text.
    EXPECT_EQ(area->gProgressBar.target(), area->Picture1);
    EXPECT_EQ(area->gProgressBar.backColor(), window->palette().color(QPalette::Button));
    EXPECT_EQ(area->gProgressBar.unit(), QString());
    EXPECT_FALSE(area->gProgressBar.valueShow());
}

TEST_F(StatusAreaTest, ControlDisplayTakesAnyMaxAndValue)
{
    setPrBar(QStringLiteral("2"));
    tavil::mainwin::Progress& p = area->showProgress();
    // With max 0 the QProgressBar range is still kept non-empty, because a QProgressBar whose
    // minimum equals its maximum shows a busy indicator.
    p.setMax(0); // an empty list
    EXPECT_EQ(p.max(), 0);
    EXPECT_GT(area->PBar->maximum(), area->PBar->minimum()); // not a busy bar
    p.setValue(5);
    // Values are clamped to [0, max]: 5 with max 0 gives 0, 15 with max 10 gives 10, and -3 gives
    // 0.
    EXPECT_EQ(p.value(), 0);
    p.setMax(10);
    p.setValue(15);
    EXPECT_EQ(p.value(), 10);
    p.setValue(-3);
    EXPECT_EQ(p.value(), 0);
    p.setValue(7);
    p.setMax(5);
    // Lowering max below the current value pulls the value down with it, 7 to 5.
    EXPECT_EQ(p.value(), 5);
}

TEST_F(StatusAreaTest, ProgressAreaLiesOverPanelTwo)
{
    const auto check = [&](const char* name) {
        SCOPED_TRACE(name);
        const int sbarTop = area->SBar1->y();
        const int panel2 = area->panel2->width();
        // left 1500 twips (and as much more as panel 1 was widened), top +
        // 40, width − 65, height 190 / 180, at 15 twips to the pixel; taller
        // where panel 2's line of text reaches further down, never below
        // panel 2.
        const int left = 100 + (area->panel1->width() - 96);
        const int panel2Bottom = area->panel2->mapTo(window.get(), QPoint(0, area->panel2->height() - 1)).y();
        // Heights are 190/15 ≈ 13 px for Picture1 and 180/15 = 12 px for PBar; the top is +40
        // twips ≈ 3 px and the width is panel 2's less 65 twips ≈ 4 px.
        for (const auto& [widget, height] : {std::pair<QWidget*, int>{area->Picture1, 13}, {area->PBar, 12}}) {
            SCOPED_TRACE(widget->objectName().toStdString());
            const QRect shown = widget->geometry();
            EXPECT_EQ(shown.topLeft(), QPoint(left, sbarTop + 3));
            EXPECT_EQ(shown.width(), panel2 - 4);
            EXPECT_GE(shown.height(), height);
            EXPECT_LE(shown.bottom(), std::max(panel2Bottom, sbarTop + 3 + height - 1));
        }
        EXPECT_GE(area->Picture1->x(), area->panel1->x() + area->panel1->width()) << "lies over panel 1";
        const QObjectList children = window->children();
        // A later index among the window's children means the display is stacked above the status
        // bar rather than hidden behind it.
        EXPECT_GT(children.indexOf(area->Picture1), children.indexOf(area->SBar1));
        EXPECT_GT(children.indexOf(area->PBar), children.indexOf(area->SBar1));
    };
    // 1440 twips, or wider where the font needs it for the longest state
    // texts.
    EXPECT_GE(area->panel1->width(), 96);
    // Panel 1 must be wide enough for this state text in its own font.
    EXPECT_LE(area->panel1->fontMetrics().horizontalAdvance(QStringLiteral(u"ｻﾌﾞﾌｫﾙﾀﾞ検索中...")), area->panel1->width());
    EXPECT_GT(area->panel2->width(), 100);
    check("designSize");

    const int before = area->Picture1->width();
    // The area follows the status bar's own layout, also before the main
    // window's resize handling gets to it.
    window->resize(510, 537);
    EXPECT_GT(area->Picture1->width(), before);
    check("grown");
    area->layout(7650);
    check("grownAndLaidOut");
}

// While a progress display is up, no part of the text under it shows: it
// covers every row the panel's text inks, at the design's font and at a
// taller one (a bigger font, a higher resolution).
TEST_F(StatusAreaTest, ProgressAreaHidesTheStatusTextUnderIt)
{
    // Rows of panel 2 (in the window's coordinates) where its text leaves
    // ink: pixels darker than the panel's background.
    const auto inkedRows = [&] {
        const QImage image = area->panel2->grab().toImage();
        // The top-right pixel serves as the background; a pixel more than 60 gray levels darker
        // counts as ink.
        const int background = qGray(image.pixel(image.width() - 1, 0));
        int first = -1;
        int last = -1;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qGray(image.pixel(x, y)) < background - 60) {
                    first = first < 0 ? y : first;
                    last = y;
                    // One inked pixel is enough to mark a row, so the scan moves on to the next
                    // row.
                    break;
                }
            }
        }
        const int top = area->panel2->mapTo(window.get(), QPoint(0, 0)).y();
        // The rows are shifted into window coordinates so they can be compared with the displays'
        // geometry.
        return std::pair{top + first, top + last};
    };
    const struct {
        const char* name;
        int pixelSize; // 0: the design's font
    } cases[] = {{"designFont", 0}, {"tallFont", 22}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.pixelSize > 0) {
            QFont font = window->font();
            font.setPixelSize(c.pixelSize);
            window->setFont(font);
            QApplication::processEvents();
        }
        // The descenders g, j, p, q and y make the text ink its lowest rows.
        area->setPanelText(2, QStringLiteral(u"ｴﾗｰ： 0件 gjpqy"));
        const auto [first, last] = inkedRows();
        ASSERT_GE(first, 0) << "the text leaves no ink";
        // Values "1" and "2" bring up each display in turn, and each must cover all the inked
        // rows.
        for (const std::optional<QString>& prBar : {std::optional<QString>(QStringLiteral("1")), std::optional<QString>(QStringLiteral("2"))}) {
            setPrBar(prBar);
            area->showProgress();
            const QWidget* shown = area->Picture1->isVisible() ? static_cast<QWidget*>(area->Picture1)
                                                               : static_cast<QWidget*>(area->PBar);
            SCOPED_TRACE(shown->objectName().toStdString());
            EXPECT_LE(shown->geometry().top(), first);
            EXPECT_GE(shown->geometry().bottom(), last);
            area->hideProgress();
        }
    }
}

TEST_F(StatusAreaTest, ProgressAreaNeverGetsANegativeWidth)
{
    // Panel 2 is 3 px wide against a 4 px margin, so the width would come out as -1; it is clamped
    // to 0.
    area->panel2->resize(3, area->panel2->height()); // narrower than the margin
    area->placeProgress();
    EXPECT_EQ(area->Picture1->width(), 0);
    EXPECT_EQ(area->PBar->width(), 0);
}

TEST_F(StatusAreaTest, OutputButtonFollowsTheWindowWidth)
{
    // w − 4375, top 45, 345 square.
    EXPECT_EQ(area->Toolbar3->geometry(), QRect(118, 3, 23, 23));
    area->layout(7650);
    // (7650 − 4375) / 15 = 218.3 gives x 218.
    EXPECT_EQ(area->Toolbar3->geometry(), QRect(218, 3, 23, 23));
    window->resize(600, 437);
    area->layout(); // the window's own outer width
    EXPECT_EQ(area->Toolbar3->x(), twips::toPx(twips::fromPx(window->frameGeometry().width()) - 4375));
    // A 600 px window is 9000 twips, and the outer frame is at least that wide, so x is at least
    // (9000 − 4375) / 15 ≈ 308.
    EXPECT_GE(area->Toolbar3->x(), twips::toPx(9000 - 4375));
}

TEST_F(StatusAreaTest, PanelsHoldTheirTexts)
{
    area->setPanelText(1, QStringLiteral("追加中..."));
    area->setPanelText(2, QStringLiteral("3個見つかりました"));
    EXPECT_EQ(area->panel1->text(), QStringLiteral("追加中..."));
    EXPECT_EQ(area->panelText(1), QStringLiteral("追加中..."));
    EXPECT_EQ(area->panelText(2), QStringLiteral("3個見つかりました"));
    area->setPanelText(3, QStringLiteral("x")); // there is no third panel
    // A panel number with no panel behind it reads back as an empty string.
    EXPECT_EQ(area->panelText(3), QString());
}

} // namespace
