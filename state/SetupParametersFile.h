// The settings record file dta4.res: the record byte for byte, then its CRC-32 (seeded 3145), little-endian.
#pragma once

#include "state/SetupParameters.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// mmsi while no record has been loaded: nothing is saved then.
constexpr std::int32_t kNoRecordMmsi = 27071947;
// validity_marker of every record the display program writes.
constexpr std::int32_t kRecordValidityMarker = 1234;
constexpr int kSettingsFileSize = static_cast<int>(sizeof(TSetupParameters)) + 4;

// CRC of the record bytes, seeded 3145, no inversion.
std::uint32_t SetupParametersCrc(const TSetupParameters& record);

enum class SettingsFileState {
    Valid,   // whole file, CRC matches
    Missing, // no file, or it cannot be opened
    Damaged, // CRC mismatch or shorter than record + CRC
};

// Reads `path` into `record`: the bytes that are there (a short file leaves the rest as it was) and the
// check of the stored CRC. Shared by both programs.
SettingsFileState ReadSettingsFile(const QString& path, TSetupParameters& record);
// Writes record and CRC aside and renames over `path`; the previous file stays whole on any failure.
bool WriteSettingsFile(const QString& path, const TSetupParameters& record);

// A damaged record file is moved aside ("dta4.res.damaged", or ".damaged.2" and on when that is taken) so
// that no later save overwrites what it held. The name it now has; empty when it could not be moved.
QString KeepDamagedSettingsFile(const QString& path);

// What a load found wrong with the record file, for the operator.
struct SettingsFileProblem {
    QString file;                            // the record file
    std::string reason;                      // why it was not used
    QString keptAs;                          // where its bytes are now, or empty
    std::vector<std::string> repairedFields; // fields of a valid record that held impossible values
};

// What a load gives when there is no usable record: the display program's new-record defaults, or the
// all-zero record of the set-up program.
enum class NewRecord { Defaults, Zero };

// Both programs' load of dta4.res in `folder` into `record`. A missing file gives a fresh record: with
// NewRecord::Defaults ship 100 x 25 m, NAVTEX all, option 31, mmsi 27071947; with NewRecord::Zero all
// zero. A damaged file with Corvana.ini beside it gives a zero record that keeps only tcp_adr entry 6, for
// the ini file to refill; a damaged file without the ini file gives the fresh record, never the damaged
// bytes; the damaged file is kept aside. Every text buffer ends in NUL afterwards, and a flag or number
// holding an impossible value takes the fresh record's value. Returns what was found; `problem` says what
// was wrong and where.
SettingsFileState LoadSettingsRecord(const QString& folder, TSetupParameters& record,
                                     NewRecord fresh = NewRecord::Defaults,
                                     SettingsFileProblem* problem = nullptr);

// The operator's text for a damaged record file: what was wrong, where it is kept, what was reset and what
// to do (`advice`).
QString DamagedSettingsText(const SettingsFileProblem& problem, const QString& advice);

// The display program's load: LoadSettingsRecord of the program folder into SetupParameters, then
// navtex_option3 is 7.
SettingsFileState LoadSetupParameters(SettingsFileProblem* problem = nullptr);

// True once the start-up has loaded its initials and a record (or the ini file) supplied an MMSI.
bool SetupParametersSavable();

// Filled by the main window: copies the live control states into the record before it is written.
extern std::function<void()> RefreshSetupParametersFromControls;

// The display program's save: nothing unless SetupParametersSavable(). Refreshes the control fields,
// sets validity_marker 1234 and writes dta4.res in the program folder. A failure is silent. True when
// the file was written.
bool SaveSetupParameters();
