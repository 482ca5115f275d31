// Rows of a comma-separated file: quoted fields may hold commas, doubled quotes and line breaks.
#pragma once

#include <QString>

#include <string>
#include <string_view>
#include <vector>

namespace present {

using CsvRow = std::vector<std::string>;

// The rows of a CSV text, header included; a trailing line break ends the last row.
std::vector<CsvRow> ParseCsv(std::string_view text);
// The rows of a CSV file; empty with *error when it cannot be read.
std::vector<CsvRow> ReadCsvFile(const QString& path, std::string* error = nullptr);

} // namespace present
