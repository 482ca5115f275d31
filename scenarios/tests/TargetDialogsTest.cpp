// A started program with one pseudo-terminal as position and AIS port: the target window opens from the
// target list and from a click on the chart and shows what the target table holds of a recorded AIS log; a
// simulated target started from the target list runs on its course in the table and on the chart and is
// deleted from its windows; the "Track" button opens the past-track window, whose controls write the
// settings.
#include "scenarios/fixture/StartupFixture.h"
#include "state/ChartViews.h"
#include "userdb/UserObjectDrawing.h"
#include "state/CursorModes.h"
#include "state/MainIniValues.h"
#include "state/MainWindowLink.h"
#include "state/SetupParameters.h"
#include "state/TickClock.h"
#include "state/UiColours.h"
#include "chartengine/MapView.h"
#include "common/Colours.h"
#include "common/GeoTexts.h"
#include "devtools/demohome/DemoHome.h"
#include "devtools/shipsim/AisSentences.h"
#include "devtools/shipsim/ShipSentences.h"
#include "devtools/testsupport/FileDialogAnswer.h"
#include "overlays/AutoMode.h"
#include "common/ScaleControls.h"
#include "overlays/TargetSymbols.h"
#include "overlays/LiveTargets.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/serial/PseudoTerminal.h"
#include "platform/vcl/IniFile.h"
#include "sensors/DispatcherHandlers.h"
#include "targets/ExternalObjectSentences.h"
#include "presentation/DisplayPresets.h"
#include "sensors/SensorDataAge.h"
#include "sensors/SensorSlot.h"
#include "sensors/SerialPortTable.h"
#include "windows/targets/AisListDlg.h"
#include "targets/AisMessage.h"
#include "common/OnScreenKeyboard.h"
#include "targets/ArpaDlg.h"
#include "windows/targets/SimDlg.h"
#include "targets/TargetDisplay.h"
#include "targets/TargetSlotIndex.h"
#include "targets/TargetTable.h"
#include "windows/targets/TrackDlg.h"
#include "targets/UpdateAisTarget.h"
#include "targets/AisTextSentences.h"
#include "platform/vcl/SaveDialog.h"
#include "userdb/RoutePointStore.h"
#include "userdb/UserDatabase.h"
#include "userdb/UserPointStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QDateTime>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <functional>

namespace {

constexpr std::uint32_t kOwnMarkMmsi = 257000003;

class TargetDialogsTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ResetOwnShip();
        TargetTable.TargetSettings =
            TargetSettingsRecord{}; // no display ranges or filters left by another test
        ASSERT_TRUE(pty.IsValid());
        PrepareDemoHomeWithSensor(pty.SlavePath());
        IniFile ini(QDir(home.path()).filePath(QStringLiteral("Corvana.ini")));
        ini.WriteInteger("NmeaPort", "sensor_port_" + std::to_string(kSlotAis + 1), 2);
        ini.WriteInteger("NmeaPort", "sensor_id_" + std::to_string(kSlotAis + 1), 0);
    }
    void TearDown() override
    {
        delete AisListDlg;
        delete ArpaDlg;
        delete SimDlg;
        delete TrackDlg;
        CloseComPorts();
        ResetTargetTable();
        TargetTable.ShownTarget = -1;
        TargetTable.ExternalObjects = ExternalObjectRecord{};
        StartupFixture::TearDown();
    }
    // The main window and the target windows, as the program creates them.
    void StartUp()
    {
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        new TArpaDlg();
        new TSimDlg();
        new TAisListDlg();
        new TTrackDlg();
    }
    void PlaceOwnShip(double lon, double lat)
    {
        const shipsim::ShipState own{lon, lat, 0.0, 0.0, 0.0};
        ASSERT_TRUE(pty.Write(shipsim::Sentences(own, std::time(nullptr))));
        ASSERT_TRUE(
            TickUntil([] { return TargetTable.TargetClock.ownPositionValid && g_map->HasOwnShip(); }));
        ASSERT_TRUE(WaitForSettledChart());
    }
    // Main cycles with the one-second tick between them, until `done` holds.
    static bool SecondsUntil(const std::function<bool()>& done)
    {
        return testsupport::WaitUntil([&] {
            Form1->iTimers1Timer3(nullptr);
            Form1->iTimers1Timer1(nullptr);
            return done();
        });
    }
    static QString Value(const char* name)
    {
        const auto* label = ArpaDlg->findChild<QLabel*>(QString::fromLatin1(name));
        return label ? label->text() : QStringLiteral("<none>");
    }
    static QString Degrees(double v) { return QString::asprintf("%05.1f", v) + QStringLiteral(" \u00B0"); }
    // The window's lines against the table's record of the shown slot.
    static void ExpectShowsTable(int slot)
    {
        ASSERT_TRUE(ArpaDlg->isVisible());
        ASSERT_EQ(TargetTable.ShownTarget, slot);
        const Arpa_typ& t = TargetTable[slot];
        EXPECT_TRUE(ArpaDlg->windowTitle().startsWith(QStringLiteral("AIS ")))
            << ArpaDlg->windowTitle().toStdString();
        EXPECT_EQ(Value("vlBrg"), Degrees(t.bearing));
        EXPECT_EQ(Value("vlDist"), QString::asprintf("%.1f", static_cast<double>(t.distance)));
        if (t.course < kNotAvailable) {
            EXPECT_EQ(Value("vlCourse"), Degrees(t.course));
        }
        if (t.speed < kNotAvailable && t.sog != 1022 && t.navStatus != kNavSarAircraft) {
            EXPECT_EQ(Value("vlSpeed"), QString::asprintf("%.1f", static_cast<double>(t.speed)));
        }
        EXPECT_EQ(Value("vlMmsi"), QString::asprintf("%09d", t.id));
        EXPECT_EQ(ArpaDlg->ckCPA->isVisible(), t.cpa < kNotAvailable && t.tcpa < kNotAvailable);
        EXPECT_EQ(Value("vlQuality"), t.posAccuracy == 1 ? QStringLiteral("HQ") : QStringLiteral("LQ"));
        if (t.staticData.imo > 9) {
            EXPECT_EQ(Value("vlImo"), QString::asprintf("%09d", t.staticData.imo));
        }
        if (t.staticData.destination[0] != '\0') {
            EXPECT_EQ(Value("vlDestination"), QString::fromLatin1(t.staticData.destination).trimmed());
        }
    }
    // The first sentence the program wrote to the port that starts with `start`, up to its line end; empty
    // when none came.
    std::string SentenceFromProgram(const std::string& start)
    {
        std::string out;
        for (std::string more = pty.Read(4096, 1000); !more.empty(); more = pty.Read(4096, 1000)) {
            out += more;
            const std::size_t at = out.find(start);
            if (at != std::string::npos && out.find("\r\n", at) != std::string::npos)
                return out.substr(at, out.find("\r\n", at) - at);
        }
        return {};
    }
    // The own AIS unit reports itself, then a message from a station not in the table shows the own data.
    void ShowOwnAisData()
    {
        ASSERT_NO_FATAL_FAILURE(StartUp());
        ASSERT_NO_FATAL_FAILURE(PlaceOwnShip(demohome::kShipLon, demohome::kShipLat));
        SetupParameters.mmsi = 257123450; // the unit's own reports are taken only under the ship's MMSI
        ASSERT_TRUE(
            pty.Write(shipsim::OwnPositionReport(257123450, {demohome::kShipLon, demohome::kShipLat, 0, 0, 0})));
        ASSERT_TRUE(TickUntil([] { return DispatcherHandlers.AisTransponderSource >= 0; }));
        ASSERT_TRUE(pty.Write(shipsim::SafetyBroadcastReport(211999999, "TEST")));
        ASSERT_TRUE(TickUntil([] { return ArpaDlg->isVisible() && TargetTable.ShownTarget == kOwnAisSlot; }));
    }
    PseudoTerminal pty;
};

TEST_F(TargetDialogsTest, TargetWindowShowsTheTableOfARecordedAisLog)
{
    CORVI_REQUIRE_SHARED(log, "ais/signalk/nais400-merrimac.log");
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray recorded = file.readAll();
    ASSERT_NO_FATAL_FAILURE(StartUp());
    TForm1& f = *Form1;
    ASSERT_NO_FATAL_FAILURE(PlaceOwnShip(5.41, 53.18));
    const QList<QByteArray> lines = recorded.split('\n');
    for (qsizetype at = 0; at < lines.size(); at += 10) {
        ASSERT_TRUE(pty.Write((lines.mid(at, 10).join('\n') + '\n').toStdString()));
        f.iTimers1Timer1(nullptr);
        f.iTimers1Timer1(nullptr);
    }
    ASSERT_TRUE(pty.Write(shipsim::PositionReport(kOwnMarkMmsi, {5.41, 53.18, 0.0, 0.0, 0.0})));
    ASSERT_TRUE(TickUntil([] { return FindAisVesselSlot(kOwnMarkMmsi) >= 0; }));
    if (!f.AisBtn->isChecked())
        QTest::mouseClick(f.AisBtn->isVisible() ? f.AisBtn : f.AisBtn2, Qt::LeftButton);
    ASSERT_TRUE(f.AisBtn->isChecked());
    // Screen places and distances of the targets come with the next cycles; a loaded machine takes longer.
    ASSERT_TRUE(SecondsUntil([] {
        int shown = 0;
        for (int slot = 0; slot < kTargetSlots; ++slot)
            shown += TargetTable[slot].kind == kKindAisVessel && IsTargetShown(slot, false);
        return shown > 5;
    }));

    // From the target list: both buttons show the row's target.
    QTest::mouseClick(f.AisBtn, Qt::RightButton);
    ASSERT_TRUE(AisListDlg->isVisible());
    QTableWidget* grid = AisListDlg->Grid;
    ASSERT_GT(grid->rowCount(), 5) << aisDecoder.AisMessagesDecoded[1] << " decoded";
    for (int row = 0; row < 5; ++row) {
        const QRect cell = grid->visualItemRect(grid->item(row, 0));
        QTest::mouseClick(grid->viewport(), row % 2 ? Qt::LeftButton : Qt::RightButton, {}, cell.center());
        ExpectShowsTable(AisListDlg->Entries[static_cast<std::size_t>(row)].slot);
    }
    // "I N F O" opens the AIS page; the window follows the table as reports come.
    EXPECT_FALSE(ArpaDlg->pages->isVisible());
    QTest::mouseClick(ArpaDlg->btnAis, Qt::LeftButton);
    EXPECT_TRUE(ArpaDlg->pages->isVisible());
    EXPECT_EQ(ArpaDlg->pages->currentWidget(), ArpaDlg->pnAis);
    const int shown = TargetTable.ShownTarget;
    for (int i = 0; i < 3; ++i)
        f.iTimers1Timer1(nullptr);
    ExpectShowsTable(shown);
    ArpaDlg->grab().save(QDir(testsupport::TestOutputDir()).filePath("TargetWindow.png"));
    // The chart's target layer marks the shown target, and its CPA point while "CPA" is ticked.
    TargetDrawInputs in;
    FillTargetWindowInputs(in);
    EXPECT_TRUE(in.dialogVisible);
    EXPECT_EQ(in.dialogSlot, shown);
    EXPECT_FALSE(in.dialogShowsCpa);
    if (ArpaDlg->ckCPA->isVisible()) {
        ClickBox(ArpaDlg->ckCPA);
        FillTargetWindowInputs(in);
        EXPECT_TRUE(in.dialogShowsCpa);
    }

    // The label typed into the window is the target's.
    ArpaDlg->edArpaId->selectAll();
    QTest::keyClicks(ArpaDlg->edArpaId, QStringLiteral("PILOT"));
    EXPECT_STREQ(TargetTable[shown].label, "PILOT");

    // "Close" hides it; a click on a target in the chart shows it again.
    QTest::mouseClick(ArpaDlg->btnOK, Qt::LeftButton);
    EXPECT_FALSE(ArpaDlg->isVisible());
    QTest::mouseClick(f.AisBtn, Qt::RightButton); // the list goes; the chart takes the click
    ASSERT_TRUE(WaitForSettledChart());
    f.RefreshChartScreen(false);
    const QRect inner = f.MapBox->rect().adjusted(60, 60, -60, -60);
    // A listed target inside the chart window with no other target under the click.
    const auto alone = [](int slot) {
        for (int other = 0; other < kTargetSlots; ++other)
            if (other != slot && TargetTable[other].id != -1 &&
                std::abs(TargetTable[other].screen.x - TargetTable[slot].screen.x) < 12 &&
                std::abs(TargetTable[other].screen.y - TargetTable[slot].screen.y) < 12)
                return false;
        return true;
    };
    int picked = -1;
    for (const ListedTarget& entry : AisListDlg->Entries) {
        const Arpa_typ& t = TargetTable[entry.slot];
        if (t.id != -1 && inner.contains(t.screen.x, t.screen.y) && IsTargetShown(entry.slot, false) &&
            alone(entry.slot)) {
            picked = entry.slot;
            break;
        }
    }
    ASSERT_GE(picked, 0) << "a listed target alone inside the chart window";
    const QPoint at(TargetTable[picked].screen.x, TargetTable[picked].screen.y);
    QTest::mouseMove(f.MapBox, at + QPoint(40, 40));
    QTest::mouseMove(f.MapBox, at);
    QTest::mouseClick(f.MapBox, Qt::LeftButton, {}, at);
    ExpectShowsTable(picked);
}

// The target window opens at the chart panel's corner, below the top tool bar or right of the side one,
// and its distance, speed and CPA lines carry their units; the simulated-target window opens at the
// chart panel's top, at the chart's right edge or beside the target window.
TEST_F(TargetDialogsTest, TargetWindowsOpenInTheChartAreaAndTheLinesCarryUnits)
{
    ASSERT_NO_FATAL_FAILURE(StartUp());
    TForm1& f = *Form1;
    ASSERT_NO_FATAL_FAILURE(PlaceOwnShip(demohome::kShipLon, demohome::kShipLat));
    ASSERT_TRUE(pty.Write(shipsim::PositionReport(
        244123456, {demohome::kShipLon + 0.01, demohome::kShipLat + 0.01, 200.0, 10.0, 200.0})));
    ASSERT_TRUE(TickUntil([] { return TargetTable.CurrentTargetSlot >= 0; }));
    const int slot = TargetTable.CurrentTargetSlot;
    const auto chartCorner = [&] { return f.MapPanel->mapToGlobal(QPoint(0, 0)); };
    const auto unit = [](const char* name) { return ArpaDlg->findChild<QLabel*>(QString::fromLatin1(name)); };

    ShowTargetWindow(slot);
    ASSERT_TRUE(ArpaDlg->isVisible());
    EXPECT_EQ(ArpaDlg->frameGeometry().topLeft(), chartCorner());
    for (const auto& [name, text] : {std::pair{"uDist", "NM"}, std::pair{"uSpeed", "kn"},
                                     std::pair{"uCpa", "NM"}, std::pair{"uTcpa", "min"}}) {
        ASSERT_NE(unit(name), nullptr) << name;
        EXPECT_EQ(unit(name)->text(), QString::fromLatin1(text)) << name;
    }
    EXPECT_TRUE(unit("uDist")->isVisible());
    EXPECT_TRUE(unit("uSpeed")->isVisible());
    EXPECT_EQ(unit("uCpa")->isVisible(), ArpaDlg->findChild<QLabel*>("vlCpa")->isVisible());

    // With the other tool bar in use: still at the chart panel's corner, right of the side bar.
    const bool side = MainIniValues.UseToolBar2;
    MainIniValues.UseToolBar2 = !side;
    f.FitChartPanel();
    ArpaDlg->hide();
    ShowTargetWindow(slot);
    EXPECT_EQ(chartCorner().x() > f.mapToGlobal(QPoint(0, 0)).x(), !side);
    EXPECT_EQ(ArpaDlg->frameGeometry().topLeft(), chartCorner());
    MainIniValues.UseToolBar2 = side;
    f.FitChartPanel();
    ArpaDlg->hide();

    // A new simulated target: the window at the chart's top right; shown in the target window, beside it.
    SimDlg->StartNew();
    ASSERT_TRUE(SimDlg->isVisible());
    EXPECT_EQ(SimDlg->frameGeometry().top(), chartCorner().y());
    EXPECT_EQ(SimDlg->frameGeometry().right() + 1, chartCorner().x() + f.MapPanel->width());
    QTest::mouseClick(SimDlg->OKBtn, Qt::LeftButton);
    int simulated = -1;
    for (int s = 0; s < kTargetSlots && simulated < 0; ++s)
        if (TargetTable[s].id != -1 && TargetTable[s].kind == kKindSimulated)
            simulated = s;
    ASSERT_GE(simulated, 0);
    ShowTargetWindow(simulated);
    ASSERT_TRUE(SimDlg->isVisible());
    EXPECT_EQ(SimDlg->frameGeometry().top(), chartCorner().y());
    EXPECT_EQ(SimDlg->frameGeometry().left(), f.mapToGlobal(QPoint(0, 0)).x() + ArpaDlg->frameGeometry().width());
}

// A safety message puts the AIS display on: both "Ais" buttons go down and stay down.
TEST_F(TargetDialogsTest, AisTextMessagePutsBothAisButtonsDown)
{
    ASSERT_NO_FATAL_FAILURE(StartUp());
    TForm1& f = *Form1;
    ASSERT_NO_FATAL_FAILURE(PlaceOwnShip(demohome::kShipLon, demohome::kShipLat));
    if (f.AisBtn->isChecked())
        f.AisBtn->click();
    f.SyncToolButtonSettings();
    ASSERT_FALSE(f.AisBtn->isChecked());
    ASSERT_FALSE(SetupParameters.ais_btn_down);

    ASSERT_TRUE(pty.Write(shipsim::SafetyBroadcastReport(211999999, "TEST")));
    ASSERT_TRUE(TickUntil([] { return ArpaDlg->isVisible(); }));
    EXPECT_TRUE(f.AisBtn->isChecked());
    EXPECT_TRUE(f.AisBtn2->isChecked());
    f.SyncToolButtonSettings();
    EXPECT_TRUE(SetupParameters.ais_btn_down);
    EXPECT_TRUE(TargetTable.TargetSettings.AisDisplayOn);
}

// Seismic streamers are hidden in the Standard display preset and shown in the others.
TEST_F(TargetDialogsTest, StandardPresetHidesSeismicStreamers)
{
    ASSERT_NO_FATAL_FAILURE(StartUp());
    TForm1& f = *Form1;
    ASSERT_NO_FATAL_FAILURE(PlaceOwnShip(demohome::kShipLon, demohome::kShipLat));
    f.rbFull1->click();
    ASSERT_TRUE(pty.Write(shipsim::WithChecksum(QString::asprintf("PRTNS,T,T,12,%.6f,%.6f,4.0,90.0,STREAMER",
                                                                  demohome::kShipLat + 0.01, demohome::kShipLon)
                                                    .toStdString())));
    ASSERT_TRUE(TickUntil([] { return IndexedSlotOfId(9012) >= 0; }));
    const int slot = IndexedSlotOfId(9012);
    ASSERT_EQ(TargetTable[slot].kind, kKindProprietary);
    EXPECT_TRUE(IsTargetShown(slot, false));
    f.rbStd->click();
    EXPECT_FALSE(IsTargetShown(slot, false));
    f.rbFull1->click();
    EXPECT_TRUE(IsTargetShown(slot, false));
}

// The target list: the sorted column's header in the highlight text colour on button face while the
// list is sorted, window text after an in-place refresh; a cell moved with the keys counts as work in it.
TEST_F(TargetDialogsTest, TargetListHeaderAndKeyboardWork)
{
    ASSERT_NO_FATAL_FAILURE(StartUp());
    TForm1& f = *Form1;
    ASSERT_NO_FATAL_FAILURE(PlaceOwnShip(demohome::kShipLon, demohome::kShipLat));
    SetupParameters.ais_btn_down = true;
    std::string reports;
    for (int i = 0; i < 4; ++i)
        reports += shipsim::PositionReport(244100000 + i, {demohome::kShipLon + 0.01 * (i + 1),
                                                           demohome::kShipLat, 90.0, 5.0, 90.0});
    ASSERT_TRUE(pty.Write(reports));
    ASSERT_TRUE(TickUntil([] { return FindAisVesselSlot(244100003) >= 0; }));
    QTest::mouseClick(f.AisBtn, Qt::RightButton);
    ASSERT_TRUE(AisListDlg->isVisible());
    QHeaderView* header = AisListDlg->Grid->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    ASSERT_EQ(AisListDlg->SortColumn, 1);
    ASSERT_EQ(AisListDlg->Grid->rowCount(), 4);
    const QTableWidgetItem* dist = AisListDlg->Grid->horizontalHeaderItem(1);
    EXPECT_EQ(dist->foreground().color(), AisListDlg->palette().color(QPalette::HighlightedText));
    EXPECT_EQ(dist->background().color(), AisListDlg->palette().color(QPalette::Button));
    EXPECT_FALSE(dist->font().bold());
    EXPECT_FALSE(AisListDlg->Grid->horizontalHeaderItem(0)->data(Qt::ForegroundRole).isValid());
    AisListDlg->ListSorted = false;
    AisListDlg->FillGrid();
    EXPECT_EQ(dist->foreground().color(), AisListDlg->palette().color(QPalette::WindowText));

    AisListDlg->TouchTime = QDateTime();
    AisListDlg->Grid->setFocus();
    AisListDlg->Grid->setCurrentCell(0, 0);
    AisListDlg->TouchTime = QDateTime();
    QTest::keyClick(AisListDlg->Grid, Qt::Key_Down);
    EXPECT_EQ(AisListDlg->Grid->currentRow(), 1);
    EXPECT_TRUE(AisListDlg->TouchTime.isValid());
    AisListDlg->RebuildList();
    const QDateTime touched = AisListDlg->TouchTime;
    AisListDlg->TouchTime = QDateTime();
    AisListDlg->RebuildList();
    EXPECT_FALSE(AisListDlg->TouchTime.isValid()) << "the rebuild's own moves are not the operator's";
    EXPECT_TRUE(touched.isValid());
}

TEST_F(TargetDialogsTest, SimulatedTargetRunsOnItsCourseAndIsDeleted)
{
    ASSERT_NO_FATAL_FAILURE(StartUp());
    TForm1& f = *Form1;
    ASSERT_NO_FATAL_FAILURE(PlaceOwnShip(demohome::kShipLon, demohome::kShipLat));

    // The target list's button starts a new one at the chart centre.
    QTest::mouseClick(f.AisBtn, Qt::RightButton);
    ASSERT_TRUE(AisListDlg->isVisible());
    QTest::mouseClick(AisListDlg->btnSimTarget, Qt::LeftButton);
    ASSERT_TRUE(SimDlg->isVisible());
    EXPECT_EQ(SimDlg->txTop->text(), QStringLiteral("From chart centre"));
    EXPECT_EQ(SimDlg->CancelBtn->text(), QStringLiteral("Cancel"));
    SimDlg->grab().save(QDir(testsupport::TestOutputDir()).filePath("SimulatedTargetWindow.png"));
    const GeoPoint start = SimDlg->NewStart;

    const auto type = [](QWidget* edit, const QString& text) {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
    };
    type(SimDlg->udCourse, QStringLiteral("90"));
    type(SimDlg->edSpeed, QStringLiteral("9.8"));
    SimDlg->udSpeed->stepUp(); // 9.8 goes up by 0.2
    EXPECT_EQ(SimDlg->edSpeed->text(), QStringLiteral("10.0"));
    type(SimDlg->udHour, QStringLiteral("1"));
    type(SimDlg->udMin, QStringLiteral("30"));
    mainWindowState.ChartRedrawRequest = false;
    QTest::mouseClick(SimDlg->OKBtn, Qt::LeftButton);
    EXPECT_FALSE(SimDlg->isVisible());
    EXPECT_TRUE(mainWindowState.ChartRedrawRequest) << "the new target's trail is drawn with the chart";

    int slot = -1;
    for (int s = 0; s < kTargetSlots && slot < 0; ++s)
        if (TargetTable[s].id != -1 && TargetTable[s].kind == kKindSimulated)
            slot = s;
    ASSERT_GE(slot, 0);
    const Arpa_typ& t = TargetTable[slot];
    EXPECT_EQ(t.trackPos[kTrackPoints], start);
    EXPECT_EQ(t.course, 90.0f);
    EXPECT_FLOAT_EQ(t.speed, 10.0f);
    EXPECT_NEAR(tickClock.TickTime - t.trackTime[kTrackPoints], 5400, 2);

    // At the next second it stands some 15 NM east of its start.
    ASSERT_TRUE(SecondsUntil([&] { return t.pos != start; }));
    const double lat = nrm2deg(start.lat);
    const double eastNm = (nrm2deg(t.pos.lon) - nrm2deg(start.lon)) * 60.0 * std::cos(lat * M_PI / 180.0);
    EXPECT_NEAR(eastNm, 15.0, 0.1);
    EXPECT_NEAR(nrm2deg(t.pos.lat), lat, 0.01);

    // On the chart: the view centred on it shows it in the simulated targets' colour.
    if (!f.Arpa1Btn->isChecked())
        QTest::mouseClick(f.Arpa1Btn->isVisible() ? f.Arpa1Btn : f.Arpa1Btn2, Qt::LeftButton);
    ASSERT_TRUE(f.Arpa1Btn->isChecked());
    QTest::mouseClick(f.AisBtn, Qt::RightButton);
    SetAutoMode(false); // the view stays where the test puts it
    GeoPoint centre = t.pos;
    g_map->SetCentre(&centre);
    ASSERT_TRUE(WaitForSettledChart());
    const QImage picture = ChartPicture();
    picture.save(QDir(testsupport::TestOutputDir()).filePath("SimulatedTargetOnChart.png"));
    const QRgb colour = ToQColor(UiColours.UserColours[6]).rgb();
    int near = 0;
    for (int y = t.screen.y - 12; y <= t.screen.y + 12; ++y)
        for (int x = t.screen.x - 12; x <= t.screen.x + 12; ++x)
            near += picture.rect().contains(x, y) && picture.pixel(x, y) == colour;
    EXPECT_GT(near, 5) << "the simulated target's symbol at " << t.screen.x << "," << t.screen.y;

    // A click on it shows it with its simulated-target window, which deletes it.
    const QPoint at(t.screen.x, t.screen.y);
    QTest::mouseMove(f.MapBox, at + QPoint(40, 40));
    QTest::mouseMove(f.MapBox, at);
    QTest::mouseClick(f.MapBox, Qt::LeftButton, {}, at);
    ASSERT_EQ(TargetTable.ShownTarget, slot);
    ASSERT_TRUE(ArpaDlg->isVisible());
    EXPECT_EQ(ArpaDlg->windowTitle(), QStringLiteral("Simulated target"));
    EXPECT_EQ(Value("vlId"), QString::asprintf("s%d", t.id));
    ASSERT_TRUE(SimDlg->isVisible());
    EXPECT_EQ(SimDlg->txTop->text(), QStringLiteral("From start"));
    EXPECT_EQ(SimDlg->udCourse->value(), 90);
    EXPECT_EQ(SimDlg->edSpeed->text(), QStringLiteral("10.0"));
    EXPECT_EQ(SimDlg->udHour->value(), 1);
    EXPECT_EQ(SimDlg->udMin->value(), 30);
    // The target window's "Clear" empties the trail, which goes with the next chart redraw.
    mainWindowState.ChartRedrawRequest = false;
    QTest::mouseClick(ArpaDlg->Delete, Qt::LeftButton);
    EXPECT_EQ(TargetTable[slot].trackCount, 0);
    EXPECT_TRUE(mainWindowState.ChartRedrawRequest);
    mainWindowState.ChartRedrawRequest = false;
    QTest::mouseClick(SimDlg->CancelBtn, Qt::LeftButton); // "Delete"
    EXPECT_EQ(TargetTable[slot].id, -1);
    EXPECT_TRUE(mainWindowState.ChartRedrawRequest);
    EXPECT_FALSE(ArpaDlg->isVisible());
    EXPECT_FALSE(SimDlg->isVisible());
}

TEST_F(TargetDialogsTest, TrackButtonOpensThePastTrackWindowThatWritesTheSettings)
{
    ASSERT_NO_FATAL_FAILURE(StartUp());
    TForm1& f = *Form1;
    SetupParameters.track_dialog_options[0] = 0; // recent period
    SetupParameters.track_dialog_options[1] = 0;
    MainIniValues.TrackSelectDays = 7.0;
    SetupParameters.track_conv_value = 25;

    QTest::mouseClick(f.TrackBtn->isVisible() ? f.TrackBtn : f.TrackBtn2, Qt::LeftButton);
    ASSERT_TRUE(TrackDlg->isVisible());
    EXPECT_EQ(TrackDlg->windowTitle(), QStringLiteral("Past Tracks"));
    EXPECT_TRUE(TrackDlg->rbLast->isChecked());
    EXPECT_FALSE(TrackDlg->TimeFrom->isEnabled());
    EXPECT_TRUE(TrackDlg->cbTimeLast->isEnabled());
    EXPECT_EQ(TrackDlg->cbTimeLast->currentIndex(), 6) << "a week";
    EXPECT_EQ(TrackDlg->edTrackConv->text(), QStringLiteral("0.25 NM"));
    EXPECT_TRUE(TrackDlg->pnTotal->text().endsWith(QStringLiteral(" NM")));
    const QPoint pointer = QCursor::pos();
    EXPECT_EQ(pointer.x(), TrackDlg->frameGeometry().left() + 90) << "the pointer comes onto \"Show\"";
    EXPECT_TRUE(TrackDlg->btnShow->rect().contains(
        QPoint(TrackDlg->btnShow->width() / 2, TrackDlg->btnShow->mapFromGlobal(pointer).y())));
    TrackDlg->grab().save(QDir(testsupport::TestOutputDir()).filePath("PastTrackWindow.png"));

    ClickBox(TrackDlg->ckShowName);
    EXPECT_EQ(SetupParameters.track_dialog_options[1], 1);
    Choose(TrackDlg->cbTimeLast, 3);
    EXPECT_EQ(MainIniValues.TrackSelectDays, 1.0);
    QTest::mouseClick(TrackDlg->rbSpan, Qt::LeftButton, {}, QPoint(6, TrackDlg->rbSpan->height() / 2));
    EXPECT_EQ(SetupParameters.track_dialog_options[0], 1);
    EXPECT_TRUE(TrackDlg->TimeFrom->isEnabled());
    EXPECT_FALSE(TrackDlg->cbTimeLast->isEnabled());
    TrackDlg->edTrackConv->setFocus();
    TrackDlg->edTrackConv->selectAll();
    QTest::keyClicks(TrackDlg->edTrackConv, QStringLiteral("0.5"));
    EXPECT_EQ(SetupParameters.track_conv_value, 50);
    EXPECT_EQ(TrackDlg->edTrackConv->text(), QStringLiteral("0.5")) << "the typed text stays while typing";

    // "Show" leaves the tracks drawn; "Hide" takes them off.
    QTest::mouseClick(TrackDlg->btnShow, Qt::LeftButton);
    EXPECT_FALSE(TrackDlg->isVisible());
    EXPECT_TRUE(f.TrackBtn->isChecked() && f.TrackBtn2->isChecked());
    QTest::mouseClick(f.TrackBtn->isVisible() ? f.TrackBtn : f.TrackBtn2, Qt::LeftButton);
    ASSERT_TRUE(TrackDlg->isVisible());
    EXPECT_TRUE(TrackDlg->ckShowName->isChecked()) << "the window shows the settings again";
    EXPECT_TRUE(TrackDlg->rbSpan->isChecked());
    QTest::mouseClick(TrackDlg->btnHide, Qt::LeftButton);
    EXPECT_FALSE(TrackDlg->isVisible());
    EXPECT_FALSE(f.TrackBtn->isChecked() || f.TrackBtn2->isChecked());

    // "Select": the next picks on the chart are stored tracks, listed in the selection window.
    QTest::mouseClick(f.TrackBtn->isVisible() ? f.TrackBtn : f.TrackBtn2, Qt::LeftButton);
    ASSERT_TRUE(TrackDlg->isVisible());
    cursorModes.EditedObjectKind = 0;
    TrackDlg->btnSelect->click();
    EXPECT_EQ(cursorModes.EditedObjectKind, 1);
    EXPECT_EQ(UserDrawing.SelectionListState % 100, 1);
    cursorModes.EditedObjectKind = 0;
}

TEST_F(TargetDialogsTest, ExternalObjectsAreDrawnWhileTheirDataAreFresh)
{
    ASSERT_NO_FATAL_FAILURE(StartUp());
    ASSERT_NO_FATAL_FAILURE(PlaceOwnShip(demohome::kShipLon, demohome::kShipLat));
    const auto degreesMinutes = [](double v, int width) {
        const double a = std::fabs(v);
        const int d = static_cast<int>(a);
        return QString::asprintf("%0*d%06.3f", width, d, (a - d) * 60.0).toStdString();
    };
    const auto position = [&](double lon, double lat) {
        return degreesMinutes(lat, 2) + (lat < 0 ? ",S," : ",N,") + degreesMinutes(lon, 3) +
               (lon < 0 ? ",W" : ",E");
    };
    // A towed line of five points south-west of the own ship, its start and end, and a contour around it.
    const double lon = demohome::kShipLon, lat = demohome::kShipLat;
    std::string list = "DNCN,1";
    for (int k = 0; k < 5; ++k)
        list += "," + position(lon - 0.002 * k, lat - 0.002 * k);
    list += ",0";
    const std::string sentences =
        shipsim::WithChecksum(list) + shipsim::WithChecksum("DNPSR,1," + position(lon, lat - 0.004)) +
        shipsim::WithChecksum("DNPER,1," + position(lon - 0.008, lat - 0.008)) +
        shipsim::WithChecksum(QString::asprintf("PRTNS,P,%.6f,%.6f,0.0", lat, lon).toStdString()) +
        shipsim::WithChecksum("PRTNS,C,1,0,300,300,300,-300,-300,-300,-300,300,300,300,0,0,0,0,0,0,0,0");
    ASSERT_TRUE(pty.Write(sentences));
    ASSERT_TRUE(TickUntil([] {
        return TargetTable.ExternalObjects.points[kExternalPointER] != GeoPoint{} &&
               TargetTable.ExternalObjects.contourRange[4] > 0.0;
    }));
    EXPECT_EQ(SensorData.SensorDataAge[kExternalPointAge], 60);
    EXPECT_EQ(SensorData.SensorDataAge[kExternalContourAge], 120);

    const QRgb colour = ToQColor(UiColours.UserColours[5]).rgb();
    const auto countNear = [&](const QImage& picture, const GeoPoint& at) {
        TPoint p;
        if (!g_map->GeoToPoint(&at, &p))
            return -1;
        int n = 0;
        for (int y = p.y - 6; y <= p.y + 6; ++y)
            for (int x = p.x - 6; x <= p.x + 6; ++x)
                n += picture.rect().contains(x, y) && picture.pixel(x, y) == colour;
        return n;
    };
    const GeoPoint middle = TargetTable.ExternalObjects.points[2];
    const GeoPoint end = TargetTable.ExternalObjects.points[kExternalPointER];
    GeoPoint corner;
    const ExternalObjectRecord& objects = TargetTable.ExternalObjects;
    DirPosComputation(&objects.position, &corner, deg2rad(objects.contourBearing[0]), objects.contourRange[0], 0);
    QImage picture = ChartPicture();
    picture.save(QDir(testsupport::TestOutputDir()).filePath("ExternalObjectsOnChart.png"));
    EXPECT_GT(countNear(picture, middle), 3) << "the towed line";
    EXPECT_GT(countNear(picture, end), 6) << "the line of the single points to its end";
    EXPECT_GT(countNear(picture, corner), 3) << "the contour";
    // The five points are polygon 1: its number stands beside its last point.
    TPoint last;
    ASSERT_TRUE(g_map->GeoToPoint(&TargetTable.ExternalObjects.points[4], &last));
    int number = 0;
    for (int y = last.y - 6; y < last.y + 8; ++y)
        for (int x = last.x + 4; x < last.x + 14; ++x)
            number += picture.rect().contains(x, y) && picture.pixel(x, y) == colour;
    EXPECT_GT(number, 3) << "the polygon's number";

    // The standard display category shows neither the grid nor the polygons.
    const auto choose = [](QAbstractButton* b) {
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    };
    const int preset = DisplayPresets.CurrentDisplayPreset;
    choose(Form1->rbStd);
    ASSERT_EQ(DisplayPresets.CurrentDisplayPreset, 1);
    picture = ChartPicture();
    EXPECT_EQ(countNear(picture, middle), 0);
    EXPECT_EQ(countNear(picture, corner), 0);
    choose(preset == 0 ? Form1->rbBase : Form1->rbFull1);
    ASSERT_NE(DisplayPresets.CurrentDisplayPreset, 1);

    // The point sets go when their 60 seconds have run out, the contour after its 120.
    SensorData.SensorDataAge[kExternalPointAge] = 1;
    ASSERT_TRUE(SecondsUntil([] { return SensorData.SensorDataAge[kExternalPointAge] <= 0; }));
    picture = ChartPicture();
    EXPECT_EQ(countNear(picture, middle), 0);
    EXPECT_EQ(countNear(picture, end), 0);
    EXPECT_GT(countNear(picture, corner), 3);
    SensorData.SensorDataAge[kExternalContourAge] = 1;
    ASSERT_TRUE(SecondsUntil([] { return SensorData.SensorDataAge[kExternalContourAge] <= 0; }));
    EXPECT_EQ(countNear(ChartPicture(), corner), 0);
}

// Lines that other equipment reports become user lines of two points in the colour group 4; lines with a
// position out of range or fields missing are refused.
TEST_F(TargetDialogsTest, ReportedLinesBecomeUserLines)
{
    ASSERT_NO_FATAL_FAILURE(StartUp());
    ASSERT_NO_FATAL_FAILURE(PlaceOwnShip(demohome::kShipLon, demohome::kShipLat));
    const std::vector<UserObjectRecord> earlier = ObjectsOfKind(kObjLine);
    const std::size_t before = earlier.size();
    const double lon = demohome::kShipLon, lat = demohome::kShipLat;
    const std::string good = QString::asprintf("PRTNS,L,1,%.6f,%.6f,%.6f,%.6f", lat, lon, lat - 0.01, lon + 0.02)
                                 .toStdString();
    const char* const refused[] = {
        "PRTNS,L,2,95.0,5.0,53.0,5.0",   // latitude beyond the chart
        "PRTNS,L,3,53.0,5.0,53.0,200.0", // longitude beyond 180
        "PRTNS,L,4,53.0,5.0",            // one position only
        "PRTNS,L",                       // no fields at all
    };
    std::string sentences;
    for (const char* line : refused)
        sentences += shipsim::WithChecksum(line);
    sentences += shipsim::WithChecksum(good);
    SensorData.SensorDataAge[kExternalContourAge] = 0;
    ASSERT_TRUE(pty.Write(sentences));
    ASSERT_TRUE(TickUntil([&] { return ObjectsOfKind(kObjLine).size() > before; }));
    for (int i = 0; i < 5; ++i)
        Form1->iTimers1Timer1(nullptr);
    const std::vector<UserObjectRecord> lines = ObjectsOfKind(kObjLine);
    ASSERT_EQ(lines.size(), before + 1) << "only the good line is stored";
    const auto fresh = std::find_if(lines.begin(), lines.end(), [&](const UserObjectRecord& r) {
        return std::none_of(earlier.begin(), earlier.end(), [&](const UserObjectRecord& e) { return e.id == r.id; });
    });
    ASSERT_NE(fresh, lines.end());
    const UserObjectRecord& line = *fresh;
    EXPECT_EQ(line.type % 10, 4);
    const std::vector<ObjectPointRecord> points = ReadUserPoints(line.id);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NEAR(points[0].lat / 600000.0, lat, 1e-5);
    EXPECT_NEAR(points[0].lon / 600000.0, lon, 1e-5);
    EXPECT_NEAR(points[1].lat / 600000.0, lat - 0.01, 1e-5);
    EXPECT_NEAR(points[1].lon / 600000.0, lon + 0.02, 1e-5);
    EXPECT_EQ(SensorData.SensorDataAge[kExternalContourAge], 120);
}

// A weather station's report arrives by AIS: a click on the station in the chart opens the target window,
// whose "I N F O" shows the stored report row by row; a report of another day marks its time.
TEST_F(TargetDialogsTest, StationWindowShowsItsStoredWeather)
{
    ASSERT_NO_FATAL_FAILURE(StartUp());
    TForm1& f = *Form1;
    ASSERT_NO_FATAL_FAILURE(PlaceOwnShip(demohome::kShipLon, demohome::kShipLat));
    TargetTable.TargetSettings.ShowAtoN = true;
    if (!f.AisBtn->isChecked())
        QTest::mouseClick(f.AisBtn->isVisible() ? f.AisBtn : f.AisBtn2, Qt::LeftButton);

    constexpr std::uint32_t kStation = 992570001;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    shipsim::MetHydroValues v;
    v.day = now.date().day();
    v.hour = now.time().hour();
    v.minute = now.time().minute();
    v.wind = 14;
    v.windDirection = 250;
    v.airTemperature = 215;
    v.airPressure = 214;
    v.seaState = 3;
    const double lon = demohome::kShipLon + 0.01, lat = demohome::kShipLat + 0.005;
    ASSERT_TRUE(pty.Write(shipsim::MetHydroReport(kStation, lon, lat, v)));
    const auto stationSlot = [] {
        for (int slot = 0; slot < kTargetSlots; ++slot)
            if (TargetTable[slot].id != -1 && TargetTable[slot].mmsi == kStation)
                return slot;
        return -1;
    };
    ASSERT_TRUE(TickUntil([&] { return stationSlot() >= 0; }));
    const int slot = stationSlot();
    ASSERT_EQ(TargetTable[slot].kind, kKindAisStation);

    f.RefreshChartScreen(false);
    const QPoint at(TargetTable[slot].screen.x, TargetTable[slot].screen.y);
    ASSERT_TRUE(f.MapBox->rect().contains(at));
    QTest::mouseMove(f.MapBox, at + QPoint(40, 40));
    QTest::mouseMove(f.MapBox, at);
    QTest::mouseClick(f.MapBox, Qt::LeftButton, {}, at);
    ASSERT_TRUE(ArpaDlg->isVisible());
    ASSERT_EQ(TargetTable.ShownTarget, slot);
    EXPECT_EQ(ArpaDlg->windowTitle(), QStringLiteral("AIS Aid to Navigation"));
    ASSERT_TRUE(ArpaDlg->btnAis->isVisible());
    if (!ArpaDlg->btnAis->isChecked())
        QTest::mouseClick(ArpaDlg->btnAis, Qt::LeftButton);
    ASSERT_TRUE(ArpaDlg->pages->isVisible());
    ASSERT_EQ(ArpaDlg->pages->currentWidget(), ArpaDlg->pnMeto);
    QTableWidget* grid = ArpaDlg->gdAtoN;
    const auto row = [grid](const QString& label) {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 0)->text() == label)
                return grid->item(r, 1)->text();
        return QStringLiteral("<none>");
    };
    ASSERT_GT(grid->rowCount(), 0);
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("Date and time UTC"));
    EXPECT_EQ(grid->item(0, 1)->text(), QString::asprintf("%d. %02d:%02d", v.day, v.hour, v.minute));
    EXPECT_EQ(row(QStringLiteral("Avg. wind speed")), QStringLiteral("14 kt"));
    EXPECT_EQ(row(QStringLiteral("Wind direction")), QStringLiteral("250 \u00B0"));
    EXPECT_EQ(row(QStringLiteral("Air temperature")), QStringLiteral("21.5 \u00B0C"));
    EXPECT_EQ(row(QStringLiteral("Air pressure")), QStringLiteral("1013 hPa"));
    EXPECT_EQ(row(QStringLiteral("Sea state")), QStringLiteral("3 B"));
    EXPECT_EQ(row(QStringLiteral("Wind gust")), QStringLiteral("<none>")) << "not reported";
    const QColor attention = ToQColor(UiColours.WarningText);
    EXPECT_NE(grid->item(0, 1)->foreground().color(), attention);
    ArpaDlg->grab().save(QDir(testsupport::TestOutputDir()).filePath("TargetWindowStationWeather.png"));

    // A report of the day before: the window follows it, its time marked.
    v.day = now.date().day() == 1 ? 2 : now.date().day() - 1;
    v.wind = 20;
    ASSERT_TRUE(pty.Write(shipsim::MetHydroReport(kStation, lon, lat, v)));
    ASSERT_TRUE(TickUntil([&] { return row(QStringLiteral("Avg. wind speed")) == QStringLiteral("20 kt"); }));
    EXPECT_EQ(grid->item(0, 1)->foreground().color(), attention);
}

// A vessel's safety broadcast opens the target window on its message page; the operator answers with a new
// message, which goes to the AIS unit's port and into the vessel's message list. An alarm of the AIS unit is
// shown on the same page and its acknowledgement goes back to the unit.
TEST_F(TargetDialogsTest, MessagePageShowsSendsAndAcknowledges)
{
    ASSERT_NO_FATAL_FAILURE(StartUp());
    ASSERT_NO_FATAL_FAILURE(PlaceOwnShip(demohome::kShipLon, demohome::kShipLat));
    aisDecoder.AisAlarm = AisAlarmDisplay{};
    constexpr std::uint32_t kVessel = 244123456, kOwn = 257123450;
    const shipsim::ShipState vessel{demohome::kShipLon + 0.01, demohome::kShipLat, 90.0, 5.0, 90.0};
    ASSERT_TRUE(pty.Write(shipsim::OwnPositionReport(kOwn, {demohome::kShipLon, demohome::kShipLat, 0, 0, 0}) +
                          shipsim::PositionReport(kVessel, vessel)));
    ASSERT_TRUE(TickUntil(
        [] { return FindAisVesselSlot(kVessel) >= 0 && DispatcherHandlers.AisTransponderSource >= 0; }));
    const int slot = FindAisVesselSlot(kVessel);

    ASSERT_TRUE(pty.Write(shipsim::SafetyBroadcastReport(kVessel, "FOG BANK AHEAD")));
    ASSERT_TRUE(TickUntil([] { return ArpaDlg->isVisible() && ArpaDlg->btnMess->isChecked(); }));
    EXPECT_EQ(TargetTable.ShownTarget, slot);
    EXPECT_EQ(ArpaDlg->pages->currentWidget(), ArpaDlg->pnMess);
    EXPECT_TRUE(ArpaDlg->rbSafety->isChecked());
    EXPECT_EQ(ArpaDlg->memMess->toPlainText(), QStringLiteral("FOG BANK AHEAD"));
    EXPECT_TRUE(ArpaDlg->cmbMess->itemText(0).contains(QStringLiteral("244123456")));
    EXPECT_TRUE(ArpaDlg->memMess->isReadOnly());
    EXPECT_FALSE(ArpaDlg->btnSend->isEnabled());
    EXPECT_FALSE(ArpaDlg->btnConfirm->isEnabled());

    // A new message: typed in lower case and with characters a message cannot carry.
    QTest::mouseClick(ArpaDlg->btnNew, Qt::LeftButton);
    EXPECT_EQ(ArpaDlg->cmbMess->currentText(), QStringLiteral("Message to 244123456"));
    EXPECT_FALSE(ArpaDlg->memMess->isReadOnly());
    QTest::keyClicks(ArpaDlg->memMess->viewport(), QStringLiteral("thanks {noted}"));
    EXPECT_EQ(ArpaDlg->memMess->toPlainText(), QStringLiteral("THANKS NOTED"));
    EXPECT_TRUE(ArpaDlg->btnSend->isEnabled());
    ArpaDlg->grab().save(QDir(testsupport::TestOutputDir()).filePath("TargetWindowMessage.png"));
    QTest::mouseClick(ArpaDlg->rbNormal, Qt::LeftButton);
    QTest::mouseClick(ArpaDlg->btnSend, Qt::LeftButton);
    EXPECT_FALSE(ArpaDlg->btnMess->isChecked());
    EXPECT_FALSE(ArpaDlg->pages->isVisible());
    const std::string sent = SentenceFromProgram("!AIABM");
    EXPECT_EQ(sent.substr(0, 26), "!AIABM,1,1,0,244123456,1,6") << "addressed to the vessel, channel A, a text telegram";

    // The sent message is listed with the received one, newest first.
    QTest::mouseClick(ArpaDlg->btnMess, Qt::LeftButton);
    ASSERT_GE(ArpaDlg->cmbMess->count(), 2);
    EXPECT_TRUE(ArpaDlg->cmbMess->itemText(0).endsWith(QStringLiteral("Tx")));
    EXPECT_EQ(ArpaDlg->memMess->toPlainText(), QStringLiteral("THANKS NOTED"));
    QTest::mouseClick(ArpaDlg->btnOK, Qt::LeftButton);

    // The AIS unit's alarm: shown for acknowledgement; "Ack." answers the unit and closes the window.
    ASSERT_TRUE(pty.Write(shipsim::WithChecksum("AIALR,120000.00,006,A,V,AIS:_ANTENNA_VSWR")));
    ASSERT_TRUE(TickUntil([] { return ArpaDlg->isVisible() && ArpaDlg->btnConfirm->isEnabled(); }));
    EXPECT_EQ(TargetTable.ShownTarget, kOwnAisSlot);
    EXPECT_EQ(ArpaDlg->cmbMess->currentText(), QStringLiteral("ALARM -- ALARM -- ALARM -- ALARM"));
    EXPECT_TRUE(ArpaDlg->memMess->toPlainText().startsWith(QStringLiteral("AIS:_ANTENNA")));
    EXPECT_EQ(ArpaDlg->memMess->toPlainText(), QString::fromLatin1(aisDecoder.AisAlarm.text));
    QTest::mouseClick(ArpaDlg->btnConfirm, Qt::LeftButton);
    EXPECT_FALSE(ArpaDlg->isVisible());
    EXPECT_EQ(SentenceFromProgram("$AIACK").substr(0, 9), "$AIACK,6*");
}

// With the soundings export configured, the past-track window's "Execute" writes the depths along the drawn
// tracks: shallow and repeated points are left out (also across tracks), and points beyond a track's count.
TEST_F(TargetDialogsTest, PastTrackWindowExportsTheSoundingsOfTheDrawnTracks)
{
    IniFile(QDir(home.path()).filePath(QStringLiteral("Corvana.ini"))).WriteBool("Options", "export_track_soundings",
                                                                                   true);
    ASSERT_NO_FATAL_FAILURE(StartUp());
    TForm1& f = *Form1;
    const auto now = static_cast<std::uint32_t>(QDateTime::currentSecsSinceEpoch());
    constexpr std::int32_t kLat = 35523450, kLon = 6123450; // 59 deg 12.345' N, 10 deg 12.345' E
    struct Point {
        std::int32_t dLat, dLon;
        std::uint16_t depthTenths;
    };
    const auto addTrack = [&](std::int32_t id, std::int32_t firstLat, const std::vector<Point>& points,
                              std::uint16_t count) {
        UserObjectRecord r{};
        r.kind = kObjTrack;
        r.id = id;
        r.firstLat = firstLat;
        r.firstLon = kLon;
        r.time = now;
        r.count = count;
        r.length = 30; // as the chart drawing measured it
        ASSERT_EQ(UserIsam.AddRecord(kObjectFile, &r), kIsamOk);
        std::uint16_t number = 0;
        for (const Point& p : points) {
            ObjectPointRecord q{};
            q.objectId = id;
            q.number = ++number;
            q.lat = kLat + p.dLat;
            q.lon = kLon + p.dLon;
            q.time = now;
            q.depth = q.depthScale = p.depthTenths;
            ASSERT_TRUE(SaveUserPointRecord(q));
        }
    };
    ASSERT_NO_FATAL_FAILURE(addTrack(991001, kLat,
                                     {{0, 0, 125},     // written
                                      {0, 400, 9},     // 0.9 m: no sounding
                                      {50, 150, 80},   // beside the last one written
                                      {0, 250, 50},    // far enough east
                                      {30000, 0, 0}},  // no depth
                                     5));
    ASSERT_NO_FATAL_FAILURE(addTrack(991002, kLat + 1,
                                     {{60, 240, 70},      // beside the last point of the first track
                                      {1000, 1000, 10},   // 1.0 m
                                      {30000, 3000, 90}}, // beyond the track's point count
                                     2));

    QTest::mouseClick(f.TrackBtn->isVisible() ? f.TrackBtn : f.TrackBtn2, Qt::LeftButton);
    ASSERT_TRUE(TrackDlg->isVisible());
    ASSERT_TRUE(TrackDlg->btnExecute->isVisible());
    EXPECT_EQ(TrackDlg->gbTrackConv->title(), QStringLiteral("Export soundings"));
    const QString path = QDir(home.path()).filePath(QStringLiteral("soundings.csv"));
    {
        testsupport::FileDialogAnswer answer(path);
        QTest::mouseClick(TrackDlg->btnExecute, Qt::LeftButton);
        EXPECT_EQ(answer.shown().nameFilters, QStringList{QStringLiteral("Excel CSV file (*.csv)")});
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QDateTime at = QDateTime::fromSecsSinceEpoch(now);
    const std::string time = QString::asprintf("%4d.%02d.%02d% 02d:%02d;", at.date().year(), at.date().month(),
                                               at.date().day(), at.time().hour(), at.time().minute())
                                 .toStdString();
    const std::string expected[] = {
        time + " 59\xB0" "12.345'N;010\xB0" "12.345'E;12,5",
        time + " 59\xB0" "12.345'N;010\xB0" "12.370'E;5,0",
        time + " 59\xB0" "12.445'N;010\xB0" "12.445'E;1,0",
    };
    std::vector<std::string> ours;
    const QByteArray written = file.readAll();
    for (const QByteArray& line : written.split('\n')) {
        ASSERT_TRUE(line.isEmpty() || line.endsWith('\r')) << "lines end with CR LF";
        if (line.contains("59\xB0" "12.") && line.contains("010\xB0" "12."))
            ours.push_back(line.chopped(1).toStdString());
    }
    ASSERT_EQ(ours.size(), std::size(expected)) << written.toStdString();
    for (std::size_t i = 0; i < ours.size(); ++i)
        EXPECT_EQ(ours[i], expected[i]) << i;
    QTest::mouseClick(TrackDlg->btnHide, Qt::LeftButton);
}

// A message from a station not in the table shows the own AIS data; "Change" opens the voyage data, whose
// values are kept within their limits and go to the AIS unit with "Set".
TEST_F(TargetDialogsTest, OwnVoyagePageSendsTheVoyageData)
{
    ASSERT_NO_FATAL_FAILURE(ShowOwnAisData());
    ASSERT_TRUE(ArpaDlg->btnOwn->isVisible());
    QTest::mouseClick(ArpaDlg->btnOwn, Qt::LeftButton);
    ASSERT_TRUE(ArpaDlg->editingOwnData);
    ASSERT_EQ(ArpaDlg->pages->currentWidget(), ArpaDlg->pnOwn);
    EXPECT_FALSE(ArpaDlg->btnSet->isEnabled());

    const auto retype = [](QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    };
    retype(ArpaDlg->edPersons, QStringLiteral("9000"));
    EXPECT_EQ(ArpaDlg->edPersons->text(), QStringLiteral("8191"));
    EXPECT_TRUE(ArpaDlg->btnSet->isEnabled());
    QTest::keyClicks(ArpaDlg->cmbType, QStringLiteral("70"));
    EXPECT_EQ(ArpaDlg->cmbType->currentText(), QStringLiteral("70  Cargo"));
    EXPECT_TRUE(ArpaDlg->cmbCargo->isEnabled());
    QTest::keyClick(ArpaDlg->cmbCargo, Qt::Key_Down);
    EXPECT_EQ(ArpaDlg->cmbCargo->currentIndex(), 1);
    retype(ArpaDlg->cmbDestination->lineEdit(), QStringLiteral("ROTTERDAM"));
    ArpaDlg->edEta->setFocus();
    ArpaDlg->edEta->setCursorPosition(0);
    QTest::keyClicks(ArpaDlg->edEta, QStringLiteral("31132570"));
    EXPECT_EQ(ArpaDlg->edEta->text(), QStringLiteral("31/13  25:70"));
    retype(ArpaDlg->edDraught, QStringLiteral("30.0"));
    QTest::keyClick(ArpaDlg->edDraught, Qt::Key_Return);
    EXPECT_EQ(ArpaDlg->edDraught->text(), QStringLiteral("25.5"));
    ArpaDlg->grab().save(QDir(testsupport::TestOutputDir()).filePath("TargetWindowOwnVoyage.png"));

    QTest::mouseClick(ArpaDlg->btnSet, Qt::LeftButton);
    EXPECT_FALSE(ArpaDlg->editingOwnData);
    const std::string vsd = SentenceFromProgram("$AIVSD");
    EXPECT_EQ(vsd.substr(0, 43), "$AIVSD,71,25.5,8191,ROTTERDAM,246000,31,12,") << vsd;
    EXPECT_EQ(SetupParameters.ais_persons, 8191);
    EXPECT_STREQ(SetupParameters.vsd_destinations[0], "ROTTERDAM");

    // A type without cargo offers none.
    QTest::mouseClick(ArpaDlg->btnOwn, Qt::LeftButton);
    QTest::keyClicks(ArpaDlg->cmbType, QStringLiteral("35"));
    EXPECT_EQ(ArpaDlg->cmbType->currentText(), QStringLiteral("35  Military"));
    EXPECT_FALSE(ArpaDlg->cmbCargo->isEnabled());
    EXPECT_EQ(ArpaDlg->cmbCargo->currentIndex(), 0);
    QTest::mouseClick(ArpaDlg->btnCancel, Qt::LeftButton);
    EXPECT_FALSE(ArpaDlg->editingOwnData);
}

// The own AIS data show the position the own unit reported; the pointer comes into the window when it opens
// and goes back to the ship on the chart when it closes.
TEST_F(TargetDialogsTest, OwnAisDataShowTheReportedPositionAndThePointerFollowsTheWindow)
{
    ASSERT_NO_FATAL_FAILURE(ShowOwnAisData());
    ASSERT_TRUE(TickUntil([] { return TargetTable[kOwnAisSlot].mmsi == 257123450; }));
    const auto text = [](double degrees, bool longitude) {
        char t[kGeoTextSize] = {};
        FormatLatLon(static_cast<std::int32_t>(std::lround(degrees * 600000.0)), t, longitude);
        return QString::fromLatin1(t);
    };
    EXPECT_EQ(Value("vlLat"), text(demohome::kShipLat, false));
    EXPECT_EQ(Value("vlLon"), text(demohome::kShipLon, true));
    const QPoint pointer = QCursor::pos();
    EXPECT_TRUE(ArpaDlg->frameGeometry().contains(pointer)) << pointer.x() << "," << pointer.y();
    // It opens at the chart panel's corner, below the top tool bar and right of the side one, or right of
    // the open route bar.
    EXPECT_EQ(ArpaDlg->frameGeometry().topLeft(), Form1->MapPanel->mapToGlobal(QPoint(0, 0)));
    QTest::mouseClick(Form1->RouteBtn, Qt::LeftButton);
    ASSERT_TRUE(Form1->RouteBar->isVisible());
    ArpaDlg->hide();
    ArpaDlg->ShowTarget();
    EXPECT_NEAR(ArpaDlg->frameGeometry().left(), Form1->RouteBar->mapToGlobal(QPoint(Form1->RouteBar->width(), 0)).x(), 4);
    QTest::mouseClick(Form1->RouteBtn, Qt::LeftButton);

    QTest::mouseClick(ArpaDlg->btnOK, Qt::LeftButton);
    ASSERT_FALSE(ArpaDlg->isVisible());
    TPoint ship{};
    const GeoPoint at = TargetTable[kOwnAisSlot].aisPos;
    ASSERT_TRUE(g_map->GeoToPoint(&at, &ship));
    ASSERT_TRUE(Form1->MapBox->rect().contains(ship.x, ship.y));
    EXPECT_EQ(QCursor::pos(), Form1->MapBox->mapToGlobal(QPoint(ship.x, ship.y)));
}

// The own voyage fields and a new message are typed with the window's on-screen keyboard: it shows while
// they are edited, types into the field entered and goes with the page.
TEST_F(TargetDialogsTest, OnScreenKeyboardTypesTheVoyageDataAndANewMessage)
{
    ASSERT_NO_FATAL_FAILURE(ShowOwnAisData());
    TArpaDlg& d = *ArpaDlg;
    EXPECT_FALSE(d.iKeyBoard1->isVisible());
    const auto press = [&d](std::initializer_list<const char*> captions) {
        for (const char* caption : captions) {
            auto* key = d.iKeyBoard1->findChild<QPushButton*>(QStringLiteral("key") + QString::fromLatin1(caption));
            ASSERT_NE(key, nullptr) << caption;
            QTest::mouseClick(key, Qt::LeftButton);
        }
    };
    const auto enter = [](QWidget* field) {
        field->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
    };
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));

    QTest::mouseClick(d.btnOwn, Qt::LeftButton);
    ASSERT_TRUE(d.iKeyBoard1->isVisible());
    EXPECT_EQ(d.iKeyBoard1->FocusHandle(), d.cmbDestination) << "the destination takes the keys first";
    d.cmbDestination->setEditText(QString());
    press({"H", "U", "L", "L"});
    EXPECT_EQ(d.cmbDestination->currentText(), QStringLiteral("HULL"));
    EXPECT_EQ(d.cmbDestination->lineEdit()->cursorPosition(), 4);

    enter(d.edPersons);
    ASSERT_EQ(d.iKeyBoard1->FocusHandle(), d.edPersons);
    d.edPersons->selectAll();
    press({"1", "2"});
    EXPECT_EQ(d.edPersons->text(), QStringLiteral("12"));
    EXPECT_TRUE(d.btnSet->isEnabled()) << "typed on the keyboard as on the keys";

    enter(d.edDraught);
    d.edDraught->selectAll();
    press({"7", ".", "5"});
    EXPECT_EQ(d.edDraught->text(), QStringLiteral("7.5"));
    d.grab().save(QDir(testsupport::TestOutputDir()).filePath("TargetWindowOwnVoyageKeyboard.png"));
    QTest::mouseClick(d.btnSet, Qt::LeftButton);
    EXPECT_FALSE(d.iKeyBoard1->isVisible()) << "the keyboard goes with the page";
    const std::string vsd = SentenceFromProgram("$AIVSD");
    EXPECT_NE(vsd.find(",7.5,12,HULL,"), std::string::npos) << vsd;

    // A new message is written on the keyboard too.
    QTest::mouseClick(d.btnMess, Qt::LeftButton);
    QTest::mouseClick(d.btnNew, Qt::LeftButton);
    ASSERT_TRUE(d.iKeyBoard1->isVisible());
    ASSERT_EQ(d.iKeyBoard1->FocusHandle(), d.memMess);
    press({"S", "O", "S"});
    EXPECT_EQ(d.memMess->toPlainText(), QStringLiteral("SOS"));
    ASSERT_TRUE(d.btnSend->isEnabled());
    QTest::mouseClick(d.btnSend, Qt::LeftButton);
    EXPECT_FALSE(d.iKeyBoard1->isVisible()) << "sent, the message page and its keyboard go";
}

} // namespace
