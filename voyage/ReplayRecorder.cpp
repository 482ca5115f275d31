// Recording of the daily replay file.
#include "voyage/ReplayRecorder.h"

#include "common/SystemValues.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/win/AtomicFile.h"
#include "sensors/OwnShipSensorState.h"
#include "state/TickClock.h"
#include "targets/TargetTable.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Builds one minute's block of records and appends it to the day's file. RecordReplay gathers the
// block in memory, own ship first, then chart, offset and targets, and AppendRecords writes it in
// one go. ReplayLastMinute in the caller's ReplayRecording holds back the other calls within the
// same minute. ReadReplayFile loads such a file without checking the records' contents.
std::uint16_t Tenths(float value)
{
    return static_cast<std::uint16_t>(static_cast<std::int32_t>(value * 10.0f));
}

// Speed and course are stored in tenths, with 0 when unavailable. Heading comes in tenths and is
// stored in whole degrees, so 1234 becomes 123.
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

// Appends the minute's records whole or not at all: a record cut by a full disk would shift every later one.
void AppendRecords(const std::string& path, const std::vector<ReplayRecord>& records)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return;
    struct stat st {};
    // The size before writing is the point to roll back to; -1 means it is unknown and no rollback
    // is tried.
    const off_t before = ::fstat(fd, &st) == 0 ? st.st_size : -1;
    const char* data = reinterpret_cast<const char*>(records.data());
    std::size_t left = records.size() * sizeof(ReplayRecord);
    int error = 0;
    // write may take fewer bytes than asked, so the loop advances by what was taken and repeats an
    // interrupted call.
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A return of 0 sets no errno, so ENOSPC stands in to mark the failure.
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    // Cuts off whatever part of the block was written. If that fails too, its own error is the one
    // reported.
    if (error != 0 && before >= 0 && ::ftruncate(fd, before) != 0)
        error = errno;
    ::close(fd);
    if (error != 0)
        ReportFileWriteFailure(QString::fromStdString(path), QString::fromLocal8Bit(std::strerror(error)));
}

} // namespace

std::string ReplayFileName(const std::string& programFolder, const std::tm& local)
{
    // The clock's year is already reduced by 100 after 1999.
    char name[32];
    // 5 March 2024 gives /Replay/240305.rpl; the leading slash means the folder is passed without
    // one at its end.
    std::snprintf(name, sizeof name, "/Replay/%02d%02d%02d.rpl", local.tm_year % 100, local.tm_mon + 1,
                  local.tm_mday);
    return programFolder + name;
}

void RecordReplay(ReplayRecording& replayRecording)
{
    const std::tm local = tickClock.TickLocalTime;
    const std::int32_t ownLat = deg2nrm(OwnShipState.latitude);
    // An engine latitude of 0 counts as no position. Returning before ReplayLastMinute is set lets
    // a later call in the same minute try again.
    if (local.tm_min == replayRecording.ReplayLastMinute || ownLat == 0)
        return;
    const ReplayMainWindowState window = replayRecording.ReplayMainWindowSource
                                             ? replayRecording.ReplayMainWindowSource()
                                             : ReplayMainWindowState{};
    const std::uint16_t flags = window.flags & 0x3F;
    // Set before the file opens, so a failed open skips this minute.
    replayRecording.ReplayLastMinute = local.tm_min;

    ReplayRecord r{};
    // 13:45 is stored as 825. The same r is reused below, so the chart and offset records inherit
    // this minute.
    r.minuteOfDay = static_cast<std::uint16_t>(local.tm_hour * 60 + local.tm_min);
    r.kind = ReplayKindOwnShip;
    r.lon = deg2nrm(OwnShipState.longitude);
    r.lat = ownLat;
    r.a = Tenths(OwnShipState.sog);
    r.b = Tenths(OwnShipState.cog);
    r.c = Tenths(OwnShipState.heading);

    std::vector<ReplayRecord> records;
    records.push_back(r);

    r.kind = ReplayKindChart;
    r.lon = window.chartCentreLon;
    r.lat = window.chartCentreLat;
    r.a = static_cast<std::uint16_t>(window.scaleStepIndex & 0xFFFF);
    r.b = flags;
    r.c = 0;
    records.push_back(r);

    // Only kind and position change here; a, b and c keep the chart record's values.
    if (flags & kReplayOffsetShown) {
        r.kind = ReplayKindOffset;
        r.lon = deg2nrm(window.offsetLonDegrees);
        r.lat = deg2nrm(window.offsetLatDegrees);
        records.push_back(r);
    }

    for (int slot = 0; slot < kTargetSlots; ++slot) {
        // An id of -1 marks an empty slot.
        if (TargetTable[slot].id == -1)
            continue;
        records.push_back(TargetRecord(TargetTable[slot], r.minuteOfDay));
    }
    // The file name comes from the same clock copy as minuteOfDay, so a block cannot land in
    // another day's file at midnight.
    AppendRecords(ReplayFileName(SystemValues.ProgramFolder, local), records);
}

std::vector<ReplayRecord> ReadReplayFile(const std::string& path)
{
    std::vector<ReplayRecord> records;
    std::ifstream in(path, std::ios::binary);
    ReplayRecord r{};
    // A short read fails the stream and ends the loop before a partly filled r is stored.
    while (in.read(reinterpret_cast<char*>(&r), sizeof r))
        records.push_back(r);
    return records;
}
