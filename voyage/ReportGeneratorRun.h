// One run of a report generator program: started from the generator folder with one command, waited for
// in 100 ms steps, judged by its error file and exit code.
#pragma once

#include <QString>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

struct ReportGeneratorNames {
    const char* program; // "VrlReportRoute"
    const char* kind;    // "route" or "charts", in the messages
    const char* report;  // "route report" or "chart report", in the exception text
};

// Commands of the report workers.
enum ReportCommand : int { kReportNone = 0, kReportScreen = 1, kReportPrint = 2, kReportPdf = 3 };

// The words after the program: "screen <text> <background> <face>", "print" or "pdf <path>"; empty for
// another command.
std::vector<std::string> ReportCommandArguments(int command, const std::int32_t colours[3], const QString& pdf);

// "Route" or "Charts": the kind as a message begins with it.
std::string CapitalisedKind(const char* kind);

// The folder of the generator programs: [Reports] GeneratorFolder of Corvana.ini, else the folder of the
// running program, where the build installs them.
QString ReportGeneratorFolder();

// Runs the generator; true on success. `stop` ends the wait early (the generator keeps running), and then
// `abandoned` is set and nothing is judged. On failure `error` holds the reason.
bool RunReportGenerator(const ReportGeneratorNames& names, const std::vector<std::string>& arguments,
                        const std::atomic<bool>& stop, bool& abandoned, std::string& error);
