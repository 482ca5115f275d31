// Fuzz target: the program's own binary record files on arbitrary bytes: the settings record dta4.res as
// both programs load it, and the daily replay file. An input whose first byte is odd gets its record's
// check sum put right, so that the bytes get past the check into the loaded record.
#include "state/SettingsRepairs.h"
#include "state/SetupParametersFile.h"
#include "voyage/ReplayRecorder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Writes the input to disk as two files in one temporary folder and loads each through the
// program's own reader. The settings check may first patch the check sum, then loads the record
// under both fallbacks and tests the result; the replay check compares the loaded records with the
// raw bytes. Both rewrite their file on each input, so nothing carries over from the one before.
const QString& Folder()
{
    static QTemporaryDir dir;
    static const QString path = dir.path();
    return path;
}

bool WriteFile(const QString& path, const std::vector<std::uint8_t>& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A short write counts as a failure, so the readers are not judged on a file that differs from
    // the bytes in memory.
    return file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) ==
           static_cast<qint64>(bytes.size());
}

// The search in each text stops at the size of its array, so a missing terminator is found without
// reading into the next field.
bool TextsTerminated(const TSetupParameters& r)
{
    for (const auto& text : r.sensor_txt)
        if (!std::memchr(text, '\0', sizeof text))
            return false;
    for (const auto& text : r.tcp_adr)
        if (!std::memchr(text, '\0', sizeof text))
            return false;
    for (const auto& text : r.vsd_destinations)
        if (!std::memchr(text, '\0', sizeof text))
            return false;
    return std::memchr(r.name, '\0', sizeof r.name) != nullptr;
}

// The bytes are taken by value: the patched check sum stays in this copy, and the replay check
// still sees the input as it came.
void CheckSettingsRecord(std::vector<std::uint8_t> bytes)
{
    const std::size_t recordSize = sizeof(TSetupParameters);
    if (!bytes.empty() && (bytes[0] & 1) && bytes.size() >= static_cast<std::size_t>(kSettingsFileSize)) {
        TSetupParameters record;
        std::memcpy(&record, bytes.data(), recordSize);
        const std::uint32_t crc = SetupParametersCrc(record);
        // The check sum follows the record, low byte first: 0x11223344 is stored as 44 33 22 11.
        for (int i = 0; i < 4; ++i)
            bytes[recordSize + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
    }
    const QString folder = Folder();
    if (!WriteFile(QDir(folder).filePath(QStringLiteral("dta4.res")), bytes))
        return;
    for (NewRecord fresh : {NewRecord::Defaults, NewRecord::Zero}) {
        TSetupParameters record;
        const SettingsFileState state = LoadSettingsRecord(folder, record, fresh);
        if (!TextsTerminated(record))
            std::abort();
        // With Defaults as the fallback, a damaged file must leave the number that marks a new
        // record. The Zero pass is not held to this.
        if (state == SettingsFileState::Damaged && fresh == NewRecord::Defaults &&
            record.mmsi != kNoRecordMmsi)
            std::abort(); // damaged bytes never become settings
        if (state == SettingsFileState::Valid && fresh == NewRecord::Defaults)
            RepairSettingsAtStart(record);
    }
}

void CheckReplayFile(const std::vector<std::uint8_t>& bytes)
{
    const QString path = QDir(Folder()).filePath(QStringLiteral("Replay.rpl"));
    if (!WriteFile(path, bytes))
        return;
    const std::vector<ReplayRecord> records = ReadReplayFile(path.toStdString());
    // A partial record at the end is dropped by the integer division: if a record took 100 bytes,
    // a file of 250 would give 2.
    if (records.size() != bytes.size() / sizeof(ReplayRecord))
        std::abort();
    if (!records.empty() &&
        std::memcmp(records.data(), bytes.data(), records.size() * sizeof(ReplayRecord)) != 0)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 256 * 1024)
        return 0;
    const std::vector<std::uint8_t> bytes(data, data + size);
    CheckSettingsRecord(bytes);
    CheckReplayFile(bytes);
    return 0;
}
