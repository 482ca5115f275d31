// The target table built from every shared AIS log, one after the other as the decoding benchmark feeds
// them, summed up field by field and compared with the table this input built before its speed work: a
// quicker path anywhere from framing to range and bearing must leave every bit of the table as it was.
#include "devtools/testsupport/TestSupport.h"
#include "platform/geodesy/cmgbase.h"
#include "sensors/DispatcherHandlers.h"
#include "sensors/SensorSlot.h"
#include "sensors/SentenceContext.h"
#include "targets/AisMessage.h"
#include "targets/TargetTable.h"
#include "targets/tests/TargetInputState.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <bit>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <string>

using namespace sensortest;

namespace {

const char* const kMixedLogs[] = {"ais/gpsd/ais-nmea.log",
                                  "ais/gpsd/ais-nmea-type6-fid55.log",
                                  "ais/gpsd/ais-raw-messages.log",
                                  "ais/gpsd/ais_unpack_sixbit.log",
                                  "ais/gpsd/ait250.log",
                                  "ais/signalk/nais400-merrimac.log",
                                  "ais/pyais/nmea_data_sample.txt",
                                  "ais/pyais/gatehouse.nmea",
                                  "ais/libais/typeexamples.nmea",
                                  "ais/libais/tagblock.nmea"};

// The digest of the summary below as this input built it before the quicker paths, since with static data
// kept until a vessel's first position, aids named with their extension and the control-character refusals.
constexpr std::uint64_t kTableDigest = 0x9d012cfd224140cbull;
constexpr int kTargets = 1269;

class AisTableDigestTest : public ::testing::Test {
protected:
    AisTableDigestTest()
    {
        ConfigureSlot(kSlotAis, 1, 0);
        ResetTargetTable();
        TargetTable.TargetClock = TargetClockRecord{};
        TargetTable.TargetClock.ownPositionValid = true;
        TargetTable.TargetClock.ownPosition = GeoPoint{deg2nrm(5.71), deg2nrm(52.84)};
        TargetTable.TargetSettings = TargetSettingsRecord{};
        aisDecoder.AisMessagesTruncated = 0;
    }
    ~AisTableDigestTest() override
    {
        ResetTargetTable();
        TargetTable.TargetClock = TargetClockRecord{};
    }
    targettest::TargetInputState state;
};

void Add(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Add(std::string& out, const char* format, ...)
{
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    out += text;
}

// Floats by their bits: a last-digit change shows.
std::uint32_t FloatBits(float v)
{
    return std::bit_cast<std::uint32_t>(v);
}

// One line per slot in use with every field a report writes, then the input's counters.
std::string TableSummary()
{
    std::string s;
    for (int slot = 0; slot < kTargetSlots; ++slot) {
        const Arpa_typ& t = TargetTable[slot];
        if (t.id == -1)
            continue;
        Add(s, "%d id=%d kind=%d status=%d mmsi=%u nav=%d raw=%d,%d pos=%d,%d rep=%d,%d ais=%d,%d", slot,
            t.id, t.kind, t.status, t.mmsi, t.navStatus, t.lonRaw, t.latRaw, t.pos.lon, t.pos.lat,
            t.reportPos.lon, t.reportPos.lat, t.aisPos.lon, t.aisPos.lat);
        Add(s, " cog=%u sog=%u hdg=%u rot=%d ts=%u acc=%u flags=%u,%u,%u repeat=%u age=%d act=%d,%d,%d",
            t.cog, t.sog, t.heading, t.rot, t.timeStamp, t.posAccuracy, t.aisFlags, t.flags, t.assocFlags,
            t.repeat, t.age, t.active, t.activeByOperator, t.registerPending);
        Add(s, " dist=%08x brg=%08x spd=%08x crs=%08x tcpa=%08x cpa=%08x alert=%d acq=%d colour=%d init=%d",
            FloatBits(t.distance), FloatBits(t.bearing), FloatBits(t.speed), FloatBits(t.course),
            FloatBits(t.tcpa), FloatBits(t.cpa), t.alertState, t.acquisition, t.colour, t.initFlag);
        Add(s, " track=%d screen=%d,%d label=[%s]", t.trackCount, t.screen.x, t.screen.y, t.label);
        const AisStaticData& d = t.staticData;
        Add(s, " static=%d,%d,[%s],[%s],[%s],%u,%u-%u %u:%u,%u,%u,%u,%u,%u,%u,%u\n", d.mmsi, d.imo,
            d.callSign, d.name, d.destination, d.shipType, d.etaMonth, d.etaDay, d.etaHour, d.etaMinute,
            d.dimBow, d.dimStern, d.dimPort, d.dimStarboard, d.draught, d.epfd, d.dte);
    }
    Add(s, "decoded=%d,%d truncated=%d refusals", aisDecoder.AisMessagesDecoded[1],
        aisDecoder.AisMessagesDecoded[2], aisDecoder.AisMessagesTruncated);
    for (unsigned long refusals : DispatcherHandlers.SentenceCounts.SentenceRefusals)
        Add(s, " %lu", refusals);
    return s + "\n";
}

std::uint64_t Fnv1a(const std::string& text)
{
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

TEST_F(AisTableDigestTest, MixedSharedLogsBuildTheSameTableAsBefore)
{
    std::string bytes;
    for (const char* log : kMixedLogs) {
        CORVI_REQUIRE_SHARED(path, log);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << log;
        const QByteArray one = file.readAll();
        bytes += one.toStdString();
        if (!one.isEmpty() && !one.endsWith('\n'))
            bytes += "\r\n";
    }
    Feed(0, bytes);

    int targets = 0;
    for (int slot = 0; slot < kTargetSlots; ++slot)
        targets += TargetTable[slot].id != -1;
    EXPECT_EQ(targets, kTargets);
    const std::string summary = TableSummary();
    const std::uint64_t digest = Fnv1a(summary);
    if (digest != kTableDigest) {
        // The summary is left for a person to compare with the one of the build before.
        const QString out = QDir(testsupport::TestOutputDir()).filePath("ais-table-summary.txt");
        QFile file(out);
        if (file.open(QIODevice::WriteOnly))
            file.write(summary.data(), static_cast<qint64>(summary.size()));
        ADD_FAILURE() << "table digest " << std::hex << digest << ", summary in " << qPrintable(out);
    }
}

} // namespace
