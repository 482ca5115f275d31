// The INS navigation status (NSR) and the heartbeat (HBT) of connected systems.
#pragma once

// The INS navigation status: thirteen status letters and two countdowns (seconds, -1 idle).
struct NavigationStatusRecord {
    // The NSR fields in the order 3, 4, 7, 8, 1, 2, 9, 10, 5, 6, 11, 12, 13; 'N' shows nothing.
    char letters[13] = {'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N'};
    int integrityCountdown = -1;
    int heartbeatCountdown = -1;
    // The input source on which the last accepted NSR arrived (-1 none yet): the sensors configured on it
    // are the ones its letters speak of.
    int IntegritySource = -1;
};

// The sentences run from the start character to the last field, without the checksum. An invalid
// sentence changes nothing and gives false.
// Stores the thirteen letters and sets the integrity countdown to 70; the heartbeat countdown stays.
bool ParseNsr(const char* sentence, NavigationStatusRecord& record);
// Writes the status letter and the interval (whole seconds, rounded up) only when the sentence carries them.
bool ParseHbt(const char* sentence, char& status, int& interval);

// The one-second count of both countdowns. When one of them runs out while the other has run out too, the
// status letters go back to 'N' and the lost-integrity caution is raised.
void CountDownNavigationStatus();
