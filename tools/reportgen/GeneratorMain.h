// The command line of a report generator: "screen <text> <background> <face>", "print" or "pdf <path>".
// On failure the reason goes to <program>_error.txt in the program folder and the exit code is 1.
#pragma once

#include "ReportPages.h"

#include <functional>

// `build` lays out the report from the input files in `dataFolder`; false with the reason in `error`.
using ReportBuilder = std::function<bool(const QString& dataFolder, ReportDocument& doc, QString& error)>;

int GeneratorMain(int argc, char** argv, const char* program, const char* folder, const ReportBuilder& build);
