// Recording of the daily replay file.
#include "voyage/ReplayRecorder.h"

#include "common/SystemValues.h"
#include "platform/geodesy/cmgbase.h"
#include "sensors/OwnShipSensorState.h"
#include "state/TickClock.h"
#include "targets/TargetTable.h"

#include <cstdio>
#include <fstream>

namespace {

std::uint16_t Tenths(float value)
{
    return static_cast<std::uint16_t>(static_cast<std::int32_t>(value * 10.0f));
}

ReplayRecord TargetRecord(const Arpa_typ& t, std::uint16_t minuteOfDay)
{
    ReplayRecord r{};
    r.minuteOfDay = minuteOfDay;
    r.kind = static_cast<std::uint32_t>(t.id);
    r.lon = t.pos.lon;
    r.lat = t.pos.lat;
    r.a = t.speed < kNotAvailable ? Tenths(t.speed) : 0;
    r.b = t.course < kNotAvailable ? Tenths(t.course) : 0;
    // A kind that carries no heading records 510; an unknown heading 511.
    if (t.navStatus == 'm')
        r.c = 510;
    else if (t.heading >= 3600)
        r.c = 511;
    else
        r.c = static_cast<std::uint16_t>(t.heading / 10);
    return r;
}

} // namespace

std::string ReplayFileName(const std::string& programFolder, const std::tm& local)
{
    // The clock's year is already reduced by 100 after 1999.
    char name[32];
    std::snprintf(name, sizeof name, "/Replay/%02d%02d%02d.rpl", local.tm_year % 100, local.tm_mon + 1,
                  local.tm_mday);
    return programFolder + name;
}

void RecordReplay(ReplayRecording& replayRecording)
{
    const std::tm local = tickClock.TickLocalTime;
    const std::int32_t ownLat = deg2nrm(OwnShipState.latitude);
    if (local.tm_min == replayRecording.ReplayLastMinute || ownLat == 0)
        return;
    const ReplayMainWindowState window = replayRecording.ReplayMainWindowSource
                                             ? replayRecording.ReplayMainWindowSource()
                                             : ReplayMainWindowState{};
    const std::uint16_t flags = window.flags & 0x3F;
    // Set before the file opens, so a failed open skips this minute.
    replayRecording.ReplayLastMinute = local.tm_min;

    ReplayRecord r{};
    r.minuteOfDay = static_cast<std::uint16_t>(local.tm_hour * 60 + local.tm_min);
    r.kind = ReplayKindOwnShip;
    r.lon = deg2nrm(OwnShipState.longitude);
    r.lat = ownLat;
    r.a = Tenths(OwnShipState.sog);
    r.b = Tenths(OwnShipState.cog);
    r.c = Tenths(OwnShipState.heading);

    std::FILE* file = std::fopen(ReplayFileName(SystemValues.ProgramFolder, local).c_str(), "ab");
    if (!file)
        return;
    std::fwrite(&r, sizeof r, 1, file);

    r.kind = ReplayKindChart;
    r.lon = window.chartCentreLon;
    r.lat = window.chartCentreLat;
    r.a = static_cast<std::uint16_t>(window.scaleStepIndex & 0xFFFF);
    r.b = flags;
    r.c = 0;
    std::fwrite(&r, sizeof r, 1, file);

    if (flags & kReplayOffsetShown) {
        r.kind = ReplayKindOffset;
        r.lon = deg2nrm(window.offsetLonDegrees);
        r.lat = deg2nrm(window.offsetLatDegrees);
        std::fwrite(&r, sizeof r, 1, file);
    }

    for (int slot = 0; slot < kTargetSlots; ++slot) {
        if (TargetTable[slot].id == -1)
            continue;
        const ReplayRecord t = TargetRecord(TargetTable[slot], r.minuteOfDay);
        std::fwrite(&t, sizeof t, 1, file);
    }
    std::fclose(file);
}

std::vector<ReplayRecord> ReadReplayFile(const std::string& path)
{
    std::vector<ReplayRecord> records;
    std::ifstream in(path, std::ios::binary);
    ReplayRecord r{};
    while (in.read(reinterpret_cast<char*>(&r), sizeof r))
        records.push_back(r);
    return records;
}
