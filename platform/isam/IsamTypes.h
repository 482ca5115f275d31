// File definitions and status codes of the ISAM store.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Status of every ISAM operation: 0 is success.
enum IsamStatus : std::int16_t {
    kIsamOk = 0,
    kIsamDuplicateKey = 2,   // an add met a unique key already present
    kIsamOpenFailed = 12,    // the data or index file is missing or not ours
    kIsamCreateFailed = 19,  // the file exists already or cannot be made
    kIsamBadArgument = 22,   // unknown file or index number, short buffer
    kIsamNotOpen = 26,       // the file number is not open
    kIsamIoError = 35,       // the underlying store failed
    kIsamNoCurrent = 100,    // no current record for a rewrite or delete
    kIsamNotFound = 101,     // a search found nothing
    kIsamEndOfIndex = 102,   // first/next/previous ran past the end
    kIsamNotInitialised = 47 // the session was not initialised
};

// Segment modes of a key.
constexpr std::uint16_t kSegSignedInt = 8; // signed little-endian integer, ordered numerically
constexpr std::uint16_t kSegUpperText = 2; // text compared upper-case

struct IsamSegment {
    std::uint16_t offset;
    std::uint16_t length;
    std::uint16_t mode;
};

struct IsamIndexDef {
    int keyLength;   // with duplicates: the segments plus 4 bytes of record position
    bool duplicates; // false: a second record with the same key is refused with kIsamDuplicateKey
    std::vector<IsamSegment> segments;
};

struct IsamFileDef {
    std::string name;           // data file name without extension; the index file is name + ".idx"
    int dataFileNumber;         // indexes take the numbers that follow
    int recordLength;           // fixed length, or the fixed part of a variable-length record
    std::uint16_t dataFileMode; // bit 0x04: variable-length records
    std::vector<IsamIndexDef> indexes;
};

constexpr std::uint16_t kIsamVariableLength = 0x04;

// File-information selector for the data file's mode.
constexpr int kIsamInfoFileMode = 3;
