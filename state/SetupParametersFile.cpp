// The settings record file dta4.res and the load rules both programs share.
#include "state/SetupParametersFile.h"

#include "common/Crc32.h"
#include "platform/win/AtomicFile.h"
#include "platform/win/ProgramFolder.h"
#include "state/SettingsRecordChecks.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <string>

namespace {

// Loads, checks and saves the settings record as raw memory followed by four CRC bytes. A load
// reads the file, compares the CRC, then picks between the bytes read, a fresh record and a nearly
// empty one for the ini file to refill. Whichever it picks then has its texts terminated and its
// impossible values repaired. A damaged file is renamed only after its contents and size have been
// examined. The reader and writer share the in-memory layout of TSetupParameters, so changing that
// struct changes the file format.
constexpr std::size_t kRecordSize = sizeof(TSetupParameters);

void SetNewRecordDefaults(TSetupParameters& r)
{
    // Clears padding as well as fields, because the CRC and the file cover every byte of the
    // struct.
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
    // The loops bind by reference so that sizeof gives the array's size and the write lands in the
    // record itself.
    for (auto& text : r.sensor_txt)
        text[sizeof text - 1] = '\0';
    for (auto& text : r.tcp_adr)
        text[sizeof text - 1] = '\0';
    for (auto& text : r.vsd_destinations)
        text[sizeof text - 1] = '\0';
    r.name[sizeof r.name - 1] = '\0';
}

} // namespace

std::uint32_t SetupParametersCrc(const TSetupParameters& record)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&record);
    std::uint32_t crc = kFileCrcSeed;
    for (std::size_t i = 0; i < kRecordSize; ++i)
        crc = Crc32Update(bytes[i], crc);
    return crc;
}

SettingsFileState ReadSettingsFile(const QString& path, TSetupParameters& record)
{
    std::string bytes;
    if (ReadFileBytes(path, bytes) != FileReadStatus::Ok)
        return SettingsFileState::Missing;
    // Copied before the size and CRC checks, so a Damaged result still hands back the bytes found;
    // LoadSettingsRecord needs them to rescue one address.
    std::memcpy(&record, bytes.data(), std::min(bytes.size(), kRecordSize));
    if (bytes.size() < static_cast<std::size_t>(kSettingsFileSize))
        return SettingsFileState::Damaged;
    const auto* tail = reinterpret_cast<const std::uint8_t*>(bytes.data() + kRecordSize);
    // Lowest byte first: 78 56 34 12 in the file gives 0x12345678. The cast on the last byte keeps
    // a value of 0x80 or more from shifting into the sign bit of an int.
    const std::uint32_t stored = tail[0] | (tail[1] << 8) | (tail[2] << 16) | (std::uint32_t(tail[3]) << 24);
    return stored == SetupParametersCrc(record) ? SettingsFileState::Valid : SettingsFileState::Damaged;
}

bool WriteSettingsFile(const QString& path, const TSetupParameters& record)
{
    std::string bytes(reinterpret_cast<const char*>(&record), kRecordSize);
    const std::uint32_t crc = SetupParametersCrc(record);
    // Must mirror the byte order that ReadSettingsFile assembles.
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>((crc >> (8 * i)) & 0xFF));
    return WriteFileAtomically(path, bytes);
}

QString KeepDamagedSettingsFile(const QString& path)
{
    const QString base = path + QStringLiteral(".damaged");
    QString aside = base;
    // Tries .damaged, then .damaged.2 up to .damaged.999. If all are taken, the loop ends on an
    // existing name and the check below refuses the move.
    for (int n = 2; QFileInfo::exists(aside) && n <= 999; ++n)
        aside = base + QLatin1Char('.') + QString::number(n);
    // A rename never replaces a file: the name is free or the move fails.
    if (!QFileInfo::exists(aside) && QFile::rename(path, aside)) {
        qWarning().noquote() << "<Settings> damaged" << QDir::toNativeSeparators(path) << "kept as"
                             << QDir::toNativeSeparators(aside);
        return aside;
    }
    qWarning().noquote() << "<Settings> damaged" << QDir::toNativeSeparators(path)
                         << "could not be kept aside";
    return {};
}

namespace {

std::string DamageReason(const QString& path)
{
    const qint64 size = QFileInfo(path).size();
    if (size != kSettingsFileSize)
        return "it is " + std::to_string(size) + " bytes long instead of " +
               std::to_string(kSettingsFileSize);
    return "its checksum does not match its contents";
}

} // namespace

SettingsFileState LoadSettingsRecord(const QString& folder, TSetupParameters& r, NewRecord fresh,
                                     SettingsFileProblem* problem)
{
    // With a short file, whatever lies past its end stays zero instead of holding the caller's old
    // memory.
    std::memset(&r, 0, sizeof r);
    r.mmsi = kNoRecordMmsi;
    const QString path = PathUnder(folder, "dta4.res");
    const SettingsFileState state = ReadSettingsFile(path, r);
    auto setFresh = [&](TSetupParameters& record) {
        if (fresh == NewRecord::Defaults)
            SetNewRecordDefaults(record);
        else
            std::memset(&record, 0, sizeof record);
    };
    SettingsFileProblem found;
    found.file = path;
    if (state == SettingsFileState::Missing) {
        setFresh(r);
    } else if (state == SettingsFileState::Damaged) {
        // Measures the file on disk, so it has to run before the rename below.
        found.reason = DamageReason(path);
        if (QFileInfo::exists(PathUnder(folder, "Corvana.ini"))) {
            // The ini file restores the mirrored settings; only the first peer station's address is kept.
            char peer[sizeof r.tcp_adr[5]];
            // Set aside first, since the memset wipes the whole record. Index 5 is the sixth
            // entry.
            std::memcpy(peer, r.tcp_adr[5], sizeof peer);
            std::memset(&r, 0, sizeof r);
            std::memcpy(r.tcp_adr[5], peer, sizeof peer);
        } else {
            // Damaged bytes are never used as settings.
            setFresh(r);
        }
        found.keptAs = KeepDamagedSettingsFile(path);
    }
    // Needed for a Valid file too: a matching CRC shows the bytes are unchanged, not that the
    // texts are terminated.
    TerminateTexts(r);
    TSetupParameters defaults;
    setFresh(defaults);
    found.repairedFields = RepairRecordValues(r, defaults);
    // Filled in whatever the state, so callers must go by the returned state and repairedFields; a
    // Valid record can still have had fields replaced.
    if (problem)
        *problem = std::move(found);
    return state;
}

QString DamagedSettingsText(const SettingsFileProblem& problem, const QString& advice)
{
    // Both values go into one arg call, so a "%2" inside the path is not taken for a placeholder.
    QString text = QStringLiteral("The settings file %1 is damaged: %2.\n")
                       .arg(QDir::toNativeSeparators(problem.file), QString::fromStdString(problem.reason));
    if (!problem.keptAs.isEmpty())
        text += QStringLiteral("It is kept as %1.\n").arg(QDir::toNativeSeparators(problem.keptAs));
    else
        text += QStringLiteral(
            "It could not be kept aside and will be overwritten when the settings are saved.\n");
    text +=
        QStringLiteral("The settings it held are reset: ship name, MMSI and dimensions, antenna positions, "
                       "sensor ports, the past track and the last position. Values found in Corvana.ini "
                       "are used again.\n");
    return text + advice;
}
