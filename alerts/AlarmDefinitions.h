// The alert definitions: one row per alert identifier that the system itself raises, and what the
// identifier's bits and number say about an alert.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TAlarmBoxMsg {
    std::int32_t Id = 0;
    std::uint8_t Persistent = 0; // 1: stays until cleared; 0: an event that acknowledging ends
    char Category = 'B';         // BAM alert category 'A' or 'B'
    std::int32_t BamId = 0;      // 0: identifier + 10000 with the mnemonic "VRL"
    std::int32_t FontSize = 32;  // 15 for two-line texts, 32 for one short word
    std::string Text;            // a line break is one '\n'
};

// Priorities of an alert.
enum AlarmPriority : int {
    kPriorityNone = 0,
    kPriorityCaution = 1,
    kPriorityWarning = 2,
    kPriorityAlarm = 3,
    kPriorityEmergency = 4,
};

// Bits of an alert identifier that give its default priority, tested in this order.
constexpr int kAlarmBit = 0x100;
constexpr int kWarningBit = 0x200;
constexpr int kCautionBit = 0x400;

// The definition table in its fixed order (84 rows).
std::vector<TAlarmBoxMsg> BuildAlarmDefinitions();

// The default priority of an identifier from its bits.
int DefaultPriority(int id);

// The legacy alert number of an identifier: below 1000 the identifier, 1000-1024 give 999, above 1024
// the identifier - 1024.
int AlertNumberOfId(int id);

// The standard BAM identifier of the nine identifiers that have one, with the fixed instance (0: the
// alert's own). False for every other identifier.
bool StandardBamId(int id, int& bamId, int& fixedInstance);
