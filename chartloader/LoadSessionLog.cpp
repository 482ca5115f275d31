// The session log file of the loader jobs and the closing SUMMARY block of a load.
#include "chartloader/ChartLoadThread.h"

#include "common/DayCountDate.h"
#include "common/SessionLogLine.h"
#include "exchangeset/LoadProgress.h"
#include "exchangeset/S57Importer.h"
#include "exchangeset/S63Manager.h"
#include "platform/win/ProgramFolder.h"

#include <QDate>

#include <cstdio>

namespace {

// Turns the outcome of a load into the closing summary and writes it to the screen log and the
// session log file. WriteSummary matches loaded and failed file names with the database contents
// by cell name and keeps the finished text in SummaryLines. WriteSummaryCounts then puts out those
// lines, followed by the totals, so it has to run after WriteSummary. With SummaryLines empty it
// gives just the completion text and the totals.
const std::string kRule(73, '-');

// Cell base name -> file extensions, from file names "NAME.EXT".
std::map<std::string, std::vector<std::string>> ByCell(const std::vector<std::string>& files)
{
    std::map<std::string, std::vector<std::string>> map;
    for (const std::string& file : files) {
        // The last dot starts the extension: "CELL1.001" gives base "CELL1" and stores "001". A
        // name without a dot is its own base and stores an empty extension.
        const std::size_t dot = file.rfind('.');
        std::string extension = dot == std::string::npos ? std::string() : file.substr(dot);
        std::string base = file;
        // The loop removes each occurrence, so "A.000.000" becomes "A". The test for an empty
        // extension is needed because find would match an empty string at 0 forever and the loop
        // would not end.
        if (!extension.empty())
            for (std::size_t at; (at = base.find(extension)) != std::string::npos;)
                base.erase(at, extension.size());
        std::erase(extension, '.');
        map[base].push_back(extension);
    }
    return map;
}

// Empty parts are skipped, so {"000", "", "001"} gives "000,001". An empty result means there was
// no extension at all, and callers then leave the cell out of their list.
std::string Joined(const std::vector<std::string>& parts)
{
    std::string text;
    for (const std::string& part : parts)
        if (!part.empty())
            text += (text.empty() ? "" : ",") + part;
    return text;
}

std::string CellLine(const char* what, const S57_VerifyData& record, const std::string& extensions)
{
    DateTimeParts parts;
    char date[16] = "";
    // A cell with updates shows the date of its update, one without shows its issue date. If the
    // date cannot be decoded the text stays empty. Day 5 of month 3 begins "05.03.".
    if (DecodeDayCountDate(record.updateNumber > 0 ? record.updateDate : record.issueDate, parts))
        std::snprintf(date, sizeof date, "%02d.%02d.%04d", parts.day, parts.month, parts.year);
    // snprintf cuts the line at 255 characters, so a very long extension list is shortened instead
    // of running over the buffer.
    char line[256];
    std::snprintf(line, sizeof line, "Cell: %s  (Edition %d, Update %d, Issue date %s) %s: %s",
                  record.cellName.c_str(), record.edition, record.updateNumber, date, what,
                  extensions.c_str());
    return line;
}

} // namespace

void ChartLoadThread::WriteLogFile(const std::string& text, bool stamped, bool indented)
{
    AppendSessionLogLine(LogFileName, text, stamped, indented);
}

std::string SessionLogFileName()
{
    // The name changes with the calendar day, so sessions named on the same day share one file.
    const QString day = QDate::currentDate().toString(QStringLiteral("yyMMdd"));
    return ProgramPath(QStringLiteral("Log/S63Import %1.log").arg(day)).toStdString();
}

void ChartLoadThread::WriteSummary(const std::map<std::string, S57_VerifyData>& contents,
                                   const std::vector<std::string>& loaded,
                                   const std::vector<std::string>& failed)
{
    // An exception while the text is built is swallowed here: the caller does not see it, and
    // SummaryLines keeps the lines gathered up to then.
    try {
        SummaryLines.clear();
        // Not const, unlike the failed map: cells found in the database are erased below, and what
        // remains is reported as withdrawn.
        auto loadedMap = ByCell(loaded);
        const auto failedMap = ByCell(failed);
        std::map<std::uint32_t, std::vector<std::string>> authorities;
        int counted = 0;
        if (!contents.empty() && !loadedMap.empty())
            for (const auto& [name, record] : contents) {
                const auto it = loadedMap.find(record.cellName);
                if (it == loadedMap.end())
                    continue;
                const std::string extensions = Joined(it->second);
                if (extensions.empty())
                    continue;
                // Lines are grouped by agency code, and the map's order puts the groups out by
                // ascending code.
                authorities[static_cast<std::uint32_t>(record.agencyCode)].push_back(
                    CellLine("Cells files loaded", record, extensions));
                ++counted;
                loadedMap.erase(it);
            }
        SummaryLines.push_back(kRule);
        SummaryLines.push_back("SUMMARY");
        SummaryLines.push_back("");
        // The count is needed because matched cells have left loadedMap. After one successful cell
        // the map is empty but counted is 1, so the load is not reported as having changed
        // nothing.
        if (counted == 0 && loadedMap.empty() && failedMap.empty()) {
            SummaryLines.push_back("No changes to SENC.");
            SummaryLines.push_back("");
            return;
        }
        for (const auto& [agency, lines] : authorities) {
            // Without an importer the name is left blank, but the group is still listed.
            SummaryLines.push_back("Issuing authority: " +
                                   (LoadProgress.g_s57Importer
                                        ? LoadProgress.g_s57Importer->AgencyName(agency)
                                        : std::string()));
            SummaryLines.insert(SummaryLines.end(), lines.begin(), lines.end());
            SummaryLines.push_back("");
        }
        // A load whose database contents were not read cannot tell withdrawn cells from loaded ones.
        if (!loadedMap.empty() && !contents.empty()) {
            SummaryLines.push_back(
                "The following cells have been withdrawn and are no longer available for display:");
            std::string line;
            int onLine = 0;
            bool any = false;
            for (const auto& [name, extensions] : loadedMap) {
                line += name + ", ";
                // Eight names fill a line, and the last ", " is cut off. Ten withdrawn cells give
                // one line of eight and, from the remainder handled after the loop, one of two.
                if (++onLine == 8) {
                    SummaryLines.push_back(line.substr(0, line.size() - 2));
                    line.clear();
                    onLine = 0;
                    any = true;
                }
            }
            if (!line.empty()) {
                SummaryLines.push_back(line.substr(0, line.size() - 2));
                any = true;
            }
            if (any)
                SummaryLines.push_back("");
        }
        if (!failedMap.empty()) {
            SummaryLines.push_back(
                "WARNING! The cell files listed below were NOT LOADED. Review logs for details.");
            SummaryLines.push_back(kRule);
            for (const auto& [name, extensions] : failedMap) {
                const std::string joined = Joined(extensions);
                if (joined.empty())
                    continue;
                const auto it = contents.find(name);
                // A cell missing from the contents has no edition, update number or date to print,
                // so it gets the shorter wording.
                if (it == contents.end())
                    SummaryLines.push_back("Cell: " + name +
                                           " (Not present in SENC) Cell files NOT LOADED: " + joined);
                else
                    SummaryLines.push_back(CellLine("Cells files NOT LOADED", it->second, joined));
            }
            SummaryLines.push_back(kRule);
            SummaryLines.push_back(
                "WARNING! The cell files listed above were NOT LOADED. Review logs for details.");
            SummaryLines.push_back("");
        }
        // Drops the empty line that ended the last section, as WriteSummaryCounts adds its own
        // after the block. The vector cannot be empty here, since the heading lines were already
        // added.
        SummaryLines.pop_back();
    } catch (...) {
    }
}

void ChartLoadThread::WriteSummaryCounts()
{
    // The abort flag chooses the wording, so this has to run before a job's closing steps set that
    // flag to true.
    const std::string completion =
        LoadProgress.LoadAbortRequested ? "Import stopped by user" : "Import completed";
    Log(completion, false, true);
    Log("", false, true);
    WriteLogFile(completion, true, false);
    WriteLogFile("", false, false);
    if (!SummaryLines.empty()) {
        for (const std::string& line : SummaryLines) {
            Log(line, false, true);
            WriteLogFile(line, false, false);
        }
        WriteLogFile("", false, false);
        Log("", false, true);
    }
    const int skipped = g_s63Manager ? g_s63Manager->medium.skippedCells : 0;
    const int deselected = g_s63Manager ? g_s63Manager->medium.deselectedCells : 0;
    char line[128];
    // The lambda refers to the buffer itself, so each call prints whatever snprintf wrote last;
    // format the line first, then call it.
    const auto both = [&] {
        Log(line, false, true);
        WriteLogFile(line, false, false);
    };
    std::snprintf(line, sizeof line, "Cell files successfully loaded from this exchange set:     %d",
                  LoadedCount);
    both();
    std::snprintf(line, sizeof line, "Cell files not loaded from this exchange set:     %d",
                  static_cast<int>(FailedCells.size()));
    both();
    // The skipped total includes the cells the user deselected. With 12 skipped and 3 deselected,
    // this line shows 9 and the next one 3.
    std::snprintf(line, sizeof line, "Cell files skipped (Equivalent or newer present in SENC):  %d",
                  skipped - deselected);
    both();
    if (deselected > 0) {
        std::snprintf(line, sizeof line, "Cell files skipped (Deselected by user):     %d", deselected);
        both();
    }
    WriteLogFile("", false, false);
    WriteLogFile("", false, false);
}
