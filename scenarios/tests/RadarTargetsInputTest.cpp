// A started program with one pseudo-terminal as position, AIS and radar 1 target port (TTD): the radar's
// tracked target enters the target table where the AIS vessel of the same ship is, the radar's label ties
// the two together so that only one is drawn, and clearing the label parts them again. The target list
// window shows what the table holds of a recorded AIS log played through the same port.
#include "scenarios/fixture/StartupFixture.h"
#include "scenarios/fixture/VesselEastScene.h"
#include "state/ChartViews.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"
#include "chartengine/MapView.h"
#include "common/NmeaChecksum.h"
#include "devtools/demohome/DemoHome.h"
#include "devtools/shipsim/AisSentences.h"
#include "devtools/shipsim/RadarSentences.h"
#include "devtools/shipsim/ShipSentences.h"
#include "common/ScaleControls.h"
#include "platform/serial/PseudoTerminal.h"
#include "platform/vcl/IniFile.h"
#include "sensors/SensorSlot.h"
#include "sensors/SerialPortTable.h"
#include "windows/targets/AisListDlg.h"
#include "targets/AisMessage.h"
#include "targets/ArpaDlg.h"
#include "targets/TargetConnector.h"
#include "targets/TargetDisplay.h"
#include "targets/TargetSlotIndex.h"
#include "targets/TargetTable.h"
#include "targets/UpdateAisTarget.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

#include <ctime>
#include <functional>

namespace {

constexpr std::uint32_t kMmsi = 257000003;

// "!AIVDM": part B of a class B static report (message 24) of `mmsi` with its call sign.
std::string StaticPartB(std::uint32_t mmsi, const std::string& callSign)
{
    std::string bits;
    const auto add = [&bits](unsigned long long value, int width) {
        for (int i = width - 1; i >= 0; --i)
            bits += (value >> i) & 1 ? '1' : '0';
    };
    const auto text = [&add](const std::string& t, int chars) {
        for (int i = 0; i < chars; ++i) {
            const char c = i < static_cast<int>(t.size()) ? t[static_cast<std::size_t>(i)] : '@';
            add(static_cast<unsigned>(c >= 64 ? c - 64 : c), 6);
        }
    };
    add(24, 6);
    add(0, 2);
    add(mmsi, 30);
    add(1, 2);
    add(70, 8);
    text("ACME123", 7);
    text(callSign, 7);
    add(0, 36);
    std::string payload;
    for (std::size_t at = 0; at < bits.size(); at += 6) {
        const int v = std::stoi(bits.substr(at, 6), nullptr, 2);
        payload += static_cast<char>(v < 40 ? v + 48 : v + 56);
    }
    std::string sentence = "!AIVDM,1,1,,A," + payload + ",0";
    AppendNmeaChecksum(sentence);
    return sentence;
}

class RadarTargetsInputTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ResetOwnShip();
        ASSERT_TRUE(pty.IsValid());
        PrepareDemoHomeWithSensor(pty.SlavePath());
        IniFile ini(QDir(home.path()).filePath(QStringLiteral("Corvana.ini")));
        ini.WriteInteger("NmeaPort", "sensor_port_" + std::to_string(kSlotAis + 1), 2);
        ini.WriteInteger("NmeaPort", "sensor_id_" + std::to_string(kSlotAis + 1), 0);
        ini.WriteInteger("NmeaPort", "sensor_port_" + std::to_string(kSlotRadarTargets1 + 1), 2);
        ini.WriteInteger("NmeaPort", "sensor_id_" + std::to_string(kSlotRadarTargets1 + 1), kIdTtdTlb);
    }
    void TearDown() override
    {
        delete AisListDlg;
        delete ArpaDlg;
        CloseComPorts();
        ResetTargetTable();
        TargetTable.TargetConnector.Clear();
        StartupFixture::TearDown();
    }
    static bool TickUntil(const std::function<bool()>& done)
    {
        return testsupport::WaitUntil([&] {
            Form1->iTimers1Timer1(nullptr);
            return done();
        });
    }
    PseudoTerminal pty;
};

TEST_F(RadarTargetsInputTest, RadarTargetJoinsAndLeavesTheAisTargetOfTheSameShip)
{
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    ASSERT_TRUE(TargetTable.TargetConnector.associationEnabled) << "radar 1 reports TTD";
    SetupParameters.ais_btn_down = true;
    SetupParameters.arpa1_btn_down = true;

    const shipsim::ShipState own{demohome::kShipLon, demohome::kShipLat, 0.0, 0.0, 0.0};
    ASSERT_TRUE(pty.Write(shipsim::Sentences(own, std::time(nullptr))));
    ASSERT_TRUE(TickUntil([] { return TargetTable.TargetClock.ownPositionValid && g_map->HasOwnShip(); }));
    ASSERT_TRUE(mainWindowState.LivePositionReceived) << "radar target data are read once a live fix came";

    // The vessel 1.5 NM east of the own ship, by AIS and by the radar.
    const VesselEastScene scene = VesselEastOf(own);
    const shipsim::ShipState vessel = scene.vessel;
    shipsim::RadarTarget radar = scene.radar;
    ASSERT_TRUE(pty.Write(shipsim::PositionReport(kMmsi, vessel) + shipsim::TrackedTargetData(radar)));
    ASSERT_TRUE(TickUntil([] { return FindAisVesselSlot(kMmsi) >= 0 && IndexedSlotOfId(1005) >= 0; }));
    const int ais = FindAisVesselSlot(kMmsi);
    const int tracked = IndexedSlotOfId(1005);
    EXPECT_EQ(TargetTable[tracked].kind, kKindRadar);
    EXPECT_NEAR(TargetTable[tracked].distance, TargetTable[ais].distance, 0.02);
    EXPECT_NEAR(TargetTable[tracked].bearing, TargetTable[ais].bearing, 0.5);
    EXPECT_NEAR(TargetTable[tracked].course, 180.0f, 0.05f);
    EXPECT_EQ(TargetTable[tracked].assocFlags, 0);
    EXPECT_TRUE(IsTargetShown(tracked, true));
    EXPECT_TRUE(IsTargetShown(ais, true));

    // The radar labels its target with the vessel's MMSI: one ship, drawn once, as the radar target.
    ASSERT_TRUE(pty.Write(shipsim::TargetLabel(5, std::to_string(kMmsi))));
    ASSERT_TRUE(TickUntil([&] { return TargetTable[tracked].assocFlags != 0; }));
    EXPECT_EQ(TargetTable[tracked].assocFlags, kAssocRadar1Heading | kAssocAis);
    EXPECT_EQ(TargetTable[ais].assocFlags, kAssocRadar1Heading | kAssocAis);
    EXPECT_TRUE(IsTargetShown(tracked, true));
    EXPECT_FALSE(IsTargetShown(ais, true));
    Form1->RefreshChartScreen(false);
    Form1->MapPanel->repaint();
    Form1->MapPanel->grab().save(QDir(testsupport::TestOutputDir()).filePath("RadarTargetAssociated.png"));

    // With the radar targets' button up the AIS target is drawn again.
    SetupParameters.arpa1_btn_down = false;
    EXPECT_TRUE(IsTargetShown(ais, true));
    SetupParameters.arpa1_btn_down = true;

    // A TTM under the label number 07 reaches the same target; while the TTD data are fresh it gives only
    // what TTD lacks (the acquisition type, CPA).
    radar.number = 7;
    ASSERT_TRUE(pty.Write(shipsim::TargetLabel(5, "07") + shipsim::TrackedTargetMessage(radar)));
    ASSERT_TRUE(TickUntil([&] { return TargetTable[tracked].acquisition == 'A'; }));
    EXPECT_EQ(IndexedSlotOfId(1007), -1);

    // The label cleared: the two part and each is drawn by itself.
    ASSERT_TRUE(pty.Write(shipsim::TargetLabel(5, "")));
    ASSERT_TRUE(TickUntil([&] { return TargetTable[tracked].assocFlags == 0; }));
    EXPECT_EQ(TargetTable[ais].assocFlags, 0);
    EXPECT_TRUE(IsTargetShown(ais, true));
    EXPECT_TRUE(IsTargetShown(tracked, true));
}

// The target window shows a radar target with its AIS twin: the twin's static data show at once.
TEST_F(RadarTargetsInputTest, TwinStaticDataRefreshTheTargetWindowAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    new TArpaDlg();
    SetupParameters.ais_btn_down = true;
    SetupParameters.arpa1_btn_down = true;
    const shipsim::ShipState own{demohome::kShipLon, demohome::kShipLat, 0.0, 0.0, 0.0};
    ASSERT_TRUE(pty.Write(shipsim::Sentences(own, std::time(nullptr))));
    ASSERT_TRUE(TickUntil([] { return TargetTable.TargetClock.ownPositionValid && g_map->HasOwnShip(); }));
    const VesselEastScene scene = VesselEastOf(own);
    ASSERT_TRUE(pty.Write(shipsim::PositionReport(kMmsi, scene.vessel) + shipsim::TrackedTargetData(scene.radar) +
                          shipsim::TargetLabel(5, std::to_string(kMmsi))));
    ASSERT_TRUE(TickUntil([] { return IndexedSlotOfId(1005) >= 0 && TargetTable[IndexedSlotOfId(1005)].assocFlags; }));
    const int ais = FindAisVesselSlot(kMmsi);
    ShowTargetWindow(IndexedSlotOfId(1005));
    ASSERT_TRUE(ArpaDlg->isVisible());
    ASSERT_EQ(ArpaDlg->ShownAisTwin, ais);
    const auto* callSign = ArpaDlg->findChild<QLabel*>(QStringLiteral("vlCallSign"));
    ASSERT_NE(callSign, nullptr);
    EXPECT_FALSE(callSign->text().contains(QStringLiteral("NEWCALL")));

    ASSERT_TRUE(pty.Write(StaticPartB(kMmsi, "NEWCALL")));
    ASSERT_TRUE(TickUntil([&] { return std::string(TargetTable[ais].staticData.callSign) == "NEWCALL"; }));
    EXPECT_TRUE(callSign->text().contains(QStringLiteral("NEWCALL"))) << callSign->text().toStdString();
}

TEST_F(RadarTargetsInputTest, TargetListShowsTheTableOfARecordedAisLog)
{
    CORVI_REQUIRE_SHARED(log, "ais/signalk/nais400-merrimac.log");
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray recorded = file.readAll();
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    new TAisListDlg(); // as the program creates its windows after the main window
    SetupParameters.ais_btn_down = true;

    // The own ship amid the log's vessels; a last report of our own marks the end of the log.
    const shipsim::ShipState own{5.41, 53.18, 0.0, 0.0, 0.0};
    ASSERT_TRUE(pty.Write(shipsim::Sentences(own, std::time(nullptr))));
    ASSERT_TRUE(TickUntil([] { return TargetTable.TargetClock.ownPositionValid && g_map->HasOwnShip(); }));
    ASSERT_TRUE(WaitForSettledChart()); // the chart around the own ship: the targets' screen places follow it
    // A few lines at a time, as a receiver delivers them: the terminal holds only so much.
    const QList<QByteArray> lines = recorded.split('\n');
    for (qsizetype at = 0; at < lines.size(); at += 10) {
        const QByteArray chunk = lines.mid(at, 10).join('\n') + '\n';
        ASSERT_TRUE(pty.Write(chunk.toStdString()));
        Form1->iTimers1Timer1(nullptr);
        Form1->iTimers1Timer1(nullptr);
    }
    ASSERT_TRUE(pty.Write(shipsim::PositionReport(kMmsi, own)));
    ASSERT_TRUE(TickUntil([] { return FindAisVesselSlot(kMmsi) >= 0; }));

    // The "Ais" button's right click opens the list.
    ASSERT_NE(AisListDlg, nullptr);
    QTest::mouseClick(Form1->AisBtn, Qt::RightButton);
    ASSERT_TRUE(AisListDlg->isVisible());
    QTableWidget* grid = AisListDlg->Grid;
    int shown = 0;
    for (int slot = 0; slot < kTargetSlots; ++slot)
        shown += TargetTable[slot].id != -1 && TargetTable[slot].kind == kKindAisVessel && IsTargetShown(slot, false);
    int used = 0;
    for (int slot = 0; slot < kTargetSlots; ++slot)
        used += TargetTable[slot].id != -1;
    ASSERT_GT(shown, 10) << used << " slots used, " << aisDecoder.AisMessagesDecoded[1] << " decoded";
    ASSERT_EQ(grid->rowCount(), shown);
    EXPECT_EQ(AisListDlg->windowTitle(), QStringLiteral("AIS Target List"));

    // Sorted by distance; every row holds what the table holds of its target.
    float previous = -1.0f;
    for (int row = 0; row < grid->rowCount(); ++row) {
        const ListedTarget& entry = AisListDlg->Entries[static_cast<std::size_t>(row)];
        const Arpa_typ& t = TargetTable[entry.slot];
        EXPECT_GE(t.distance, previous);
        previous = t.distance;
        const QString name = t.label[0] != '\0' ? QString::fromLatin1(t.label)
                                                : QStringLiteral("(MMSI: %1)").arg(t.mmsi);
        EXPECT_EQ(grid->item(row, 0)->text(), name);
        EXPECT_EQ(grid->item(row, 1)->text(), QString::asprintf("%.2f Nm", static_cast<double>(t.distance)));
        if (t.cpa < kNotAvailable && t.tcpa < kNotAvailable) {
            EXPECT_EQ(grid->item(row, 2)->text(), QString::asprintf("%.2f Nm", static_cast<double>(t.cpa)));
        }
    }
    AisListDlg->grab().save(QDir(testsupport::TestOutputDir()).filePath("TargetList.png"));

    // The "Name" header sorts by name, bracketed names last.
    QTest::mousePress(grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(grid->horizontalHeader()->sectionViewportPosition(0) + 5, 5));
    EXPECT_EQ(AisListDlg->SortColumn, 0);
    bool bracketSeen = false;
    for (int row = 0; row < grid->rowCount(); ++row) {
        const bool bracket = grid->item(row, 0)->text().startsWith(QLatin1Char('('));
        EXPECT_FALSE(bracketSeen && !bracket) << "row " << row;
        bracketSeen = bracketSeen || bracket;
    }

    // A right click on a row makes its target the shown one without moving the chart.
    const QRect cell = grid->visualItemRect(grid->item(1, 0));
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, cell.center());
    EXPECT_EQ(TargetTable.ShownTarget, AisListDlg->Entries[1].slot);

    QTest::mouseClick(Form1->AisBtn, Qt::RightButton);
    EXPECT_FALSE(AisListDlg->isVisible());
}

// The radar target source's name from the settings names the radar in the target window's caption.
TEST_F(RadarTargetsInputTest, TargetWindowCaptionNamesTheRadar)
{
    IniFile ini(QDir(home.path()).filePath(QStringLiteral("Corvana.ini")));
    ini.WriteString("NmeaPort", "sensor_txt_" + std::to_string(kSlotRadarTargets1 + 1), "X-band");
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    new TArpaDlg();
    SetupParameters.arpa1_btn_down = true;
    const shipsim::ShipState own{demohome::kShipLon, demohome::kShipLat, 0.0, 0.0, 0.0};
    ASSERT_TRUE(pty.Write(shipsim::Sentences(own, std::time(nullptr))));
    ASSERT_TRUE(TickUntil([] { return TargetTable.TargetClock.ownPositionValid && g_map->HasOwnShip(); }));
    ASSERT_TRUE(WaitForSettledChart());

    shipsim::RadarTarget radar;
    radar.number = 4;
    radar.rangeNm = 0.8;
    radar.bearingDeg = 45.0;
    radar.courseDeg = 200.0;
    radar.speedKn = 6.0;
    radar.headingTenths = 2000;
    ASSERT_TRUE(pty.Write(shipsim::TrackedTargetData(radar)));
    ASSERT_TRUE(TickUntil([] { return IndexedSlotOfId(1004) >= 0; }));
    const int slot = IndexedSlotOfId(1004);
    if (!Form1->Arpa1Btn->isChecked())
        QTest::mouseClick(Form1->Arpa1Btn->isVisible() ? Form1->Arpa1Btn : Form1->Arpa1Btn2, Qt::LeftButton);
    ASSERT_TRUE(Form1->Arpa1Btn->isChecked());
    Form1->RefreshChartScreen(false);
    const QPoint at(TargetTable[slot].screen.x, TargetTable[slot].screen.y);
    ASSERT_TRUE(Form1->MapBox->rect().contains(at));
    QTest::mouseMove(Form1->MapBox, at + QPoint(40, 40));
    QTest::mouseMove(Form1->MapBox, at);
    QTest::mouseClick(Form1->MapBox, Qt::LeftButton, {}, at);
    ASSERT_TRUE(ArpaDlg->isVisible());
    EXPECT_EQ(TargetTable.ShownTarget, slot);
    EXPECT_EQ(ArpaDlg->windowTitle(), QStringLiteral("X-band target"));
}

} // namespace
