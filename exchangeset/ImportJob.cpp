// What a load is about: the description lines of the load log, the copy of the data server's product
// listing, the BASE media a source requires and the register of installed media.
#include "exchangeset/S63Manager.h"

#include "exchangeset/S63Paths.h"
#include "exchangeset/S63Results.h"
#include "platform/win/ProgramFolder.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;

namespace {

// The second argument counts all files, base cells included: 5 cells in 12 files are reported as 7
// updates.
std::string CountLine(int cells, int files)
{
    char text[96];
    std::snprintf(text, sizeof text, "Media contains %d cells and %d updates", cells, files - cells);
    return text;
}

// The format needs three %s. With fewer, find returns npos and replace throws out_of_range.
std::string ThreeValues(const char* format, const S63_CD& medium)
{
    std::string text = format;
    for (const std::string& value : {medium.DataServerName(), medium.exchangeSetType, medium.week})
        text.replace(text.find("%s"), 2, value);
    return text;
}

// Copies a file over an old copy and makes the copy writable.
bool CopyWritable(const std::string& from, const std::string& to)
{
    std::error_code ec;
    // The old copy goes first, because copy_file without options refuses an existing target.
    if (fs::exists(to, ec) && !fs::remove(to, ec))
        return false;
    if (!fs::copy_file(from, to, ec) || ec)
        return false;
    // Replaces all permission bits, so a read-only source does not leave a copy that the next
    // import cannot remove.
    fs::permissions(
        to, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read,
        ec);
    return !ec;
}

} // namespace

// Appends to the caller's lines and changes nothing else. An exception is swallowed, and lines
// added before it remain.
void S63Manager::DescribeImportJob(std::vector<std::string>& lines) const
{
    try {
        // A media listing takes precedence; the single medium is then not looked at.
        if (mediaListing.listingRead) {
            lines.push_back("Starting import of " + mediaListing.mediaName);
            lines.push_back("(" + mediaListing.serviceName + ")");
            return;
        }
        const S63_CD& m = medium;
        const int files = static_cast<int>(m.cells.size());
        // Before the medium has been checked its fields describe nothing yet, so no line is added.
        if (!m.authChecked)
            return;
        // The order of the branches matters: an overlay is described as such even if other flags
        // are set as well.
        if (m.isAIO) {
            const std::string job = m.week.empty()
                                        ? std::string("UKHO Admiralty Information Overlay (AIO), Unencrypted")
                                        : "UKHO Admiralty Information Overlay (AIO), Issue: " + m.week;
            lines.push_back("Starting import of " + job);
            lines.push_back(CountLine(m.baseCellCount, files));
        } else if (m.isPlainS57) {
            lines.push_back("Starting import of S57 cells from '" + m.sourceFolder + "' to database '" +
                            TargetDatabase + "'");
            lines.push_back(CountLine(m.baseCellCount, files));
        } else if (m.isChartStick || m.isNautisk || m.isChartCo) {
            // These sources are described by their heading alone, without a count line.
            const char* format = m.isChartStick ? "Ostrel ENC Kelvask (%s %s CD, Issue: %s)"
                                 : m.isNautisk  ? "Nautisk Exchange Set (%s %s CD, Issue: %s)"
                                                : "ChartCo Exchange Set (%s %s CD, Issue: %s)";
            lines.push_back("Starting import of " + ThreeValues(format, m));
        } else {
            lines.push_back("Starting import of " + ThreeValues("%s %s CD, Issue: %s", m));
            lines.push_back(CountLine(m.baseCellCount, files));
        }
    } catch (...) {
    }
}

// Returns 0 when both files are copied, -35 when the source lacks one or the data server code
// cannot name a folder, kSkipped for plain S57 or an unchecked medium, and kUnspecified when a
// folder or a copy cannot be made.
int S63Manager::CopyProductsFile()
{
    try {
        const S63_CD* m = &medium;
        std::string products;
        if (mediaListing.listingRead) {
            // The set's own product listing, with the serial file of the first medium chosen.
            const auto& sets = mediaListing.exchangeSets;
            if (sets.empty())
                return -35;
            const int first = mediaListing.FirstSelected();
            // With nothing selected, or no serial path on the selected medium, the first medium of
            // the listing stands in. The list is known not to be empty here.
            m = first >= 0 && !sets[static_cast<std::size_t>(first)].medium.serialPath.empty()
                    ? &sets[static_cast<std::size_t>(first)].medium
                    : &sets.front().medium;
            products = s63paths::Under(mediaListing.folder, "INFO/PRODUCTS.TXT");
        } else {
            if (m->isPlainS57 || !m->authChecked)
                return s63::kSkipped;
            products = s63paths::Under(m->sourceFolder, "INFO/PRODUCTS.TXT");
        }
        const std::string& code = m->dataServerCode;
        // The code becomes a folder name below Products. A slash, backslash or dot in it would
        // lead to another place, so such a code is refused before any folder is made.
        if (products.empty() || !s63paths::FileExists(products) || !s63paths::FileExists(m->serialPath) ||
            code.empty() || code.find_first_of("/\\.") != std::string::npos)
            return -35;
        const std::string root = ProgramPath("S63SYS/Products").toStdString();
        const std::string folder = root + "/" + code;
        std::error_code ec;
        for (const std::string& f : {root, folder, folder + "/INFO", folder + "/ENC_ROOT"}) {
            fs::create_directories(f, ec);
            // The folder itself is tested and not the return value of create_directories, which is
            // false for a folder that already exists.
            if (!fs::is_directory(f, ec))
                return s63::kUnspecified;
        }
        // Both files are needed; a failure of the second leaves the first in place and still
        // reports the error.
        if (!CopyWritable(m->serialPath, folder + "/SERIAL.ENC") ||
            !CopyWritable(products, folder + "/INFO/PRODUCTS.TXT"))
            return s63::kUnspecified;
        return 0;
    } catch (...) {
        return s63::kException;
    }
}

bool S63Manager::CheckRequiredBases(const S63_CD& own, std::vector<std::string>& missing) const
{
    // Kind and number form the name of a medium, so kind "B" and number 2 give "B2". The set folds
    // entries that name the same medium.
    std::set<std::string> wanted;
    for (const auto& [key, entry] : own.statusList.entries)
        wanted.insert(entry.kind + std::to_string(entry.number));
    return bases.FindMissing(own.statusList, missing, wanted);
}

std::string S63Manager::BasesFilePath()
{
    // Loading and saving both take the path from here, which keeps them on the same file.
    return ProgramPath("S63SYS/bases.dat").toStdString();
}

namespace {

// The register's folder must be there; a missing file is made empty. 0, -11 or -57.
int PrepareBasesFile(const std::string& path)
{
    std::error_code ec;
    if (!fs::is_directory(fs::path(path).parent_path(), ec))
        return -11;
    // The stream is opened only when the file does not exist; opening it for writing would empty
    // an existing register.
    if (!fs::exists(path, ec) && !std::ofstream(path, std::ios::binary))
        return -57;
    return 0;
}

} // namespace

int S63Manager::LoadBases()
{
    try {
        const std::string path = BasesFilePath();
        // On a first run this leaves an empty file, so the reading below finds a file to open.
        if (const int rc = PrepareBasesFile(path); rc < 0)
            return rc;
        return bases.LoadFromFile(path);
    } catch (...) {
        return s63::kException;
    }
}

int S63Manager::SaveBases()
{
    try {
        const std::string path = BasesFilePath();
        std::error_code ec;
        // Only the folder has to exist; it is not created here, and its absence gives -11.
        if (!fs::is_directory(fs::path(path).parent_path(), ec))
            return -11;
        return bases.SaveToFile(path);
    } catch (...) {
        return s63::kException;
    }
}

int S63Manager::RegisterBase(const S63_BaseEntry& entry)
{
    try {
        // An invalid entry is refused before it can reach the register or the file.
        if (!entry.IsValid())
            return s63::kUnspecified;
        // A medium of the same date replaces its namesake; only a later one stays.
        const auto it = bases.entries.find(entry.Key());
        // A held entry that is itself invalid does not block the new one, whatever its date.
        if (it != bases.entries.end() && it->second.IsValid() && it->second.date > entry.date)
            return s63::kSkipped;
        // The register in memory changes before the file does, so after a failed save the entry is
        // held in memory only.
        bases.Put(entry);
        return SaveBases();
    } catch (...) {
        return s63::kException;
    }
}

S63_BaseEntry S63_CD::MakeBaseEntry() const
{
    S63_BaseEntry entry;
    entry.dataServerCode = dataServerCode;
    entry.week = week;
    entry.date = publicationDate;
    // Every type other than "BASE" is filed as an update.
    entry.kind = exchangeSetType == "BASE" ? "B" : "U";
    entry.number = mediumNumber;
    // Code "XY", type "UPDATE" and week "W05" give "XY UPDATE W05".
    entry.description = dataServerCode + " " + exchangeSetType + " " + week;
    return entry;
}

void S63Manager::Log(const std::string& text, int a, int b) const
{
    // Logging is optional: without a listener the text is dropped, here and in the two methods
    // below.
    if (OnLog)
        OnLog(text, a, b);
}

void S63Manager::LogFile(const std::string& text, bool stamped, bool indented) const
{
    if (OnLogFile)
        OnLogFile(text, stamped, indented);
}

void S63Manager::ReplaceLastLog(const std::string& text) const
{
    if (OnReplaceLastLog)
        OnReplaceLastLog(text);
}

bool S63Manager::AskYesNo(const std::string& text) const
{
    // An installed handler takes precedence and is called on the caller's own thread.
    if (askYesNo)
        return askYesNo(text);
    // A message box needs a widgets application; without one the answer is no.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    bool yes = false;
    const auto ask = [&] {
        yes = QMessageBox::question(nullptr, QStringLiteral("Skarvon Chart Loading"),
                                    QString::fromStdString(text)) == QMessageBox::Yes;
    };
    // Widgets belong to the GUI thread. A worker passes the question there and waits, which also
    // keeps the captured answer alive until it is written. On the GUI thread itself a blocking
    // call would wait for itself forever, hence the direct call.
    if (QThread::currentThread() == QCoreApplication::instance()->thread())
        ask();
    else
        QMetaObject::invokeMethod(QCoreApplication::instance(), ask, Qt::BlockingQueuedConnection);
    return yes;
}
