// The S-57 importer: calls into the engine's import component, per-cell logs, answers and finalisation.
#include "exchangeset/S57Importer.h"

#include "common/DayCountDate.h"
#include "engine/import/S57Dictionary.h"
#include "engine/store/ChartStore.h"
#include "engine/store/DatabaseRegistry.h"
#include "exchangeset/ImportReporter.h"
#include "exchangeset/LoadProgress.h"
#include "exchangeset/S63Manager.h"

#include <QApplication>
#include <QDateTime>
#include <QLocale>
#include <QMessageBox>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// Drives one engine catalogue manager to import S-57 cells and turns its events into status lines,
// logs and answers. ImportExchangeSet stores the cell, database and folder names, connects,
// configures and runs the import; the sink passes events to OnStage, OnMessage and OnCellDone,
// which rely on those stored names. cellRefused links both sides: an answer sets it, OnCellDone
// reads it as not loaded, and HandleImportFailure uses it to tell a refused cell from a real
// failure. The first successful import after BeginSession leaves a marker file, which a successful
// Finalize removes.
constexpr char kMarkerFile[] = "dravn-updating.dat";
const std::string kRule(44, '-');

bool ContainsNoCase(const std::string& text, const std::string& what)
{
    const auto it = std::search(text.begin(), text.end(), what.begin(), what.end(), [](char a, char b) {
        // tolower is undefined for negative values, which a plain char can hold for non-ASCII
        // text, hence the casts.
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return it != text.end();
}

bool ContainsS57Importer(const std::string& text, const char* what)
{
    return text.find(what) != std::string::npos;
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find('\n', start)) != std::string::npos; start = at + 1)
        lines.push_back(text.substr(start, at - start));
    // The rest after the last newline is added as well, so text ending in a newline yields a final
    // empty line, and empty text yields one empty line.
    lines.push_back(text.substr(start));
    return lines;
}

// Searched for inside a line without regard to case; spacing, such as the two blanks after
// [LG0101], has to match the engine's wording.
const char* const kInsignificant[] = {
    "Error: [LG0101]  meaningless value of 'watlev' in <Underwater/awash rock>",
    "Error: [LG0063] (T1553) value of 'scamin' is above compilation scale (object is invisible)",
};

bool Insignificant(const std::string& line)
{
    for (const char* text : kInsignificant)
        if (ContainsNoCase(line, text))
            return true;
    return false;
}

} // namespace

// ---- event sink ----

void S57Importer::Cm93v3CatManagerSink::OnStage(const std::string& stage)
{
    if (importer_)
        importer_->OnStage(stage);
}

void S57Importer::Cm93v3CatManagerSink::OnMessage(int type, const std::string& cell, const std::string& text,
                                                  int* answer)
{
    // OnMessage writes through the pointer without testing it, so a null answer is stopped here.
    if (importer_ && answer)
        importer_->OnMessage(type, cell, text, answer);
}

void S57Importer::Cm93v3CatManagerSink::OnCellDone(const std::string& cell, std::uint32_t flags)
{
    if (importer_)
        importer_->OnCellDone(cell, flags);
}

// ---- connection ----

S57Importer::~S57Importer()
{
    // The sink holds a pointer back to this object, so it must be unregistered before the importer
    // is gone.
    Disconnect();
}

// May be called before each import: an existing connection is kept, and with it the manager's
// settings.
HRESULT S57Importer::Connect()
{
    if (connected && catalogueManager)
        return S_OK;
    catalogueManager = std::make_unique<ce::CatalogueManager>();
    sink = std::make_unique<Cm93v3CatManagerSink>(this);
    // The manager gets a bare pointer; the importer keeps owning the sink, which has to stay alive
    // until Unadvise.
    catalogueManager->Advise(sink.get());
    connected = true;
    return S_OK;
}

void S57Importer::Disconnect()
{
    if (!connected)
        return;
    // The order matters: stop a running import, unregister the sink, and only then destroy the
    // sink and the manager that could still call it.
    if (importing && catalogueManager)
        catalogueManager->Abort();
    if (catalogueManager)
        catalogueManager->Unadvise();
    sink.reset();
    catalogueManager.reset();
    connected = false;
}

// Arms the marker even when there is no manager; in that case 0 is returned and nothing is
// started.
int S57Importer::BeginSession()
{
    writeMarker = true;
    return catalogueManager ? catalogueManager->Start() : 0;
}

// Needs a connected manager. Each setting is made only while the earlier ones succeeded, so the
// caller gets the first error, and later settings, including the remaining option pairs, are
// skipped.
HRESULT S57Importer::ConfigureImport(const std::string& database)
{
    if (database.empty())
        return E_INVALIDARG;
    if (!catalogueManager)
        return E_UNEXPECTED;
    try {
        const QDateTime now = QDateTime::currentDateTime();
        double whole = 0;
        const QDate day = now.date();
        const QTime time = now.time();
        EncodeDayCountDate({day.year(), day.month(), day.day(), time.hour(), time.minute(), time.second(), 0},
                           whole);
        const double exact = DayCountNow();
        HRESULT hr = catalogueManager->SetDatabaseName(database);
        if (hr >= 0)
            hr = catalogueManager->SetImportDate(whole);
        if (hr >= 0)
            hr = catalogueManager->SetImportDate(exact);
        if (hr >= 0)
            hr = catalogueManager->SetKeyAttributeName("ID");
        for (const auto& [option, value] : {std::pair{4, 1}, {5, 3}, {1, 1}, {2, 0}, {8, 1}})
            if (hr >= 0)
                hr = catalogueManager->SetOption(option, value);
        // Positive success codes are folded into S_OK, so the caller sees either S_OK or an error.
        return hr < 0 ? hr : S_OK;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

// Runs the import and returns when the engine's call returns. A refused cell can also give true,
// through HandleImportFailure, so true does not prove that the cell was loaded; OnCellDone reports
// that.
bool S57Importer::ImportExchangeSet(const std::string& source, const std::string& database,
                                    const std::string& cell, const std::string& folder, int kind)
{
    std::error_code ec;
    if (source.empty() || !fs::is_directory(source, ec) || database.empty())
        return false;
    cellName = cell;
    databaseName = database;
    databaseFolder = folder;
    sourceFolder = source;
    importKind = kind;
    if (Connect() < 0) {
        ShowMessage("ERROR: S63 Import components are not correctly installed.");
        return false;
    }
    // The installed databases stand for the component that registers them.
    newDatabase = !ce::DatabaseRegistry::Find(databaseName).has_value();

    HRESULT hr = S_OK;
    if (ConfigureImport(databaseName) >= 0) {
        // Disconnect reads this flag to decide whether an import has to be aborted. It is cleared
        // after the catch block, so an exception cannot leave it set.
        importing = true;
        try {
            hr = catalogueManager->ImportFolder(QString::fromStdString(sourceFolder));
        } catch (...) {
        }
        importing = false;
        if (newDatabase) {
            // A new database that does not open after the import is taken off the register.
            if (const auto installed = ce::DatabaseRegistry::Find(databaseName)) {
                if (!ce::ChartStore::Open(installed->folder, false))
                    ce::DatabaseRegistry::Remove(databaseName);
            }
            newDatabase = false;
        }
    }
    if (hr < 0)
        return HandleImportFailure(hr);
    if (writeMarker) {
        // The folder and file name are joined without a separator, so databaseFolder must end with
        // one.
        std::ofstream marker(databaseFolder + kMarkerFile, std::ios::binary | std::ios::trunc);
        marker << databaseName << "\r\n";
        // Later imports of the same session find the flag cleared and leave the marker alone.
        writeMarker = false;
    }
    return true;
}

// Turns an engine error into a message for both logs and returns false. The one exception is a
// refused cell, which returns true with nothing logged.
bool S57Importer::HandleImportFailure(HRESULT hr)
{
    std::string message;
    // HRESULT is signed, so it is cast to compare with the unsigned hexadecimal codes.
    switch (static_cast<std::uint32_t>(hr)) {
    case 0x80070057u:
        // After a skip or stop answer this code is the expected end of the cell, not a fault. The
        // flag is used up here, so the same code without a new refusal counts as an error.
        if (cellRefused) {
            cellRefused = false;
            return true;
        }
        message = "Import cancelled due to critical errors in the S57 system components or import data.";
        break;
    case 0x800703E3u:
    case 0x800704C7u:
        Log("(Loading process aborted by user)...");
        LogFile("(Loading process aborted by user)", true);
        message = "The operation was cancelled by the user.";
        break;
    case 0x800703F4u:
        message = "The configuration registry key could not be read.";
        break;
    case 0x8000FFFFu:
        message = "An unexpected critical error occurred in the S57 components.";
        break;
    case 0x80004005u:
        // The engine's own text is preferred here, with a general one when it has none.
        message = LastError().empty() ? std::string("Internal error.") : LastError();
        break;
    default:
        message = "Internal error.";
    }
    LogFile("Import aborted, error message: " + message, true);
    Log("Import aborted, error message: " + message);
    return false;
}

// Only passes the request to the engine; the result of the import still comes through
// ImportExchangeSet. True is returned even when nothing is connected.
bool S57Importer::Cancel()
{
    if (connected && catalogueManager)
        catalogueManager->Abort();
    return true;
}

HRESULT S57Importer::Finalize(const std::string& database, const std::string& folder, bool full)
{
    if (database.empty())
        return E_INVALIDARG;
    if (!catalogueManager)
        return E_UNEXPECTED;
    // With both at -1, the next progress event becomes the new starting point of the time
    // estimate, so values from an earlier finalisation do not distort it.
    progressStartTime = -1.0;
    progressStartPercent = -1;
    catalogueManager->SetDatabaseName(database);
    const HRESULT hr = catalogueManager->Finalize(full);
    if (hr >= 0) {
        std::error_code ec;
        // Removed only after success, so a failed finalisation leaves the marker in place. An
        // absent marker is no error. The folder must end with a separator here too.
        fs::remove(folder + kMarkerFile, ec);
    }
    return hr;
}

// Picks out the logs of imports that broke off: a regular .LLL file counts as unfinished when the
// cell has no entry under "cells" and the text holds none of the four outcome phrases.
void S57Importer::RemoveUnfinishedCellLogs(const std::string& databaseFolder)
{
    std::error_code ec;
    for (fs::directory_iterator it(databaseFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path log = it->path();
        // The extension is compared with its case, and folders and symbolic links are passed over.
        if (log.extension() != ".LLL" || !it->is_regular_file(ec) || it->is_symlink(ec))
            continue;
        std::error_code stored;
        // The stem is the name without .LLL, so GB123456.LLL is checked against cells/GB123456.
        if (fs::exists(fs::path(databaseFolder) / "cells" / log.stem(), stored))
            continue;
        std::ifstream in(log, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        bool finished = false;
        // These phrases must stay equal to the fileWord texts of OnCellDone, or the logs of
        // finished cells would count as unfinished.
        for (const char* outcome :
             {"Loaded successfully", "NOT loaded", "Loaded with Errors", "Loaded with Warnings"})
            finished = finished || text.find(outcome) != std::string::npos;
        if (!finished) {
            std::error_code removed;
            fs::remove(log, removed);
        }
    }
}

std::string S57Importer::LastError() const
{
    return catalogueManager ? catalogueManager->LastError() : std::string();
}

// Answers from the cache when it can. Only names that were found are cached, so an unknown code is
// looked up again on each call and gives an empty string.
std::string S57Importer::AgencyName(std::uint32_t code)
{
    if (const auto it = agencyCache.find(code); it != agencyCache.end())
        return it->second;
    try {
        const ce::S57AgencyInfo* agency =
            ce::S57Dictionary::Instance().AgencyByCode(static_cast<std::int32_t>(code));
        if (!agency || agency->name.empty())
            return {};
        agencyCache[code] = agency->name;
        return agency->name;
    } catch (...) {
        return {};
    }
}

void S57Importer::ShowMessage(const std::string& text)
{
    if (messageHandler) {
        messageHandler(text);
        return;
    }
    // A message box needs a QApplication. In a program with only a QCoreApplication, or with none,
    // and without a handler, the text is dropped.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QMessageBox::information(nullptr, QStringLiteral("Skarvon Chart Loading"),
                                 QString::fromStdString(text));
}

// ---- events ----

void S57Importer::OnStage(const std::string& stage)
{
    // The word stem matches "Verifying" as well as "verification". While the simple verifier is
    // active, such a stage is not announced.
    if (g_s63Manager && !g_s63Manager->simpleVerifierActive && ContainsNoCase(stage, "verif")) {
        Status("verifying...");
        LogFile(cellName + " S57 Verification", true);
        return;
    }
    if (ContainsNoCase(stage, "compi")) {
        Status("compiling...");
        LogFile(cellName + " CM93/3 Compilation", true);
    }
}

// The answer goes both ways: the value set on entry is taken into account for error messages, and
// on return 0 continues, 1 skips the cell and anything else stops the import. Other kinds of
// message are answered with 0.
void S57Importer::OnMessage(int type, const std::string& cell, const std::string& text, int* answer)
{
    try {
        if (type == ce::kCatMessageCellStart) {
            // Cleared at each cell start, so that a refusal does not carry over to the next cell.
            cellRefused = false;
            const QDateTime now = QDateTime::currentDateTime();
            const QLocale locale = QLocale::system();
            AppendToCellLog(CellFileBase(cell),
                            locale.toString(now.date(), QLocale::ShortFormat).toStdString() + " " +
                                locale.toString(now.time(), QLocale::LongFormat).toStdString() +
                                " Starting Import for " + cell + "\n");
            *answer = 0;
            return;
        }
        if ((type == ce::kCatMessageErrors || type == 8) && !text.empty()) {
            LogFile(cellName + " Errors/Warnings:", true);
            LogFile(kRule, false, true);
            // Only cells whose names begin with NO have the insignificant warnings counted instead
            // of listed.
            const bool suppress = cellName.compare(0, 2, "NO") == 0;
            const std::vector<std::string> lines = SplitLines(text);
            int suppressed = 0;
            std::vector<std::string> shown;
            bool critical = false, decided = false;
            for (const std::string& line : lines) {
                if (ContainsS57Importer(line, "Chart:") || ContainsS57Importer(line, "Loading chart"))
                    continue;
                // Only the first line that is not a chart heading decides. "Critical Errors" there
                // makes the message critical, unless the line also says "Non critical errors";
                // later lines cannot change it.
                if (!decided) {
                    critical = ContainsS57Importer(line, "Critical Errors") &&
                               !ContainsS57Importer(line, "Non critical errors");
                    decided = true;
                }
                if (suppress && Insignificant(line)) {
                    ++suppressed;
                    continue;
                }
                std::string clean = line;
                // The text was split at newlines only, so lines ending in CR LF still carry the
                // CR.
                std::erase(clean, '\r');
                shown.push_back(clean);
                LogFile(clean, false, true);
            }
            char countLine[96];
            std::snprintf(countLine, sizeof countLine, "(%d insignificant warnings were supressed)",
                          suppressed);
            if (suppressed > 0)
                LogFile(countLine, false, true);
            const std::string base = CellFileBase(cell.substr(0, 8));
            std::ofstream log(base + ".LLL", std::ios::app | std::ios::binary);
            if (!log)
                return;
            log << "Import Errors/Warnings:"
                << "\n--------------------------------------------\n";
            for (const std::string& line : shown)
                log << line << "\n";
            if (suppressed > 0)
                log << countLine << "\n";
            log.close();
            // A critical message turns continue into skip, but leaves a stop request as it is.
            if (critical && *answer == 0)
                *answer = 1;
            // Without a user only continue and skip remain: an answer other than 1 becomes 0, so a
            // stop request turns into continue.
            if (automaticAnswers) {
                if (*answer != 1)
                    *answer = 0;
            } else {
                // Here the reply alone decides, replacing the critical preset: 1 becomes 0
                // (continue), 2 becomes 1 (skip), and any other reply becomes 2 (stop).
                const int reply = AskImportMessage(text, cellName);
                *answer = reply == 1 ? 0 : reply == 2 ? 1 : 2;
            }
            const char* outcome = *answer == 0   ? "(Import of file continued)"
                                  : *answer == 1 ? "(Import of file was skipped)"
                                                 : "(Import was stopped)";
            // Both skip and stop count as refused, which OnCellDone and HandleImportFailure look
            // at afterwards.
            if (*answer != 0)
                cellRefused = true;
            LogFile(outcome, false, true);
            LogFile(kRule, false, true);
            AppendToCellLog(base, std::string(outcome) + "\n" + kRule + "\n");
            return;
        }
        *answer = 0;
        if (type == ce::kCatMessageFinalizeProgress || type == 64) {
            char* end = nullptr;
            long percent = std::strtol(text.c_str(), &end, 10);
            // Text that is not wholly a number counts as finished: "45" gives 45, while "45%" or
            // an empty text gives 100.
            if (text.empty() || *end != 0)
                percent = 100;
            std::string timeText;
            const double now = DayCountNow();
            if (percent == 100) {
                timeText = "Please wait...";
            } else if (progressStartPercent == -1) {
                // The first percentage seen is the baseline. Speed is measured from it, not from
                // 0, because finalising may already be under way.
                progressStartTime = now;
                progressStartPercent = static_cast<int>(percent);
                timeText = "Estimating remaining time...";
            } else if (percent > progressStartPercent) {
                // From 10 percent to 30 percent in 20 minutes is one minute per percent, and 101 -
                // 30 leaves about 71 minutes. Testing for real progress avoids a division by zero;
                // without progress the time text stays empty.
                timeText = RemainingTimeText((now - progressStartTime) / (percent - progressStartPercent) *
                                             (101 - percent));
            }
            if (progressData)
                progressData->Set(static_cast<int>(percent), 100, "Finalizing import...", timeText);
        }
    } catch (...) {
        *answer = 0;
    }
}

// Ends a cell: chooses one outcome from the flags, shows it, removes leftover files, tells the
// owning thread and closes the cell's log entry with the outcome word.
void S57Importer::OnCellDone(const std::string& cell, std::uint32_t flags)
{
    const std::string base = CellFileBase(cell);
    // A refusal noted by OnMessage outranks the flags, so a skipped cell is not reported as loaded
    // even when the engine passes 0.
    const bool notLoaded = (flags & 0x10000000u) || cellRefused;
    // The status line, the cell log's word and the log file's text of each outcome.
    struct Outcome {
        const char* status;
        // RemoveUnfinishedCellLogs searches the logs for these words, so a change here must be
        // made there too.
        const char* fileWord;
        const char* logText;
    };
    static constexpr Outcome kNotLoaded{"NOT loaded (See Log)", "NOT loaded", " NOT loaded"};
    static constexpr Outcome kLoaded{"loaded successfully", "Loaded successfully", " loaded successfully"};
    static constexpr Outcome kErrors{"loaded with ERRORS (See Log)", "Loaded with Errors",
                                     " loaded with Errors"};
    static constexpr Outcome kWarnings{"loaded with WARNINGS (See Log)", "Loaded with Warnings",
                                       " loaded with Warnings"};
    static constexpr Outcome kNone{"", "", ""};
    // The first match wins, so the worst outcome is shown: 0xC0000000 has both the error and the
    // warning bit and is reported as errors. Flags with none of the tested bits give empty texts.
    const Outcome& outcome = notLoaded             ? kNotLoaded
                             : flags == 0          ? kLoaded
                             : flags & 0x80000000u ? kErrors
                             : flags & 0x40000000u ? kWarnings
                             : flags & 0x20000000u ? kLoaded
                                                   : kNone;
    const std::string fileWord = outcome.fileWord;
    const std::string logText = outcome.logText;
    Status(outcome.status);
    std::error_code ec;
    // Some of these files may not exist, so the error code is ignored.
    for (const char* suffix : {".L00", ".err", "_verify.log", ".log"})
        fs::remove(base + suffix, ec);
    // With the empty outcome neither branch calls the owning thread, so it hears of neither
    // success nor failure.
    if (notLoaded) {
        if (ownerThread)
            ownerThread->CellFailed(cellName);
    } else if (!fileWord.empty() && ownerThread && g_s63Manager) {
        ownerThread->CellLoaded(cellName);
        if (g_s63Manager->simpleVerifierActive)
            g_s63Manager->cellVersions[1] = g_s63Manager->cellVersions[0];
    }
    LogFile(cellName + logText, true);
    // Kind 2 puts the cancellation note ahead of the outcome; the blank line sets this import
    // apart from the next one in the same file.
    AppendToCellLog(
        base, (importKind == 2 ? std::string("INFO: This is a cell cancellation update.\n") : std::string()) +
                  fileWord + "\n\n");
}

// Filters as OnMessage does, leaving out chart headings, carriage returns and, for NO cells, the
// insignificant warnings. The two must change together, or the report and the log would show
// different lines.
std::string ImportReportText(const std::string& message, const std::string& cell)
{
    const bool suppress = cell.compare(0, 2, "NO") == 0;
    std::string report = "Chart: " + cell;
    int suppressed = 0;
    for (const std::string& line : SplitLines(message)) {
        if (ContainsS57Importer(line, "Chart:") || ContainsS57Importer(line, "Loading chart"))
            continue;
        if (suppress && Insignificant(line)) {
            ++suppressed;
            continue;
        }
        std::string clean = line;
        std::erase(clean, '\r');
        // The newline goes before each line, so the report does not end with an added line break.
        report += "\n" + clean;
    }
    if (suppressed > 0)
        report += "\n(" + std::to_string(suppressed) + " insignificant warnings were supressed)";
    return report;
}

// Asks the owning thread first, then the report window. With neither, 1 is returned, which
// OnMessage turns into continue.
int S57Importer::AskImportMessage(const std::string& message, const std::string& cell)
{
    if (ownerThread)
        return ownerThread->PostImportMessage(message, cell);
    if (reportWindow)
        return reportWindow(message, cell);
    return 1;
}

// ---- helpers ----

void S57Importer::LogFile(const std::string& text, bool stamped, bool indented) const
{
    // This callback and the two below are optional; without one, its text is dropped.
    if (OnLogFile)
        OnLogFile(text, stamped, indented);
}

void S57Importer::Log(const std::string& text) const
{
    if (OnLog)
        OnLog(text, 0, 0);
}

void S57Importer::Status(const std::string& text) const
{
    if (OnStatus)
        OnStatus(text);
}

// Gives the common stem to which callers add .LLL, .err and the other suffixes. No separator is
// inserted, so databaseFolder must end with one.
std::string S57Importer::CellFileBase(const std::string& cell) const
{
    // Reported names are cell names; anything that could leave the folder is cut away.
    std::string name = cell;
    // A separator becomes an underscore, so a/b turns into a_b and names no subfolder.
    for (char& c : name)
        if (c == '/' || c == '\\')
            c = '_';
    if (name == "." || name == "..")
        name = "_";
    return name.size() < 15 ? databaseFolder + name : name;
}

void S57Importer::AppendToCellLog(const std::string& base, const std::string& text) const
{
    // Append mode collects the start line, messages and outcome of a cell in one file, and keeps
    // those of earlier imports. Binary mode stops Windows from turning newlines into CR LF.
    std::ofstream log(base + ".LLL", std::ios::app | std::ios::binary);
    if (log)
        log << text;
}

// Takes days, the unit in which OnMessage measures time. 1.5 splits into 1 whole day and a
// fraction of 0.5, which gives 12 hours and 0 minutes, so the text ends in "1 days, 12 hours".
std::string RemainingTimeText(double days)
{
    if (days < 0)
        return "Unknown";
    std::string text = "Estimated time remaining: ";
    // Remembers where the parts begin, so the end of the method can tell whether one was added.
    const std::size_t start = text.size();
    const long whole = static_cast<long>(days);
    const double fraction = days - whole;
    const long hours = static_cast<long>(fraction * 24);
    // The small addition keeps a value that rounding left just under a whole minute from being cut
    // to the minute below. The remainder by 60 drops the minutes already counted as hours.
    const long minutes = static_cast<long>(fraction * 24 * 60 + 1e-9) % 60;
    char part[48];
    if (whole != 0) {
        std::snprintf(part, sizeof part, "%ld days, ", whole);
        text += part;
    }
    if (hours != 0) {
        std::snprintf(part, sizeof part, "%ld hours, ", hours);
        text += part;
    }
    if (minutes != 0) {
        std::snprintf(part, sizeof part, "%ld minutes, ", minutes);
        text += part;
    }
    // Each part ends with a comma and a blank, so the last two characters are cut. With no part
    // added, less than a minute is left.
    if (text.size() > start)
        text.resize(text.size() - 2);
    else
        text += "Less than 1 minute";
    return text;
}
