// Real AIS receiver logs through the sentence input into the target table: multi-part messages joined,
// damaged sentences refused.
#include "devtools/testsupport/TestSupport.h"
#include "platform/geodesy/cmgbase.h"
#include "sensors/DispatcherHandlers.h"
#include "sensors/SensorSlot.h"
#include "sensors/SentenceContext.h"
#include "targets/AisMessage.h"
#include "targets/TargetTable.h"
#include "targets/UpdateAisTarget.h"
#include "targets/tests/TargetInputState.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace sensortest;

namespace {

// Feeds log lines as bytes to slot 0 and checks what they leave in global state: the decoder's
// counters, the dispatcher's refusal counts and the slots of the target table. The fixture sets up
// the slot, table, clock and settings before each test and clears the table and clock afterwards.
// ReadReference and FirstTwoPartMessage take the input from the reference log. Checksummed gives
// an edited sentence a matching checksum, so that it is judged by its edited field or payload
// instead.
class AisLogInputTest : public ::testing::Test {
protected:
    AisLogInputTest()
    {
        ConfigureSlot(kSlotAis, 1, 0);
        ResetTargetTable();
        TargetTable.TargetClock = TargetClockRecord{};
        TargetTable.TargetClock.ownPositionValid = true;
        // GeoPoint takes the longitude first: 5.71 degrees east, 52.84 degrees north.
        TargetTable.TargetClock.ownPosition = GeoPoint{deg2nrm(5.71), deg2nrm(52.84)};
        TargetTable.TargetSettings = TargetSettingsRecord{};
        aisDecoder.AisMessagesTruncated = 0;
    }
    ~AisLogInputTest() override
    {
        ResetTargetTable();
        TargetTable.TargetClock = TargetClockRecord{};
    }
    // As a member it is constructed before the constructor's body and destroyed after the
    // destructor's, so the setup above is made on top of it.
    targettest::TargetInputState state;
};

// The reference file: the log's lines, each decoded message followed by its JSON.
struct Reference {
    std::vector<std::string> sentences;
    std::vector<QJsonObject> decodes;
};

// Sorts the lines by their first character and skips those that start with neither '{' nor '!'. A
// failed open is only recorded, since ASSERT cannot be used in a function that returns a value;
// the callers' size assertions then end the test.
Reference ReadReference(const QString& path)
{
    Reference r;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.startsWith('{')) {
            // A line that does not parse gives an empty object, whose class is empty too, so it is
            // dropped.
            const QJsonObject j = QJsonDocument::fromJson(line).object();
            if (j.value("class").toString() == "AIS")
                r.decodes.push_back(j);
        } else if (line.startsWith('!')) {
            // trimmed() took the line end off, whichever it was; the sentence gets a uniform one
            // back.
            r.sentences.push_back(line.toStdString() + "\r\n");
        }
    }
    return r;
}

// XORs the characters after the leading one and appends the sum as two hexadecimal digits: "!AB"
// gives 0x41 ^ 0x42 = 0x03, so "*03". The body must not be empty and must end before the '*'.
std::string Checksummed(const std::string& body)
{
    unsigned char sum = 0;
    for (char c : body.substr(1))
        sum ^= static_cast<unsigned char>(c);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
    return body + tail;
}

TEST_F(AisLogInputTest, EveryMessageOfTheLogReachesTheTable)
{
    CORVI_REQUIRE_SHARED(path, "ais/gpsd/ais-nmea.log.chk");
    const Reference r = ReadReference(path);
    ASSERT_GT(r.sentences.size(), 150u);
    for (const std::string& s : r.sentences)
        Feed(0, s);
    // One decoder call per complete message, the two-part ones joined.
    int complete = 0;
    // The sentence address fills positions 0 to 5, so a match at 6 is the part count and part
    // number. A first part, ",2,1,", adds nothing.
    for (const std::string& s : r.sentences)
        complete += s.find(",1,1,") == 6 || s.find(",2,2,") == 6;
    EXPECT_EQ(aisDecoder.AisMessagesDecoded[1], complete);
    EXPECT_EQ(DispatcherHandlers.SentenceCounts.SentenceRefusals[kRefusedChecksum], 0u);
    EXPECT_EQ(aisDecoder.AisMessagesTruncated, 0);

    std::map<std::uint32_t, const Arpa_typ*> bySlot;
    for (int slot = 0; slot < kTargetSlots; ++slot)
        if (TargetTable[slot].id >= 0)
            bySlot[TargetTable[slot].mmsi] = &TargetTable[slot];
    int positions = 0, names = 0;
    // A slot takes a position report only when it was not relayed more often than the one before.
    std::map<std::uint32_t, QJsonObject> lastPosition, lastVoyage;
    std::map<std::uint32_t, int> repeat;
    for (const QJsonObject& j : r.decodes) {
        const int type = j.value("type").toInt();
        const auto mmsi = static_cast<std::uint32_t>(j.value("mmsi").toDouble());
        // Positions are in 1/600000 degree, so these are 181 and 91 degrees, the AIS values for a
        // position that is not available.
        const bool available = j.value("lon").toInt() != 108600000 && j.value("lat").toInt() != 54600000;
        if ((type == 1 || type == 3 || type == 18) && available) {
            const int rep = j.value("repeat").toInt();
            // With repeat counts 1, 3, 0, 1 the first and third reports are taken: 3 exceeds 1,
            // and the last 1 exceeds the 0 stored by then.
            if (!repeat.count(mmsi) || rep <= repeat[mmsi]) {
                repeat[mmsi] = rep;
                lastPosition[mmsi] = j;
            }
        } else if (type == 5 && repeat.count(mmsi)) {
            lastVoyage[mmsi] = j; // static data name only a target that exists already
        }
    }
    for (const auto& [mmsi, j] : lastPosition) {
        // Must end the test: for a missing user id the lookup below would insert a null pointer
        // and dereference it.
        ASSERT_TRUE(bySlot.count(mmsi)) << mmsi;
        const Arpa_typ& t = *bySlot[mmsi];
        EXPECT_EQ(t.lonRaw, j.value("lon").toInt()) << mmsi;
        EXPECT_EQ(t.latRaw, j.value("lat").toInt()) << mmsi;
        ++positions;
    }
    for (const auto& [mmsi, j] : lastVoyage) {
        ASSERT_TRUE(bySlot.count(mmsi)) << mmsi;
        const Arpa_typ& t = *bySlot[mmsi];
        EXPECT_STREQ(t.staticData.name, j.value("shipname").toString().toLatin1().constData()) << mmsi;
        EXPECT_EQ(t.staticData.dimBow, j.value("to_bow").toInt()) << mmsi;
        EXPECT_EQ(t.staticData.shipType, j.value("shiptype").toInt()) << mmsi;
        ++names;
    }
    // Without a lower bound, empty maps would let both loops above pass unchecked.
    EXPECT_GT(positions, 5);
    EXPECT_GT(names, 0);
}

// The first two-part message of the log, its two sentences.
std::vector<std::string> FirstTwoPartMessage(const Reference& r)
{
    // Written as i + 1 < size because size - 1 would wrap around for an empty log. The line after
    // a first part is taken as its second part without a check.
    for (std::size_t i = 0; i + 1 < r.sentences.size(); ++i)
        if (r.sentences[i].find(",2,1,") == 6)
            return {r.sentences[i], r.sentences[i + 1]};
    return {};
}

TEST_F(AisLogInputTest, DamagedSentencesAreRefusedWithTheirMessage)
{
    CORVI_REQUIRE_SHARED(path, "ais/gpsd/ais-nmea.log.chk");
    const std::vector<std::string> message = FirstTwoPartMessage(ReadReference(path));
    ASSERT_EQ(message.size(), 2u);
    auto body = [](const std::string& s) { return s.substr(0, s.find('*')); };

    struct Case {
        const char* what;
        std::string second;
        SentenceRefusal refusal;
        // The first part left waiting by the case before (its second part never reached the joining)
        // is counted as a field refusal when this case's first part arrives.
        unsigned long unfinishedBefore = 0;
    };
    std::string badSum = message[1];
    // Replaces the first checksum digit by one that surely differs from it.
    badSum[badSum.find('*') + 1] = badSum[badSum.find('*') + 1] == '0' ? '1' : '0';
    std::string badFill = body(message[1]);
    badFill.back() = '7';
    std::string noFill = body(message[1]);
    // Two characters go, the fill digit and the comma before it, so the field is absent and not
    // just empty.
    noFill.pop_back();
    noFill.pop_back();
    for (const Case& c : {Case{"wrong checksum", badSum, kRefusedChecksum},
                          Case{"fill bits beyond 5", Checksummed(badFill), kRefusedField, 1},
                          Case{"fill bits missing", Checksummed(noFill), kRefusedField}}) {
        const int decodedBefore = aisDecoder.AisMessagesDecoded[1];
        const unsigned long refusedBefore = DispatcherHandlers.SentenceCounts.SentenceRefusals[c.refusal];
        Feed(0, message[0] + c.second);
        EXPECT_EQ(aisDecoder.AisMessagesDecoded[1], decodedBefore) << c.what;
        // For "fill bits beyond 5" the count rises by 2: one for the first part left over from the
        // checksum case, one for the damaged second part.
        EXPECT_EQ(DispatcherHandlers.SentenceCounts.SentenceRefusals[c.refusal],
                  refusedBefore + 1 + c.unfinishedBefore)
            << c.what;
    }
    // The sound message after them still decodes.
    Feed(0, message[0] + message[1]);
    EXPECT_EQ(aisDecoder.AisMessagesDecoded[1], 1);
}

TEST_F(AisLogInputTest, TruncatedPayloadsAreRefusedByTheDecoder)
{
    CORVI_REQUIRE_SHARED(path, "ais/gpsd/ais-nmea.log.chk");
    const std::vector<std::string> message = FirstTwoPartMessage(ReadReference(path));
    ASSERT_EQ(message.size(), 2u);
    // The first part alone, announced as a whole message.
    std::string single = message[0].substr(0, message[0].find('*'));
    // Positions 7 to 9 hold "2,1", the part count and part number after the address and its comma.
    single.replace(7, 3, "1,1");
    single.back() = '0';
    Feed(0, Checksummed(single));
    // The counter includes messages the decoder then finds too short, so both counts are 1 for the
    // same message.
    EXPECT_EQ(aisDecoder.AisMessagesDecoded[1], 1);
    EXPECT_EQ(aisDecoder.AisMessagesTruncated, 1);
    for (int slot = 0; slot < kTargetSlots; ++slot)
        ASSERT_EQ(TargetTable[slot].id, -1);
}

} // namespace

namespace {

// A log with proprietary time lines, a comment and blank lines between the messages.
TEST_F(AisLogInputTest, GatehouseLogWithProprietaryLinesAndComments)
{
    CORVI_REQUIRE_SHARED(path, "ais/pyais/gatehouse.nmea");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Blank and comment lines stay in the text, so the input itself has to pass over them.
    std::string text;
    while (!file.atEnd())
        text += file.readLine().trimmed().toStdString() + "\r\n";
    Feed(0, text);
    EXPECT_EQ(aisDecoder.AisMessagesDecoded[1], 4);
    EXPECT_EQ(DispatcherHandlers.SentenceCounts.SentenceRefusals[kRefusedChecksum], 0u);
    struct Expected {
        std::uint32_t mmsi;
        double lon, lat;
    };
    for (const Expected& e :
         {Expected{367309370, -122.7656217, 48.1777367}, Expected{413355820, 119.6986117, 39.9320167},
          Expected{445451000, 120.3651583, 35.9978717}, Expected{412764890, 122.5150333, 31.6528333}}) {
        const int slot = FindAisVesselSlot(e.mmsi);
        ASSERT_GE(slot, 0) << e.mmsi;
        // One raw unit is about 1.67e-6 degree, more than the tolerance, so a value off by a
        // single unit fails.
        EXPECT_NEAR(TargetTable[slot].lonRaw / 600000.0, e.lon, 1e-6) << e.mmsi;
        EXPECT_NEAR(TargetTable[slot].latRaw / 600000.0, e.lat, 1e-6) << e.mmsi;
    }
}

} // namespace
