// Reading a day's replay file minute by minute.
#include "voyage/ReplayReader.h"

#include "platform/geodesy/cmgbase.h"

#include <cstdlib>

namespace {

// Delivers a replay file one minute at a time by always reading one record ahead. OpenAt skips to
// the first record at or after the wanted minute, and ReadMinute drains that minute and leaves the
// next one's first record held. ReadNext stops at the first damaged record and reads no further
// until OpenAt resets the state.
constexpr ReplaySpeed kSpeeds[kReplaySpeedPositions] = {
    {60, 1}, {30, 2}, {20, 3}, {15, 4}, {12, 5}, {10, 6}, {6, 10}, {4, 15}, {3, 20}, {2, 30}, {1, 60},
};

constexpr int kMinutesPerDay = 1440;

} // namespace

ReplaySpeed ReplaySpeedAt(int position)
{
    if (position < 0)
        position = 0;
    if (position >= kReplaySpeedPositions)
        position = kReplaySpeedPositions - 1;
    return kSpeeds[position];
}

int CarriedTickCount(int count, int oldStepSeconds, int newStepSeconds)
{
    if (count <= 0 || oldStepSeconds <= 0 || newStepSeconds <= 0)
        return 0;
    // With 30 of 60 seconds elapsed, a new step of 10 carries 5. The cap keeps the count below a
    // full step: 60 of 60 gives 9, not 10.
    const long carried = static_cast<long>(count) * newStepSeconds / oldStepSeconds;
    return static_cast<int>(carried < newStepSeconds ? carried : newStepSeconds - 1);
}

bool ReplayRecordDamaged(const ReplayRecord& r, int previousMinute)
{
    const ReplayRecord copy = r; // packed fields read by value
    // Equal minutes pass, since a minute normally holds several records.
    if (copy.minuteOfDay >= kMinutesPerDay || copy.minuteOfDay < previousMinute)
        return true;
    if (copy.kind == ReplayKindChart || copy.kind == ReplayKindOffset)
        return false;
    const double lat = nrm2deg(copy.lat), lon = nrm2deg(copy.lon);
    return !(std::abs(lat) <= 90.0 && std::abs(lon) <= 180.0);
}

ReplayReader::~ReplayReader()
{
    Close();
}

void ReplayReader::Close()
{
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
    held_ = false;
}

bool ReplayReader::OpenAt(const std::string& path, int minute)
{
    Close();
    return OpenAt(std::fopen(path.c_str(), "rb"), minute);
}

bool ReplayReader::OpenAt(std::FILE* file, int minute)
{
    Close();
    count_ = 0;
    damaged_ = 0;
    previousMinute_ = 0;
    file_ = file;
    if (!file_)
        return false;
    while (ReadNext())
        if (held_record_.minuteOfDay >= minute)
            return true;
    // The file stays open after this failure, until Close, another OpenAt or the destructor.
    return false;
}

bool ReplayReader::ReadNext()
{
    held_ = false;
    if (!file_ || damaged_)
        return false;
    ReplayRecord r{};
    const std::size_t got = std::fread(&r, 1, sizeof r, file_);
    // Zero bytes is taken as the end of the file; 1 to 19 bytes is a cut record and counts as
    // damaged.
    if (got == 0)
        return false;
    ++count_;
    if (got != sizeof r || ReplayRecordDamaged(r, previousMinute_)) {
        damaged_ = count_;
        return false;
    }
    previousMinute_ = r.minuteOfDay;
    held_record_ = r;
    held_ = true;
    return true;
}

ReplayRead ReplayReader::ReadMinute(std::vector<ReplayRecord>* records)
{
    records->clear();
    if (!held_)
        return damaged_ ? ReplayRead::Damaged : ReplayRead::Ended;
    const int minute = held_record_.minuteOfDay;
    while (held_ && held_record_.minuteOfDay == minute) {
        records->push_back(held_record_);
        ReadNext();
    }
    if (held_)
        return ReplayRead::Minute;
    // The records gathered are valid here too, so a caller must use them before acting on Ended or
    // Damaged.
    return damaged_ ? ReplayRead::Damaged : ReplayRead::Ended;
}
