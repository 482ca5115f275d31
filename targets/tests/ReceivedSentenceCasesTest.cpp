// Received sentences that real equipment sends and that went wrong: framing of cut and LF-ended
// sentences, tag blocks, empty courses, whole-degree and out-of-range minutes (GLL and RMC refuse a fix on
// a whole degree), per-system GNS modes, and AIS messages (parts interleaved by channel and source, message
// 24 part numbers, fill bits, '@' in texts).
// Each case goes through the serial input as a port delivers it.
#include "platform/geodesy/cmgbase.h"
#include "sensors/DispatcherHandlers.h"
#include "sensors/PositionSensorRecord.h"
#include "sensors/SensorInputSettings.h"
#include "sensors/SensorSlot.h"
#include "sensors/SentenceContext.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"
#include "targets/AisMessage.h"
#include "targets/ExternalObjectSentences.h"
#include "targets/TargetSlotIndex.h"
#include "targets/TargetTable.h"
#include "targets/UpdateAisTarget.h"
#include "targets/tests/TargetInputState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace sensortest;

namespace {

using RefusalsReceivedSentenceCasesTest = std::map<int, unsigned long>;

// Goes through the whole range of kinds, so a kind that is not named in the expectation must have
// a count of zero. A stray refusal fails the case as much as a missing one.
void ExpectRefusals(const RefusalsReceivedSentenceCasesTest& expected, const std::string& where)
{
    for (int k = 0; k < kRefusalKinds; ++k) {
        const auto it = expected.find(k);
        EXPECT_EQ(DispatcherHandlers.SentenceCounts.SentenceRefusals[k],
                  it == expected.end() ? 0u : it->second)
            << where << ", refusal kind " << k;
    }
}

// "\<content>*hh\" with the checksum of content, or with `checksum` when one is given.
std::string TagBlock(const std::string& content, const char* checksum = nullptr)
{
    // The checksum is the exclusive or of the characters between the backslash and the asterisk.
    // For s:GP0001 that gives 5F, so the 00 and AA given in the cases below are both wrong for it.
    unsigned char sum = 0;
    for (char c : content)
        sum ^= static_cast<unsigned char>(c);
    // Room for two hexadecimal digits and the terminating zero; the sum is one byte, so it can't
    // need more.
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", sum);
    return "\\" + content + "*" + (checksum ? checksum : hex) + "\\";
}

// ---- Own-ship sentences ----

const char* const kRmc = "GPRMC,213950.00,A,5250.53669,N,00542.34920,E,0.020,251.34,070420,,,A";

// The sentence ended by a line feed alone.
std::string LineFeedOnly(std::string sentence)
{
    // Expects a text that ends in carriage return and line feed, and takes out the second last
    // character. On a text already ended by a line feed alone it would remove the last character
    // of the checksum.
    sentence.erase(sentence.size() - 2, 1);
    return sentence;
}
// Degrees and minutes of kRmc as decimal degrees: 5250.53669 is 52 + 50.53669 / 60 = 52.842278,
// and 00542.34920 is 5.705820.
const double kLat = 52 + 50.53669 / 60;
const double kLon = 5 + 42.34920 / 60;
// Lies outside the range of a course, so it can mark a case in which the course is not looked at.
const float kNoCheck = -1.0f;

// One row of the own-ship table: which sensors listen, what the port delivers and what record 0
// must hold afterwards. The trailing members have defaults, so a row stops at the last one it
// needs.
struct OwnShipCase {
    const char* name;
    int positionId; // sentence id of position sensor 1 on COM1, -1 none
    int courseId;   // sentence id of COG/SOG sensor 1 on COM1, -1 none
    // The elements are fed one by one, so the borders between them are borders between reads and
    // belong to what is tested.
    std::vector<std::string> reads;
    // When false, latitude and longitude in the record must both still be zero, and lat, lon and
    // quality of the row are not read.
    bool fix; // a fix stored in record 0
    double lat = 0.0;
    double lon = 0.0;
    int quality = 0;
    float cog = kNoCheck; // course in record 0
    // Left empty, it demands that nothing at all was refused.
    RefusalsReceivedSentenceCasesTest refusals = {};
};

// Runs each row on new state: configure the sensors, feed the reads, then compare position record
// 0 and the refusal counts. The rows that refuse a sentence expect a course of 0, the untouched
// record, while an accepted sentence with an empty course must store kCourseNotAvailable.
TEST(ReceivedSentenceCasesTest, OwnShipSentences)
{
    // The row that splits a line into reads depends on this layout: "$GPRMC" up to "00542" is 37
    // characters, so substr(37) goes on with ".34920". If the fields of kRmc change, both halves
    // of that row must change too.
    const std::string rmc = Sentence(kRmc);
    // Breaks off in the course field, without checksum or line end, and is one second older than
    // kRmc. The full sentence behind it must still be read from its own start character.
    const std::string cutRmc = "$GPRMC,213949.00,A,5250.53669,N,00542.34920,E,0.020,2";
    // The GNS sentences carry the latitude with three decimals, so the expected value is 52.841667
    // and not kLat.
    const double gnsLat = 52 + 50.5 / 60;
    // The mode field holds one letter for each satellite system. NA therefore means no fix from
    // the first system and an autonomous fix from the second, which must still count as a fix.
    auto gns = [](const std::string& mode) {
        return Sentence("GNGNS,213950.00,5250.500,N,00542.34920,E," + mode + ",08,0.9,545.4,46.9,,,S");
    };
    // clang-format off
    const OwnShipCase cases[] = {
        {"a start character cuts an unfinished RMC in the same read", kIdRmc, kIdCogRmc, {cutRmc + rmc}, true,
         kLat, kLon, 1, 251.34f, {{kRefusedCut, 1}}},
        {"a read that ends inside an RMC, the next beginning with noise", kIdRmc, kIdCogRmc,
         {cutRmc, "\x11\x13" + rmc}, true, kLat, kLon, 1, 251.34f, {{kRefusedCut, 1}}},
        {"an AIS sentence cut by an RMC", kIdRmc, kIdCogRmc, {"!AIVDM,1,1,,A,13aGhtw0R<" + rmc}, true, kLat,
         kLon, 1, 251.34f, {{kRefusedCut, 1}}},
        {"a line feed alone ends a sentence", kIdRmc, kIdCogRmc, {LineFeedOnly(rmc)}, true, kLat, kLon, 1,
         251.34f},
        {"a sentence without checksum ended by a line feed, then one with, back to back in one read", kIdRmc,
         kIdCogRmc,
         {"$GPRMC,213949.00,A,5250.53669,N,00542.34920,E,0.020,100.0,070420,,,A\n" + LineFeedOnly(rmc) +
          "\r"},
         true, kLat, kLon, 1, 251.34f, {{kRefusedNoChecksum, 1}}},
        {"a line split into reads, ended by a line feed", kIdRmc, kIdCogRmc,
         {"$GPRMC,213950.00,A,5250.53669,N,00542", LineFeedOnly(rmc).substr(37)}, true, kLat, kLon, 1,
         251.34f},
        {"an empty RMC course is no course", kIdRmc, kIdCogRmc,
         {Sentence("GPRMC,213950.00,A,5250.53669,N,00542.34920,E,0.020,,070420,,,A")}, true, kLat, kLon, 1,
         kCourseNotAvailable},
        {"an empty VTG course is no course", -1, kIdVtg, {Sentence("GPVTG,,T,,M,0.020,N,0.038,K,A")}, false,
         0, 0, 0, kCourseNotAvailable},
        {"a VTG course is taken", -1, kIdVtg, {Sentence("GPVTG,251.34,T,,M,0.020,N,0.038,K,A")}, false, 0, 0,
         0, 251.34f},
        {"RMC on a whole degree of longitude is no fix", kIdRmc, kIdCogRmc,
         {Sentence("GPRMC,213950.00,A,5250.53669,N,00500.00000,E,0.020,251.34,070420,,,A")}, false, 0, 0, 0,
         0.0f, {{kRefusedPosition, 1}}},
        {"GLL on a whole degree of latitude is no fix", kIdGll, -1,
         {Sentence("GPGLL,5200.00000,N,00542.34920,E,213950.00,A,A")}, false, 0, 0, 0, kNoCheck,
         {{kRefusedPosition, 1}}},
        {"RMC with 60 minutes of latitude", kIdRmc, kIdCogRmc,
         {Sentence("GPRMC,213950.00,A,5260.00000,N,00542.34920,E,0.020,251.34,070420,,,A")}, false, 0, 0, 0,
         0.0f, {{kRefusedPosition, 1}}},
        {"GGA with 75.5 minutes of longitude", kIdGga, -1,
         {Sentence("GPGGA,213950.00,5250.53669,N,00575.50000,E,1,09,1.03,-6.0,M,45.8,M,,")}, false, 0, 0, 0,
         kNoCheck, {{kRefusedPosition, 1}}},
        {"GNS with a fix of the second system only (NA)", kIdGns, -1, {gns("NA")}, true, gnsLat, kLon, 1},
        {"GNS with a fix of the third system only (NNA)", kIdGns, -1, {gns("NNA")}, true, gnsLat, kLon, 1},
        {"GNS with an RTK fix of the second system (NR)", kIdGns, -1, {gns("NR")}, true, gnsLat, kLon, 4},
        {"GNS with a differential fix of the second system (ND)", kIdGns, -1, {gns("ND")}, true, gnsLat, kLon,
         2},
        {"GNS without a fix of any system (NNN)", kIdGns, -1, {gns("NNN")}, false, 0, 0, 0, kNoCheck,
         {{kRefusedStatus, 1}}},
        {"a tag block with its checksum", kIdRmc, kIdCogRmc, {TagBlock("s:GP0001,c:1586295590") + rmc}, true,
         kLat, kLon, 1, 251.34f},
        {"a tag block with a wrong checksum", kIdRmc, kIdCogRmc, {TagBlock("s:GP0001,c:1586295590", "AA") + rmc},
         false, 0, 0, 0, 0.0f, {{kRefusedTagBlock, 1}}},
        {"a tag block without checksum", kIdRmc, kIdCogRmc, {"\\s:GP0001\\" + rmc}, false, 0, 0, 0, 0.0f,
         {{kRefusedTagBlock, 1}}},
        {"two tag blocks, the second wrong, split over reads", kIdRmc, kIdCogRmc,
         {TagBlock("d:GP0002") + TagBlock("s:GP0001", "00").substr(0, 6),
          TagBlock("s:GP0001", "00").substr(6) + rmc},
         false, 0, 0, 0, 0.0f, {{kRefusedTagBlock, 1}}},
        {"a wrong tag block ended by a line end before the sentence", kIdRmc, kIdCogRmc,
         {TagBlock("s:GP0001", "AA") + "\r\n" + rmc}, true, kLat, kLon, 1, 251.34f},
    };
    // clang-format on
    for (const OwnShipCase& c : cases) {
        // Built anew for each row. ExpectRefusals compares absolute counts, so refusals of an
        // earlier row must not carry over.
        targettest::TargetInputState state;
        // With -1 the sensor stays unconfigured, so a row can test a position sentence or a course
        // sentence alone.
        if (c.positionId >= 0)
            ConfigureSlot(kSlotPosition1, 1, c.positionId);
        if (c.courseId >= 0)
            ConfigureSlot(kSlotCogSog1, 1, c.courseId);
        if (c.positionId < 0)
            PositionSensors.PositionSensorRecords[0].fixQuality = 1; // a course is kept only beside a fix
        // Source 0 is the port that ConfigureSlot calls 1, COM1. Joining the reads into one call
        // would lose the cases where a sentence or a tag block is cut between two reads.
        for (const std::string& read : c.reads)
            Feed(0, read);
        const PositionSensorRecord& r = PositionSensors.PositionSensorRecords[0];
        if (c.fix) {
            // The record keeps its own angular unit, so it is converted to degrees first. The
            // tolerance of 1e-6 degree is about a tenth of a metre in latitude.
            EXPECT_NEAR(nrm2deg(r.latitude), c.lat, 1e-6) << c.name;
            EXPECT_NEAR(nrm2deg(r.longitude), c.lon, 1e-6) << c.name;
            EXPECT_EQ(r.fixQuality, c.quality) << c.name;
        } else {
            // Both coordinates are checked, though often just one of them is bad: a sentence with
            // a good latitude and a refused longitude must not leave half a position behind.
            EXPECT_EQ(r.latitude, 0) << c.name;
            EXPECT_EQ(r.longitude, 0) << c.name;
        }
        // The exact comparison of floats is sound here, because kNoCheck is copied from the
        // constant and not calculated.
        if (c.cog != kNoCheck) {
            EXPECT_FLOAT_EQ(r.cog, c.cog) << c.name;
        }
        ExpectRefusals(c.refusals, c.name);
    }
}

// ---- AIS messages ----

// An AIS message built field by field, most significant bit first.
class Bits {
public:
    // Appends the lowest `width` bits of value and returns the object, so that fields can be
    // chained in message order. U(5, 6) appends 000101. Higher bits are dropped without notice, so
    // a value must fit its field.
    Bits& U(unsigned long long value, int width)
    {
        for (int i = width - 1; i >= 0; --i)
            bits_.push_back(((value >> i) & 1) ? '1' : '0');
        return *this;
    }
    // A 6-bit text of `chars` characters, padded with at signs.
    Bits& Text(const std::string& text, int chars)
    {
        // Exactly `chars` characters are written whatever the length of the text, which keeps the
        // following fields in place. A longer text is cut.
        for (int i = 0; i < chars; ++i) {
            const unsigned char c =
                i < static_cast<int>(text.size()) ? static_cast<unsigned char>(text[i]) : '@';
            // The 6-bit alphabet puts '@' to '_' at 0 to 31 and leaves space to '?' at 32 to 63,
            // so 'A' becomes 1 and '4' stays 52. Lower-case letters have no code here: 'a' would
            // come out as 33, an exclamation mark.
            U(c >= 64 ? c - 64 : c, 6);
        }
        return *this;
    }
    // The armoured characters and the fill bits that complete the last one.
    std::string Armoured(int& fill) const
    {
        std::string out;
        // The outer remainder turns 6 into 0 when the bits already fill the last character. 168
        // bits need no fill bits; 424 bits leave 4 over and need 2.
        fill = static_cast<int>((6 - bits_.size() % 6) % 6);
        const std::string padded = bits_ + std::string(static_cast<std::size_t>(fill), '0');
        for (std::size_t i = 0; i < padded.size(); i += 6) {
            const int v = std::stoi(padded.substr(i, 6), nullptr, 2);
            // The armouring skips a range of characters after 'W': 0 to 39 become '0' to 'W', and
            // 40 to 63 become '`' to 'w'.
            out.push_back(static_cast<char>(v < 40 ? v + 48 : v + 56));
        }
        return out;
    }

private:
    // One character, '0' or '1', for each bit; this lets Armoured cut out groups of six with
    // substr.
    std::string bits_;
};

// The sentences of a message split into parts of at most `partChars` characters.
std::vector<std::string> Sentences(const Bits& message, int sequence, char channel, int partChars = 60)
{
    int fill = 0;
    const std::string payload = message.Armoured(fill);
    // Division rounded up. A message 5 of 424 bits makes 71 characters, and (71 + 59) / 60 gives 2
    // parts, of 60 and 11 characters.
    const int total = static_cast<int>((payload.size() + partChars - 1) / partChars);
    std::vector<std::string> out;
    for (int n = 1; n <= total; ++n) {
        // For the last part substr stops at the end of the payload, so no separate length is
        // needed.
        const std::string part = payload.substr(static_cast<std::size_t>((n - 1) * partChars), partChars);
        // A message in one part has an empty sequential id, so the sequence passed for such a
        // message has no effect.
        const std::string seq = total > 1 ? std::to_string(sequence) : "";
        // The fill bits complete the last character of the whole message, so the parts before the
        // last one report 0.
        out.push_back(Sentence("AIVDM," + std::to_string(total) + "," + std::to_string(n) + "," + seq + "," +
                                   channel + "," + part + "," + std::to_string(n == total ? fill : 0),
                               '!'));
    }
    return out;
}

// A position report of 168 bits, 28 characters without fill. Coordinates are in 1/600000 degree:
// 3426000 is 5.71 east and 31704000 is 52.84 north, the own position that the AIS tests set. The
// field widths must keep their sum, or the later fields shift.
Bits PositionReportBits(std::uint32_t mmsi)
{
    Bits b;
    b.U(1, 6).U(0, 2).U(mmsi, 30).U(0, 4).U(128, 8).U(52, 10).U(1, 1);
    b.U(3426000, 28).U(31704000, 27).U(2513, 12).U(251, 9).U(50, 6).U(0, 25);
    return b;
}

// A message 5 of 424 bits, which therefore goes out in two sentences. The distance to the bow is
// fixed at 100, the value that the tests expect in dimBow.
Bits StaticVoyageBits(std::uint32_t mmsi, const std::string& callSign, const std::string& name,
                      const std::string& destination)
{
    Bits b;
    b.U(5, 6).U(0, 2).U(mmsi, 30).U(0, 2).U(9074729, 30).Text(callSign, 7).Text(name, 20).U(70, 8);
    b.U(100, 9).U(10, 9).U(6, 6).U(5, 6).U(1, 4).U(11, 4).U(21, 5).U(12, 5).U(0, 6).U(30, 8);
    b.Text(destination, 20).U(0, 1).U(0, 1);
    return b;
}

// A message 24 of 168 bits in either layout. For part 0 the callSign argument is sent as the name
// and bow is not used. Parts 2 and 3 get the layout of part 1, so a decoder that took them for
// part B would store a call sign and a bow distance.
Bits StaticPart(std::uint32_t mmsi, int part, const std::string& callSign, int bow)
{
    Bits b;
    // The part number has two bits, so 0 to 3 can be sent.
    b.U(24, 6).U(0, 2).U(mmsi, 30).U(static_cast<unsigned>(part), 2);
    if (part == 0)
        return b.Text(callSign, 20).U(0, 8); // the name
    return b.U(37, 8)
        .Text("VENDOR", 7)
        .Text(callSign, 7)
        .U(static_cast<unsigned>(bow), 9)
        .U(5, 9)
        .U(3, 6)
        .U(2, 6)
        .U(0, 6);
}

constexpr std::uint32_t kShipA = 244660390;
constexpr std::uint32_t kShipB = 244538000;

// What a slot of the target table must hold. An empty label or call sign and a bow of 0 are
// compared like other values and demand that nothing was stored.
struct ExpectedTarget {
    std::uint32_t mmsi;
    const char* label;
    const char* callSign;
    int bow;
    // Unlike the other texts, an empty destination means that it is not compared.
    const char* destination = "";
};

// One row of the AIS table. The expected counts leave out the two position reports that the test
// feeds first, but a refusal of one of those would show in refusals.
struct AisCase {
    const char* name;
    std::vector<std::pair<int, std::string>> reads; // source, text
    int decoded;                                    // messages handed to the decoder
    std::vector<ExpectedTarget> targets;
    RefusalsReceivedSentenceCasesTest refusals = {};
    // Null means that the text is not checked.
    const char* text = nullptr; // the last safety-related text
};

// Pairs sentences with the input they arrive on and keeps their order.
std::vector<std::pair<int, std::string>> On(int source, const std::vector<std::string>& sentences)
{
    std::vector<std::pair<int, std::string>> out;
    for (const std::string& s : sentences)
        out.emplace_back(source, s);
    return out;
}

// Appends the lists in argument order, which the comma fold guarantees. The order of the arguments
// is thus the interleaving that the decoder sees.
template <typename... Parts> std::vector<std::pair<int, std::string>> Joined(const Parts&... parts)
{
    std::vector<std::pair<int, std::string>> out;
    (out.insert(out.end(), parts.begin(), parts.end()), ...);
    return out;
}

// Feeds each row to a table that already knows both ships, then compares the number of decoded
// messages, the stored static data and the refusals. The interleaved rows fail if parts are joined
// by sequential id alone.
TEST(ReceivedSentenceCasesTest, AisMessagesAsReceiversSendThem)
{
    // These three messages share the sequential id 1. a1 and b1 differ by channel; a1 and b1OnA
    // are on the same channel, so that only the source keeps their parts apart.
    const auto a1 = Sentences(StaticVoyageBits(kShipA, "PB4664", "LAHRINGEN", "R'DAM"), 1, 'A');
    const auto b1 = Sentences(StaticVoyageBits(kShipB, "PE6851", "ARCTIC SUNRISE", "AMSTERDAM"), 1, 'B');
    const auto b1OnA = Sentences(StaticVoyageBits(kShipB, "PE6851", "ARCTIC SUNRISE", "AMSTERDAM"), 1, 'A');
    const auto single = Sentences(PositionReportBits(kShipB), 0, 'A');
    // The rows below take element 1 of these lists, which exists only if the message was really
    // split. All three have the same length, because the text fields have fixed widths.
    ASSERT_EQ(a1.size(), 2u);
    // Message 14 with four spare bits that are not text, then four fill bits.
    Bits safety;
    // 68 bits, so Armoured adds 4 fill bits. Behind HELP stand 1111 and then 0000; a decoder that
    // counted the fill bits as text would read 111100 as a fifth character, '<'.
    safety.U(14, 6).U(0, 2).U(244000123, 30).U(0, 2).Text("HELP", 4).U(0xF, 4);

    // clang-format off
    const AisCase cases[] = {
        {"a single-part message between the two parts of a message 5",
         On(0, {a1[0], single[0], a1[1]}), 2, {{kShipA, "LAHRINGEN", "PB4664", 100, "R'DAM"}}},
        {"parts of both channels interleaved with the same sequential id",
         On(0, {a1[0], b1[0], a1[1], b1[1]}), 2,
         {{kShipA, "LAHRINGEN", "PB4664", 100}, {kShipB, "ARCTIC SUNRISE", "PE6851", 100, "AMSTERDAM"}}},
        {"parts of two sources interleaved on one channel with the same id",
         Joined(On(0, {a1[0]}), On(1, {b1OnA[0]}), On(0, {a1[1]}), On(1, {b1OnA[1]})), 2,
         {{kShipA, "LAHRINGEN", "PB4664", 100}, {kShipB, "ARCTIC SUNRISE", "PE6851", 100}}},
        {"a second part of a message never begun", On(0, {b1[1]}), 0, {{kShipB, "", "", 0}},
         {{kRefusedField, 1}}},
        {"an at sign ends a name, call sign and destination",
         On(0, Sentences(StaticVoyageBits(kShipA, "PB@4664", "LAHR@INGEN", "R'DAM @ WEST"), 2, 'B')), 1,
         {{kShipA, "LAHR", "PB", 100, "R'DAM"}}},
        {"message 24 part B", On(0, Sentences(StaticPart(kShipA, 1, "PD1234", 12), 0, 'A')), 1,
         {{kShipA, "", "PD1234", 12}}},
        {"message 24 part numbers 2 and 3 are no part",
         On(0, {Sentences(StaticPart(kShipA, 2, "PD1234", 400), 0, 'A')[0],
                Sentences(StaticPart(kShipA, 3, "PD1234", 400), 0, 'A')[0]}),
         2, {{kShipA, "", "", 0}}},
        {"message 14 text ends before the fill bits", On(0, Sentences(safety, 0, 'A')), 1, {}, {}, "HELP"},
    };
    // clang-format on
    for (const AisCase& c : cases) {
        targettest::TargetInputState state;
        ConfigureSlot(kSlotAis, 1, 0);
        // The AIS slot is configured for one port, while one row also delivers sentences on source
        // 1.
        SensorInputSettings.ais_multiport_input = true;
        ResetTargetTable();
        TargetTable.TargetClock = TargetClockRecord{};
        TargetTable.TargetClock.ownPositionValid = true;
        // Longitude comes first in GeoPoint. The point equals the position in the reports, so the
        // ships are at close range.
        TargetTable.TargetClock.ownPosition = GeoPoint{deg2nrm(5.71), deg2nrm(52.84)};
        TargetTable.TargetSettings = TargetSettingsRecord{};
        // Emptied so that a text left by an earlier row can't satisfy the comparison below.
        aisDecoder.AisMessageText[0] = '\0';
        // Both vessels have been seen, so static data have a slot to go to.
        Feed(0, Sentences(PositionReportBits(kShipA), 0, 'A')[0] +
                    Sentences(PositionReportBits(kShipB), 0, 'B')[0]);
        ASSERT_GE(FindAisVesselSlot(kShipA), 0) << c.name;
        // Taken after the two position reports, so that the difference counts the messages of the
        // row alone.
        const int before = aisDecoder.AisMessagesDecoded[1];
        for (const auto& [source, text] : c.reads)
            Feed(source, text);
        // Decoded does not mean stored: the two messages 24 with part numbers 2 and 3 are counted
        // here and yet must leave the target without static data.
        EXPECT_EQ(aisDecoder.AisMessagesDecoded[1] - before, c.decoded) << c.name;
        for (const ExpectedTarget& e : c.targets) {
            const int slot = FindAisVesselSlot(e.mmsi);
            // A negative result is no index into the table, so the test must stop before the slot
            // is used.
            ASSERT_GE(slot, 0) << c.name;
            const Arpa_typ& t = TargetTable[slot];
            EXPECT_STREQ(t.label, e.label) << c.name;
            EXPECT_STREQ(t.staticData.callSign, e.callSign) << c.name;
            EXPECT_EQ(t.staticData.dimBow, e.bow) << c.name;
            if (*e.destination) {
                EXPECT_STREQ(t.staticData.destination, e.destination) << c.name;
            }
        }
        if (c.text) {
            EXPECT_STREQ(aisDecoder.AisMessageText, c.text) << c.name;
        }
        ExpectRefusals(c.refusals, c.name);
        // The settings and the target table are global, so they are put back for the next row and
        // for other tests.
        SensorInputSettings.ais_multiport_input = false;
        ResetTargetTable();
        TargetTable.TargetClock = TargetClockRecord{};
    }
}

} // namespace

namespace {

// A class B report of 168 bits with the same position, speed and course as PositionReportBits, so
// that the vessel is at the same close range.
Bits ClassBPosition(std::uint32_t mmsi)
{
    Bits b;
    b.U(18, 6).U(0, 2).U(mmsi, 30).U(0, 8).U(52, 10).U(1, 1);
    b.U(3426000, 28).U(31704000, 27).U(2513, 12).U(251, 9).U(50, 6).U(0, 29);
    return b;
}

// Message 21 with a name of 20 characters and its extension behind the fixed fields.
Bits AidToNavigation(std::uint32_t mmsi, const std::string& name, const std::string& extension)
{
    Bits b;
    // The fixed part, up to the extension, has 272 bits, which is 34 whole bytes. The distance to
    // the bow is 5, the value expected in dimBow.
    b.U(21, 6).U(0, 2).U(mmsi, 30).U(1, 5).Text(name, 20).U(1, 1).U(3426000, 28).U(31704000, 27);
    b.U(5, 9).U(5, 9).U(2, 6).U(2, 6).U(7, 4).U(50, 6).U(0, 1).U(0, 8).U(0, 1).U(0, 1).U(0, 1).U(0, 1);
    // The extension is as long as its text; an empty one adds no bits at all.
    b.Text(extension, static_cast<int>(extension.size()));
    // Spare bits bring the message to a whole byte; the fixed part already is one, so the
    // extension alone decides. 9 characters are 54 bits and need 2, 14 characters are 84 bits and
    // need 4. With 14 the message has 360 bits, 60 characters, and just fits one sentence.
    const int spare = (8 - static_cast<int>(extension.size() * 6) % 8) % 8;
    return b.U(0, spare);
}

// Looks through the whole table without regard to the kind of target, so it serves aids to
// navigation as well as vessels. Gives the first match, or -1.
int SlotOfMmsi(std::uint32_t mmsi)
{
    // A slot with a negative id is passed over, even if its mmsi matches.
    for (int slot = 0; slot < kTargetSlots; ++slot)
        if (TargetTable[slot].id >= 0 && TargetTable[slot].mmsi == mmsi)
            return slot;
    return -1;
}

struct NameCase {
    const char* name;
    std::vector<std::string> sentences; // in the order received, on COM1
    ExpectedTarget target;
    const char* staticName; // the static part's name (20 characters at most)
};

// Checks that static data end up in the target whatever the order of arrival. No position reports
// are fed beforehand here, since static data that come before the first position are part of what
// is tested.
TEST(ReceivedSentenceCasesTest, StaticDataAndNamesReachTheTargetTable)
{
    constexpr std::uint32_t kClassB = 244123456;
    constexpr std::uint32_t kAid = 992446001;
    // Puts the sentences of several messages behind one another, in the order in which they are to
    // be received.
    auto joined = [](std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> out;
        for (const auto& p : parts)
            out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    // clang-format off
    const NameCase cases[] = {
        {"message 5 before the vessel's first position",
         joined({Sentences(StaticVoyageBits(kShipA, "PB4664", "LAHRINGEN", "R'DAM"), 1, 'A'),
                 Sentences(PositionReportBits(kShipA), 0, 'A')}),
         {kShipA, "LAHRINGEN", "PB4664", 100, "R'DAM"}, "LAHRINGEN"},
        {"message 24 parts A and B before a class B vessel's first position",
         joined({Sentences(StaticPart(kClassB, 0, "SEA OTTER", 0), 0, 'A'),
                 Sentences(StaticPart(kClassB, 1, "PD1234", 12), 0, 'B'),
                 Sentences(ClassBPosition(kClassB), 0, 'A')}),
         {kClassB, "SEA OTTER", "PD1234", 12}, "SEA OTTER"},
        {"message 5 after the first position",
         joined({Sentences(PositionReportBits(kShipA), 0, 'A'),
                 Sentences(StaticVoyageBits(kShipA, "PB4664", "LAHRINGEN", "R'DAM"), 1, 'A')}),
         {kShipA, "LAHRINGEN", "PB4664", 100, "R'DAM"}, "LAHRINGEN"},
        {"an aid's name goes on in its extension",
         Sentences(AidToNavigation(kAid, "NORTH CHANNEL ENTRAN", "CE BUOY 3"), 0, 'A'),
         {kAid, "NORTH CHANNEL ENTRANCE BUOY 3", "", 5}, "NORTH CHANNEL ENTRAN"},
        {"an aid's name of 34 characters is cut to the label's 32",
         Sentences(AidToNavigation(kAid, "NORTH CHANNEL ENTRAN", "CE LIGHT BUOY7"), 0, 'A'),
         {kAid, "NORTH CHANNEL ENTRANCE LIGHT BUO", "", 5}, "NORTH CHANNEL ENTRAN"},
        {"an aid's short name has no extension",
         Sentences(AidToNavigation(kAid, "WEST CARDINAL", ""), 0, 'A'), {kAid, "WEST CARDINAL", "", 5},
         "WEST CARDINAL"},
    };
    // clang-format on
    for (const NameCase& c : cases) {
        // Adds the name of the row to each failure message up to the end of the loop body, so the
        // checks need not repeat it.
        SCOPED_TRACE(c.name);
        targettest::TargetInputState state;
        ConfigureSlot(kSlotAis, 1, 0);
        ResetTargetTable();
        TargetTable.TargetClock = TargetClockRecord{};
        TargetTable.TargetClock.ownPositionValid = true;
        TargetTable.TargetClock.ownPosition = GeoPoint{deg2nrm(5.71), deg2nrm(52.84)};
        TargetTable.TargetSettings = TargetSettingsRecord{};
        for (const std::string& s : c.sentences)
            Feed(0, s);
        const int slot = SlotOfMmsi(c.target.mmsi);
        ASSERT_GE(slot, 0);
        const Arpa_typ& t = TargetTable[slot];
        // For an aid the label holds the name with its extension, cut at 32 characters: 20 + 14
        // characters lose the last two and end in "BUO". The static name below keeps the first 20
        // alone.
        EXPECT_STREQ(t.label, c.target.label);
        EXPECT_STREQ(t.staticData.name, c.staticName);
        EXPECT_STREQ(t.staticData.callSign, c.target.callSign);
        EXPECT_EQ(t.staticData.dimBow, c.target.bow);
        if (*c.target.destination) {
            EXPECT_STREQ(t.staticData.destination, c.target.destination);
        }
        ResetTargetTable();
        TargetTable.TargetClock = TargetClockRecord{};
    }
}

// ---- Fields that do not read as their kind ----

// Positions that are no ddmm.mmm / dddmm.mmm, empty or exponent degrees, a VDO without its position and an
// AIS alarm with an empty time: what a field does not hold is not available, never a value.
const GeoPoint kOtherVessel{deg2nrm(5.1), deg2nrm(53.3)};

// The checks differ too much for common columns, so each row brings its own function, which is run
// once after the last read.
struct FieldCase {
    const char* name;
    std::vector<std::string> reads;
    std::function<void()> check;
};

// Common start for the field cases. It must run before the reads are fed; the cleared external
// objects are also what a refused sentence has to leave behind.
void ExternalObjectsAt53N()
{
    TargetTable.ExternalObjects = ExternalObjectRecord{};
    TargetTable.TargetClock.ownPositionValid = true;
    TargetTable.TargetClock.ownPosition = GeoPoint{deg2nrm(5.0), deg2nrm(53.0)};
    mainWindowState.LivePositionReceived = true;
    SetupParameters.mmsi = 244730440; // the VDO below
    ConfigureSlot(kSlotAis, 1, 0);
    SensorInputSettings.ais_alarm_watch = true;
}

TEST(ReceivedSentenceCasesTest, FieldsThatAreNotOfTheirKindAreNotAvailable)
{
    // Refers to the global record itself, so the checks see what the sentences stored; the reset
    // for each row assigns in place and keeps the reference valid.
    const ExternalObjectRecord& x = TargetTable.ExternalObjects;
    // A default GeoPoint stands for no position. A latitude such as 522.3215 must end here and not
    // be read as 5 degrees 22.3215 minutes.
    auto noPointSR = [&] { EXPECT_EQ(x.points[kExternalPointSR], GeoPoint{}); };
    // Object number 12 of the sentence is found in the table under id 9012.
    auto noTarget12 = [] { EXPECT_EQ(IndexedSlotOfId(9012), -1); };
    // clang-format off
    const FieldCase cases[] = {
        {"a $DNPSR latitude with a degree digit too few", {Sentence("DNPSR,1,522.3215,N,00454.5778,E")},
         noPointSR},
        {"a $DNPSR longitude with a degree digit too few", {Sentence("DNPSR,1,5222.3215,N,0454.5778,E")},
         noPointSR},
        {"a $DNPSR with 99 minutes", {Sentence("DNPSR,1,5299.0000,N,00454.5778,E")}, noPointSR},
        {"a sound $DNPSR", {Sentence("DNPSR,1,5222.3215,N,00454.5778,E")},
         [&] {
             // 5222.3215 is 52 + 22.3215 / 60 = 52.372025 degrees. This row shows that the
             // sentence is taken when its fields are sound, so the refusals above are due to the
             // fields.
             EXPECT_NEAR(nrm2deg(x.points[kExternalPointSR].lat), 52 + 22.3215 / 60, 1e-5);
             EXPECT_NEAR(nrm2deg(x.points[kExternalPointSR].lon), 4 + 54.5778 / 60, 1e-5);
         }},
        {"a $PRTNS object with an empty position", {Sentence("PRTNS,T,T,12,,,10.0,90.0,EMPTYPOS")}, noTarget12},
        {"a $PRTNS object in exponent degrees", {Sentence("PRTNS,T,T,12,5.3e1,5.0,10.0,90.0,EXPPOS")},
         noTarget12},
        {"a sound $PRTNS object", {Sentence("PRTNS,T,T,12,53.1,5.2,10.0,90.0,TWO WORDS")},
         [] {
             const int slot = IndexedSlotOfId(9012);
             // Inside a lambda this leaves the lambda alone; the loop goes on with the next row.
             ASSERT_GE(slot, 0);
             EXPECT_NEAR(nrm2deg(TargetTable[slot].pos.lat), 53.1, 1e-5);
             EXPECT_STREQ(TargetTable[slot].label, "TWO WORDS");
         }},
        {"a $PRTNS reference position in exponent degrees", {Sentence("PRTNS,P,5.3e1,5.4,45.0")},
         [&] { EXPECT_EQ(x.position, GeoPoint{}); }},
        {"a VDO without its own position after another vessel's report",
         {Sentence("AIVDM,1,1,,A,139>K3@P000GF90NOqp7sOwp0000,0", '!'),
          Sentence("AIVDO,1,1,,A,13aI:B0P000Hho8l4Q@7sOwp0000,0", '!')},
         [] {
             const Arpa_typ& own = TargetTable[kOwnAisSlot];
             // Shows that the own report did reach its slot; without this, an empty position could
             // also mean that the sentence was not handled.
             EXPECT_EQ(own.mmsi, 244730440u);
             // The position of the report decoded just before must not remain in the own ship's
             // record.
             EXPECT_NE(own.aisPos, kOtherVessel);
             EXPECT_EQ(own.aisPos, GeoPoint{});
         }},
        {"an AIS alarm with its text as sent", {Sentence("AIALR,123456.00,006,A,V,AIS: antenna VSWR exceeds limit")},
         [] {
             EXPECT_TRUE(aisDecoder.AisAlarm.shown);
             EXPECT_EQ(aisDecoder.AisAlarm.alertNumber, 6);
             EXPECT_STREQ(aisDecoder.AisAlarm.text, "AIS: antenna VSWR exceeds limit");
         }},
        {"an AIS alarm with an empty time field", {Sentence("AIALR,,006,A,V,AIS: antenna VSWR exceeds limit")},
         [] {
             // The empty time may not suppress the alarm: number and text must be the same as with
             // a time.
             EXPECT_TRUE(aisDecoder.AisAlarm.shown);
             EXPECT_EQ(aisDecoder.AisAlarm.alertNumber, 6);
             EXPECT_STREQ(aisDecoder.AisAlarm.text, "AIS: antenna VSWR exceeds limit");
         }},
    };
    // clang-format on
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        targettest::TargetInputState state;
        // Comes after the new input state, so that its settings are the ones in force while the
        // reads are fed.
        ExternalObjectsAt53N();
        for (const std::string& read : c.reads)
            Feed(0, read);
        c.check();
    }
    // These globals outlive the test, so they are cleared for the tests that follow.
    TargetTable.ExternalObjects = ExternalObjectRecord{};
    mainWindowState.LivePositionReceived = false;
}

} // namespace
