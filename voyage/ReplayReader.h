// Reading a day's replay file minute by minute, and the playback speeds.
#pragma once

#include "voyage/ReplayRecorder.h"

#include <cstdio>
#include <string>
#include <vector>

// Seconds between two replayed minutes and the speed factor of a speed slider position (0 to 10); the
// product is always 60, one recorded minute per step.
struct ReplaySpeed {
    int stepSeconds;
    int speedFactor;
};
constexpr int kReplaySpeedPositions = 11;
ReplaySpeed ReplaySpeedAt(int position);

// The tick count carried into a new step interval: the share of the old interval already elapsed.
int CarriedTickCount(int count, int oldStepSeconds, int newStepSeconds);

// A record that cannot belong to a day's file: a minute beyond the day or earlier than the one before
// it, or a position off the earth.
bool ReplayRecordDamaged(const ReplayRecord& r, int previousMinute);

enum class ReplayRead {
    Minute,  // the minute's records were read; the next minute's first record is held
    Ended,   // the file ended after the minute's records
    Damaged, // a damaged or partial record follows the records delivered
};

// The open replay file and the record read ahead.
class ReplayReader {
public:
    ReplayReader() = default;
    ReplayReader(const ReplayReader&) = delete;
    ReplayReader& operator=(const ReplayReader&) = delete;
    ~ReplayReader();

    // Closes the file in use, opens `path` and reads up to the first record of `minute` or later. False
    // when the file cannot be opened or holds no whole, sound record from that minute on; a damage met on
    // the way is then in damagedRecord().
    bool OpenAt(const std::string& path, int minute);
    // The same over a file already open; the reader closes it.
    bool OpenAt(std::FILE* file, int minute);
    void Close();
    bool IsOpen() const { return file_ != nullptr; }

    // The minute of the record held, -1 when none.
    int HeldMinute() const { return held_ ? held_record_.minuteOfDay : -1; }
    // Reads the held minute's records into `records` (cleared first).
    ReplayRead ReadMinute(std::vector<ReplayRecord>* records);
    // Number (from 1) of the damaged record met, 0 when none.
    long damagedRecord() const { return damaged_; }

private:
    // Reads the next record into held_record_; sets damaged_ on a partial or damaged one.
    bool ReadNext();

    std::FILE* file_ = nullptr;
    ReplayRecord held_record_{};
    bool held_ = false;
    long count_ = 0;
    long damaged_ = 0;
    int previousMinute_ = 0;
};
