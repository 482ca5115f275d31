// The staged start-up on the one-second tick: stages in order, with their splash texts.
#include "chartengine/MapView.h"
#include "common/CustomCursors.h"
#include "devtools/demohome/DemoHome.h"
#include "mainwindow/SystemInitialisation.h"
#include "platform/vcl/Timers.h"
#include "scenarios/fixture/StartupFixture.h"
#include "settings/TranslatedMessage.h"
#include "state/ChartViews.h"
#include "state/SetupParametersFile.h"
#include "state/StartupSteps.h"
#include "windows/chartloader/TCIMainWin.h"

#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QTest>

#include <algorithm>
#include <utility>

namespace {

// Records every text the splash status line paints; the status line is repainted at once on each call.
class StatusRecorder : public QObject {
public:
    // The label is watched, not owned. Qt drops the event filter when the recorder is destroyed.
    explicit StatusRecorder(QLabel* label) : label_(label) { label->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // A repaint of the unchanged text adds nothing, but a text that comes back after a
        // different one is recorded again.
        if (event->type() == QEvent::Paint && (texts.empty() || texts.back() != label_->text())) {
            texts.push_back(label_->text());
            // Pushed together with the text, so one index fits both vectors. The band step is -1
            // for a text painted while there is no main window yet.
            scaleSteps.push_back({StartupSteps.ScaleStepIndex, Form1 ? Form1->scaleState.BandStep : -1});
        }
        // Returning false passes the event on, so the label still paints itself.
        return false;
    }
    std::vector<QString> texts;
    // The main view's scale step and the usage band's step as each text was shown.
    std::vector<std::pair<int, int>> scaleSteps;

private:
    QLabel* label_;
};

// Each test starts with a visible splash, a recorder on its status line and a main window that is
// built but not shown. The tests set the start-up flags themselves and call the timer handler
// directly, so no test waits for real seconds.
class StagedStartupTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        PrepareDemoHome();
        // As the program starts: the splash first, then the main window.
        frmSplash = new TfrmSplash(nullptr);
        frmSplash->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frmSplash));
        // Attached before TForm1 is constructed, so that texts painted during the construction are
        // caught too.
        recorder = std::make_unique<StatusRecorder>(frmSplash->txInfo);
        Form1 = new TForm1();
    }
    void TearDown() override
    {
        // The recorder goes first, while the base fixture has not yet cleaned up the windows it
        // refers to.
        recorder.reset();
        StartupFixture::TearDown();
    }
    // Index of `text` among the recorded texts, -1 when absent.
    int At(const char* text) const
    {
        // Finds the first occurrence, so a text shown more than once counts at its earliest place.
        const auto it = std::find(recorder->texts.begin(), recorder->texts.end(), QString::fromLatin1(text));
        return it == recorder->texts.end() ? -1 : int(it - recorder->texts.begin());
    }

    std::unique_ptr<StatusRecorder> recorder;
};

TEST_F(StagedStartupTest, ShowingTheMainWindowEnablesOnlyTheOneSecondTimer)
{
    Form1->show();
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(Form1->iTimers1->Enabled(i), i == 3) << "timer " << i;
    EXPECT_EQ(Form1->iTimers1->Interval(3), 1000);
    EXPECT_FALSE(Form1->iThreadTimers1->Enabled(1));
    EXPECT_FALSE(Form1->iThreadTimers1->Enabled(2));
}

TEST_F(StagedStartupTest, NothingRunsBeforeTheFormsExist)
{
    // FormsCreated has not been set here, so the tick must leave both stage flags untouched.
    Form1->iTimers1Timer3(nullptr);
    EXPECT_FALSE(startupState.InitialisationStarted);
    EXPECT_FALSE(startupState.SystemInitialised);
}

TEST_F(StagedStartupTest, StagesRunInOrderWithTheirSplashTexts)
{
    // Stands in for the creation of the other forms, which this test leaves out; without the flag
    // the tick does nothing.
    startupState.FormsCreated = true;
    Form1->show();
    Form1->iTimers1Timer3(nullptr);
    EXPECT_TRUE(startupState.InitialisationStarted);
    EXPECT_TRUE(startupState.SystemInitialised);
    EXPECT_TRUE(mainWindowState.InitialsLoaded);
    // Stage 2 clears this flag while it runs, so finding it set again shows that the stage ran to
    // its end.
    EXPECT_TRUE(startupState.FormsCreated);
    ASSERT_NE(frmSplash, nullptr) << "no message box took the splash away";
    EXPECT_TRUE(frmSplash->isVisible()) << "the splash stays until the window is maximised";

    const char* order[] = {"Main form",        "Aux. forms",         "Load libraries",
                           "Init Db",          "C-Map manager init", "Demo",
                           "C-Map init g_map", "C-Map add g_map",    "C-Map init g_mini",
                           "C-Map add g_mini", "C-Map init g_serv",  "C-Map add g_serv",
                           "Loading Weather",  "Load initials",      "Daylight",
                           "System Ready",     "Charts Ready",       "All Created"};
    // Starting at -1 makes a missing text fail as well: At() gives -1 for it, which is not greater
    // than -1 or any later index.
    int last = -1;
    for (const char* text : order) {
        const int at = At(text);
        EXPECT_GT(at, last) << text;
        last = at;
    }
    // This text belongs to the second tick, so one tick alone must not have shown it.
    EXPECT_EQ(At("Maximize"), -1);

    // Second tick: the window takes its final size and the splash goes.
    Form1->iTimers1Timer3(nullptr);
    EXPECT_GT(At("Maximize"), last);
    EXPECT_TRUE(Form1->windowState() & Qt::WindowMaximized);
    // On this path the splash is only hidden, so the pointer can still be used; a message box
    // would have destroyed it.
    EXPECT_FALSE(frmSplash->isVisible());
    EXPECT_TRUE(boxes.empty());
    for (const char* folder : {"Log", "Temp", "Data", "Info", "Screens", "Replay", "Data_A"})
        EXPECT_TRUE(QDir(home.file(QString::fromLatin1(folder))).exists()) << folder;
}

TEST_F(StagedStartupTest, LoadingTheInitialsSetsTheWorldScaleStepUntilTheZoomToTheShip)
{
    // The start values 3 and 7 differ from the expected 17, so the recorded pair can only come
    // from loading the initials.
    StartupSteps.ScaleStepIndex = 3;
    Form1->scaleState.BandStep = 7;
    startupState.FormsCreated = true;
    Form1->show();
    Form1->iTimers1Timer3(nullptr);
    // "Daylight" is the first listed text after "Load initials", so the steps recorded with it
    // show what the loading left, before the zoom changes them.
    const int daylight = At("Daylight");
    ASSERT_GE(daylight, 0);
    EXPECT_EQ(recorder->scaleSteps[daylight], std::make_pair(17, 17));
    // The zoom to the best chart at the ship then chooses the step of the first picture.
    EXPECT_EQ(StartupSteps.ScaleStepIndex, ScaleStepIndexFor(g_map->GetScale()));
}

TEST_F(StagedStartupTest, StageTwoLoadsTheProgramsCursorsIntoTheirSlots)
{
    startupState.FormsCreated = true;
    Form1->show();
    Form1->iTimers1Timer3(nullptr);
    for (int slot = 0; slot < kCursorSlots; ++slot) {
        // Slots 5 to 10 and 17 to 25 hold bitmap cursors, 15 in all; every other slot in the loop
        // must have a shape that is not a bitmap.
        const bool own = (slot >= 5 && slot <= 10) || (slot >= 17 && slot <= 25);
        EXPECT_EQ(CursorOfSlot(slot).shape() == Qt::BitmapCursor, own) << "slot " << slot;
    }
    EXPECT_EQ(CursorOfSlot(26).shape(), Qt::ArrowCursor);
    // The eight panning cursors differ from one another.
    const QImage north = CursorOfSlot(18).pixmap().toImage();
    for (int slot = 19; slot <= 25; ++slot)
        EXPECT_NE(CursorOfSlot(slot).pixmap().toImage(), north) << "slot " << slot;
}

TEST_F(StagedStartupTest, TheChartLoaderStartsItsManagersBeforeTheLibrariesAreBound)
{
    // The loader window must exist before the tick, as its managers report their texts during the
    // start-up.
    CIMainWin = new TCIMainWin();
    startupState.FormsCreated = true;
    Form1->show();
    Form1->iTimers1Timer3(nullptr);
    EXPECT_TRUE(startupState.SystemInitialised);
    const int loader = At("Initializing S-63 Manager...");
    // An absent text gives -1, which would pass the less-than check below, so its presence is
    // checked first.
    EXPECT_GE(loader, 0);
    EXPECT_LT(loader, At("Load libraries"));
    EXPECT_LT(At("Initializing CM93v3 tools..."), At("Load libraries"));
    // Created by the test and therefore deleted by it; the global pointer is cleared so that later
    // tests do not meet a dangling one.
    delete CIMainWin;
    CIMainWin = nullptr;
}

TEST_F(StagedStartupTest, ALowResolutionWarningPutsThePointerBesideTheWindowsCentre)
{
    startupState.FormsCreated = true;
    Form1->show();
    Form1->iTimers1Timer3(nullptr);
    // The start-up itself must have raised no box, so that the count below covers the warnings
    // alone.
    ASSERT_TRUE(boxes.empty());
    // 1280x1024 is the smallest size accepted without a warning; one pixel less in width, as in
    // the second call, raises it.
    WarnLowResolution(1280, 1024);
    EXPECT_TRUE(boxes.empty());
    // Moves the pointer to a known place first, so that its final position must come from the
    // warning.
    QCursor::setPos(0, 0);
    WarnLowResolution(1279, 1024);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Detecded screen resolution = 1279x1024"));
    EXPECT_EQ(boxes[0].text, QStringLiteral("Resolution below 1280x1024 is not supported !"));
    EXPECT_EQ(QCursor::pos(),
              Form1->mapToGlobal(QPoint(Form1->MainWindowCentreX - 25, Form1->MainWindowCentreY + 60)));
    EXPECT_EQ(frmSplash, nullptr);
}

TEST_F(StagedStartupTest, WithoutSplashTheSameStagesRun)
{
    DestroySplash();
    // The recorder's label went with the splash, so the recorder is dropped before any stage runs.
    recorder.reset();
    startupState.FormsCreated = true;
    Form1->show();
    Form1->iTimers1Timer3(nullptr);
    // The first tick runs the stages, the second one maximises the window.
    Form1->iTimers1Timer3(nullptr);
    EXPECT_TRUE(mainWindowState.InitialsLoaded);
    EXPECT_TRUE(Form1->windowState() & Qt::WindowMaximized);
}

TEST_F(StagedStartupTest, NoChartDatabaseWarnsTwiceAndStillAttachesTheViews)
{
    // Removed before the first tick, which looks for the chart database. The two boxes expected
    // below report first that none is installed, then that none is selected.
    QFile::remove(home.file(QStringLiteral("registry.ini")));
    startupState.FormsCreated = true;
    Form1->show();
    Form1->iTimers1Timer3(nullptr);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("C-Map"));
    // The language file's text comes with what is missing and where.
    const QString registry = QDir::toNativeSeparators(home.file(QStringLiteral("registry.ini")));
    EXPECT_TRUE(
        boxes[0].text.startsWith(QStringLiteral("No chart database is installed.\nNo chart database is "
                                                "registered in ") +
                                 registry))
        << boxes[0].text.toStdString();
    EXPECT_TRUE(boxes[1].text.startsWith(QStringLiteral("No chart database is selected.\n")))
        << boxes[1].text.toStdString();
    EXPECT_EQ(frmSplash, nullptr) << "a message box destroys the splash";
    EXPECT_TRUE(Form1->cklDataSet->isHidden());
    EXPECT_FALSE(startupState.FatalStop);
    EXPECT_TRUE(mainWindowState.InitialsLoaded);
}

TEST_F(StagedStartupTest, LanguageOutOfRangeSelectsTheFirst)
{
    QFile::remove(home.file(QStringLiteral("deutsch.lng"))); // of the demo folder
    // Opening for writing creates the files empty. With the German one removed, exactly two
    // languages remain, with indexes 0 and 1.
    for (const char* name : {"english.lng", "norsk.lng"}) {
        QFile f(home.file(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    TSetupParameters record{};
    const QString file = home.file(QStringLiteral("dta4.res"));
    ASSERT_EQ(ReadSettingsFile(file, record), SettingsFileState::Valid);
    // The valid indexes are 0 and 1, so 2 is the first one out of range and must fall back to 0,
    // which is English.
    record.language = 2; // as many as there are files
    ASSERT_TRUE(WriteSettingsFile(file, record));
    startupState.FormsCreated = true;
    Form1->show();
    Form1->iTimers1Timer3(nullptr);
    EXPECT_EQ(Form1->cmbLanguage->count(), 2);
    EXPECT_EQ(SetupParameters.language, 0);
    EXPECT_EQ(Form1->cmbLanguage->currentIndex(), 0);
    EXPECT_EQ(CurrentLanguageName, "english");
}

TEST_F(StagedStartupTest, CreationOfTheManagersRepairsRadarTransparencyAndRouteIndex)
{
    struct Case {
        // Values from 4 to 10 are kept and both neighbours, 3 and 11, become 10.
        int transparency, repaired;
    } cases[] = {{3, 10}, {11, 10}, {4, 4}, {10, 10}};
    for (const Case& c : cases) {
        TSetupParameters record{};
        const QString file = home.file(QStringLiteral("dta4.res"));
        // Starts from the valid demo record, so that only the two fields under test differ when it
        // is written back.
        ASSERT_EQ(ReadSettingsFile(file, record), SettingsFileState::Valid);
        record.radar_transp = c.transparency;
        record.wp_index_std = 0;
        ASSERT_TRUE(WriteSettingsFile(file, record));
        // Called directly instead of through a tick, and in this order: the system initialisation
        // comes before the managers, whose creation makes the repairs.
        InitialiseSystem(Form1->keyHook);
        Form1->CreateManagers();
        EXPECT_EQ(SetupParameters.radar_transp, c.repaired) << c.transparency;
        EXPECT_EQ(SetupParameters.wp_index_std, 10);
        delete Form1; // takes the managers and views with it
        // Gives the next case a fresh main window; the one made in the last round is left for the
        // fixture.
        Form1 = new TForm1();
    }
}

TEST_F(StagedStartupTest, TickDuringStageTwoReturnsAtOnce)
{
    startupState.FormsCreated = true;
    startupState.InitialisationStarted = true;
    startupState.SystemInitialised = true;
    // Stage 2 clears FormsCreated while it runs: a tick arriving then does nothing.
    startupState.FormsCreated = false;
    Form1->iTimers1Timer3(nullptr);
    // The initials are loaded in stage 2, so this flag staying false shows that the tick did not
    // enter it again.
    EXPECT_FALSE(mainWindowState.InitialsLoaded);
}

TEST_F(StagedStartupTest, LowScreenResolutionWarnsAndGoesOn)
{
    struct Case {
        int w, h;
        const char* caption;
    } cases[] = {{1280, 1024, ""},
                 {1279, 1024, "Detecded screen resolution = 1279x1024"},
                 {1920, 1023, "Detecded screen resolution = 1920x1023"},
                 {1920, 1080, ""}};
    // An empty caption means no warning. Either dimension alone is enough to raise one: 1920x1023
    // is wide enough but one line too low.
    for (const Case& c : cases)
        EXPECT_EQ(LowResolutionCaption(c.w, c.h), c.caption);
}

} // namespace
