// Every shared AIS log through the serial input, each decoded message compared field by field with what an
// independent decoder (gpsd's gpsdecode, unscaled output) makes of the same file. Skipped when gpsdecode
// is not installed.
#include "devtools/testsupport/TestSupport.h"
#include "platform/geodesy/cmgbase.h"
#include "sensors/DispatcherHandlers.h"
#include "sensors/SensorSlot.h"
#include "targets/AisBits.h"
#include "targets/AisMessage.h"
#include "targets/TargetTable.h"
#include "targets/tests/TargetInputState.h"
#include "targets/tests/TargetTestSupport.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace sensortest;
using namespace targettest;

namespace {

// One message as the program decoded it.
struct Decoded {
    int type = 0;
    std::uint32_t mmsi = 0;
    int line = 0;
    std::string payload;
    AisMessageRecord record;
    std::string text; // messages 12 and 14
    bool lineEnded = true;
};

std::vector<QJsonObject> RunGpsdecode(const QString& program, const QString& log)
{
    QProcess p;
    p.setStandardInputFile(log);
    p.start(program, {QStringLiteral("-u")});
    std::vector<QJsonObject> out;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return out;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        const QJsonObject j = QJsonDocument::fromJson(line).object();
        if (j.value("class").toString() == "AIS")
            out.push_back(j);
    }
    return out;
}

// Each line of the log as one read of the AIS port; every message the decoder took in is kept.
std::vector<Decoded> DecodeThroughSerialInput(const QString& log)
{
    std::vector<Decoded> out;
    QFile file(log);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    int lineNumber = 0;
    // The last message joined, which the dispatcher handed to the decoder.
    const AisArmouredPayload& payload = DispatcherHandlers.AisSentences.LastJoined();
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        ++lineNumber;
        aisDecoder.AisMessage.type = -1;
        aisDecoder.AisMessageText[0] = '\0';
        Feed(0, line.toStdString());
        if (aisDecoder.AisMessage.type < 0)
            continue;
        // Message 8 is decoded only as meteorological and hydrographic data (DAC 1, FI 11 or 31).
        const unsigned fi = GetAisField(payload.text, 50, 6);
        if (aisDecoder.AisMessage.type == 8 &&
            (GetAisField(payload.text, 40, 10) != 1 || (fi != 11 && fi != 31)))
            continue;
        Decoded d;
        d.type = aisDecoder.AisMessage.type;
        d.mmsi = GetAisField(payload.text, 8, 30);
        d.line = lineNumber;
        d.payload = payload.text;
        d.record = aisDecoder.AisMessage;
        d.text = aisDecoder.AisMessageText;
        d.lineEnded = line.endsWith('\n');
        out.push_back(d);
    }
    return out;
}

// Fields that disagree, as text; empty when all agree.
std::string Compare(const Decoded& d, const QJsonObject& j)
{
    std::string diff;
    auto same = [&](const char* what, long long ours, long long theirs) {
        if (ours != theirs)
            diff += std::string(what) + " " + std::to_string(ours) + " != " + std::to_string(theirs) + "; ";
    };
    auto sameText = [&](const char* what, const std::string& ours, const std::string& theirs) {
        if (ours != theirs)
            diff += std::string(what) + " \"" + ours + "\" != \"" + theirs + "\"; ";
    };
    const AisMessageRecord& m = d.record;
    const AisStaticData& s = m.staticData;
    auto heading = [&](const char* key) { return Int(j, key) == 511 ? 4094 : Int(j, key) * 10; };
    auto dimensions = [&] {
        same("to_bow", s.dimBow, Int(j, "to_bow"));
        same("to_stern", s.dimStern, Int(j, "to_stern"));
        same("to_port", s.dimPort, Int(j, "to_port"));
        same("to_starboard", s.dimStarboard, Int(j, "to_starboard"));
    };
    switch (d.type) {
    case 1:
    case 2:
    case 3:
        same("repeat", m.repeat, Int(j, "repeat"));
        same("status", m.navStatus, Int(j, "status"));
        same("turn", m.rot, Int(j, "turn"));
        same("speed", m.sog, Int(j, "speed"));
        same("accuracy", m.posAccuracy, j.value("accuracy").toBool());
        same("lon", m.lonRaw, Int(j, "lon"));
        same("lat", m.latRaw, Int(j, "lat"));
        same("course", m.cog, Int(j, "course"));
        same("heading", m.heading, heading("heading"));
        same("second", m.timeStamp, Int(j, "second"));
        break;
    case 5:
        same("imo", s.imo, Int(j, "imo"));
        sameText("callsign", s.callSign, Str(j, "callsign"));
        sameText("shipname", s.name, Str(j, "shipname"));
        same("shiptype", s.shipType, Int(j, "shiptype"));
        dimensions();
        same("epfd", s.epfd, Int(j, "epfd"));
        same("draught", s.draught, Int(j, "draught"));
        sameText("destination", s.destination, Str(j, "destination"));
        if (j.contains("dte"))
            same("dte", s.dte, Int(j, "dte"));
        {
            char eta[24];
            std::snprintf(eta, sizeof eta, "%02d-%02dT%02d:%02dZ", s.etaMonth, s.etaDay, s.etaHour,
                          s.etaMinute);
            sameText("eta", eta, Str(j, "eta"));
        }
        break;
    case 8:
        same("lon", m.lonRaw, Int(j, "lon"));
        same("lat", m.latRaw, Int(j, "lat"));
        same("wspeed", m.metData.averageWind, Int(j, "wspeed"));
        same("wgust", m.metData.windGust, Int(j, "wgust"));
        same("wdir", m.metData.windDirection, Int(j, "wdir"));
        same("wgustdir", m.metData.gustDirection, Int(j, "wgustdir"));
        same("humidity", m.metData.humidity, Int(j, "humidity"));
        same("seastate", m.metData.seaState, Int(j, "seastate"));
        break;
    case 9:
        same("alt", m.heading, Int(j, "alt"));
        same("speed", m.sog, Int(j, "speed"));
        same("lon", m.lonRaw, Int(j, "lon"));
        same("lat", m.latRaw, Int(j, "lat"));
        same("course", m.cog, Int(j, "course"));
        same("second", m.timeStamp, Int(j, "second"));
        break;
    case 12:
    case 14:
        sameText("text", d.text, Str(j, "text"));
        break;
    case 18:
        same("speed", m.sog, Int(j, "speed"));
        same("accuracy", m.posAccuracy, j.value("accuracy").toBool());
        same("lon", m.lonRaw, Int(j, "lon"));
        same("lat", m.latRaw, Int(j, "lat"));
        same("course", m.cog, Int(j, "course"));
        same("heading", m.heading, heading("heading"));
        same("second", m.timeStamp, Int(j, "second"));
        break;
    case 21: {
        same("aid_type", s.shipType, Int(j, "aid_type"));
        // The name is kept without its extension.
        std::string name = Str(j, "name").substr(0, 20);
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        sameText("name", s.name, name);
        same("lon", m.lonRaw, Int(j, "lon"));
        same("lat", m.latRaw, Int(j, "lat"));
        dimensions();
        same("second", m.timeStamp, Int(j, "second"));
        same("off_position", (m.aisFlags & 2) != 0, j.value("off_position").toBool());
        same("virtual_aid", (m.aisFlags & 1) != 0, j.value("virtual_aid").toBool());
        break;
    }
    case 24:
        if (s.imo == 1) {
            sameText("shipname", s.name, Str(j, "shipname"));
        } else {
            same("shiptype", s.shipType, Int(j, "shiptype"));
            sameText("callsign", s.callSign, Str(j, "callsign"));
            dimensions();
        }
        break;
    default:
        break;
    }
    return diff;
}

// The gpsdecode record of the same message: the next one of that type and user id, not far ahead.
int FindReference(const std::vector<QJsonObject>& reference, std::size_t from, const Decoded& d)
{
    constexpr std::size_t kLookAhead = 64;
    for (std::size_t i = from; i < reference.size() && i < from + kLookAhead; ++i) {
        const QJsonObject& j = reference[i];
        if (Int(j, "type") != d.type || static_cast<std::uint32_t>(j.value("mmsi").toDouble()) != d.mmsi)
            continue;
        // gpsdecode reports message 24 once part B is in, with the name of the part A before it.
        if (d.type == 24 && !j.contains(d.record.staticData.imo == 1 ? "shipname" : "callsign"))
            continue;
        if (d.type == 8 && (Int(j, "dac") != 1 || (Int(j, "fid") != 11 && Int(j, "fid") != 31)))
            continue;
        return static_cast<int>(i);
    }
    return -1;
}

class GpsdecodeComparisonTest : public ::testing::TestWithParam<const char*> {
protected:
    GpsdecodeComparisonTest()
    {
        ConfigureSlot(kSlotAis, 1, 0);
        ResetTargetTable();
        TargetTable.TargetClock = TargetClockRecord{};
        TargetTable.TargetSettings = TargetSettingsRecord{};
        TargetTable.TargetSettings.ActivationRange = 1e9f; // no range filter: every position is decoded
    }
    ~GpsdecodeComparisonTest() override
    {
        ResetTargetTable();
        TargetTable.TargetSettings = TargetSettingsRecord{};
        TargetTable.TargetClock = TargetClockRecord{};
    }
    targettest::TargetInputState state;
};

TEST_P(GpsdecodeComparisonTest, NoFieldDisagrees)
{
    CORVI_REQUIRE_SHARED(log, GetParam());
    const QString program = QStandardPaths::findExecutable(QStringLiteral("gpsdecode"));
    if (program.isEmpty())
        GTEST_SKIP() << "gpsdecode not installed";
    const std::vector<QJsonObject> reference = RunGpsdecode(program, log);
    ASSERT_FALSE(reference.empty()) << "gpsdecode gave nothing for " << GetParam();
    const std::vector<Decoded> decoded = DecodeThroughSerialInput(log);

    std::map<int, int> compared;
    std::map<int, int> unmatched;
    std::size_t next = 0;
    for (const Decoded& d : decoded) {
        const bool partA = d.type == 24 && d.record.staticData.imo == 1;
        const int at = FindReference(reference, next, d);
        if (at < 0) {
            // gpsdecode reports message 24 only once both parts are in, and drops a last line that has no
            // line end.
            if (d.type != 24 && d.lineEnded) {
                ++unmatched[d.type];
                std::printf("%s line %d: %s has no counterpart\n", GetParam(), d.line, d.payload.c_str());
            }
            continue;
        }
        if (!partA)
            next = static_cast<std::size_t>(at) + 1;
        const std::string diff = Compare(d, reference[static_cast<std::size_t>(at)]);
        EXPECT_TRUE(diff.empty()) << GetParam() << " line " << d.line << " " << d.payload << ": " << diff;
        ++compared[d.type];
    }
    for (const auto& [type, count] : compared)
        std::printf("%s: type %d, %d messages compared\n", GetParam(), type, count);
    // gpsdecode decodes every message the program takes in.
    for (const auto& [type, count] : unmatched)
        ADD_FAILURE() << GetParam() << ": " << count << " messages of type " << type
                      << " not decoded by gpsdecode";
    EXPECT_FALSE(compared.empty()) << GetParam();
}

// The names gpsdecode gives per user id, the last one of each: message 5 and 24's ship names, message 21's
// name with its extension.
std::map<std::uint32_t, std::string> ReferenceNames(const std::vector<QJsonObject>& reference)
{
    std::map<std::uint32_t, std::string> names;
    for (const QJsonObject& j : reference) {
        const int type = Int(j, "type");
        const auto mmsi = static_cast<std::uint32_t>(j.value("mmsi").toDouble());
        if ((type == 5 || type == 24) && j.contains("shipname"))
            names[mmsi] = Str(j, "shipname");
        else if (type == 21)
            names[mmsi] = Str(j, "name");
    }
    return names;
}

std::string TrimmedEnd(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// After the whole log, every vessel and aid in the target table carries the name gpsdecode last gave its
// user id, as far as the label holds it: also when the static data came before the first position.
TEST_P(GpsdecodeComparisonTest, TargetTableNamesAgree)
{
    CORVI_REQUIRE_SHARED(log, GetParam());
    const QString program = QStandardPaths::findExecutable(QStringLiteral("gpsdecode"));
    if (program.isEmpty())
        GTEST_SKIP() << "gpsdecode not installed";
    const std::map<std::uint32_t, std::string> names = ReferenceNames(RunGpsdecode(program, log));
    TargetTable.TargetClock.ownPositionValid = true;
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    while (!file.atEnd())
        Feed(0, file.readLine().toStdString());

    int compared = 0;
    for (int slot = 0; slot < kTargetSlots; ++slot) {
        const Arpa_typ& t = TargetTable[slot];
        const auto name = names.find(t.mmsi);
        // A SART, MOB or EPIRB is named by its state or its text, not by its static data.
        if (t.id < 0 || name == names.end() || (t.mmsi >= 970000000u && t.mmsi <= 974999999u))
            continue;
        const std::string expected = TrimmedEnd(name->second.substr(0, sizeof t.label - 1));
        EXPECT_EQ(TrimmedEnd(t.label), expected) << GetParam() << " user id " << t.mmsi;
        ++compared;
    }
    std::printf("%s: %d names in the target table compared\n", GetParam(), compared);
}

INSTANTIATE_TEST_SUITE_P(SharedLogs, GpsdecodeComparisonTest,
                         ::testing::Values("ais/gpsd/ais-nmea.log", "ais/gpsd/ais-nmea-type6-fid55.log",
                                           "ais/gpsd/ais-raw-messages.log", "ais/gpsd/ais_unpack_sixbit.log",
                                           "ais/gpsd/ait250.log", "ais/signalk/nais400-merrimac.log",
                                           "ais/pyais/nmea_data_sample.txt", "ais/pyais/gatehouse.nmea",
                                           "ais/libais/typeexamples.nmea", "ais/libais/tagblock.nmea"));

} // namespace
