// The station's settings archive.
#include "setup/SettingsBackup.h"

#include "state/DriveFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <filesystem>
#include <memory>

namespace {

// The entry limit applies to unpacked size. The archive limit applies twice, to the packed file
// and to the sum of the unpacked entries.
constexpr qint64 kEntryLimit = 16 * 1024 * 1024;
constexpr qint64 kArchiveLimit = 64 * 1024 * 1024;
constexpr zip_int64_t kMaxEntries = 256;

// These lists decide both what a backup collects and which names ReadSettingsArchive accepts, so a
// name added here takes effect on both sides.
const char* const kRecords[] = {"Dta4.res", "Dta42.res", "nmea24.res", "conf.res"};
const char* const kPrograms[] = {"Quimbor1.exe", "VrlConn.exe", "VrlConning.exe"};
const char* const kColours[] = {"s52-day.pal", "s52-dusk.pal", "s52-night.pal", "Monitor.cfg",
                                "HattelandDisplayType.txt"};
// This machine's registry: never carried to another station.
const char* const kRegistry = "registry.ini";
// What never comes back from another station.
const char* const kKeptHere[] = {"Dta4.res", "HattelandDisplayType.txt"};
// Moved into the Color folder only as a complete set.
const char* const kColourSet[] = {"s52-day.pal", "s52-dusk.pal", "s52-night.pal", "Monitor.cfg"};

// Closes an archive without writing anything, so each early return drops the unfinished work.
// After a successful zip_close the pointer must be released first, as the archive is already
// freed.
struct ZipDiscard {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileClose {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

bool Same(const QString& a, const char* b)
{
    return a.compare(QString::fromLatin1(b), Qt::CaseInsensitive) == 0;
}

template <std::size_t N> bool Listed(const QString& name, const char* const (&list)[N])
{
    for (const char* item : list)
        if (Same(name, item))
            return true;
    return false;
}

// The file of that name in the folder, ignoring case (the names come from another file system).
QString FindFile(const QString& folder, const char* name)
{
    const QDir dir(folder);
    // The exact name is tried first, so with two spellings in the folder the result does not
    // depend on the order of the listing.
    if (QFileInfo::exists(dir.filePath(QString::fromLatin1(name))))
        return dir.filePath(QString::fromLatin1(name));
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden))
        if (Same(entry, name))
            return dir.filePath(entry);
    return {};
}

// A member the backup writes: a bare, known file name.
bool SettingsMemberName(const QString& name)
{
    if (name.isEmpty() || name.size() > 64 || name.startsWith(QLatin1Char('.')))
        return false;
    // With separators and colons refused, an accepted name has no folder or drive part and is
    // placed directly in the folder chosen for it.
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
            return false;
    // Has to come before the test for the .ini ending, which would accept this name.
    if (Same(name, kRegistry))
        return false;
    return Listed(name, kRecords) || Listed(name, kPrograms) || Listed(name, kColours) ||
           name.endsWith(QStringLiteral(".ini"), Qt::CaseInsensitive);
}

// Where an entry goes: onto an existing file of the same name in any case, else under its own name.
QString TargetPath(const QString& folder, const QString& name)
{
    const QString existing = FindFile(folder, name.toLatin1().constData());
    return existing.isEmpty() ? QDir(folder).filePath(name) : existing;
}

} // namespace

// Pairs of name in the archive and path on disk. Files that are not found are left out, and the
// name keeps the spelling found on disk.
std::vector<std::pair<QString, QString>> SettingsBackupItems(const QString& programFolder)
{
    std::vector<std::pair<QString, QString>> items;
    auto add = [&](const QString& path) {
        if (!path.isEmpty())
            items.emplace_back(QFileInfo(path).fileName(), path);
    };
    for (const char* name : kRecords)
        add(FindFile(programFolder, name));
    const QDir dir(programFolder);
    const QStringList inis =
        dir.entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& ini : inis)
        if (!Same(ini, kRegistry))
            add(dir.filePath(ini));
    for (const char* name : kPrograms)
        add(FindFile(programFolder, name));
    const QString colour = FindFile(programFolder, "Color");
    for (const char* name : kColours)
        if (!colour.isEmpty())
            add(FindFile(colour, name));
    return items;
}

// Writes the archive beside the target and renames it at the end, so an earlier backup with the
// same digits stays until the new one is complete.
bool WriteSettingsBackup(const QString& programFolder, const QString& systemDigits)
{
    const QString root = ServiceDriveRoot();
    if (root.isEmpty())
        return false;
    // A read-only marker or a write-protected medium: no backup.
    // (The permission bits, not access(): the owner bit stands for the read-only attribute even for root.)
    const QFileInfo marker(QDir(root).filePath(QStringLiteral("dravn.xxx")));
    // A missing marker has no permission bits and ends the backup here as well.
    if (!(marker.permissions() & QFileDevice::WriteOwner) || !marker.isWritable())
        return false;
    const QString target =
        QDir(root).filePath(QStringLiteral("V-setup-") + systemDigits + QStringLiteral(".vsz"));
    const QString aside = target + QStringLiteral(".part");
    QFile::remove(aside);
    int error = 0;
    std::unique_ptr<zip_t, ZipDiscard> archive(
        zip_open(QFile::encodeName(aside).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error));
    if (!archive)
        return false;
    for (const auto& [name, path] : SettingsBackupItems(programFolder)) {
        // Start 0 and length -1 mean the whole file. Its contents are read only during zip_close,
        // so a file that becomes unreadable by then makes the whole backup fail there.
        zip_source_t* source = zip_source_file(archive.get(), QFile::encodeName(path).constData(), 0, -1);
        if (!source)
            continue;
        // Once added, the source belongs to the archive; it is freed here only when adding failed.
        if (zip_file_add(archive.get(), name.toUtf8().constData(), source,
                         ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0)
            zip_source_free(source);
    }
    // All the writing happens in this call. When it fails the archive stays open, and the
    // unique_ptr discards it on return.
    if (zip_close(archive.get()) != 0) {
        QFile::remove(aside);
        return false;
    }
    archive.release(); // closed
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(aside).toStdString(), QFile::encodeName(target).toStdString(),
                            ec);
    if (ec) {
        QFile::remove(aside);
        return false;
    }
    return true;
}

// Returns all entries or none. "damaged" stands for data that cannot be read or is too large,
// "foreign" for a readable archive whose contents do not fit a settings backup. The error text is
// left alone on success.
std::vector<ArchiveEntry> ReadSettingsArchive(const QByteArray& bytes, QString* error)
{
    auto refuse = [&](const char* why) {
        if (error)
            *error = QString::fromLatin1(why);
        return std::vector<ArchiveEntry>{};
    };
    if (bytes.isEmpty() || bytes.size() > kArchiveLimit)
        return refuse("damaged");
    zip_error_t zerror;
    zip_error_init(&zerror);
    // The 0 leaves ownership with the caller: libzip reads straight from the buffer, so bytes must
    // stay unchanged while the archive is open.
    zip_source_t* source =
        zip_source_buffer_create(bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0, &zerror);
    if (!source) {
        zip_error_fini(&zerror);
        return refuse("damaged");
    }
    // On success the archive takes over the source; on failure the source is still ours and is
    // freed below.
    std::unique_ptr<zip_t, ZipDiscard> archive(
        zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zerror));
    zip_error_fini(&zerror);
    if (!archive) {
        zip_source_free(source);
        return refuse("damaged");
    }
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count <= 0 || count > kMaxEntries)
        return refuse("foreign");
    std::vector<ArchiveEntry> entries;
    qint64 total = 0;
    bool settings = false;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &stat) != 0 ||
            !(stat.valid & ZIP_STAT_NAME) || !(stat.valid & ZIP_STAT_SIZE))
            return refuse("damaged");
        const QString name = QString::fromUtf8(stat.name);
        if (!SettingsMemberName(name))
            return refuse("foreign");
        // Compared without case because TargetPath would send both spellings to the same file.
        for (const ArchiveEntry& e : entries)
            if (e.name.compare(name, Qt::CaseInsensitive) == 0)
                return refuse("foreign");
        // Checked before the buffer is allocated. The first test keeps the cast and the sum within
        // range: four entries of 16 MiB just reach the total of 64 MiB, and any further byte is
        // refused.
        if (stat.size > static_cast<zip_uint64_t>(kEntryLimit) ||
            (total += static_cast<qint64>(stat.size)) > kArchiveLimit)
            return refuse("damaged");
        std::unique_ptr<zip_file_t, ZipFileClose> file(
            zip_fopen_index(archive.get(), static_cast<zip_uint64_t>(i), 0));
        if (!file)
            return refuse("damaged");
        ArchiveEntry entry{name, QByteArray(static_cast<qsizetype>(stat.size), '\0')};
        zip_int64_t done = 0;
        // zip_fread may deliver less than asked, hence the loop. Getting 0 before the stated size
        // is reached means the member is too short.
        while (done < static_cast<zip_int64_t>(stat.size)) {
            const zip_int64_t n =
                zip_fread(file.get(), entry.bytes.data() + done, stat.size - static_cast<zip_uint64_t>(done));
            if (n <= 0)
                return refuse("damaged");
            done += n;
        }
        // Reading on to the end checks the member's CRC.
        char more = 0;
        // A result of 1 means the member is longer than its stated size, a negative one that
        // reading or the check failed.
        if (zip_fread(file.get(), &more, 1) != 0)
            return refuse("damaged");
        settings = settings || Same(name, "Corvana.ini");
        entries.push_back(std::move(entry));
    }
    if (!settings)
        return refuse("foreign");
    return entries;
}

// Works in three steps: write each file beside its target, swap them in while keeping the old
// ones, then either drop the kept files or undo the swaps. A false return comes with the replaced
// files put back as far as the renames allow.
bool RestoreSettingsEntries(const std::vector<ArchiveEntry>& entries, const QString& programFolder)
{
    int colours = 0;
    for (const ArchiveEntry& e : entries)
        colours += Listed(e.name, kColourSet) ? 1 : 0;
    // Counting to 4 works as a completeness test only because ReadSettingsArchive has refused
    // duplicate names. With three of the four present, those three go to the program folder
    // instead.
    const bool colourSet = colours == 4;
    QString colourFolder = FindFile(programFolder, "Color");
    if (colourSet && colourFolder.isEmpty()) {
        colourFolder = QDir(programFolder).filePath(QStringLiteral("Color"));
        if (!QDir().mkpath(colourFolder))
            return false;
    }
    // Every file written aside first; renamed into place only when all were written.
    std::vector<std::pair<QString, QString>> moves;
    auto dropAsides = [&] {
        for (const auto& move : moves)
            QFile::remove(move.first);
    };
    for (const ArchiveEntry& e : entries) {
        if (Listed(e.name, kKeptHere))
            continue;
        const QString folder = colourSet && Listed(e.name, kColourSet) ? colourFolder : programFolder;
        const QString target = TargetPath(folder, e.name);
        const QString aside = target + QStringLiteral(".restoring");
        QFile file(aside);
        // The flush matters because write may only have filled the buffer, and a full disk can
        // show up as late as this. The current file is not in moves yet, so it is removed
        // separately.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(e.bytes) != e.bytes.size() ||
            !file.flush()) {
            file.remove();
            dropAsides();
            return false;
        }
        file.close();
        moves.emplace_back(aside, target);
    }
    // All or nothing: each replaced file is kept until every new one is in place, and put back when one
    // cannot be renamed.
    auto path = [](const QString& p) { return std::filesystem::path(QFile::encodeName(p).toStdString()); };
    auto keptOf = [](const QString& target) { return target + QStringLiteral(".replaced"); };
    std::vector<std::pair<QString, bool>> done; // target, whether an old file was kept
    std::size_t next = 0;
    // next stays at the move that failed. With five files and a failure at index 2, done holds
    // moves 0 and 1 to be undone, and the files aside for 2 to 4 are still to be deleted.
    for (; next < moves.size(); ++next) {
        const auto& [aside, target] = moves[next];
        std::error_code ec;
        // A folder in a file's place is not moved aside: the rename fails on it. (A missing target reports
        // an error code too, which is no failure.)
        const bool existed = std::filesystem::is_regular_file(path(target), ec);
        ec.clear();
        if (existed)
            std::filesystem::rename(path(target), path(keptOf(target)), ec);
        if (!ec)
            std::filesystem::rename(path(aside), path(target), ec);
        if (ec) {
            // The old file was already moved away when the second rename failed. This move never
            // gets into done, so it is put back here.
            if (existed && std::filesystem::exists(path(keptOf(target))))
                std::filesystem::rename(path(keptOf(target)), path(target), ec);
            break;
        }
        done.emplace_back(target, existed);
    }
    const bool all = next == moves.size();
    // After success this deletes the kept files. After a failure it puts old files back and
    // removes new ones that had no predecessor.
    for (auto it = done.rbegin(); it != done.rend(); ++it) {
        std::error_code ec;
        if (all)
            std::filesystem::remove(path(keptOf(it->first)), ec);
        else if (it->second)
            std::filesystem::rename(path(keptOf(it->first)), path(it->first), ec);
        else
            std::filesystem::remove(path(it->first), ec);
    }
    // Does nothing after success, since next has then reached the end.
    for (; next < moves.size(); ++next)
        QFile::remove(moves[next].first);
    return all;
}
