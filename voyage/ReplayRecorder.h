// The daily replay file: once a minute the own ship, the main chart view, the position offset and every
// target of the target table, as 20-byte records appended to Replay/YYMMDD.rpl under the program folder.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#pragma pack(push, 1)
struct ReplayRecord {
    std::uint16_t minuteOfDay; // hour * 60 + minute, local PC time
    std::uint32_t kind;        // ReplayKind..., or a target's identifier
    std::int32_t lon;          // engine units
    std::int32_t lat;
    std::uint16_t a;
    std::uint16_t b;
    std::uint16_t c;
};
#pragma pack(pop)
static_assert(sizeof(ReplayRecord) == 20);

constexpr std::uint32_t ReplayKindOwnShip = 27071947;
constexpr std::uint32_t ReplayKindChart = 27071948;
constexpr std::uint32_t ReplayKindOffset = 27071949;
// Identifiers from this value up are AIS MMSIs; below it radar-tracked target numbers.
constexpr std::uint32_t kReplayFirstAisId = 99999999;

// ReplayFlags, value B of the chart record.
constexpr std::uint16_t kReplayOffsetShown = 0x01;
constexpr std::uint16_t kReplayAuto = 0x02;
constexpr std::uint16_t kReplayS52 = 0x04;
constexpr std::uint16_t kReplayEnc = 0x08;
constexpr std::uint16_t kReplayGps = 0x10;
constexpr std::uint16_t kReplayPrimary = 0x20;

// What the main window contributes to a minute's records.
struct ReplayMainWindowState {
    std::int32_t chartCentreLon = 0; // centre of the main chart view, engine units
    std::int32_t chartCentreLat = 0;
    std::int32_t scaleStepIndex = 0;
    std::uint16_t flags = 0;       // ReplayFlags, bits 0 to 5
    float offsetLatDegrees = 0.0f; // the position-offset panel
    float offsetLonDegrees = 0.0f;
};

// The main window fills its part of the records.
using ReplayStateSource = std::function<ReplayMainWindowState()>;

// The replay recording the main window keeps.
struct ReplayRecording {
    // Set at start-up (and by tests).
    ReplayStateSource ReplayMainWindowSource = nullptr;
    // The minute of the hour of the last recording; 0 at program start.
    int ReplayLastMinute = 0;
};

// Replay/YYMMDD.rpl of a local date under the program folder.
std::string ReplayFileName(const std::string& programFolder, const std::tm& local);

// Appends one minute to the day's file when the minute of the clock changed; called every second.
void RecordReplay(ReplayRecording& replayRecording);

// The whole records of a replay file in the order written; a partial record at the end is dropped.
std::vector<ReplayRecord> ReadReplayFile(const std::string& path);
