// The selection window "Select by name/id" as the route bar's pick button opens it: stored routes listed,
// sorted, searched and loaded into the route slot; routes imported from and exported to route files.
#include "devtools/testsupport/FileDialogAnswer.h"
#include "overlays/ChartComposition.h"
#include "overlays/PaletteColours.h"
#include "overlays/UserObjectPasses.h"
#include "scenarios/fixture/RouteBarFixture.h"
#include "sensors/SensorDataAge.h"
#include "state/ToolWindowLookup.h"
#include "userdb/DlgCopy.h"
#include "userdb/RoutePointStore.h"
#include "userdb/UserObjectDrawing.h"
#include "userdb/UserPointStore.h"
#include "windows/userdb/DbObjDlg.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCursor>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <fstream>

namespace {

// The "Select by name/id" window, found by its form name as the program finds it.
TDbObjDlg* DbObjWindow()
{
    return static_cast<TDbObjDlg*>(FindToolWindow("DbObj"));
}

class ObjectSelectionTest : public RouteBarFixture {
protected:
    void SetUp() override
    {
        RouteBarFixture::SetUp();
        PrepareDemoHome();
        ASSERT_NO_FATAL_FAILURE(StartUp());
        new TDbObjDlg(); // after the main window, as the program creates its windows
    }
    void TearDown() override
    {
        delete DbObjWindow();
        RouteBarFixture::TearDown();
    }
    // Opens the route bar and presses its pick button: the window opens with the route list.
    void PickFromList()
    {
        TForm1& f = *Form1;
        if (!f.RouteBar->isVisible())
            Click(f.RouteBtn);
        Click(f.btnPickRt);
        ASSERT_TRUE(DbObjWindow()->isVisible());
    }
    static QStringList ListLines()
    {
        QStringList lines;
        for (int i = 0; i < DbObjWindow()->lbListObj->count(); ++i)
            lines << DbObjWindow()->lbListObj->itemText(i);
        return lines;
    }
    // The operator steps down the list to line `line` and presses a key there (Enter selects, Left reverses).
    static void ChooseLine(int line, Qt::Key key)
    {
        QComboBox* list = DbObjWindow()->lbListObj;
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Home);
        for (int i = 0; i < line; ++i)
            QTest::keyClick(list, Qt::Key_Down);
        ASSERT_EQ(list->currentIndex(), line);
        QTest::keyClick(list, key);
    }
    // The mouse pointer stands on the button: the operator's next press is there.
    static bool PointerOn(const QWidget* button)
    {
        return button->rect().contains(button->mapFromGlobal(QCursor::pos()));
    }
    std::string DataFile(const char* name) const
    {
        QDir(home.path()).mkpath(QStringLiteral("Data"));
        return home.file(QStringLiteral("Data/") + QString::fromLatin1(name)).toStdString();
    }
    static std::string Slurp(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    const LatLon start{demohome::kShipLat, demohome::kShipLon};
};

TEST_F(ObjectSelectionTest, RoutesAreListedSortedSearchedAndLoadedForwardOrReversed)
{
    const std::int32_t bravo = StoreRoute("Bravo", {start, Along(start, 90.0, 1.0), Along(start, 90.0, 2.0)});
    const std::int32_t alpha = StoreRoute("Alpha", {Along(start, 0.0, 3.0), Along(start, 0.0, 4.0)});
    const std::int32_t unnamed = StoreRoute("", {Along(start, 180.0, 1.0), Along(start, 180.0, 2.0)});
    DbObj.SaveObjectNotes(bravo, 1, "{FR}Homer\r\n{OW}Mr. Abbot\r\nfree text");
    DbObj.SaveObjectNotes(alpha, 1, "{OW}Harbour office");
    // Bravo is the newest.
    UserObjectRecord r{};
    ASSERT_TRUE(DbObj.ReadObject(kObjRoute, bravo, &r));
    ASSERT_TRUE(StampUserObject(kObjRoute, bravo, r.time + 600));

    ASSERT_NO_FATAL_FAILURE(PickFromList());
    SavePicture(DbObjWindow(), "ObjectSelection.png");
    EXPECT_EQ(DbObjWindow()->windowTitle(), QStringLiteral("Select by name/id"));
    QStringList lines = ListLines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Alpha    "))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Bravo    ")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("#%1").arg(unnamed, 9))) << lines[2].toStdString();
    EXPECT_TRUE(lines[1].mid(30).startsWith(QStringLiteral("    2.0NM   3wp "))) << lines[1].toStdString();
    EXPECT_FALSE(DbObjWindow()->btnSelect->isEnabled());
    EXPECT_TRUE(DbObjWindow()->btnImport->isEnabled());

    // Sorted by age: the newest first, and the label says what the order is.
    DbObjWindow()->cmbSort->setCurrentIndex(4);
    emit DbObjWindow()->cmbSort->activated(4);
    // The list drops down for the choice, the pointer over it.
    EXPECT_TRUE(DbObjWindow()->lbListObj->view()->isVisible());
    EXPECT_EQ(QCursor::pos(), DbObjWindow()->mapToGlobal(QPoint(100, 110)));
    DbObjWindow()->lbListObj->hidePopup();
    EXPECT_TRUE(ListLines()[0].startsWith(QStringLiteral("Bravo")));
    EXPECT_EQ(DbObjWindow()->txTxt->text(), QStringLiteral("modified"));

    // A search by owner, in any case, lists the name and the owner.
    QTest::mouseClick(DbObjWindow()->rbSearch, Qt::LeftButton);
    EXPECT_TRUE(DbObjWindow()->edTxt->isVisible());
    DbObjWindow()->cmbSearch->setCurrentIndex(3);
    emit DbObjWindow()->cmbSearch->activated(3);
    QTest::keyClicks(DbObjWindow()->edTxt, QStringLiteral("aB"));
    lines = ListLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0], QStringLiteral("%1 Mr. Abbot").arg(QStringLiteral("Bravo"), -30));

    // Its only line is Bravo, whatever place Bravo has among the sorted rows; the keys in the list count as
    // the operator's activity for the watch alarm.
    SensorData.BnwasActivityCounter = 30;
    SensorData.BnwasActivityEvent = false;
    ASSERT_NO_FATAL_FAILURE(ChooseLine(0, Qt::Key_Return));
    EXPECT_TRUE(SensorData.BnwasActivityEvent);
    EXPECT_EQ(PrimaryRoute.id, static_cast<std::uint32_t>(bravo));
    ASSERT_EQ(PrimaryRoute.count, 3);
    EXPECT_NEAR(nrm2deg(PrimaryRoute.wp[0].lat), start.lat, 1e-5);
    EXPECT_TRUE(DbObjWindow()->btnExport->isEnabled());
    EXPECT_TRUE(PointerOn(DbObjWindow()->btnOK));
    QTest::mouseClick(DbObjWindow()->btnOK, Qt::LeftButton);
    EXPECT_FALSE(DbObjWindow()->isVisible());
    EXPECT_EQ(cursorModes.EditedObjectKind, 0);
    EXPECT_FALSE(Form1->btnPickRt->isChecked());

    // "Retour" (the left arrow key on the list) loads the route reversed.
    ASSERT_NO_FATAL_FAILURE(PickFromList());
    ASSERT_NO_FATAL_FAILURE(ChooseLine(1, Qt::Key_Left)); // Bravo, second by name
    EXPECT_EQ(PrimaryRoute.id, static_cast<std::uint32_t>(bravo));
    ASSERT_EQ(PrimaryRoute.count, 3);
    EXPECT_NEAR(nrm2deg(PrimaryRoute.wp[0].lon), Along(start, 90.0, 2.0).lon, 1e-5);
    EXPECT_FALSE(cursorModes.RouteForward);
    QTest::mouseClick(DbObjWindow()->btnOK, Qt::LeftButton);
}

TEST_F(ObjectSelectionTest, ImportRefusesADamagedFileWholeAndExportWritesTheChosenType)
{
    const std::int32_t stored = StoreRoute("Stored", {start, Along(start, 90.0, 1.0)});
    const std::string damaged = DataFile("Damaged.lst");
    std::ofstream(damaged, std::ios::binary)
        << "$PVRKR,0,0,Other\n$PVRKP,9,5801.954,N,01029.192,E,0,0,0,0,L,N,0\n$PVRKP,9,5810.0";
    ASSERT_NO_FATAL_FAILURE(PickFromList());
    boxes.clear();
    {
        testsupport::FileDialogAnswer answer(QString::fromStdString(damaged));
        QTest::mouseClick(DbObjWindow()->btnImport, Qt::LeftButton);
        EXPECT_EQ(answer.shown().nameFilters, QStringList{QStringLiteral("Dravn LST file (*.lst)")});
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("The file '%1' is damaged or incomplete; nothing was imported.")
                                 .arg(QString::fromStdString(damaged)));
    std::vector<std::int32_t> ids;
    for (const UserObjectRecord& r : ObjectsOfKind(kObjRoute))
        ids.push_back(r.id);
    EXPECT_EQ(ids, std::vector<std::int32_t>{stored}) << "the store is untouched";
    EXPECT_TRUE(DbObjWindow()->isVisible());

    // A sound file: its route is stored and loaded, and the window closes.
    const std::string sound = DataFile("Sound.lst");
    std::ofstream(sound, std::ios::binary) << "$PVRKR,0,0,Imported\n"
                                              "$PVRKP,9,5901.954,N,01029.192,E,0,0,0,0,L,N,0\n"
                                              "$PVRKP,9,5910.000,N,01030.000,E,0,0,0,0,L,N,0\n";
    {
        testsupport::FileDialogAnswer answer(QString::fromStdString(sound));
        QTest::mouseClick(DbObjWindow()->btnImport, Qt::LeftButton);
    }
    EXPECT_FALSE(DbObjWindow()->isVisible());
    EXPECT_TRUE(PointerOn(DbObjWindow()->btnOK));
    ASSERT_NE(PrimaryRoute.id, 0u);
    EXPECT_STREQ(PrimaryRoute.name, "Imported");
    EXPECT_EQ(PrimaryRoute.count, 2);

    // Export: the chosen file type decides; a typed extension against the filter is asked about.
    struct Case {
        const char* typed;
        int filter;
        int answer;
        const char* written;
        const char* starts;
    };
    const Case cases[] = {
        {"Out.csv", 2, IDYES, "Out.csv", "WP;Lat.;Lon.;Dist.(NM);"},
        {"Kept.lst", 1, IDYES, "Kept.lst", "$PVRKR"},
        {"Typed.txt", 1, IDYES, "Typed.lst", "$PVRKR"},
        {"Other.txt", 2, IDNO, "Other.txt", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_NO_FATAL_FAILURE(PickFromList());
        ASSERT_NO_FATAL_FAILURE(ChooseLine(0, Qt::Key_Return)); // Imported
        ASSERT_TRUE(DbObjWindow()->btnExport->isEnabled());
        yesNoAnswer = c.answer;
        boxes.clear();
        {
            testsupport::FileDialogAnswer answer(QString::fromStdString(DataFile(c.typed)), c.filter);
            QTest::mouseClick(DbObjWindow()->btnExport, Qt::LeftButton);
            EXPECT_EQ(answer.shown().nameFilters, (QStringList{QStringLiteral("Dravn LST file (*.lst)"),
                                                               QStringLiteral("Excel CSV file (*.csv)"),
                                                               QStringLiteral("PDF file (*.pdf)")}));
            EXPECT_TRUE(answer.shown().fileName.contains(QStringLiteral("Imported.")))
                << answer.shown().fileName.toStdString();
        }
        const std::string written = Slurp(DataFile(c.written));
        EXPECT_EQ(written.substr(0, std::strlen(c.starts)), c.starts);
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back().caption, QStringLiteral("Saved"));
        EXPECT_EQ(boxes.back().text,
                  QStringLiteral("The route has been saved as %1")
                      .arg(QDir::toNativeSeparators(QString::fromStdString(DataFile(c.written)))));
        QTest::mouseClick(DbObjWindow()->btnOK, Qt::LeftButton);
    }
    // The table's summary names the route and its length; its "WPs" column stays empty here.
    const QStringList rows = QString::fromLatin1(Slurp(DataFile("Out.csv"))).split(QStringLiteral("\r\n"));
    const qsizetype header = rows.indexOf(QStringLiteral("Name;From;To;Owner;Tags;Date;Length(NM);WPs;"));
    ASSERT_GE(header, 0);
    ASSERT_GT(rows.size(), header + 1);
    const QString summary = rows[header + 1];
    EXPECT_TRUE(summary.startsWith(QStringLiteral("Imported;"))) << summary.toStdString();
    EXPECT_TRUE(summary.endsWith(QStringLiteral(" NM;"))) << summary.toStdString();
    EXPECT_EQ(summary.count(u';'), 7) << "no waypoint count after the length";
}

// An imported route older than its stored twin is asked about in the "Replace ?" window; "Yes" replaces it.
TEST_F(ObjectSelectionTest, AnOlderImportedTwinIsReplacedOnlyWhenTheOperatorSaysSo)
{
    TDlgCopy dialog;
    DlgCopy = &dialog; // the window the program creates
    const std::string newer = DataFile("Newer.lst");
    std::ofstream(newer, std::ios::binary) << "$PVRKR,0,0,010324 1230 Fjord\n"
                                              "$PVRKP,9,5901.954,N,01029.192,E,0,0,0,0,L,N,0\n";
    const std::string older = DataFile("Older.lst");
    std::ofstream(older, std::ios::binary) << "$PVRKR,0,0,010323 1230 Fjord\n"
                                              "$PVRKP,9,5901.954,N,01029.192,E,0,0,0,0,L,N,0\n";
    auto importThrough = [&](const std::string& path) {
        if (!DbObjWindow()->isVisible())
            PickFromList();
        testsupport::FileDialogAnswer answer(QString::fromStdString(path));
        QTest::mouseClick(DbObjWindow()->btnImport, Qt::LeftButton);
    };
    importThrough(newer);
    std::vector<UserObjectRecord> stored = ObjectsOfKind(kObjRoute);
    ASSERT_EQ(stored.size(), 1u);
    const std::uint32_t newerTime = stored[0].time;

    struct Case {
        const char* button;
        bool replaced;
    };
    for (const Case c : {Case{"btnNo", false}, Case{"btnYes", true}}) {
        SCOPED_TRACE(c.button);
        QString caption;
        // The "Replace ?" window is answered once it shows, after the file dialog.
        QTimer replace;
        QObject::connect(&replace, &QTimer::timeout, &dialog, [&] {
            if (!dialog.isVisible())
                return;
            replace.stop();
            caption = dialog.windowTitle();
            SavePicture(&dialog, "ObjectSelectionReplace.png");
            dialog.findChild<QPushButton*>(QString::fromLatin1(c.button))->click();
        });
        replace.start(10);
        if (DbObjWindow()->isVisible())
            QTest::mouseClick(DbObjWindow()->btnOK, Qt::LeftButton);
        ClearRoute(PrimaryRoute);
        importThrough(older);
        EXPECT_EQ(caption, QStringLiteral("Replace route %1").arg(stored[0].id));
        const std::vector<UserObjectRecord> now = ObjectsOfKind(kObjRoute);
        ASSERT_EQ(now.size(), 1u);
        EXPECT_EQ(now[0].time < newerTime, c.replaced);
    }
    DlgCopy = nullptr;
}

} // namespace

namespace {

// Pixels of about `colour` in the picture (edges are smoothed).
int ColourCount(const QImage& picture, TColor colour)
{
    const QColor wanted = ToQColor(colour);
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (std::abs(c.red() - wanted.red()) + std::abs(c.green() - wanted.green()) +
                    std::abs(c.blue() - wanted.blue()) <=
                30)
                ++count;
        }
    return count;
}

// The route on the line under the list's cursor stands out on the chart in the highlight colour; taking it
// ends the highlight.
TEST_F(ObjectSelectionTest, TheRouteOnTheChosenLineIsHighlightedUntilItIsTaken)
{
    const LatLon northStart = Along(start, 0.0, 0.5);
    StoreRoute("Alpha", {start, Along(start, 90.0, 0.6)});
    const std::int32_t bravo = StoreRoute("Bravo", {northStart, Along(northStart, 90.0, 0.6)});
    const TColor highlight = DrawingColours.DNGHL;
    Tick();
    const int before = ColourCount(ChartPicture(), highlight);

    ASSERT_NO_FATAL_FAILURE(PickFromList());
    QComboBox* list = DbObjWindow()->lbListObj;
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Home);
    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_TRUE(list->currentText().startsWith(QStringLiteral("Bravo")));
    EXPECT_EQ(UserDrawing.UserDrawSettings.highlightedRouteId, bravo);
    Tick();
    QImage picture = ChartPicture();
    picture.save(
        QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("route_highlighted_from_list.png")));
    // A 0.6 NM leg drawn 4 pixels wide.
    EXPECT_GT(ColourCount(picture, highlight), before + 100);

    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(PrimaryRoute.id, static_cast<std::uint32_t>(bravo));
    EXPECT_EQ(UserDrawing.UserDrawSettings.highlightedRouteId, 0);
    QTest::mouseClick(DbObjWindow()->btnOK, Qt::LeftButton);
}

// A route chosen in the list but not yet taken is taken by the route bar's OK as Select and OK take it.
TEST_F(ObjectSelectionTest, TheRouteBarsOkTakesTheRouteChosenInTheList)
{
    StoreRoute("Alpha", {start, Along(start, 90.0, 0.6)});
    const LatLon north = Along(start, 0.0, 0.5);
    const std::int32_t bravo = StoreRoute("Bravo", {north, Along(north, 90.0, 0.6)});
    ASSERT_NO_FATAL_FAILURE(PickFromList());
    QComboBox* list = DbObjWindow()->lbListObj;
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Home);
    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_TRUE(list->currentText().startsWith(QStringLiteral("Bravo")));
    ASSERT_EQ(PrimaryRoute.id, 0u) << "chosen, not yet taken";

    Click(Form1->btnRtOk);
    EXPECT_EQ(PrimaryRoute.id, static_cast<std::uint32_t>(bravo));
    EXPECT_EQ(PrimaryRoute.count, 2);
    EXPECT_FALSE(DbObjWindow()->isVisible());
    EXPECT_EQ(cursorModes.EditedObjectKind, 0);
    EXPECT_FALSE(cursorModes.EditModeActive);
}

// The list open with nothing chosen goes when a route drawn meanwhile is finished.
TEST_F(ObjectSelectionTest, FinishingADrawingPutsAnUnusedListAway)
{
    TForm1& f = *Form1;
    if (!f.RouteBar->isVisible())
        Click(f.RouteBtn);
    ASSERT_TRUE(SetToolWindowVisible("DbObj", true));
    ASSERT_TRUE(DbObjWindow()->isVisible());
    Click(f.btnDrawRt);
    ASSERT_EQ(CurrentRoute->mode, kRouteDrawn);
    ASSERT_TRUE(DbObjWindow()->isVisible()) << "after New";
    const int cx = f.MapBox->width() / 2, cy = f.MapBox->height() / 2;
    ClickChart({cx - 80, cy});
    ASSERT_TRUE(DbObjWindow()->isVisible()) << "after the first waypoint";
    ClickChart({cx + 80, cy});
    ASSERT_EQ(CurrentRoute->count, 2);
    ASSERT_TRUE(DbObjWindow()->isVisible());
    ASSERT_EQ(DbObjWindow()->lbListObj->currentIndex(), -1);
    Click(f.btnRtOk);
    EXPECT_EQ(CurrentRoute->mode, kRouteReady);
    EXPECT_FALSE(DbObjWindow()->isVisible());
}

// Sorted by a distance, the route list measures from the chart centre where a middle click puts it.
TEST_F(ObjectSelectionTest, TheRouteListSortedByDistanceFollowsTheChartCentre)
{
    const LatLon north = Along(start, 0.0, 0.4), south = Along(start, 180.0, 0.4);
    StoreRoute("North", {north, Along(north, 90.0, 0.2)});
    StoreRoute("South", {south, Along(south, 90.0, 0.2)});
    ASSERT_NO_FATAL_FAILURE(PickFromList());
    DbObjWindow()->cmbSort->setCurrentIndex(1); // from distance
    emit DbObjWindow()->cmbSort->activated(1);
    DbObjWindow()->lbListObj->hidePopup();
    for (const auto& [at, name] : {std::pair{north, "North"}, {south, "South"}}) {
        const char* first = name; // a lambda takes no structured binding
        SCOPED_TRACE(first);
        ASSERT_TRUE(WaitForSettledChart());
        const TPoint p = ScreenOf(at);
        ASSERT_TRUE(Form1->MapBox->rect().contains(p.x, p.y));
        QTest::mouseMove(Form1->MapBox, QPoint(p.x, p.y));
        QTest::mouseClick(Form1->MapBox, Qt::MiddleButton, {}, QPoint(p.x, p.y));
        EXPECT_TRUE(testsupport::WaitUntil([first] {
            Tick();
            return ListLines().value(0).startsWith(QString::fromLatin1(first));
        })) << ListLines().join(QLatin1Char('|')).toStdString();
    }
    Click(Form1->btnPickRt);
}

// A stored route without its length and waypoint count (as a route stored just before the list opens may
// be) is measured when the chart next draws it: while the list is open, the route's line shows what was
// measured.
TEST_F(ObjectSelectionTest, AListedRouteMeasuredWhenTheChartDrawsItShowsItsLengthAndCount)
{
    StoreRoute("Alpha", {start, Along(start, 90.0, 0.6)});
    const LatLon from = Along(start, 0.0, 1.0);
    const std::int32_t bravo = StoreRoute("Bravo", {from, Along(from, 90.0, 1.0), Along(from, 90.0, 2.0)});
    Click(Form1->RouteBtn);
    Tick();
    // No drawing under way that could measure the route before the list is filled.
    ASSERT_TRUE(WaitForSettledChart());
    UserObjectRecord r{};
    ASSERT_TRUE(DbObj.ReadObject(kObjRoute, bravo, &r));
    r.count = 0;
    r.length = 0;
    ASSERT_EQ(UserIsam.ReWriteRecord(kObjectFile, &r), kIsamOk);

    ASSERT_NO_FATAL_FAILURE(PickFromList());
    QStringList lines = ListLines();
    ASSERT_EQ(lines.size(), 2);
    const QString alpha = lines[0];
    ASSERT_TRUE(alpha.startsWith(QStringLiteral("Alpha")));
    ASSERT_TRUE(lines[1].startsWith(QStringLiteral("Bravo")));
    // A drawing the list's opening asked for may have measured the route already; else the line shows 0.
    if (!lines[1].mid(30).startsWith(QStringLiteral("    2.0NM   3wp "))) {
        ASSERT_TRUE(lines[1].mid(30).startsWith(QStringLiteral("    0.0NM   0wp ")))
            << lines[1].toStdString();
    }

    ChartRedrawPending = true;
    ASSERT_TRUE(WaitForSettledChart());
    Tick();
    ASSERT_TRUE(DbObj.ReadObject(kObjRoute, bravo, &r));
    ASSERT_EQ(r.count, 3) << "the chart measured the route";
    lines = ListLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], alpha);
    EXPECT_TRUE(lines[1].mid(30).startsWith(QStringLiteral("    2.0NM   3wp "))) << lines[1].toStdString();
    const auto row = std::find_if(DbObjWindow()->Rows().begin(), DbObjWindow()->Rows().end(),
                                  [&](const RouteSelectRow& row) { return row.id == bravo; });
    ASSERT_NE(row, DbObjWindow()->Rows().end());
    EXPECT_EQ(row->count, 3);
    QTest::mouseClick(DbObjWindow()->btnOK, Qt::LeftButton);
}

// Choosing a stored route on the chart: while the route bar's pick button waits for the choice, the route
// under the cursor shows its points and its name beside the cursor; hovering chooses nothing.

// The live picture after a refresh with new data, the mouse resting at `at`.
QImage HoveredPicture(TPoint at)
{
    QTest::mouseMove(Form1->MapBox, QPoint(at.x, at.y));
    Form1->RefreshChartScreen(true);
    return MainChartComposition().ScreenBitmap().convertToFormat(QImage::Format_RGB32);
}

int Count(const QImage& picture, QRgb colour, QRect where)
{
    int n = 0;
    where = where.intersected(picture.rect());
    for (int y = where.top(); y <= where.bottom(); ++y)
        for (int x = where.left(); x <= where.right(); ++x)
            n += picture.pixel(x, y) == colour ? 1 : 0;
    return n;
}

TEST_F(ObjectSelectionTest, RouteUnderTheCursorShowsItsPointsAndNameWhileARouteIsChosen)
{
    const std::int32_t bravo =
        StoreRoute("Bravo", {Along(start, 0.0, 0.3), Along(start, 90.0, 0.6), Along(start, 135.0, 0.9)});
    ASSERT_NO_FATAL_FAILURE(ShowChartAt(start));
    GiveOwnShipAFix(demohome::kShipLon, demohome::kShipLat);
    const TPoint onRoute = ScreenOf(Along(start, 90.0, 0.6));
    const TPoint away{Form1->MapPanel->width() - 30, 30};
    const QRgb highlight = ToQColor(CurrentUserObjectColours().highlight).rgb();
    const QRgb window = ToQColor(clWindow).rgb();
    const QRect label(onRoute.x + 6, onRoute.y - 10, 60, 18);
    const QRect wide(0, 0, Form1->MapPanel->width(), Form1->MapPanel->height());

    // Not choosing: the route under the cursor is only drawn as it always is.
    const QImage idle = HoveredPicture(onRoute);
    const int plain = Count(idle, highlight, wide);

    TForm1& f = *Form1;
    if (!f.RouteBar->isVisible())
        Click(f.RouteBtn);
    Click(f.btnPickRt);
    ASSERT_EQ(cursorModes.EditedObjectKind, 2);
    const bool picked = UserDrawing.UserPick.objectPicked;
    const QImage hovered = HoveredPicture(onRoute);
    hovered.save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("route_pick_hover.png")));
    EXPECT_GT(Count(hovered, highlight, wide), plain + 40) << "the route's points drawn over it";
    EXPECT_GT(Count(hovered, window, label), Count(idle, window, label) + 60) << "the name's box";
    EXPECT_EQ(CurrentRoute->id, 0u) << "hovering chooses no route";
    EXPECT_EQ(cursorModes.EditedObjectKind, 2);
    EXPECT_EQ(UserDrawing.UserPick.objectPicked, picked) << "the click's pick state is left as it was";

    // Away from the route nothing is named; a repaint without new data draws no marks.
    EXPECT_LE(Count(HoveredPicture(away), highlight, wide), plain + 5);
    QTest::mouseMove(Form1->MapBox, QPoint(onRoute.x, onRoute.y));
    Form1->RefreshChartScreen(false);
    EXPECT_LE(
        Count(MainChartComposition().ScreenBitmap().convertToFormat(QImage::Format_RGB32), highlight, wide),
        plain + 5);

    // The click chooses it.
    ClickChart(onRoute);
    EXPECT_EQ(CurrentRoute->id, static_cast<std::uint32_t>(bravo));
    EXPECT_EQ(cursorModes.EditedObjectKind, 0);
}

} // namespace

namespace {

// Opening the list again after a route was taken gives that route up: the slot is empty and waits for the
// next choice, which the list or the chart then makes. Opening it while nothing is taken leaves the pick.
TEST_F(ObjectSelectionTest, OpeningTheListAgainGivesUpTheTakenRouteForANewChoice)
{
    StoreRoute("Alpha", {start, Along(start, 90.0, 1.0)});
    const std::int32_t bravo = StoreRoute("Bravo", {Along(start, 0.0, 1.0), Along(start, 0.0, 2.0)});
    QComboBox* list = DbObjWindow()->lbListObj;
    auto dropDown = [list] {
        QTest::mouseClick(list, Qt::LeftButton);
        return testsupport::WaitUntil([list] { return list->view()->isVisible(); });
    };

    ASSERT_NO_FATAL_FAILURE(PickFromList());
    ASSERT_TRUE(dropDown());
    EXPECT_EQ(cursorModes.EditedObjectKind, 2) << "nothing taken yet: the pick goes on";
    list->hidePopup();
    ASSERT_NO_FATAL_FAILURE(ChooseLine(0, Qt::Key_Return)); // Alpha
    ASSERT_NE(PrimaryRoute.id, 0u);
    ASSERT_EQ(cursorModes.EditedObjectKind, 0);
    ASSERT_TRUE(DbObjWindow()->btnExport->isEnabled());

    ASSERT_TRUE(dropDown());
    SavePicture(DbObjWindow(), "ObjectSelectionDropped.png");
    EXPECT_EQ(PrimaryRoute.id, 0u);
    EXPECT_EQ(PrimaryRoute.count, 0);
    EXPECT_EQ(cursorModes.EditedObjectKind, 2) << "waiting for the next choice";
    EXPECT_FALSE(DbObjWindow()->btnSelect->isEnabled());
    EXPECT_FALSE(DbObjWindow()->btnRetour->isEnabled());
    EXPECT_FALSE(DbObjWindow()->btnExport->isEnabled());
    EXPECT_TRUE(DbObjWindow()->isVisible());
    EXPECT_EQ(list->count(), 2) << "the list stays";

    list->hidePopup();
    ASSERT_NO_FATAL_FAILURE(ChooseLine(1, Qt::Key_Return)); // Bravo
    EXPECT_EQ(PrimaryRoute.id, static_cast<std::uint32_t>(bravo));
    EXPECT_EQ(PrimaryRoute.count, 2);
    QTest::mouseClick(DbObjWindow()->btnOK, Qt::LeftButton);
}

// A route chosen on the list while adding is joined to the route in the slot, which keeps its name.
TEST_F(ObjectSelectionTest, ARouteAddedFromTheListBecomesTheSecondName)
{
    StoreRoute("Alpha", {start, Along(start, 90.0, 1.0)});
    StoreRoute("Bravo", {Along(start, 90.0, 2.0), Along(start, 90.0, 3.0)});
    ASSERT_NO_FATAL_FAILURE(PickFromList());
    ASSERT_NO_FATAL_FAILURE(ChooseLine(0, Qt::Key_Return)); // Alpha
    QTest::mouseClick(DbObjWindow()->btnOK, Qt::LeftButton);
    ASSERT_STREQ(PrimaryRoute.name, "Alpha");

    Tick();
    Click(Form1->btnAddRt);
    ASSERT_TRUE(DbObjWindow()->isVisible());
    ASSERT_NO_FATAL_FAILURE(ChooseLine(1, Qt::Key_Return)); // Bravo
    EXPECT_EQ(PrimaryRoute.count, 4);
    EXPECT_STREQ(PrimaryRoute.name, "Alpha");
    EXPECT_STREQ(PrimaryRoute.name2, "Bravo");
    QTest::mouseClick(DbObjWindow()->btnOK, Qt::LeftButton);
}

} // namespace
