// AIS decoding checked against the independent decodes shipped with real receiver logs.
#include "devtools/testsupport/TestSupport.h"
#include "platform/geodesy/cmgbase.h"
#include "targets/AisBits.h"
#include "targets/AisMessage.h"
#include "targets/tests/TargetTestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

using namespace targettest;

namespace {

// Decoding alone: no own position, so nothing reaches the table.
class AisLogDecodeTest : public ::testing::Test {
protected:
    // Members are constructed before this body runs, so the settings made here are applied on top
    // of what TargetState sets up.
    AisLogDecodeTest()
    {
        TargetTable.TargetClock.ownPositionValid = false;
        // No range filter: every position counts.
        TargetTable.TargetSettings.ActivationRange = 1e9f;
    }
    TargetState state;
    std::map<int, int> compared; // messages compared, by type
};

// gpsd ends a text at its first at sign; here only trailing ones are dropped.
std::string UpToAtSign(const char* text)
{
    // Without an at sign, find returns npos and substr keeps the whole text. "AB@CD" becomes "AB",
    // which is how gpsd reports it.
    const std::string s(text);
    return s.substr(0, s.find('@'));
}

// gpsd keeps the position as received (scaled false): 1/10000 minute, or 1/1000 minute for stations.
void ExpectPosition(const QJsonObject& j, const std::string& where)
{
    // Both sides hold the raw integers, so equality can be exact and no tolerance hides a wrong
    // low bit.
    EXPECT_EQ(aisDecoder.AisMessage.lonRaw, Int(j, "lon")) << where;
    EXPECT_EQ(aisDecoder.AisMessage.latRaw, Int(j, "lat")) << where;
}

void ExpectHeading(const QJsonObject& j, const std::string& where)
{
    // The record holds tenths of a degree, so 90 is expected as 900, while 511 (not available) is
    // expected as 4094 and not as 5110.
    const int heading = Int(j, "heading");
    EXPECT_EQ(aisDecoder.AisMessage.heading, heading == 511 ? 4094 : heading * 10) << where;
}

void ExpectDimensions(const QJsonObject& j, const AisStaticData& d, const std::string& where)
{
    EXPECT_EQ(d.dimBow, Int(j, "to_bow")) << where;
    EXPECT_EQ(d.dimStern, Int(j, "to_stern")) << where;
    EXPECT_EQ(d.dimPort, Int(j, "to_port")) << where;
    EXPECT_EQ(d.dimStarboard, Int(j, "to_starboard")) << where;
}

// Compares the decoded-message record with one gpsd decode; returns false for types not compared.
bool CompareWithGpsd(const LoggedMessage& m, const QJsonObject& j,
                     std::map<std::uint32_t, std::string>& partA)
{
    // Added to each failure, so that a single bad message can be found in the log and decoded on
    // its own.
    const std::string where = "line " + std::to_string(m.lineNumber) + " " + m.payload;
    const int type = Int(j, "type");
    // The first character holds the six-bit type. A mismatch here means that the payload and the
    // reference object do not belong together, and the field comparisons after it mean nothing.
    EXPECT_EQ(static_cast<int>(SixBitValue(m.payload[0])), type) << where;
    const AisStaticData& d = aisDecoder.AisMessage.staticData;
    switch (type) {
    case 1:
    case 2:
    case 3:
        EXPECT_EQ(aisDecoder.AisMessage.mmsi, static_cast<std::uint32_t>(j.value("mmsi").toDouble()))
            << where;
        EXPECT_EQ(aisDecoder.AisMessage.repeat, Int(j, "repeat")) << where;
        EXPECT_EQ(aisDecoder.AisMessage.navStatus, Int(j, "status")) << where;
        // The rate of turn is compared as sent, signed and without conversion to degrees per
        // minute.
        EXPECT_EQ(aisDecoder.AisMessage.rot, Int(j, "turn")) << where;
        EXPECT_EQ(aisDecoder.AisMessage.sog, Int(j, "speed")) << where;
        EXPECT_EQ(aisDecoder.AisMessage.posAccuracy, j.value("accuracy").toBool() ? 1 : 0) << where;
        ExpectPosition(j, where);
        EXPECT_EQ(aisDecoder.AisMessage.cog, Int(j, "course")) << where;
        ExpectHeading(j, where);
        EXPECT_EQ(aisDecoder.AisMessage.timeStamp, Int(j, "second")) << where;
        return true;
    case 5:
        // Static messages put their MMSI in the static data, so types 5 and 24 are checked through
        // d, while position reports use the MMSI of the message record itself.
        EXPECT_EQ(d.mmsi, Int(j, "mmsi")) << where;
        EXPECT_EQ(d.imo, Int(j, "imo")) << where;
        EXPECT_EQ(UpToAtSign(d.callSign), Str(j, "callsign")) << where;
        EXPECT_EQ(UpToAtSign(d.name), Str(j, "shipname")) << where;
        EXPECT_EQ(d.shipType, Int(j, "shiptype")) << where;
        ExpectDimensions(j, d, where);
        EXPECT_EQ(d.epfd, Int(j, "epfd")) << where;
        EXPECT_EQ(d.draught, Int(j, "draught")) << where;
        EXPECT_EQ(UpToAtSign(d.destination), Str(j, "destination")) << where;
        // Not every reference decode has this field; comparing it regardless would test against a
        // default.
        if (j.contains("dte")) {
            EXPECT_EQ(d.dte, Int(j, "dte")) << where;
        }
        {
            // "MM-DDTHH:MMZ"
            const std::string eta = Str(j, "eta");
            EXPECT_EQ(eta.size(), 12u) << where;
            // Leaves before the substr and stoi calls, which throw on text that is too short or
            // has no digits. For "05-21T12:30Z" the pairs start at 0, 3, 6 and 9.
            if (eta.size() != 12u)
                return true;
            EXPECT_EQ(d.etaMonth, std::stoi(eta.substr(0, 2))) << where;
            EXPECT_EQ(d.etaDay, std::stoi(eta.substr(3, 2))) << where;
            EXPECT_EQ(d.etaHour, std::stoi(eta.substr(6, 2))) << where;
            EXPECT_EQ(d.etaMinute, std::stoi(eta.substr(9, 2))) << where;
        }
        return true;
    case 8:
        // Type 8 is a container for many contents. Only the two weather layouts are compared; the
        // others return false so that they are not counted as checked.
        if (Int(j, "dac") != 1 || (Int(j, "fid") != 11 && Int(j, "fid") != 31))
            return false;
        ExpectPosition(j, where);
        EXPECT_EQ(aisDecoder.AisMessage.metData.averageWind, Int(j, "wspeed")) << where;
        EXPECT_EQ(aisDecoder.AisMessage.metData.windGust, Int(j, "wgust")) << where;
        EXPECT_EQ(aisDecoder.AisMessage.metData.windDirection, Int(j, "wdir")) << where;
        EXPECT_EQ(aisDecoder.AisMessage.metData.gustDirection, Int(j, "wgustdir")) << where;
        EXPECT_EQ(aisDecoder.AisMessage.metData.humidity, Int(j, "humidity")) << where;
        // The record keeps the 11 bits as received while gpsd gives a signed number. Masking makes
        // them equal: -5 becomes 2043.
        EXPECT_EQ(aisDecoder.AisMessage.metData.airTemperature, Int(j, "airtemp") & 0x7FF) << where;
        EXPECT_EQ(aisDecoder.AisMessage.metData.waveDirection, Int(j, "wavedir")) << where;
        EXPECT_EQ(aisDecoder.AisMessage.metData.seaState, Int(j, "seastate")) << where;
        // The same rule as in the station test: channel letter, plus 20 for layout 31. The channel
        // passed to Decode therefore has to be the one from the log.
        EXPECT_EQ(aisDecoder.AisMessage.metData.format, m.channel + (Int(j, "fid") == 31 ? 20 : 0)) << where;
        return true;
    case 9:
        EXPECT_EQ(aisDecoder.AisMessage.mmsi, static_cast<std::uint32_t>(Int(j, "mmsi"))) << where;
        // An aircraft report has no heading; its altitude is kept in that field without the
        // scaling by ten.
        EXPECT_EQ(aisDecoder.AisMessage.heading, Int(j, "alt")) << where;
        EXPECT_EQ(aisDecoder.AisMessage.sog, Int(j, "speed")) << where;
        ExpectPosition(j, where);
        EXPECT_EQ(aisDecoder.AisMessage.cog, Int(j, "course")) << where;
        EXPECT_EQ(aisDecoder.AisMessage.timeStamp, Int(j, "second")) << where;
        return true;
    case 18:
        EXPECT_EQ(aisDecoder.AisMessage.mmsi, static_cast<std::uint32_t>(Int(j, "mmsi"))) << where;
        EXPECT_EQ(aisDecoder.AisMessage.sog, Int(j, "speed")) << where;
        EXPECT_EQ(aisDecoder.AisMessage.posAccuracy, j.value("accuracy").toBool() ? 1 : 0) << where;
        ExpectPosition(j, where);
        EXPECT_EQ(aisDecoder.AisMessage.cog, Int(j, "course")) << where;
        ExpectHeading(j, where);
        EXPECT_EQ(aisDecoder.AisMessage.timeStamp, Int(j, "second")) << where;
        // Type 18 does not send a rate of turn, so the record must show the value for not
        // available and nothing left over from an earlier message.
        EXPECT_EQ(aisDecoder.AisMessage.rot, -128) << where;
        return true;
    case 21:
        EXPECT_EQ(aisDecoder.AisMessage.mmsi, static_cast<std::uint32_t>(Int(j, "mmsi"))) << where;
        EXPECT_EQ(d.shipType, Int(j, "aid_type")) << where;
        // The name extension beyond 20 characters is not kept.
        EXPECT_EQ(UpToAtSign(d.name), Str(j, "name").substr(0, 20)) << where;
        ExpectPosition(j, where);
        ExpectDimensions(j, d, where);
        EXPECT_EQ(aisDecoder.AisMessage.timeStamp, Int(j, "second")) << where;
        // Tests single bits, because the flags hold other values as well.
        EXPECT_EQ((aisDecoder.AisMessage.aisFlags & 2) != 0, j.value("off_position").toBool()) << where;
        EXPECT_EQ((aisDecoder.AisMessage.aisFlags & 1) != 0, j.value("virtual_aid").toBool()) << where;
        return true;
    case 24:
        // gpsd reports part B merged with the part A of the same vessel.
        EXPECT_EQ(d.mmsi, Int(j, "mmsi")) << where;
        // For type 24 the IMO field holds the part: 2 for part B here, and 1 for part A where the
        // names are collected.
        EXPECT_EQ(d.imo, 2) << where;
        EXPECT_EQ(d.shipType, Int(j, "shiptype")) << where;
        EXPECT_EQ(UpToAtSign(d.callSign), Str(j, "callsign")) << where;
        ExpectDimensions(j, d, where);
        EXPECT_EQ(d.draught, 255) << where;
        // The name can be checked only when part A came earlier in the log. Testing count first
        // also keeps operator[] from adding an empty entry.
        if (partA.count(static_cast<std::uint32_t>(d.mmsi)) && j.contains("shipname")) {
            EXPECT_EQ(partA[static_cast<std::uint32_t>(d.mmsi)], Str(j, "shipname")) << where;
        }
        return true;
    default:
        return false;
    }
}

// Adds the log name as a parameter to the common fixture, so each log runs as a test of its own
// with new state and counts.
class GpsdLogTest : public AisLogDecodeTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(GpsdLogTest, DecodesLikeTheReference)
{
    CORVI_REQUIRE_SHARED(path, QString("ais/gpsd/") + GetParam() + ".chk");
    std::map<std::uint32_t, std::string> partA;
    std::set<int> typesInLog;
    // For each message: decode, remember a part A name, then compare. The comparison reads the
    // global decoded-message record, so no other Decode may come in between.
    ForEachLoggedMessage(path, [&](const LoggedMessage& m, const QJsonObject& j) {
        const int type = static_cast<int>(SixBitValue(m.payload[0]));
        Decode(m.payload, 1, m.channel);
        // Has to happen before the return below, since a part A without a reference object still
        // supplies the name for a later part B.
        if (type == 24 && aisDecoder.AisMessage.staticData.imo == 1)
            partA[static_cast<std::uint32_t>(aisDecoder.AisMessage.staticData.mmsi)] =
                aisDecoder.AisMessage.staticData.name;
        // An empty object means that the log holds no reference for this message; it has been
        // decoded but there is nothing to compare.
        if (j.isEmpty())
            return;
        typesInLog.insert(type);
        if (CompareWithGpsd(m, j, partA))
            ++compared[type];
    });
    // Every decoded type the log holds was compared at least once.
    for (int type : {1, 2, 3, 5, 9, 18, 21, 24})
        if (typesInLog.count(type)) {
            // Catches a type that is present but skipped by the comparison each time, which would
            // otherwise go unnoticed.
            EXPECT_GT(compared[type], 0) << "type " << type;
        }
    EXPECT_FALSE(compared.empty());
    for (const auto& [type, count] : compared)
        std::printf("type %d: %d messages compared\n", type, count);
}

// Bare log names: the test adds the directory and the .chk ending.
INSTANTIATE_TEST_SUITE_P(Logs, GpsdLogTest,
                         ::testing::Values("ais-nmea.log", "ais-nmea-type6-fid55.log", "ais-raw-messages.log",
                                           "ais_unpack_sixbit.log", "ait250.log"));

// libais's decodes of one example of almost every type, with positions in degrees.
TEST_F(AisLogDecodeTest, TypeExamplesDecodeLikeTheReference)
{
    CORVI_REQUIRE_SHARED(nmeaPath, "ais/libais/typeexamples.nmea");
    CORVI_REQUIRE_SHARED(jsonPath, "ais/libais/typeexamples.json");
    QFile jsonFile(jsonPath);
    ASSERT_TRUE(jsonFile.open(QIODevice::ReadOnly));
    // The reference has one JSON object per line, and the nth object belongs to the nth message of
    // the log.
    std::vector<QJsonObject> expected;
    while (!jsonFile.atEnd())
        expected.push_back(QJsonDocument::fromJson(jsonFile.readLine()).object());
    std::size_t index = 0;
    ForEachLoggedMessage(nmeaPath, [&](const LoggedMessage& m, const QJsonObject&) {
        // ASSERT inside the lambda leaves the lambda, not the test, so the remaining messages are
        // still visited. The check has to precede the indexing below.
        ASSERT_LT(index, expected.size());
        // The index moves on before the type check, so one mismatch does not shift the pairing of
        // all later messages.
        const QJsonObject& j = expected[index++];
        const std::string where = m.payload;
        const int type = Int(j, "type");
        ASSERT_EQ(static_cast<int>(SixBitValue(m.payload[0])), type) << where;
        Decode(m.payload, 1, m.channel);
        const AisStaticData& d = aisDecoder.AisMessage.staticData;
        // Compares in degrees, since this reference is already scaled. The tolerance of 1e-4
        // degrees is 60 raw units at 600000 per degree. Missing positions and those off the earth,
        // such as 181 and 91, are passed over.
        auto expectDegrees = [&](double units) {
            const double lon = j.value("lon").toDouble(), lat = j.value("lat").toDouble();
            if (!j.contains("lon") || std::fabs(lon) > 180.0 || std::fabs(lat) > 90.0)
                return;
            EXPECT_NEAR(aisDecoder.AisMessage.lonRaw / units, lon, 1e-4) << where;
            EXPECT_NEAR(aisDecoder.AisMessage.latRaw / units, lat, 1e-4) << where;
        };
        switch (type) {
        case 1:
        case 2:
        case 3:
        case 9:
        case 18:
        case 21:
            EXPECT_EQ(aisDecoder.AisMessage.mmsi, static_cast<std::uint32_t>(j.value("mmsi").toDouble()))
                << where;
            if (type == 9) {
                EXPECT_EQ(aisDecoder.AisMessage.heading, Int(j, "alt")) << where;
            }
            expectDegrees(600000.0);
            ++compared[type];
            break;
        case 5:
            EXPECT_EQ(d.mmsi, Int(j, "mmsi")) << where;
            EXPECT_EQ(UpToAtSign(d.name), Str(j, "shipname")) << where;
            EXPECT_EQ(UpToAtSign(d.callSign), Str(j, "callsign")) << where;
            EXPECT_EQ(d.shipType, Int(j, "shiptype")) << where;
            EXPECT_EQ(d.dimBow, Int(j, "to_bow")) << where;
            ++compared[type];
            break;
        case 24:
            EXPECT_EQ(d.mmsi, Int(j, "mmsi")) << where;
            // The static name comes from the record after this one message; no names are carried
            // over from part A as in the gpsd comparison.
            EXPECT_EQ(UpToAtSign(d.name), Str(j, "shipname")) << where;
            ++compared[type];
            break;
        case 12:
        case 14:
            if (j.contains("text")) {
                // The decoder drops trailing blanks and at signs, so the reference is trimmed in
                // the same way before the two are compared.
                std::string text = Str(j, "text");
                while (!text.empty() && (text.back() == '@' || text.back() == ' '))
                    text.pop_back();
                // The text runs to the last whole character; the reference stops at the fill bits.
                EXPECT_EQ(std::string(aisDecoder.AisMessageText).substr(0, text.size()), text) << where;
                ++compared[type];
            }
            break;
        default:
            break;
        }
    });
    // Too few messages would leave reference objects unused, which the check inside the loop
    // cannot see.
    EXPECT_EQ(index, expected.size());
    for (const auto& [type, count] : compared)
        std::printf("type %d: %d messages compared\n", type, count);
    // Types without a case are passed over silently, so this makes sure that a fair spread was
    // really compared.
    EXPECT_GE(compared.size(), 5u);
}

// Messages behind IEC 61162-1 tag blocks, two-part groups among them.
TEST_F(AisLogDecodeTest, TagBlockExamplesDecodeLikeTheReference)
{
    CORVI_REQUIRE_SHARED(nmeaPath, "ais/libais/tagblock.nmea");
    CORVI_REQUIRE_SHARED(jsonPath, "ais/libais/tagblock.json");
    QFile jsonFile(jsonPath);
    ASSERT_TRUE(jsonFile.open(QIODevice::ReadOnly));
    std::vector<QJsonObject> expected;
    while (!jsonFile.atEnd())
        expected.push_back(QJsonDocument::fromJson(jsonFile.readLine()).object());
    std::size_t index = 0;
    // Pairs messages with reference lines by order again. A group of two sentences has to arrive
    // as one message, or each later pair would be shifted.
    ForEachLoggedMessage(nmeaPath, [&](const LoggedMessage& m, const QJsonObject&) {
        ASSERT_LT(index, expected.size());
        const QJsonObject& j = expected[index++];
        Decode(m.payload, 1, m.channel);
        // Type 5 has no position and keeps its MMSI in the static data; the other messages are
        // checked by the MMSI of the record and a position in 1/10000 minute.
        if (Int(j, "type") == 5) {
            EXPECT_EQ(aisDecoder.AisMessage.staticData.mmsi, Int(j, "mmsi"));
            EXPECT_EQ(UpToAtSign(aisDecoder.AisMessage.staticData.name), Str(j, "shipname"));
        } else {
            EXPECT_EQ(aisDecoder.AisMessage.mmsi, static_cast<std::uint32_t>(Int(j, "mmsi")));
            EXPECT_NEAR(aisDecoder.AisMessage.lonRaw / 600000.0, j.value("lon").toDouble(), 1e-4);
            EXPECT_NEAR(aisDecoder.AisMessage.latRaw / 600000.0, j.value("lat").toDouble(), 1e-4);
        }
    });
    // Equal only when every reference object found its message, which also shows that no group was
    // lost or split.
    EXPECT_EQ(index, expected.size());
}

// Logs without a reference decode: every complete message of a type decoded here is long enough and
// names a vessel; its position is on the earth or marked not available.
class PlainLogTest : public AisLogDecodeTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PlainLogTest, EveryMessageDecodes)
{
    CORVI_REQUIRE_SHARED(path, GetParam());
    int decoded = 0;
    ForEachLoggedMessage(path, [&](const LoggedMessage& m, const QJsonObject&) {
        // The type is read from the first character, so an empty payload has nothing to check.
        if (m.payload.empty())
            return;
        const int type = static_cast<int>(SixBitValue(m.payload[0]));
        Decode(m.payload, 1, m.channel);
        // The counter is not reset between messages. After one truncated payload all later checks
        // fail too, so the first failure names the cause.
        EXPECT_EQ(aisDecoder.AisMessagesTruncated, 0) << m.payload;
        if (type == 1 || type == 2 || type == 3 || type == 18) {
            EXPECT_GT(aisDecoder.AisMessage.mmsi, 0u) << m.payload;
            // 108600000 is 181 degrees and 54600000 is 91 degrees times 600000, the values for not
            // available. One of the two is enough to mark the position as missing.
            const bool missing =
                aisDecoder.AisMessage.lonRaw == 108600000 || aisDecoder.AisMessage.latRaw == 54600000;
            // The limits are 180 and 90 degrees in raw units. A sign or alignment error in the bit
            // fields would soon throw real positions beyond them.
            EXPECT_TRUE(missing || (std::abs(aisDecoder.AisMessage.lonRaw) <= 108000000 &&
                                    std::abs(aisDecoder.AisMessage.latRaw) <= 54000000))
                << m.payload;
            ++decoded;
        }
    });
    // Guards against a log that is read but holds hardly any position reports, where the loop
    // would prove nothing.
    EXPECT_GT(decoded, 100);
}

// These names carry their directory, unlike those of the gpsd suite, because the test passes them
// on unchanged.
INSTANTIATE_TEST_SUITE_P(Logs, PlainLogTest,
                         ::testing::Values("ais/pyais/nmea_data_sample.txt",
                                           "ais/signalk/nais400-merrimac.log"));

} // namespace
