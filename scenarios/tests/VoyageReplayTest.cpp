// A voyage recorded by the started program (own ship and AIS vessels from a pseudo-terminal, the clock
// stepped a minute per tick) played back from the "Log" page: the ship and the vessels go where they were,
// at the replay window's speeds; a damaged day file stops the replay at the damage with a message; the
// logs made from the recordings; the AIS register window finding the vessels met and replaying the time
// one was last heard; the chart information reaching a screen sender on a local socket.
#include "scenarios/fixture/StartupFixture.h"

#include "chartengine/MapView.h"
#include "chartlibrary/ChartDataState.h"
#include "common/ScaleControls.h"
#include "common/SystemValues.h"
#include "devtools/demohome/DemoHome.h"
#include "devtools/shipsim/AisSentences.h"
#include "devtools/shipsim/AisStaticReport.h"
#include "devtools/shipsim/ShipSentences.h"
#include "platform/serial/PseudoTerminal.h"
#include "platform/vcl/IniFile.h"
#include "platform/win/Cp1252.h"
#include "platform/win/ProgramFolder.h"
#include "platform/win/WindowMessages.h"
#include "routes/TextWindowRequest.h"
#include "sensors/SensorSlot.h"
#include "sensors/SerialPortTable.h"
#include "settings/TranslatedMessage.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/MainWindowState.h"
#include "state/SharedTables.h"
#include "state/TickClock.h"
#include "targets/TargetTable.h"
#include "targets/UpdateAisTarget.h"
#include "voyage/AisRegister.h"
#include "voyage/ReplayApply.h"
#include "voyage/ReplayRecorder.h"
#include "voyage/VdrChartInfo.h"
#include "windows/voyage/AisDbDlg.h"
#include "windows/voyage/ReplayDlg.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QPushButton>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>
#include <QTimeEdit>

#include <cmath>
#include <ctime>
#include <functional>
#include <vector>

namespace {

constexpr std::uint32_t kNordic = 257000001;
constexpr std::uint32_t kElbe = 257000002;
constexpr int kMinutes = 5;

// 14 March 2026, 10:07 local time: the first recorded minute.
std::time_t FirstMinute()
{
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 14;
    local.tm_hour = 10;
    local.tm_min = 7;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

struct Minute {
    shipsim::ShipState own, nordic, elbe;
};

double Nm(const GeoPoint& a, const GeoPoint& b)
{
    double nm = 0.0;
    InvPosComputation(&a, &b, &nm, nullptr, 0);
    return nm;
}

GeoPoint At(const shipsim::ShipState& s)
{
    return {deg2nrm(s.lonDeg), deg2nrm(s.latDeg)};
}

class VoyageReplayTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ASSERT_TRUE(pty.IsValid());
        PrepareDemoHomeWithSensor(pty.SlavePath());
        IniFile ini(QDir(home.path()).filePath(QStringLiteral("Corvana.ini")));
        ini.WriteInteger("NmeaPort", "sensor_port_" + std::to_string(kSlotAis + 1), 2);
        ini.WriteInteger("NmeaPort", "sensor_id_" + std::to_string(kSlotAis + 1), 0);
        now = FirstMinute();
    }
    void TearDown() override
    {
        delete AisDbDlg;
        delete ReplayDlg;
        CloseComPorts();
        mainWindowState.ReplayActive = false;
        TextWindow = TextWindowRequest{};
        StartupFixture::TearDown();
        SetTickClockSource({});
        ResetTargetTable();
    }
    // The main window, then the replay and register windows as the program creates them, then the start-up.
    static void StartUp()
    {
        Form1 = new TForm1();
        Form1->replayRecording.ReplayLastMinute = -1;
        new TReplayDlg();
        new TAisDbDlg();
        startupState.FormsCreated = true;
        Form1->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
        Form1->iTimers1Timer3(nullptr);
        Form1->iTimers1Timer3(nullptr);
        Form1->StopTimers();
        ASSERT_FALSE(startupState.FatalStop);
    }
    // The sentences of one minute, taken up by the main cycle.
    void Send(const Minute& m)
    {
        // Sent again now and then: vessel reports that come before the ship's first fix are not placed.
        int cycles = 0;
        const auto taken = [&] {
            if (cycles++ % 20 == 0) {
                EXPECT_TRUE(pty.Write(shipsim::Sentences(m.own, std::time(nullptr)) +
                                      shipsim::PositionReport(kNordic, m.nordic) +
                                      shipsim::PositionReport(kElbe, m.elbe)));
            }
            Form1->iTimers1Timer1(nullptr);
            const int a = FindAisVesselSlot(kNordic), b = FindAisVesselSlot(kElbe);
            return g_map->HasOwnShip() && Nm(At(m.own), SharedTables.OwnShipAntennaPosition) < 0.02 &&
                   a >= 0 && b >= 0 && Nm(TargetTable[a].pos, At(m.nordic)) < 0.01 &&
                   Nm(TargetTable[b].pos, At(m.elbe)) < 0.01;
        };
        ASSERT_TRUE(testsupport::WaitUntil(taken, 30000))
            << "ship " << g_map->HasOwnShip() << " " << Nm(At(m.own), SharedTables.OwnShipAntennaPosition)
            << " vessels " << FindAisVesselSlot(kNordic) << " " << FindAisVesselSlot(kElbe) << " age "
            << SensorData.SensorDataAge[kAgePosition1] << " replay " << mainWindowState.ReplayActive
            << " lat " << OwnShipState.latitude << " lon " << OwnShipState.longitude << " want "
            << m.own.latDeg << " " << m.own.lonDeg;
    }
    // The vessels' static data: the register takes them, with the time, from the first report after a
    // vessel's target is made; later reports leave the register as it is.
    void SendStaticData(std::int32_t registered)
    {
        ASSERT_TRUE(
            pty.Write(shipsim::StaticDataReport({kNordic, 1234567, "LANM", "NORDIC STAR", "OSLO"}, 1) +
                      shipsim::StaticDataReport({kElbe, 9300001, "DABC", "ELBE TRADER", "HAMBURG"}, 2)));
        ASSERT_TRUE(TickUntil([] {
            const int a = FindAisVesselSlot(kNordic), b = FindAisVesselSlot(kElbe);
            return a >= 0 && b >= 0 && TargetTable[a].registerPending == 0 &&
                   TargetTable[b].registerPending == 0;
        }));
        for (const std::uint32_t mmsi : {kNordic, kElbe}) {
            AisRegisterRecord r;
            ASSERT_TRUE(FindAisRegisterRecord(mmsi, r)) << mmsi;
            EXPECT_EQ(r.time, registered) << mmsi;
        }
    }
    // Five minutes at sea: the ship steams north-east, the two vessels cross ahead; a tick a minute records.
    void RecordVoyage()
    {
        ASSERT_NO_FATAL_FAILURE(StartUp());
        SetupParameters.ais_btn_down = true;
        Minute m{{demohome::kShipLon, demohome::kShipLat, 45.0, 14.0, 44.0},
                 {demohome::kShipLon + 0.02, demohome::kShipLat + 0.01, 270.0, 18.0, 268.0},
                 {demohome::kShipLon - 0.01, demohome::kShipLat + 0.03, 135.0, 9.0, 140.0}};
        for (int i = 0; i < kMinutes; ++i) {
            ASSERT_NO_FATAL_FAILURE(Send(m));
            // The program's clock steps a minute a tick from the first fix on.
            if (i == 0) {
                SetTickClockSource([this] { return now; });
                // The first recorded minute needs a minute step; the real ticks before may have been in the
                // same minute of the hour.
                Form1->supervision.LastTickMinute = -1;
            }
            recorded.push_back(m);
            now = FirstMinute() + i * 60;
            // The minute's chart (and its legend rows at the ship) drawn before the minute is recorded.
            ASSERT_TRUE(WaitForSettledChart());
            // The chart cell in use at the ship's position as the minute is recorded.
            std::vector<TMapLegendData> here;
            GeoPoint ship = SharedTables.OwnShipPosition;
            cellsAtShip.push_back(g_map->GetLegendData(&here, &ship, false, true) ? here.front()
                                                                                  : TMapLegendData{});
            if (beforeRecording)
                beforeRecording(i);
            Form1->iTimers1Timer3(nullptr);
            // The vessels' static data, when first met and again at the last minute.
            if (i == 0 || i == kMinutes - 1) {
                ASSERT_NO_FATAL_FAILURE(SendStaticData(static_cast<std::int32_t>(FirstMinute())));
            }
            m.own = shipsim::Advance(m.own, 60.0);
            m.nordic = shipsim::Advance(m.nordic, 60.0);
            m.elbe = shipsim::Advance(m.elbe, 60.0);
        }
        // The ship stops, which lets the replay start.
        Minute stopped = recorded.back();
        stopped.own.speedKn = 0.0;
        ASSERT_TRUE(pty.Write(shipsim::Sentences(stopped.own, std::time(nullptr))));
        ASSERT_TRUE(TickUntil([] { return OwnShipState.sog < 0.5f; }));
        Form1->iTimers1Timer3(nullptr);
    }
    static void SelectLogPage()
    {
        QTabBar* tabs = Form1->ToolDlg->tabBar();
        const int index = Form1->ToolDlg->indexOf(Form1->TabLog);
        ASSERT_GE(index, 0);
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
        ASSERT_EQ(Form1->ToolDlg->currentWidget(), Form1->TabLog);
    }
    // Replay mode from the "Log" page, the recorded day and start time chosen in the replay window.
    static void OpenReplay(const QDate& day, QTime from)
    {
        ASSERT_NO_FATAL_FAILURE(SelectLogPage());
        ASSERT_TRUE(Form1->btnReplay->isEnabled());
        QTest::mouseClick(Form1->btnReplay, Qt::LeftButton);
        ASSERT_TRUE(mainWindowState.ReplayActive);
        ASSERT_TRUE(ReplayDlg->isVisible());
        ReplayDlg->dtDate->setDate(day);
        ReplayDlg->dtTime->setTime(from);
        QTest::mouseClick(ReplayDlg->btnStart, Qt::LeftButton);
    }
    // The replayed own ship and vessels stand where the minute's recording put them.
    void ExpectMinute(int i)
    {
        SCOPED_TRACE(i);
        const Minute& m = recorded[static_cast<std::size_t>(i)];
        EXPECT_EQ(ReplayDlg->dtTime->time().minute(), 7 + i);
        // The main window's clock shows the replayed day (the recorded day file's) and minute.
        auto clock = [](const char* name) {
            return Form1->findChild<QLabel*>(QString::fromLatin1(name))->text();
        };
        EXPECT_EQ(clock("TimeDateLabel"), QStringLiteral("14.03.26"));
        EXPECT_EQ(clock("TimeHrLabel"), QStringLiteral("10"));
        EXPECT_EQ(clock("TimeMinLabel"), QString::asprintf("%02d", 7 + i));
        EXPECT_LT(Nm(At(m.own), GeoPoint{deg2nrm(OwnShipState.longitude), deg2nrm(OwnShipState.latitude)}),
                  0.01);
        EXPECT_NEAR(OwnShipState.cog, m.own.courseDeg, 0.2);
        EXPECT_NEAR(OwnShipState.sog, m.own.speedKn, 0.2);
        for (const auto& [mmsi, vessel] : {std::pair{kNordic, m.nordic}, std::pair{kElbe, m.elbe}}) {
            const int slot = FindAisVesselSlot(mmsi);
            ASSERT_GE(slot, 0) << mmsi;
            EXPECT_LT(Nm(TargetTable[slot].pos, At(vessel)), 0.01) << mmsi;
        }
        // The main cycle puts the ship on the chart there.
        EXPECT_TRUE(TickUntil([&] {
            return Nm(At(m.own), SharedTables.OwnShipAntennaPosition) < 0.01 && g_map->HasOwnShip();
        }));
    }
    static void Save(QWidget* w, const char* name)
    {
        w->grab().save(QDir(testsupport::TestOutputDir()).filePath(QString::fromLatin1(name)));
    }
    QString DayFile() const { return home.file(QStringLiteral("Replay/260314.rpl")); }

    PseudoTerminal pty;
    std::time_t now = 0;
    std::vector<Minute> recorded;
    std::vector<TMapLegendData> cellsAtShip; // per recorded minute
    std::function<void(int minute)> beforeRecording;
};

TEST_F(VoyageReplayTest, RecordedVoyageReplaysFromTheLogPageAtTheChosenSpeed)
{
    ASSERT_NO_FATAL_FAILURE(RecordVoyage());
    const std::vector<ReplayRecord> records = ReadReplayFile(DayFile().toStdString());
    ASSERT_GE(records.size(), static_cast<std::size_t>(kMinutes * 4));
    EXPECT_EQ(ReplayRecord(records.front()).minuteOfDay, 607);
    EXPECT_EQ(ReplayRecord(records.back()).minuteOfDay, 611);

    ASSERT_NO_FATAL_FAILURE(OpenReplay(QDate(2026, 3, 14), QTime(10, 7)));
    EXPECT_TRUE(ReplayDlg->btnSpd->isEnabled());
    EXPECT_FALSE(ReplayDlg->Running);
    ExpectMinute(0);

    // Speed x 1 with dead reckoning: the replayed clock runs a second a second, the minute stays.
    EXPECT_EQ(ReplayDlg->edSpd->text(), QStringLiteral(" x 1"));
    QTest::mouseClick(ReplayDlg->btnSpd, Qt::LeftButton);
    ASSERT_TRUE(ReplayDlg->Running);
    EXPECT_EQ(ReplayDlg->btnSpd->text(), QStringLiteral("Stop"));
    // The captions are the language file's AuxText 19 while running and 18 while stopped.
    EXPECT_EQ(ReplayDlg->btnSpd->text(), FromCp1252(LanguageText("AuxText", "19", "")));
    EXPECT_FALSE(ReplayDlg->btnStart->isEnabled());
    Form1->iTimers1Timer3(nullptr);
    Form1->iTimers1Timer3(nullptr);
    EXPECT_EQ(ReplayDlg->dtTime->time(), QTime(10, 7, 2));

    // The slider to its end: one recorded minute a second.
    ReplayDlg->tbSpd->setFocus();
    QTest::keyClick(ReplayDlg->tbSpd, Qt::Key_End);
    EXPECT_EQ(ReplayDlg->edSpd->text(), QStringLiteral(" x 60"));
    EXPECT_FALSE(ReplayDlg->ckDR->isEnabled());
    EXPECT_TRUE(ReplayDlg->ckDR->isChecked());
    Save(ReplayDlg, "replay_window.png");
    for (int i = 1; i < kMinutes; ++i) {
        Form1->iTimers1Timer3(nullptr);
        ExpectMinute(i);
    }
    Save(Form1, "replay_chart.png");
    // The day's end stops the replay; a new start needs "Show positions".
    Form1->iTimers1Timer3(nullptr);
    EXPECT_FALSE(ReplayDlg->Running);
    EXPECT_FALSE(ReplayDlg->btnSpd->isEnabled());
    EXPECT_TRUE(ReplayDlg->btnStart->isEnabled());
    EXPECT_TRUE(ReplayDlg->lbDamage->text().isEmpty());

    // A start after the last minute shows nothing; changing the time asks for "Show positions" again.
    ReplayDlg->dtTime->setTime(QTime(10, 30));
    ASSERT_NE(Form1->txHDT->text(), QStringLiteral("---    "));
    QTest::mouseClick(ReplayDlg->btnStart, Qt::LeftButton);
    EXPECT_FALSE(ReplayDlg->btnSpd->isEnabled());
    EXPECT_EQ(Form1->txHDT->text(), QStringLiteral("---    "));
    ReplayDlg->dtTime->setTime(QTime(10, 9));
    QTest::mouseClick(ReplayDlg->btnStart, Qt::LeftButton);
    ExpectMinute(2);
    ReplayDlg->dtTime->setFocus();
    QTest::keyClick(ReplayDlg->dtTime, Qt::Key_Up);
    EXPECT_FALSE(ReplayDlg->btnSpd->isEnabled());

    // Closing the window leaves replay mode and lets live input in again.
    ReplayDlg->close();
    EXPECT_FALSE(mainWindowState.ReplayActive);
    EXPECT_FALSE(Form1->btnReplay->isChecked());
    // The replayed ship does not carry on as the own ship: only new input places it again.
    EXPECT_TRUE(TickUntil([] { return !g_map->HasOwnShip(); }));
    EXPECT_EQ(Form1->txLat->text(), QStringLiteral("---    "));
    const Minute& live = recorded.front();
    ASSERT_TRUE(pty.Write(shipsim::Sentences(live.own, std::time(nullptr))));
    EXPECT_TRUE(TickUntil(
        [&] { return g_map->HasOwnShip() && Nm(At(live.own), SharedTables.OwnShipAntennaPosition) < 0.01; }));
}

TEST_F(VoyageReplayTest, DamagedDayFileStopsTheReplayAtTheDamageWithAMessage)
{
    ASSERT_NO_FATAL_FAILURE(RecordVoyage());
    // A record whose minute lies beyond the day, after the third minute's records.
    std::vector<ReplayRecord> records = ReadReplayFile(DayFile().toStdString());
    std::size_t cut = 0;
    while (cut < records.size() && ReplayRecord(records[cut]).minuteOfDay <= 609)
        ++cut;
    ReplayRecord damaged = records[cut];
    damaged.minuteOfDay = 7777;
    records.insert(records.begin() + static_cast<std::ptrdiff_t>(cut), damaged);
    QFile file(DayFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(reinterpret_cast<const char*>(records.data()),
               static_cast<qint64>(records.size() * sizeof(ReplayRecord)));
    file.close();

    ASSERT_NO_FATAL_FAILURE(OpenReplay(QDate(2026, 3, 14), QTime(10, 7)));
    ExpectMinute(0);
    ReplayDlg->tbSpd->setValue(10);
    QTest::mouseClick(ReplayDlg->btnSpd, Qt::LeftButton);
    Form1->iTimers1Timer3(nullptr);
    ExpectMinute(1);
    Form1->iTimers1Timer3(nullptr);
    // The third minute is shown as far as it was whole; then the replay stops and says where.
    ExpectMinute(2);
    EXPECT_FALSE(ReplayDlg->Running);
    EXPECT_FALSE(ReplayDlg->btnSpd->isEnabled());
    EXPECT_EQ(ReplayDlg->lbDamage->text(),
              QStringLiteral("Replay file damaged at record %1").arg(static_cast<qsizetype>(cut + 1)));
    Save(ReplayDlg, "replay_window_damaged.png");
    Form1->iTimers1Timer3(nullptr);
    ExpectMinute(2);
}

TEST_F(VoyageReplayTest, LogsOfTheRecordedDayHoldItsPositionsAndChartCells)
{
    ASSERT_NO_FATAL_FAILURE(RecordVoyage());
    ASSERT_NO_FATAL_FAILURE(SelectLogPage());
    Form1->dtLogDate->setDate(QDate(2026, 3, 14));
    ASSERT_TRUE(Form1->btnLogLog->isEnabled());
    const auto lines = [](const char* name) {
        QFile f(ProgramPath(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    };

    QTest::mouseClick(Form1->btnLogLog, Qt::LeftButton);
    QStringList log = lines("\\log\\log20min.txt");
    ASSERT_GE(log.size(), 4);
    EXPECT_TRUE(log[0].startsWith(QStringLiteral("20 min. log "))) << log[0].toStdString();
    EXPECT_TRUE(log[0].contains(QStringLiteral("mmsi:%1").arg(SetupParameters.mmsi)));
    EXPECT_TRUE(log[3].startsWith(QStringLiteral("10:07  "))) << log[3].toStdString();
    EXPECT_TRUE(log[3].endsWith(QString::fromLatin1("045.0\xB0   044.0\xB0   14.0 kt")))
        << log[3].toStdString();

    Form1->cbLogHr->setCurrentIndex(10);
    QTest::mouseClick(Form1->btnLogDetail, Qt::LeftButton);
    log = lines("\\log\\logDetail.txt");
    EXPECT_EQ(log.filter(QRegularExpression(QStringLiteral("^10:(07|08|09|10|11)  "))).size(), kMinutes);
    EXPECT_EQ(log.filter(QRegularExpression(QStringLiteral("^chart  "))).size(), kMinutes);

    // The ring holds, for every recorded minute, the cell in use at the ship's position then, with its
    // edition (the ship may cross into another cell on the way); the 12-hour log prints them.
    QTest::mouseClick(Form1->btn12hENC, Qt::LeftButton);
    log = lines("\\log\\ENCused.txt");
    ASSERT_EQ(cellsAtShip.size(), static_cast<std::size_t>(kMinutes));
    for (int i = 0; i < kMinutes; ++i) {
        const TMapLegendData& inUse = cellsAtShip[static_cast<std::size_t>(i)];
        ASSERT_TRUE(inUse.atPosition) << "minute " << i;
        const QStringList minute =
            log.filter(QRegularExpression(QStringLiteral("^10:%1 ").arg(7 + i, 2, 10, QLatin1Char('0'))));
        ASSERT_EQ(minute.size(), 1) << log.join('\n').toStdString();
        EXPECT_TRUE(minute.front().contains(QString::fromStdString(inUse.cellName).left(8)))
            << minute.front().toStdString();
        EXPECT_TRUE(minute.front().contains(QStringLiteral("  X %1  ").arg(inUse.edition, 3)))
            << minute.front().toStdString();
    }
    EXPECT_EQ(log.count(QString(57, QLatin1Char('-'))), 1);
}

// The "Auto" button and the position-offset panel are recorded with each minute's chart record: the panel
// shown adds the offset record after it, and the detail log marks the minutes recorded with "Auto" down.
TEST_F(VoyageReplayTest, AutoAndThePositionOffsetAreRecordedWithTheChart)
{
    std::vector<bool> autoDown;
    beforeRecording = [&autoDown](int minute) {
        if (minute == 2) {
            QTest::mouseClick(Form1->btnPosOffset, Qt::LeftButton);
            ASSERT_TRUE(Form1->OffsetPanel->isVisible());
            for (int step = 0; step < 5; ++step)
                QTest::keyClick(Form1->udLatOffs, Qt::Key_Up);
        }
        if (minute == 3)
            QTest::mouseClick(Form1->btnPosOffset, Qt::LeftButton);
        if (minute == 1 || minute == 3)
            QTest::mouseClick(Form1->AutoBtn, Qt::LeftButton);
        autoDown.push_back(cursorModes.ChartTools.autoMode);
    };
    ASSERT_NO_FATAL_FAILURE(RecordVoyage());
    ASSERT_EQ(autoDown.size(), static_cast<std::size_t>(kMinutes));
    EXPECT_NE(autoDown[0], autoDown[1]);

    std::vector<std::uint16_t> flags;
    std::vector<ReplayRecord> offsets;
    for (const ReplayRecord& r : ReadReplayFile(DayFile().toStdString())) {
        if (r.kind == ReplayKindChart)
            flags.push_back(r.b);
        if (r.kind == ReplayKindOffset)
            offsets.push_back(r);
    }
    ASSERT_EQ(flags.size(), static_cast<std::size_t>(kMinutes));
    for (int i = 0; i < kMinutes; ++i) {
        EXPECT_EQ((flags[i] & kReplayAuto) != 0, autoDown[i]) << "minute " << i;
        EXPECT_EQ((flags[i] & kReplayOffsetShown) != 0, i == 2) << "minute " << i;
    }
    ASSERT_EQ(offsets.size(), 1u);
    const ReplayRecord offset = offsets[0];
    EXPECT_EQ(+offset.minuteOfDay, 609);
    EXPECT_EQ(+offset.lon, 0);
    EXPECT_EQ(+offset.lat, deg2nrm(Form1->ownShipUpdate.PositionOffset.latitude));
    EXPECT_NE(+offset.lat, 0);

    ASSERT_NO_FATAL_FAILURE(SelectLogPage());
    Form1->dtLogDate->setDate(QDate(2026, 3, 14));
    Form1->cbLogHr->setCurrentIndex(10);
    QTest::mouseClick(Form1->btnLogDetail, Qt::LeftButton);
    QFile f(ProgramPath("\\log\\logDetail.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    const QStringList charts = lines.filter(QRegularExpression(QStringLiteral("^chart  ")));
    ASSERT_EQ(charts.size(), kMinutes);
    // The line ends with the five marks: Auto, ENC, S52, Pri, GPS.
    for (int i = 0; i < kMinutes; ++i)
        EXPECT_EQ(charts[i].right(18).left(3), autoDown[i] ? QStringLiteral(" X ") : QStringLiteral(" - "))
            << charts[i].toStdString();
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^offset "))).size(), 1);
}

TEST_F(VoyageReplayTest, RegisterWindowFindsTheVesselsMetAndReplaysWhenOneWasLastHeard)
{
    ASSERT_NO_FATAL_FAILURE(RecordVoyage());
    ASSERT_NO_FATAL_FAILURE(SelectLogPage());
    QTest::mouseClick(Form1->btnAisDb, Qt::LeftButton);
    ASSERT_TRUE(AisDbDlg->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(AisDbDlg));
    EXPECT_TRUE(AisDbDlg->edName->text().isEmpty());

    // "E" typed in the name and Up: the first name after it; Up again steps on in name order.
    QTest::mouseClick(AisDbDlg->edName, Qt::LeftButton);
    QTest::keyClicks(AisDbDlg->edName, QStringLiteral("e"));
    EXPECT_EQ(AisDbDlg->edName->text(), QStringLiteral("E"));
    // While the monitor shows an outside video the first key only brings the chart back.
    Form1->bridgeMonitor.ExternalVideoSelected = true;
    QTest::keyClick(AisDbDlg->edName, Qt::Key_Up);
    EXPECT_FALSE(Form1->bridgeMonitor.ExternalVideoSelected);
    EXPECT_EQ(AisDbDlg->edName->text(), QStringLiteral("E"));
    QTest::keyClick(AisDbDlg->edName, Qt::Key_Up);
    EXPECT_EQ(AisDbDlg->edName->text(), QStringLiteral("ELBE TRADER"));
    EXPECT_EQ(AisDbDlg->edMmsi->text(), QString::number(kElbe));
    EXPECT_EQ(AisDbDlg->edCall->text(), QStringLiteral("DABC"));
    QTest::keyClick(AisDbDlg->edName, Qt::Key_Up);
    EXPECT_EQ(AisDbDlg->edName->text(), QStringLiteral("NORDIC STAR"));
    EXPECT_EQ(AisDbDlg->edImo->text(), QStringLiteral("001234567"));
    // Past the last name the vessel shown stays.
    QTest::keyClick(AisDbDlg->edName, Qt::Key_Up);
    EXPECT_EQ(AisDbDlg->edName->text(), QStringLiteral("NORDIC STAR"));
    // Left from the name selects the call sign, Right from there the name again.
    QTest::keyClick(AisDbDlg->edName, Qt::Key_Left);
    EXPECT_EQ(AisDbDlg->selectedIndex, kAisByCallSign);
    EXPECT_TRUE(AisDbDlg->edCall->hasFocus());
    QTest::keyClick(AisDbDlg->edCall, Qt::Key_Right);
    EXPECT_EQ(AisDbDlg->selectedIndex, kAisByName);
    // Down from the name order's second vessel goes back to the first.
    QTest::keyClick(AisDbDlg->edName, Qt::Key_Down);
    EXPECT_EQ(AisDbDlg->edName->text(), QStringLiteral("ELBE TRADER"));
    QTest::keyClick(AisDbDlg->edName, Qt::Key_Up);
    ASSERT_EQ(AisDbDlg->edMmsi->text(), QString::number(kNordic));
    // Heard at the recording's first minute, when its static data were registered.
    EXPECT_TRUE(AisDbDlg->btnShow->text().contains(QStringLiteral("10:07")))
        << AisDbDlg->btnShow->text().toStdString();
    Save(AisDbDlg, "ais_register_window.png");

    // Enter replays that minute and centres the chart on the vessel at its first record there.
    QTest::keyClick(AisDbDlg->edName, Qt::Key_Return);
    EXPECT_FALSE(AisDbDlg->isVisible());
    ASSERT_TRUE(mainWindowState.ReplayActive);
    ASSERT_TRUE(ReplayDlg->isVisible());
    EXPECT_EQ(ReplayDlg->dtTime->time(), QTime(10, 7));
    EXPECT_EQ(ReplayDlg->ReplayVesselToCentre, -1);
    EXPECT_FALSE(Form1->AutoBtn->isChecked());
    double scale = 0, rotation = 0;
    std::int32_t lon = 0, lat = 0;
    std::uint32_t selected = 0;
    g_map->GetState(&scale, &lon, &lat, &rotation, &selected);
    EXPECT_LT(Nm(GeoPoint{lon, lat}, At(recorded.front().nordic)), 0.01);
}

// The screen sender's end: a window-message server on its own thread, as the outside program listens.
class ScreenSenderStandIn : public QThread {
public:
    void run() override
    {
        WindowMessageServer server({WM_COPYDATA}, [this](const WindowMessage& m) {
            QMutexLocker lock(&mutex);
            received.push_back(m);
            return 1;
        });
        listening = server.Listen(ScreenSenderServerName());
        ready.release();
        exec();
    }
    std::vector<WindowMessage> Received()
    {
        QMutexLocker lock(&mutex);
        return received;
    }
    QSemaphore ready;
    bool listening = false;

private:
    QMutex mutex;
    std::vector<WindowMessage> received;
};

TEST_F(VoyageReplayTest, ChartInformationReachesTheScreenSender)
{
    ScreenSenderStandIn sender;
    sender.start();
    sender.ready.acquire();
    ASSERT_TRUE(sender.listening);
    ASSERT_NO_FATAL_FAILURE(StartUp());
    ASSERT_TRUE(Form1->VdrCollector && Form1->VdrCollector->HasScreenSender());
    // Each finished redraw sends the charts of the legend.
    ASSERT_TRUE(WaitForSettledChart());
    ASSERT_FALSE(Form1->shownCharts.LegendRows.empty());
    std::vector<WindowMessage> got = sender.Received();
    ASSERT_FALSE(got.empty());
    const WindowMessage& m = got.back();
    EXPECT_EQ(m.dwData, 377u);
    ASSERT_GT(m.data.size(), 9);
    EXPECT_EQ(m.data[0], 9);
    EXPECT_EQ(m.data.back(), '\0');
    const QString text = QString::fromLatin1(m.data.mid(9, m.data.size() - 10));
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("identifier=VDRI\r\nidentifier.version=1.0\r\nchart.chart1=")));
    QString name = QString::fromStdString(Form1->shownCharts.LegendRows.front().cellName);
    name.remove(QStringLiteral(".000"));
    EXPECT_TRUE(text.contains(QStringLiteral("chart.chart1=%1\r\n").arg(name))) << text.toStdString();

    // An operator's key opens an activity period and its end 30 seconds on closes it, each with a message.
    SensorData.BnwasActivityCounter = -1; // whatever input came before
    Form1->iTimers1Timer3(nullptr);
    const std::size_t before = sender.Received().size();
    QTest::keyClick(ReplayDlg, Qt::Key_Escape);
    Form1->iTimers1Timer3(nullptr);
    got = sender.Received();
    ASSERT_EQ(got.size(), before + 1);
    EXPECT_EQ(got.back().data[1], 1);
    for (int s = 0; s < kVdrActivitySeconds; ++s)
        Form1->iTimers1Timer3(nullptr);
    got = sender.Received();
    ASSERT_EQ(got.size(), before + 2);
    EXPECT_EQ(got.back().data[1], 0);
    sender.quit();
    sender.wait();
}

TEST(VdrChartBlock, HeaderAndTextOfTheLegend)
{
    EXPECT_EQ(VdrChartText({}).size(), 41u);
    EXPECT_EQ(VdrChartBlock({}, true, {}, 0).size(), 51);
    TMapLegendData row;
    row.cellName = "GB5X01SE.000";
    row.edition = 3;
    row.editionDate = 46095; // 14 March 2026
    EXPECT_EQ(VdrChartText({row}), "identifier=VDRI\r\nidentifier.version=1.0\r\nchart.chart1=GB5X01SE\r\n"
                                   "chart.chart1.edition=3/20260314\r\nchart.chart1.update=0/20260314\r\n");
    row.edition = 0;
    row.updateNumber = 2;
    row.updateDate = 46096;
    EXPECT_NE(VdrChartText({row}).find("chart.chart1.edition=\r\nchart.chart1.update=2/20260315\r\n"),
              std::string::npos);
    struct Case {
        VdrHeaderTime time;
        int ms;
        int yearByte, msByte;
    };
    for (const Case c : {Case{{99, 1, 2, 3, 4, 5}, 300, 99, 44}, Case{{2009, 1, 2, 3, 4, 5}, 0, 9, 0},
                         Case{{1999, 1, 2, 3, 4, 5}, 999, 0, 231}}) {
        const QByteArray b = VdrChartBlock({}, false, c.time, c.ms);
        EXPECT_EQ(static_cast<std::uint8_t>(b[2]), c.yearByte) << c.time.year;
        EXPECT_EQ(static_cast<std::uint8_t>(b[8]), c.msByte) << c.ms;
        EXPECT_EQ(b[1], 0);
        EXPECT_EQ(b[7], 5);
    }
    // Without a sensor date the computer's clock gives the year.
    SensorDateTime = SensorDateTimeRecord{};
    std::tm utc{};
    utc.tm_year = 109;
    EXPECT_EQ(VdrTimeNow(utc).year, 9);
    SensorDateTime.year = 99;
    SensorDateTime.month = 4;
    SensorDateTime.day = 1;
    EXPECT_EQ(VdrTimeNow(utc).year, 99);
    SensorDateTime = SensorDateTimeRecord{};
}

} // namespace
