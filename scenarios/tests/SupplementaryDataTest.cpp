// The supplementary layers from the main window: the "Layers" button opens the supplementary data dialog,
// ticking the tide layer draws the stations on the chart and a click on one opens the tide window; the
// piracy layer opens the piracy panel, whose reports come from incidents clicked on the chart; the setup
// page's auxiliary list exports the chart-database status.
#include "chartengine/MapManager.h"
#include "chartengine/MapView.h"
#include "chartengine/tests/PiracyLayerData.h"
#include "devtools/demochart/DemoChartPlaces.h"
#include "engine/IGeoSupplementaryLayers.h"
#include "engine/store/ChartStore.h"
#include "engine/tide/TideLayer.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/vcl/IniFile.h"
#include "platform/vcl/MessageBox.h"
#include "scenarios/fixture/StartupFixture.h"
#include "senc/SdkVersions.h"
#include "tools/DBexport.h"
#include "tools/PiracyInfo.h"
#include "tools/SupplementaryDlg.h"
#include "tools/TideWin.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Drives the supplementary layers through the running main window with demo data written
// beforehand. SetUp stores two tide stations and two piracy incidents in the demo chart database;
// Start then brings up the main window and creates the dialogs. A test ticks a layer in the
// dialog, calls Redraw so the chart follows, and clicks the chart at a Place, a position in
// degrees. The outcome is read from the dialogs, the chart and the stored settings.
struct Place {
    double lat = 0.0;
    double lon = 0.0;
};

// Places in the demo harbour's water for the layers' objects.
constexpr Place kHarbourStation{58.9035, 10.6560};
// 0.005 degrees of latitude, some 550 m, from the harbour station, so that a click on one does not
// pick the other.
constexpr Place kStreamStation{58.8985, 10.6480};
// The two incidents are only 0.0002 degrees apart in latitude and longitude, so one click on the
// robbery finds both.
constexpr Place kRobbery{58.9060, 10.6700};
constexpr Place kTheft{58.9062, 10.6702};

class SupplementaryDataTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        PrepareDemoHome();
        std::string error;
        // The layers go into the database before any test starts the main window, which then meets
        // them as part of the chart data.
        auto store = ce::ChartStore::Open(
            home.file(QStringLiteral("Charts/") + QString::fromLatin1(demohome::kDemoDatabase)), false,
            &error);
        ASSERT_TRUE(store) << error;
        ce::tide::TideStation harbour;
        harbour.name = "Demo Tide Harbour";
        harbour.latitude = kHarbourStation.lat;
        harbour.longitude = kHarbourStation.lon;
        harbour.timeZone = "Europe/Oslo";
        harbour.datumOffset = 1.0;
        harbour.constants = {{"M2", 1.2, 40.0}, {"S2", 0.4, 70.0}, {"K1", 0.2, 100.0}};
        // A copy of the harbour, so the time zone carries over; the lines below replace what
        // differs. The stream flag is what the tide test relies on to see the stream page instead
        // of the tide page.
        ce::tide::TideStation stream = harbour;
        stream.name = "Demo Sound Stream";
        stream.latitude = kStreamStation.lat;
        stream.longitude = kStreamStation.lon;
        stream.stream = true;
        stream.datumOffset = 0.0;
        stream.floodDirection = 45.0;
        stream.ebbDirection = 225.0;
        stream.constants = {{"M2", 1.5, 10.0}};
        ASSERT_EQ(ce::WriteTideLayer(*store, {harbour, stream}, &error), 2) << error;
        // The dates count back from today so that both incidents stay within the latest weeks on
        // whatever day the test runs. Three days against ten also fixes the order of the tabs. The
        // second has no vessel, no reference and the time 0:00, for the texts that leave parts
        // out.
        const std::vector<piracydata::Incident> incidents{
            {kRobbery.lon, kRobbery.lat, QDate::currentDate().addDays(-3), 14, 25, 3, "Sea Star", "Tanker",
             "Panama", "IMB 12/2024", "Boarded at anchor &amp; robbed."},
            {kTheft.lon, kTheft.lat, QDate::currentDate().addDays(-10), 0, 0, 5, "", "", "", "",
             "Stores taken."},
        };
        // The expected result is 3 for two incidents, so it is not simply their number.
        ASSERT_EQ(piracydata::Write(*store, incidents, 10.6, 58.87, &error), 3) << error;
    }
    void TearDown() override
    {
        // The export test's handler refers to a vector local to that test, which is gone by now,
        // so it is removed before anything below could show a message.
        SetMessageBoxHandler({});
        // Reset here because the fixture's own members would otherwise live until its destructor,
        // after the base class's TearDown.
        tide.reset();
        piracy.reset();
        layers.reset();
        exporter.reset();
        StartupFixture::TearDown();
    }
    // The four window pointers are null until this has run. None of them is handed to the main
    // window here, yet its button, its chart and its auxiliary list open these very objects, so a
    // test calls Start before using them.
    void Start()
    {
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        ASSERT_TRUE(WaitForSettledChart());
        layers = std::make_unique<TSupplementaryDlg>();
        piracy = std::make_unique<TPiracyInfo>();
        tide = std::make_unique<TTideWin>();
        exporter = std::make_unique<TdlgDBexport>();
    }
    static TPoint ScreenOf(Place p)
    {
        // GeoPoint takes the longitude first, while Place holds the latitude first.
        const GeoPoint g{deg2nrm(p.lon), deg2nrm(p.lat)};
        TPoint at;
        g_map->GeoToPoint(&g, &at);
        return at;
    }
    static void ClickChart(Place where)
    {
        // Worked out anew for each click, since the pixel belongs to the view as it is now.
        const TPoint at = ScreenOf(where);
        const QPoint p(at.x, at.y);
        QTest::mouseMove(Form1->MapBox, p);
        QTest::mouseClick(Form1->MapBox, Qt::LeftButton, {}, p);
    }
    // Chooses an entry of a list from its popup, as the operator does.
    static void Choose(QComboBox* combo, int entry)
    {
        combo->showPopup();
        QAbstractItemView* list = combo->view();
        // The popup is a window of its own, and the click needs it on the screen. A failure here
        // leaves only this helper, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
        const QRect place = list->visualRect(combo->model()->index(entry, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
        QCoreApplication::processEvents();
    }
    // Ticks or unticks a line of the dialog's list on its check mark.
    void ClickLine(int row)
    {
        QListWidget* list = layers->cklSuppData;
        const QRect r = list->visualItemRect(list->item(row));
        // Ten pixels in from the left edge falls on the check mark; in a Qt list a click on the
        // text would only select the row.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 10, r.center().y()));
    }
    // Opens the dialog from the main window's "Layers" button.
    void OpenLayers()
    {
        // Call this only while the dialog is closed: the same button closes an open one, and the
        // check for visibility would fail.
        QPushButton* button = Form1->btnSupData;
        ASSERT_TRUE(button->isVisible()) << "a ticked database has supplementary layers";
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(layers->isVisible());
        EXPECT_TRUE(button->isChecked());
    }
    // The main cycle until the chart shows what was switched.
    void Redraw()
    {
        // The timer's handler is called directly, so the passes do not depend on the timer's pace.
        // The wait at the end keeps a following click from meeting a chart still being drawn.
        for (int i = 0; i < 3; ++i)
            Form1->iTimers1Timer3(nullptr);
        g_map->Refresh();
        ASSERT_TRUE(WaitForSettledChart());
    }
    // The default "-" tells a layer that was never stored from one stored as off, which reads "0".
    static std::string Stored(std::int32_t type)
    {
        return IniFile(MapManager::SupplementaryIniFile())
            .ReadString(demohome::kDemoDatabase, std::to_string(type), "-");
    }
    void Save(QWidget* window, const char* name)
    {
        // The pictures are for people to look at: the result of saving is not checked, so no test
        // depends on it.
        window->grab().save(QDir(testsupport::TestOutputDir()).filePath(QString::fromLatin1(name)));
    }

    std::unique_ptr<TSupplementaryDlg> layers;
    std::unique_ptr<TPiracyInfo> piracy;
    std::unique_ptr<TTideWin> tide;
    std::unique_ptr<TdlgDBexport> exporter;
};

TEST_F(SupplementaryDataTest, TideLayerTickedInTheDialogShowsStationsThatOpenTheTideWindow)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(OpenLayers());
    ASSERT_EQ(layers->cmbDatabase->count(), 1);
    EXPECT_EQ(DatabaseNameOfLine(layers->cmbDatabase->itemText(0)), demohome::kDemoDatabase);
    QListWidget* list = layers->cklSuppData;
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Tide Information"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Piracy Information"));
    EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked);

    // With the layer off the chart shows no station: a click there opens nothing.
    ClickChart(kHarbourStation);
    EXPECT_FALSE(tide->isVisible());

    ClickLine(0);
    EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
    // Stored at the tick itself, while the dialog is still open.
    EXPECT_EQ(Stored(kLayerTide), "1");
    Save(layers.get(), "supplementary_dialog.png");
    ASSERT_NO_FATAL_FAILURE(Redraw());
    Save(Form1->MapBox, "supplementary_tide_layer.png");

    ClickChart(kHarbourStation);
    ASSERT_TRUE(tide->isVisible());
    EXPECT_EQ(tide->m_stationName, "Demo Tide Harbour");
    EXPECT_EQ(tide->PageControlTide->currentWidget(), tide->TabSheetTide);
    ClickChart(kStreamStation);
    // The tide window is still open from the first click and changes over to the new station and
    // its page.
    EXPECT_EQ(tide->m_stationName, "Demo Sound Stream");
    EXPECT_EQ(tide->PageControlTide->currentWidget(), tide->TabSheetStream);

    // Unticked: stored off, and the stations are gone from the chart again.
    tide->hide();
    ClickLine(0);
    EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(Stored(kLayerTide), "0");
    ASSERT_NO_FATAL_FAILURE(Redraw());
    ClickChart(kHarbourStation);
    // The window was hidden before the layer was unticked, so it would be visible here only if
    // this click had found a station.
    EXPECT_FALSE(tide->isVisible());

    // The button closes the dialog again.
    QTest::mouseClick(Form1->btnSupData, Qt::LeftButton);
    EXPECT_FALSE(layers->isVisible());
    EXPECT_FALSE(Form1->btnSupData->isChecked());
}

TEST_F(SupplementaryDataTest, PiracyLayerOpensThePanelWithTheReportsOfClickedIncidents)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    // Set between the start-up and the opening of the dialog, so both the dialog and the panel
    // work with this value whatever the start-up left there.
    sdkVersions.ChartKitVersion = 600;
    ASSERT_NO_FATAL_FAILURE(OpenLayers());
    ClickLine(1);
    ASSERT_EQ(layers->cklSuppData->item(1)->checkState(), Qt::Checked);
    ASSERT_TRUE(piracy->isVisible()) << "the piracy layer switched on opens the panel";
    EXPECT_EQ(piracy->width(), TPiracyInfo::kCompactWidth);
    EXPECT_TRUE(piracy->ButtonPiracyNote->isEnabled());
    EXPECT_TRUE(piracy->RadioButtonLastWeeks->isChecked());
    EXPECT_EQ(piracy->ButtonSelectAll->text(), QStringLiteral("Select None"));
    ASSERT_NO_FATAL_FAILURE(Redraw());
    Save(Form1->MapBox, "supplementary_piracy_layer.png");

    // Both incidents lie within the pick radius: two tabs, the newest first and shown.
    ClickChart(kRobbery);
    ASSERT_TRUE(piracy->detailsShown);
    EXPECT_GT(piracy->width(), TPiracyInfo::kCompactWidth);
    ASSERT_EQ(piracy->TabControlInfo->count(), 2);
    EXPECT_TRUE(piracy->TabControlInfo->tabText(0).endsWith(QStringLiteral("  Armed Robbery")));
    EXPECT_TRUE(piracy->TabControlInfo->tabText(1).endsWith(QStringLiteral("  Theft")));
    EXPECT_EQ(piracy->LabelInfoTop->text(),
              QStringLiteral("Vessel Name: Sea Star         Type: Tanker         Flag State: Panama         "
                             "Time: 14:25"));
    // The reference follows the description after a blank line. The theft has none, so its text
    // below is the description alone.
    EXPECT_EQ(piracy->MemoInfo->toPlainText(),
              QStringLiteral("Boarded at anchor &amp; robbed.\n\nFor more information, see:\nIMB 12/2024"));
    Save(piracy.get(), "piracy_panel.png");
    piracy->TabControlInfo->setCurrentIndex(1);
    EXPECT_EQ(piracy->MemoInfo->toPlainText(), QStringLiteral("Stores taken."));
    EXPECT_TRUE(piracy->LabelInfoTop->text().isEmpty()) << "no vessel and a midnight time";

    // A type unticked hides it on the chart and returns to the compact panel.
    QTest::mouseClick(piracy->CheckBoxType[4], Qt::LeftButton, {}, QPoint(8, 10));
    // The boxes count from 0 and the types from 1: box 4 switches type 5, the theft.
    EXPECT_EQ(g_map->PiracyType(5), 0);
    EXPECT_FALSE(piracy->detailsShown);
    EXPECT_EQ(piracy->width(), TPiracyInfo::kCompactWidth);

    // The weeks up-down sets the period to the latest weeks, ending at midnight today.
    piracy->UpDownWeeks->setValue(40);
    EXPECT_EQ(piracy->RadioButtonLastWeeks->text(), QStringLiteral("Latest 40 weeks"));
    // The limits are dates counted in days, so 40 weeks give 40 * 7 = 280.
    EXPECT_DOUBLE_EQ(g_map->PiracyTo() - g_map->PiracyFrom(), 280.0);

    // The note, its "|" as line breaks.
    QTest::mouseClick(piracy->ButtonPiracyNote, Qt::LeftButton);
    EXPECT_EQ(piracy->PageControlRight->currentWidget(), piracy->TabSheetNote);
    EXPECT_EQ(piracy->MemoNote->toPlainText(), QStringLiteral("Report every attack.\nKeep watch at night."));

    // Switching the layer off hides the panel; the chart's piracy display goes with it.
    ClickLine(1);
    EXPECT_FALSE(piracy->isVisible());
    EXPECT_FALSE(g_map->PiracyDisplay());
}

// The helpers are called directly, so no main window is started.
TEST_F(SupplementaryDataTest, PiracyPanelHelpersFollowTheCalendar)
{
    int month = 0, year = 0;
    // The second last number is a place in the twelve months that end with the given one. For
    // January 2024, place 12 is that month itself and place 1 lies eleven months back, in February
    // 2023.
    PiracyMonthAt(1, 2024, 1, &month, &year);
    // Month and year are packed into one number, here 22023, so a single comparison covers both.
    EXPECT_EQ(month * 10000 + year, 2 * 10000 + 2023);
    PiracyMonthAt(1, 2024, 12, &month, &year);
    EXPECT_EQ(month * 10000 + year, 1 * 10000 + 2024);
    TMapPiracy midnight;
    midnight.date = piracydata::OleDate(QDate(2024, 5, 1), 0, 0);
    midnight.flagState = "Malta";
    // The empty name and type and the midnight time drop out, "Vessel" moves in front of the first
    // part left, and that part keeps its trailing blanks.
    EXPECT_EQ(PiracyVesselLine(midnight), QStringLiteral("Vessel Flag State: Malta         "));
    EXPECT_EQ(PiracyTypeName(9), QStringLiteral("Unknown Type"));
    // The blanks around the name and the bracketed part after it are cut off.
    EXPECT_EQ(DatabaseNameOfLine(QStringLiteral("  CAES  [3]")), "CAES");
}

TEST_F(SupplementaryDataTest, AuxiliaryListExportsTheDatabaseStatus)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    std::vector<QString> messages;
    // Answers OK at once, so no box waits for an operator, and keeps caption and text joined by a
    // colon for the checks below.
    SetMessageBoxHandler([&messages](const QString& text, const QString& caption, unsigned) {
        messages.push_back(caption + QLatin1Char(':') + text);
        return IDOK;
    });
    const QString file = home.file(QStringLiteral("Data/DBstatus.dix"));
    // The export needs this folder to write into; removing it later is what makes the second
    // export fail.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));

    ASSERT_NO_FATAL_FAILURE(Choose(Form1->cmbAux, 4));
    EXPECT_EQ(Form1->cmbAux->currentIndex(), 0) << "the list returns to its title";
    EXPECT_TRUE(exporter->isVisible());
    // A second request while the export runs starts none.
    exporter->StartExport();
    // The window hides when the export ends, in success and failure alike, so hidden means
    // finished.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !exporter->isVisible(); }));
    QFile status(file);
    // Opened without the Text flag, so the line ends arrive as stored and the CR LF below is
    // really checked.
    ASSERT_TRUE(status.open(QIODevice::ReadOnly));
    const QByteArray text = status.readAll();
    EXPECT_TRUE(text.contains("[Demo]\r\n"));
    EXPECT_TRUE(text.contains("Cell=XX4DEMO1,"));
    EXPECT_TRUE(text.contains("Cell=XX5DEMO1,"));
    EXPECT_FALSE(text.contains("Cell=TIDES")) << "supplementary layers are no chart cells";
    EXPECT_TRUE(messages.empty());

    // Without the Data folder the export fails and says so.
    status.close();
    // The file is closed first because Windows does not remove a folder holding an open file.
    ASSERT_TRUE(QDir(QFileInfo(file).path()).removeRecursively());
    ASSERT_NO_FATAL_FAILURE(Choose(Form1->cmbAux, 4));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !exporter->isVisible(); }));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], QStringLiteral("Skarvon:Database Status Export failed! (HR=0xe0000006)"));
    EXPECT_FALSE(QFile::exists(file));

    // The box itself holds only the export: the main window goes on working while it is up.
    SetMessageBoxHandler({});
    // Starting as true, blocking can end false only if a box was really found with no modal widget
    // active.
    bool seen = false, blocking = true;
    // With no handler set a real message box appears and somebody has to press its button. The
    // test itself is waiting by then, so a timer looks for the box every 20 ms.
    QTimer look;
    look.setInterval(20);
    QObject::connect(&look, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible() || seen)
                continue;
            // Set before the click, so that a later tick does not handle a second box.
            seen = true;
            // Read before the click, as the box is gone afterwards.
            blocking = QApplication::activeModalWidget() != nullptr;
            box->button(QMessageBox::Ok)->click();
        }
    });
    look.start();
    // The Data folder is still missing, so this export fails too and brings up the box.
    ASSERT_NO_FATAL_FAILURE(Choose(Form1->cmbAux, 4));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return seen && !exporter->isVisible(); }));
    EXPECT_FALSE(blocking);
}

} // namespace
