// The day's dead-reckoning log: one entry per estimated position placed, dead reckoning started from one,
// or dead reckoning ended, appended to Log/DRyymmdd.txt of the program folder (8-bit text).
#pragma once

#include "platform/geodesy/GeoTypes.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

enum DrLogKind : int {
    kDrLogManualEp = 1,   // an EP symbol placed with "Mark EP"
    kDrLogSelectedEp = 2, // dead reckoning started from a picked EP symbol
    kDrLogAutoDr = 3,     // "Auto DR" from the lines of position
    kDrLogCancelled = 4,  // "DR off"
};

struct DrLogLop {
    int number = 1; // 1-6
    GeoPoint pointA;
    std::string value; // the value panel's text
    std::string age;   // the age panel's text
};

struct DrLogEntry {
    int kind = kDrLogAutoDr;
    GeoPoint position;
    float cog = 0.0f;
    float sog = 0.0f;
    std::vector<DrLogLop> lops; // kinds 1 and 3: the ticked LOPs in order
    GeoPoint gps;               // kind 4: the position sensor's position
};

// The entry's lines, its checksum line and the empty line after it; `local` is the PC's local time.
std::string DrLogEntryText(const DrLogEntry& entry, const QDateTime& local);
// Appends the entry to the file of the day of `local`; false when it could not be written.
bool AppendDrLogEntry(const DrLogEntry& entry, const QDateTime& local);
