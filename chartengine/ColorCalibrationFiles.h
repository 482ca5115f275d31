// The colour calibrator's files in the program's "Color" folder: S-52 colour definitions (.COL), monitor
// descriptions (.MON), palette tables (.PAL) and calibration reports (.CAL, palette table layout), and the
// records that hold a colour table in memory. Every reader opens, reads and closes its file; nothing stays.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct tagCOLOURTABLE {
    std::string token; // "NODTA", ...; empty ends the table for every consumer
    std::string name;
    double x = 0.0; // CIE 1931 chromaticity of the wanted colour
    double y = 0.0;
    double L = 0.0;     // wanted luminance, cd/m2
    std::int32_t R = 0; // device levels 0..255
    std::int32_t G = 0;
    std::int32_t B = 0;
    double difference = 0.0; // between the wanted colour and what R, G, B give on the monitor
};
using ColourTable = std::vector<tagCOLOURTABLE>;

// A colour table read from colour definitions, with the largest L among its entries.
struct ColourDefinitions {
    ColourTable table;
    double whiteLuminance = 0.0;
};

// Chromaticities (x, y) of the red, green and blue primaries.
using Primaries = std::array<std::array<double, 2>, 3>;

struct LuminanceEntry {
    std::int32_t level = 0;
    std::array<double, 3> luminance{}; // red, green, blue channel, cd/m2
};
using LuminanceTable = std::vector<LuminanceEntry>;

// One calibrated colour: its index in the chart engine's colour list (-1 for an unknown token) and the
// colour as 0x00BBGGRR.
struct tagCALCOLOR {
    std::int32_t index = -1;
    std::uint32_t color = 0;
};

// The fixed colour index of a token: 0..62 in the engine's colour order, BKAJ1/BKAJ2 as 61/62, LAND2 63;
// -1 for any other token (case-sensitive).
std::int32_t ColourTokenIndex(std::string_view token);

// Copies from `source` at `pos` until `separator` (consumed), the end, or `maximum` characters (the next
// character then starts the next field). Returns the field and advances `pos`.
std::string ReadField(std::string_view source, std::size_t& pos, std::size_t maximum, char separator);

// The value of `key` in the first section `section` of an ini-style file: exact, case-sensitive names,
// nothing trimmed. Values longer than `size` - 1 characters are cut.
std::optional<std::string> ReadConfigValue(const char* section, const char* key, std::size_t size,
                                           const QString& file);

std::optional<Primaries> ReadChromaticities(const QString& monitorFile);
// At most `entries` levels (count + 1 of the monitor file); nothing when a level lacks a channel or no
// level is listed.
std::optional<LuminanceTable> ReadLuminanceTable(int entries, const QString& monitorFile);

// Readers of the colour definition and palette table files; their messages go to the debug output.
std::optional<ColourDefinitions> read_color_table(const QString& file, std::string_view tableName);
std::optional<ColourTable> ReadPalFile(const QString& file, std::string_view tableName);

// Writes the table as a report in the monitor file's "output_format" unless the report exists already.
// 0 written or skipped, -1 when the file cannot be created.
int WriteCalibrationReport(const QString& reportFile, const ColourTable& table, std::string_view tableName,
                           const QString& monitorFile);

// Replaces `list` with (index, R + 256 G + 65536 B) of every entry up to the first empty token.
void TableToCalColors(const ColourTable* table, std::vector<tagCALCOLOR>* list);

// Decimal and integer conversions of a field as the C library reads them (leading blanks, a leading
// number, anything after it ignored, 0 when there is none), independent of the process locale.
double FieldToDouble(std::string_view text);
std::int32_t FieldToInt(std::string_view text);

// Sends one line to the debug output of the process.
void CalibratorMessage(std::string_view text);
