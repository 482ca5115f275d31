// The "Data" page of a started program: a symbol copied out to a file, deleted inside an area drawn on the
// chart with a safety copy, and copied back in; a damaged archive refused with the store untouched; the
// routes for the partner station written by the ten-second timer's countdowns.
#include "common/SystemValues.h"
#include "devtools/testsupport/FileDialogAnswer.h"
#include "routes/RouteTransfer.h"
#include "routes/UserDataImport.h"
#include "routes/UserDataState.h"
#include "routes/WpDlg.h"
#include "userdb/RouteReplication.h"
#include "common/ScaleControls.h"
#include "scenarios/fixture/StartupFixture.h"
#include "state/CursorModes.h"
#include "state/RouteRecords.h"
#include "state/ServiceMarkers.h"
#include "state/SetupParameters.h"
#include "userdb/TDbObj.h"
#include "userdb/UserDatabase.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <cstring>
#include <ctime>

namespace {

// Drives the Data page of a started main window with mouse and key events, then checks the
// user-object store, the files in the home's Data folder and the recorded message boxes. A typical
// test selects the page, chooses a function, ticks kinds and presses Execute; a delete then waits
// for two clicks on the chart. Timer work is run by calling the timer's handler directly instead
// of waiting. Settings, countdowns, route and cursor modes are program-wide, so TearDown resets
// them before the base fixture ends the program.
class DataPageTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        PrepareDemoHome();
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        ASSERT_TRUE(WaitForSettledChart());
        // Copied after startup, so that it holds the settings as the running program has them; the
        // timer test writes a partner address into the live record.
        saved = SetupParameters;
        // Questions: the area is drawn (OK), an existing file is not overwritten (No).
        SetMessageBoxHandler([this](const QString& text, const QString& caption, unsigned flags) {
            // Recorded before it is answered, so a test can check afterwards which boxes came and
            // with what text.
            boxes.push_back({text, caption, flags});
            return (flags & MB_YESNO) ? IDNO : IDOK;
        });
        // Taken once the window has its size. The same pixel serves to store the symbol and to
        // place the clicks around it, so the chart must not move in between.
        cx = Form1->MapBox->width() / 2;
        cy = Form1->MapBox->height() / 2;
    }
    void TearDown() override
    {
        SetupParameters = saved;
        // A flag or countdown left over would let a later test's timer call write route files of
        // its own.
        ServiceMarkers.RouteReplicationActive = false;
        DbObj.ReplicationCountdown = 0;
        // TearDown also runs when SetUp stopped early, and then the dialog may not exist.
        if (WpDlg)
            WpDlg->RouteChangeCountdown = 0;
        UserData.UserDataImportError = 0;
        ClearRoute(PrimaryRoute);
        CurrentRoute = &PrimaryRoute;
        ResetCursorModes();
        StartupFixture::TearDown();
    }

    // An ASSERT in a helper leaves just the helper. Callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE so that the test stops too.
    static void SelectDataPage()
    {
        QTabBar* tabs = Form1->ToolDlg->tabBar();
        const int index = Form1->ToolDlg->indexOf(Form1->TabData);
        ASSERT_GE(index, 0);
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
        ASSERT_EQ(Form1->ToolDlg->currentWidget(), Form1->TabData);
    }
    // Finds the button by its object name, "rgDataData0" and so on: 0 is to file, 1 from file, 2
    // Delete. Null means that the page does not have this function, which tests use to check how
    // many there are.
    static QRadioButton* FunctionItem(int index)
    {
        return Form1->rgDataData->findChild<QRadioButton*>(QStringLiteral("rgDataData%1").arg(index));
    }
    static void ChooseFunction(int index)
    {
        QRadioButton* item = FunctionItem(index);
        ASSERT_NE(item, nullptr);
        // Clicked near the left edge, on the indicator: the widget can be wider than its label,
        // and a click in the empty part would not count.
        QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(8, item->height() / 2));
        ASSERT_TRUE(item->isChecked());
    }
    // The operator ticks or unticks an entry of the kinds list with the space bar.
    static void Tick(int row, bool ticked)
    {
        QListWidget* list = Form1->cklDataCopy;
        list->setFocus();
        list->setCurrentRow(row);
        // Space toggles the entry, so it is sent only when the state differs. Ticking a ticked row
        // sends nothing; the check below also catches a row that refuses the key.
        if ((list->item(row)->checkState() == Qt::Checked) != ticked)
            QTest::keyClick(list->viewport(), Qt::Key_Space);
        ASSERT_EQ(list->item(row)->checkState() == Qt::Checked, ticked) << row;
    }
    static void Execute() { QTest::mouseClick(Form1->btnDataExecute, Qt::LeftButton); }
    void ClickChart(int x, int y)
    {
        QTest::mouseMove(Form1->MapBox, QPoint(x, y));
        QTest::mouseClick(Form1->MapBox, Qt::LeftButton, {}, QPoint(x, y));
    }

    // A symbol stored at the chart's centre, stamped now.
    static std::int32_t StoreSymbolAtCentre(int cx, int cy)
    {
        TPoint p{cx, cy};
        GeoPoint g;
        // The pixel becomes a position in engine units, while the record holds file units, hence
        // the conversion below. First and last position are equal because a symbol is a single
        // point.
        EXPECT_TRUE(g_map->PointToGeo(&p, &g));
        UserObjectRecord r{};
        r.kind = kObjSymbol;
        r.id = DbObj.NewObjectId(kObjSymbol);
        r.firstLat = r.lastLat = EngineToFileUnits(g.lat);
        r.firstLon = r.lastLon = EngineToFileUnits(g.lon);
        r.time = static_cast<std::uint32_t>(std::time(nullptr));
        r.type = 1;
        r.count = 36;
        std::strcpy(r.name, "wreck");
        // Written straight to the store, not through the page. EXPECT is used because ASSERT
        // cannot stand in a function that returns a value.
        EXPECT_EQ(UserIsam.AddRecord(kObjectFile, &r), kIsamOk);
        return r.id;
    }
    static int SymbolsNamed(const char* name)
    {
        int n = 0;
        UserObjectRecord r{};
        // Walks the whole index until a read returns something other than kIsamOk, and counts by
        // kind and name. The id plays no part, so a symbol copied back in is found whatever id it
        // has.
        for (std::int16_t s = UserIsam.FirstRecord(kObjectByKindId, &r); s == kIsamOk;
             s = UserIsam.NextRecord(kObjectByKindId, &r))
            n += r.kind == kObjSymbol && std::strncmp(r.name, name, sizeof r.name) == 0;
        return n;
    }
    bool SawBox(const QString& caption, const QString& text)
    {
        // Looks for an exact caption and text anywhere in the record, in any order. Boxes pile up
        // over a test, so clear the list first when a box must come from one particular step.
        for (const RecordedBox& b : boxes)
            if (b.caption == caption && b.text == text)
                return true;
        return false;
    }
    QString DataFile(const char* name) const
    {
        // Gives the path only; a test that puts a file there makes the Data folder first.
        return home.file(QStringLiteral("Data/") + QLatin1String(name));
    }

    TSetupParameters saved{};
    int cx = 0, cy = 0;
};

TEST_F(DataPageTest, SymbolsGoOutAreDeletedInsideTheDrawnAreaAndComeBackIn)
{
    // The id is kept for the read by id after the delete.
    const std::int32_t id = StoreSymbolAtCentre(cx, cy);
    ASSERT_NO_FATAL_FAILURE(SelectDataPage());
    // The station has no peer: to file, from file, Delete; "from file" chosen.
    ASSERT_NE(FunctionItem(2), nullptr);
    EXPECT_EQ(FunctionItem(3), nullptr);
    EXPECT_TRUE(FunctionItem(1)->isChecked());
    // This and the next two states turn round when "to file" is chosen below: "shown" becomes
    // available, the date field appears and "old format" goes.
    EXPECT_FALSE(Form1->rbDataShown->isEnabled());
    EXPECT_TRUE(Form1->ckOldFormat->isVisible());
    EXPECT_FALSE(Form1->dtCopyFrom->isVisible());

    // Copy out: a name typed without ".zip" gets it.
    ASSERT_NO_FATAL_FAILURE(ChooseFunction(0));
    EXPECT_TRUE(Form1->ckDataArea->isChecked());
    EXPECT_TRUE(Form1->rbDataShown->isEnabled());
    EXPECT_TRUE(Form1->dtCopyFrom->isVisible());
    EXPECT_FALSE(Form1->ckOldFormat->isVisible());
    // A copy-out starts with the area limit ticked. It is taken off so that the copy is finished
    // when Execute returns, as the checks after copyOut expect.
    ClickBox(Form1->ckDataArea);
    ASSERT_FALSE(Form1->ckDataArea->isChecked());
    // Row 2 is the symbols. The tick is not repeated for the delete and the copy-in below, which
    // must handle symbols as well.
    ASSERT_NO_FATAL_FAILURE(Tick(2, true));
    QDir(home.path()).mkpath(QStringLiteral("Data"));
    const auto copyOut = [this] {
        // The answer object must be alive while Execute runs, because the file dialog opens inside
        // that call. It also keeps what the dialog showed, here the filters.
        testsupport::FileDialogAnswer answer(DataFile("harbour"));
        Execute();
        EXPECT_EQ(answer.shown().nameFilters, QStringList{QStringLiteral("Corvana data (*.zip)")});
    };
    copyOut();
    EXPECT_TRUE(QFile::exists(DataFile("harbour.zip")));
    EXPECT_TRUE(QFile::exists(DataFile("harbour.txt")));
    EXPECT_TRUE(
        SawBox(QStringLiteral("Transferred"), QStringLiteral("routes:0 tracks:0 symbols:1 lines:0 error:0")));
    // The same name again asks before overwriting; No leaves the archive as it was.
    const QDateTime written = QFileInfo(DataFile("harbour.zip")).lastModified();
    boxes.clear();
    copyOut();
    // The list was emptied just before, so exactly one box means the question came and no
    // "Transferred" report followed it.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, DataFile("harbour.zip"));
    EXPECT_EQ(boxes[0].flags & MB_YESNO, MB_YESNO);
    EXPECT_EQ(QFileInfo(DataFile("harbour.zip")).lastModified(), written);

    // Delete: the area is always limited; Execute asks for it before anything goes.
    ASSERT_NO_FATAL_FAILURE(ChooseFunction(2));
    EXPECT_TRUE(Form1->ckDataArea->isChecked());
    EXPECT_FALSE(Form1->ckDataArea->isEnabled());
    Execute();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().caption, QStringLiteral("Area"));
    EXPECT_TRUE(cursorModes.AreaSelectActive);
    // Execute has only started the area selection; until the second corner is clicked the symbol
    // must still be stored.
    EXPECT_EQ(SymbolsNamed("wreck"), 1);
    Form1->ToolDlg->grab().save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("DataPage.png")));
    // Opposite corners, 30 pixels to either side of the centre in both directions, so the symbol
    // at (cx, cy) lies inside. The second click closes the area and carries out the delete.
    ClickChart(cx - 30, cy - 30);
    ClickChart(cx + 30, cy + 30);
    EXPECT_EQ(SymbolsNamed("wreck"), 0);
    UserObjectRecord gone{};
    // Checked by id as well as by the index walk, so that neither way of access still finds the
    // record.
    EXPECT_FALSE(DbObj.ReadObject(kObjSymbol, id, &gone));
    // The safety copy has a fixed name and needs no file dialog; no answer for one is prepared
    // here.
    EXPECT_TRUE(QFile::exists(DataFile("deleted.zip")));

    // Copy in from the safety copy.
    ASSERT_NO_FATAL_FAILURE(ChooseFunction(1));
    // Leaving Delete for another function must also end the area selection and release the forced
    // area limit.
    EXPECT_FALSE(cursorModes.AreaSelectActive);
    EXPECT_FALSE(Form1->ckDataArea->isChecked());
    EXPECT_TRUE(Form1->rbDataAll->isChecked());
    boxes.clear();
    {
        testsupport::FileDialogAnswer answer(DataFile("deleted.zip"));
        Execute();
        EXPECT_EQ(answer.shown().nameFilters, (QStringList{QStringLiteral("Corvana data (*.zip)"),
                                                           QStringLiteral("ZAZEv text data (*.lst)")}));
    }
    EXPECT_EQ(SymbolsNamed("wreck"), 1);
    EXPECT_TRUE(
        SawBox(QStringLiteral("Transferred"), QStringLiteral("routes:0 tracks:0 symbols:1 lines:0 error:0")));
}

TEST_F(DataPageTest, FunctionItemsSpeakTheChosenLanguage)
{
    const auto texts = [] {
        QStringList t;
        // Collects until the first missing item, so comparing the lists also fails on a function
        // too many or too few.
        for (int i = 0; FunctionItem(i); ++i)
            t << FunctionItem(i)->text();
        return t;
    };
    const int german = Form1->cmbLanguage->findText(QStringLiteral("deutsch"));
    // findText gives -1 for a missing entry, and entry 0 is the language the test returns to at
    // the end; German has to come after it.
    ASSERT_GT(german, 0);
    ChooseByKeys(Form1->cmbLanguage, german);
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("in Datei"), QStringLiteral("aus Datei"),
                                    QString::fromUtf8("L\u00f6schen")}));
    // Changing the labels must not lose the chosen function.
    EXPECT_TRUE(FunctionItem(1)->isChecked());
    ChooseByKeys(Form1->cmbLanguage, 0);
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("to file"), QStringLiteral("from file"),
                                    QStringLiteral("Delete")}));
}

TEST_F(DataPageTest, DeleteAreaQuestionWithHintsTellsWhatTheMiddleAndRightButtonsDo)
{
    ASSERT_NO_FATAL_FAILURE(SelectDataPage());
    if (!Form1->ckHints->isChecked())
        QTest::mouseClick(Form1->ckHints, Qt::LeftButton, {}, QPoint(8, Form1->ckHints->height() / 2));
    ASSERT_TRUE(Form1->ckHints->isChecked());
    ASSERT_NO_FATAL_FAILURE(ChooseFunction(2));
    Execute();
    ASSERT_TRUE(cursorModes.AreaSelectActive);
    EXPECT_TRUE(Form1->MarkControls.pnBrgHint->isVisible());
    EXPECT_EQ(Form1->MarkControls.txBrgHintC->text(), QStringLiteral("Pan"));
    EXPECT_EQ(Form1->MarkControls.txBrgHintR->text(), QStringLiteral("Cancel"));
}

// A delete chosen and not carried out gives way to copy-in when the operator turns to the symbols or the
// routes, and when a right click on the chart ends the area it waits for: the function group shows it.
TEST_F(DataPageTest, APendingDeleteBecomesACopyInOnThePage)
{
    ASSERT_NO_FATAL_FAILURE(SelectDataPage());
    const auto copyInShown = [] {
        // The button, the area tick and the state behind them must agree; a check of the button
        // alone would miss a page that merely looks right.
        return FunctionItem(1)->isChecked() && !Form1->ckDataArea->isChecked() &&
               cursorModes.ChartTools.dataFunctionState == 1;
    };
    ASSERT_NO_FATAL_FAILURE(ChooseFunction(2));
    QTest::mouseClick(Form1->SymbolBtn, Qt::LeftButton);
    EXPECT_TRUE(copyInShown()) << "the symbol command";

    ASSERT_NO_FATAL_FAILURE(SelectDataPage());
    ASSERT_NO_FATAL_FAILURE(ChooseFunction(2));
    QTest::mouseClick(Form1->RouteBtn, Qt::LeftButton);
    EXPECT_TRUE(copyInShown()) << "the route command";
    // A second press closes the route bar again, so the next round does not start with it open.
    QTest::mouseClick(Form1->RouteBtn, Qt::LeftButton);

    ASSERT_NO_FATAL_FAILURE(SelectDataPage());
    ASSERT_NO_FATAL_FAILURE(ChooseFunction(2));
    Execute();
    ASSERT_TRUE(cursorModes.AreaSelectActive);
    cursorModes.AreaSelectActive = false; // the area waits; the right click of row 16 ends it
    QTest::mouseClick(Form1->MapBox, Qt::RightButton, {}, QPoint(cx, cy));
    EXPECT_TRUE(copyInShown()) << "a right click";
    // The cancelled area must leave no corner behind.
    EXPECT_EQ(cursorModes.EnteredPointCount, 0);
}

// With "shown" objects only, the kinds the page offers follow the track and symbol buttons at once.
TEST_F(DataPageTest, TheKindsOfShownObjectsFollowTheTrackAndSymbolButtons)
{
    ASSERT_NO_FATAL_FAILURE(SelectDataPage());
    ASSERT_NO_FATAL_FAILURE(ChooseFunction(0));
    QTest::mouseClick(Form1->rbDataShown, Qt::LeftButton, {}, QPoint(8, Form1->rbDataShown->height() / 2));
    ASSERT_TRUE(Form1->rbDataShown->isChecked());
    for (PressButton* b : {Form1->TrackBtn, Form1->TrackBtn2, Form1->SymbolBtn, Form1->SymbolBtn2})
        b->setChecked(false);
    // setChecked does not click the buttons, so the page is brought up to date by hand. The real
    // clicks below must then do it by themselves.
    Form1->UpdateDataPage();
    const auto offered = [](int row) { return (Form1->cklDataCopy->item(row)->flags() & Qt::ItemIsEnabled) != 0; };
    ASSERT_FALSE(offered(1));
    ASSERT_FALSE(offered(2));
    // There are two track buttons and two symbol buttons; the click goes to whichever the current
    // layout shows.
    QTest::mouseClick(Form1->TrackBtn->isVisible() ? Form1->TrackBtn : Form1->TrackBtn2, Qt::LeftButton);
    EXPECT_TRUE(offered(1)) << "tracks";
    QTest::mouseClick(Form1->SymbolBtn->isVisible() ? Form1->SymbolBtn : Form1->SymbolBtn2, Qt::LeftButton);
    EXPECT_TRUE(offered(2)) << "symbols";
}

// A route pick pending on the route bar offers routes to the page; the bar closed cancels the pick and the page
// stops offering them.
TEST_F(DataPageTest, ThePendingRoutePickOffersRoutesUntilTheRouteBarCloses)
{
    ASSERT_NO_FATAL_FAILURE(SelectDataPage());
    ASSERT_NO_FATAL_FAILURE(ChooseFunction(0));
    const auto offered = [] { return (Form1->cklDataCopy->item(0)->flags() & Qt::ItemIsEnabled) != 0; };
    QTest::mouseClick(Form1->RouteBtn, Qt::LeftButton);
    ASSERT_TRUE(Form1->RouteBar->isVisible());
    // The pick is started before "shown" is chosen, with no route loaded, so the pick alone is the
    // reason to offer row 0, the routes.
    QTest::mouseClick(Form1->btnPickRt, Qt::LeftButton);
    ASSERT_TRUE(Form1->btnPickRt->isChecked());
    QTest::mouseClick(Form1->rbDataShown, Qt::LeftButton, {}, QPoint(8, Form1->rbDataShown->height() / 2));
    ASSERT_TRUE(Form1->rbDataShown->isChecked());
    ASSERT_TRUE(offered()) << "a route is being picked";
    QTest::mouseClick(Form1->RouteBtn, Qt::LeftButton);
    ASSERT_FALSE(Form1->RouteBar->isVisible());
    ASSERT_FALSE(Form1->btnPickRt->isChecked());
    EXPECT_FALSE(offered()) << "no route and no pick";
}

TEST_F(DataPageTest, ADamagedArchiveIsRefusedAndReportedByTheTimer)
{
    StoreSymbolAtCentre(cx, cy);
    QDir(home.path()).mkpath(QStringLiteral("Data"));
    QFile damaged(DataFile("damaged.zip"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The first four bytes are the signature of a ZIP entry, so the file starts like an archive
    // and fails only further on.
    damaged.write("PK\x03\x04 not really an archive");
    damaged.close();
    ASSERT_NO_FATAL_FAILURE(SelectDataPage());
    ASSERT_NO_FATAL_FAILURE(Tick(2, true));
    {
        testsupport::FileDialogAnswer answer(DataFile("damaged.zip"));
        // No function is chosen first: "from file" is the one selected at start.
        Execute();
    }
    // Still exactly one: the refused import neither removed the symbol nor added another.
    EXPECT_EQ(SymbolsNamed("wreck"), 1);
    // Emptied here so that the error box found below can only come from the timer call.
    boxes.clear();
    Form1->iTimers1Timer4(nullptr);
    EXPECT_TRUE(SawBox(QStringLiteral("corviv.dat"), QStringLiteral("Error un-zip !")));
    // Reporting resets the error, so the next timer call does not report it again.
    EXPECT_EQ(UserData.UserDataImportError, 0);
}

// "Old format" holds for one import: also a routing answer, which reports nothing of its own, clears it.
TEST_F(DataPageTest, OldFormatIsClearedByARoutingAnswerToo)
{
    QDir(home.path()).mkpath(QStringLiteral("Data"));
    const QString answer = DataFile("answer.lst");
    QFile file(answer);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("$PVRKR,0,0,Answer\n$PVRKP,9,5901.954,N,01029.192,E,0,0,0,0,L,N,0\n"
               "$PVRKP,9,5910.000,N,01030.000,E,0,0,0,0,L,N,0\n");
    file.close();
    Form1->ckOldFormat->setChecked(true);
    UserData.UserFilePath = QFile::encodeName(answer).toStdString();
    UserDataFlags flags;
    flags.routes = true;
    flags.interactive = true;
    flags.routingAnswer = true;
    // Called directly with the flags of a routing answer, since the page's own import would take
    // another path. The tick box and the flag behind it must both be cleared.
    EXPECT_TRUE(ImportUserDataFile(flags));
    EXPECT_FALSE(Form1->ckOldFormat->isChecked());
    EXPECT_FALSE(UserData.ArchiveOldFormat);
}

TEST_F(DataPageTest, TheTenSecondTimerWritesTheRouteFilesAndTheTransferArchive)
{
    // A stored route marked for the partner station.
    UserObjectRecord route{};
    route.kind = kObjRoute;
    route.id = 5;
    route.firstLat = 35'000'000;
    route.time = 1'700'000'000u;
    route.type = 27;
    ASSERT_EQ(UserIsam.AddRecord(kObjectFile, &route), kIsamOk);
    std::strcpy(SetupParameters.tcp_adr[5], "192.168.10.2");
    ServiceMarkers.RouteReplicationActive = true;
    // Two timer calls are needed: the first takes 2 to 1 and writes nothing, the second reaches 0
    // and writes the archive.
    DbObj.ReplicationCountdown = 2;
    const QString archive = home.file(QStringLiteral("Temp/TransferData.zip"));
    Form1->iTimers1Timer4(nullptr);
    EXPECT_FALSE(QFile::exists(archive));
    Form1->iTimers1Timer4(nullptr);
    EXPECT_TRUE(QFile::exists(archive));
    EXPECT_EQ(UserData.RouteFilePath, archive.toStdString()) << "the upload waits with this file";

    // A changed route goes to its route file first, then with the current route only.
    QFile::remove(archive);
    ClearRoute(PrimaryRoute);
    PrimaryRoute.id = 5;
    PrimaryRoute.count = 2;
    PrimaryRoute.wp[1].lat = 1000000;
    CurrentRoute = &PrimaryRoute;
    ASSERT_NE(WpDlg, nullptr);
    // From 1, a single timer call reaches 0 and must write both the route file and the archive.
    WpDlg->RouteChangeCountdown = 1;
    Form1->iTimers1Timer4(nullptr);
    EXPECT_TRUE(QFile::exists(DataFile("PrimaryRoute.lst")));
    EXPECT_TRUE(QFile::exists(archive));
}

} // namespace
