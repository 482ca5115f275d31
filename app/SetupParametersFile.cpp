// The settings record file dta4.res and the load rules both programs share.
#include "app/SetupParametersFile.h"

#include "common/Crc32.h"
#include "platform/win/AtomicFile.h"
#include "platform/win/ProgramFolder.h"

#include <QFileInfo>

#include <cstring>
#include <string>

namespace {

// Reads, checks and writes the settings record, stored as its raw bytes followed by a four-byte
// CRC. LoadSettingsRecord is the way in at start: it reads the file, replaces missing or damaged
// content and ends every text. WriteSettingsFile produces the form that ReadSettingsFile accepts,
// so the two must change together.
constexpr std::size_t kRecordSize = sizeof(TSetupParameters);

void SetNewRecordDefaults(TSetupParameters& r)
{
    std::memset(&r, 0, sizeof r);
    r.mmsi = kNoRecordMmsi;
    r.boat_length = 100;
    r.boat_width = 25;
    r.boat_transducer = 0;
    r.navtex_all = true;
    r.navtex_option2 = 31;
}

// Every text buffer ends in NUL, whatever the file held, so no reader runs past it.
void TerminateTexts(TSetupParameters& r)
{
    // The reference keeps the array type, so sizeof gives the buffer's length; a plain auto would
    // give a pointer's size.
    for (auto& text : r.sensor_txt)
        text[sizeof text - 1] = '\0';
    for (auto& text : r.tcp_adr)
        text[sizeof text - 1] = '\0';
    for (auto& text : r.vsd_destinations)
        text[sizeof text - 1] = '\0';
    r.name[sizeof r.name - 1] = '\0';
}

} // namespace

// Covers every byte of the record, so a change of layout or seed makes existing files read as
// damaged.
std::uint32_t SetupParametersCrc(const TSetupParameters& record)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&record);
    std::uint32_t crc = kFileCrcSeed;
    for (std::size_t i = 0; i < kRecordSize; ++i)
        crc = Crc32Update(bytes[i], crc);
    return crc;
}

// Missing leaves the record untouched, but Damaged has already copied the file's bytes into it.
// The caller must discard or replace them.
SettingsFileState ReadSettingsFile(const QString& path, TSetupParameters& record)
{
    std::string bytes;
    if (ReadFileBytes(path, bytes) != FileReadStatus::Ok)
        return SettingsFileState::Missing;
    // A short file fills only the start of the record and the rest keeps its earlier content; a
    // longer one is cut at the record's size.
    std::memcpy(&record, bytes.data(), std::min(bytes.size(), kRecordSize));
    if (bytes.size() < static_cast<std::size_t>(kSettingsFileSize))
        return SettingsFileState::Damaged;
    const auto* tail = reinterpret_cast<const std::uint8_t*>(bytes.data() + kRecordSize);
    const std::uint32_t stored = tail[0] | (tail[1] << 8) | (tail[2] << 16) | (std::uint32_t(tail[3]) << 24);
    return stored == SetupParametersCrc(record) ? SettingsFileState::Valid : SettingsFileState::Damaged;
}

bool WriteSettingsFile(const QString& path, const TSetupParameters& record)
{
    std::string bytes(reinterpret_cast<const char*>(&record), kRecordSize);
    const std::uint32_t crc = SetupParametersCrc(record);
    // Lowest byte first, as the reader expects: 0x12345678 is stored as 78 56 34 12.
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>((crc >> (8 * i)) & 0xFF));
    return WriteFileAtomically(path, bytes);
}

// The returned state describes the file as found, even when the record now holds defaults or
// zeros.
SettingsFileState LoadSettingsRecord(const QString& folder, TSetupParameters& r, NewRecord fresh)
{
    std::memset(&r, 0, sizeof r);
    r.mmsi = kNoRecordMmsi;
    const SettingsFileState state = ReadSettingsFile(PathUnder(folder, "dta4.res"), r);
    auto setFresh = [&] {
        if (fresh == NewRecord::Defaults)
            SetNewRecordDefaults(r);
        else
            std::memset(&r, 0, sizeof r);
    };
    if (state == SettingsFileState::Missing) {
        setFresh();
    } else if (state == SettingsFileState::Damaged) {
        if (QFileInfo::exists(PathUnder(folder, "Corvana.ini"))) {
            // The ini file restores the mirrored settings; only the first peer station's address is kept.
            char peer[sizeof r.tcp_adr[5]];
            // Saved before the record is cleared. These bytes come from a damaged file and may
            // lack an end, which TerminateTexts supplies below.
            std::memcpy(peer, r.tcp_adr[5], sizeof peer);
            std::memset(&r, 0, sizeof r);
            std::memcpy(r.tcp_adr[5], peer, sizeof peer);
        } else {
            // Damaged bytes are never used as settings.
            setFresh();
        }
    }
    // Runs for a valid file too, since a matching CRC does not prove that the texts were ended. A
    // text that fills its whole buffer loses its last character.
    TerminateTexts(r);
    return state;
}
