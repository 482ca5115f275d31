// Calibrating the S-52 colours for the monitor: palette tables first, else the computation from the colour
// definitions and the monitor's primaries and luminance curves.
#include "chartengine/ColorCalibrator.h"

#include "platform/win/ProgramFolder.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

struct FileRow {
    // Searched for as the table name in both the palette and the definitions file, and printed as
    // the report's title.
    const char* table;
    const char* automatic; // null: no automatic palette table
    const char* palette;
    const char* definitions;
    const char* monitor;
    const char* report;
};

constexpr FileRow kS52Rows[] = {
    {"DAY", "Auto_S52-DAY.PAL", "S52-DAY.PAL", "S52-DAY.COL", "DAY.MON", "S52-DAY.CAL"},
    {"DUSK", "Auto_S52-DUSK.PAL", "S52-DUSK.PAL", "S52-DUSK.COL", "DUSK.MON", "S52-DUSK.CAL"},
    {"NIGHT", "Auto_S52-NIGHT.PAL", "S52-NIGHT.PAL", "S52-NIGHT.COL", "NIGHT.MON", "S52-NIGHT.CAL"},
};
// Same definitions and monitor files as the S-52 rows, so a computed INT-1 table equals the S-52
// one; only the palette and report files differ.
constexpr FileRow kInt1Rows[] = {
    {"DAY", nullptr, "INT1-DAY.PAL", "S52-DAY.COL", "DAY.MON", "INT1-DAY.CAL"},
    {"DUSK", nullptr, "INT1-DUSK.PAL", "S52-DUSK.COL", "DUSK.MON", "INT1-DUSK.CAL"},
    {"NIGHT", nullptr, "INT1-NIGHT.PAL", "S52-NIGHT.COL", "NIGHT.MON", "INT1-NIGHT.CAL"},
};
// Scheme to table: 0 day, 1 and 3 dusk, 2 and 4 night.
constexpr int kTableOfScheme[] = {0, 1, 2, 1, 2};

void Fail(const char* text)
{
    CalibratorMessage(std::string("<ColorCalibrator GetCalibratedTable> Error: ") + text);
}

std::array<double, 3> Times(const Matrix3& m, const std::array<double, 3>& v)
{
    std::array<double, 3> r{};
    for (int i = 0; i < 3; ++i)
        r[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
    return r;
}

// The computed table of a file row, its report written; nothing on failure (after the message).
std::optional<ColourTable> ComputeTable(const FileRow& row, const QString& folder)
{
    const QString monitor = PathUnder(folder, row.monitor);
    // "255" asks for 256 entries and a text without a number for one. A negative count leaves no
    // entries, so the luminance step below fails.
    const std::optional<std::string> count = ReadConfigValue("general", "count", 100, monitor);
    if (!count) {
        Fail("cannot read configuration file");
        return std::nullopt;
    }
    // A table never holds more than the 256 levels there are.
    const int entries = std::min(FieldToInt(*count), 255) + 1;
    const std::optional<Primaries> primaries = ReadChromaticities(monitor);
    if (!primaries) {
        Fail("cannot read phosphor chromticities");
        return std::nullopt;
    }
    const std::optional<LuminanceTable> luminances = ReadLuminanceTable(entries, monitor);
    if (!luminances) {
        Fail("cannot read luminance configuration information");
        return std::nullopt;
    }
    std::optional<ColourDefinitions> definitions =
        read_color_table(PathUnder(folder, row.definitions), row.table);
    if (!definitions) {
        Fail("cannot read Presentation Library input file");
        return std::nullopt;
    }
    // The matrix and its inverse depend only on the monitor's primaries, so one pair serves all
    // colours of the table.
    const std::optional<Matrix3> matrix = PrimariesMatrix(*primaries);
    if (!matrix) {
        Fail("cannot create normal matrix");
        return std::nullopt;
    }
    const std::optional<Matrix3> inverse = InvertMatrix(*matrix);
    if (!inverse) {
        Fail("cannot create inverted matrix");
        return std::nullopt;
    }
    for (tagCOLOURTABLE& colour : definitions->table) {
        if (colour.token.empty())
            break;
        CalibrateColour(*matrix, *inverse, colour, *luminances, definitions->whiteLuminance);
    }
    // A report that cannot be written also discards the computed table; one that exists already
    // does not.
    if (WriteCalibrationReport(PathUnder(folder, row.report), definitions->table, row.table, monitor) == -1)
        return std::nullopt;
    return std::move(definitions->table);
}

} // namespace

QString ColourFolder()
{
    return ProgramPath("Color");
}

int GetCalibratedTable(int scheme, std::vector<tagCALCOLOR>* list, bool int1)
{
    return GetCalibratedTable(scheme, list, int1, ColourFolder());
}

// Returns 0 with the list filled, or 1 on failure. The list is cleared before anything is tried,
// so old colours never survive a failure.
int GetCalibratedTable(int scheme, std::vector<tagCALCOLOR>* list, bool int1, const QString& folder)
{
    if (!list) {
        CalibratorMessage("<ColorCalibrator GetCalibratedTable> Error: colTable pointer was NULL");
        return 1;
    }
    list->clear();
    if (scheme < 0 || scheme > 4) {
        Fail("cannot read configuration file");
        return 1;
    }
    const FileRow& row = (int1 ? kInt1Rows : kS52Rows)[kTableOfScheme[scheme]];
    std::optional<ColourTable> table;
    // The automatic palette goes before the plain one, and the first that can be read wins. A
    // finished palette table is used as it stands, without the monitor file.
    for (const char* name : {row.automatic, row.palette}) {
        if (!name)
            continue;
        const QString file = PathUnder(folder, name);
        // A file that does not exist is passed over without a message. One that exists but cannot
        // be read leaves `table` empty, so the next source is tried.
        if (!file.isEmpty() && QFileInfo(file).isFile())
            table = ReadPalFile(file, row.table);
        if (table)
            break;
    }
    if (!table)
        table = ComputeTable(row, folder);
    if (!table)
        return 1;
    TableToCalColors(&*table, list);
    return 0;
}

// Each column holds the X, Y, Z that one primary gives per unit of luminance, so the matrix turns
// three channel luminances into the XYZ of their mixture. A primary at x 0.64, y 0.33 gives the
// column 1.939, 1, 0.091.
std::optional<Matrix3> PrimariesMatrix(const Primaries& p)
{
    Matrix3 m{};
    for (int c = 0; c < 3; ++c) {
        const double x = p[c][0];
        const double y = p[c][1];
        // Zero cannot be divided by; it is also what a coordinate missing in the monitor file
        // reads as.
        if (y == 0.0)
            return std::nullopt;
        m[0][c] = x / y;
        m[1][c] = 1.0;
        m[2][c] = (1.0 - x - y) / y;
    }
    return m;
}

std::optional<Matrix3> InvertMatrix(const Matrix3& m)
{
    Matrix3 adjugate{};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // Cofactor of m[c][r], transposed into the adjugate.
            const int r1 = (c + 1) % 3, r2 = (c + 2) % 3;
            const int c1 = (r + 1) % 3, c2 = (r + 2) % 3;
            // Taking the indexes cyclically puts the cofactor's sign into the order of the
            // factors, so no separate sign is needed. For r 0, c 1 this is m[2][1] * m[0][2] -
            // m[2][2] * m[0][1].
            adjugate[r][c] = m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1];
        }
    }
    // Expands along the first row with the cofactors already at hand. It is 0 when the primaries
    // lie on one line, for example when two are equal, and then no inverse exists.
    const double det = m[0][0] * adjugate[0][0] + m[0][1] * adjugate[1][0] + m[0][2] * adjugate[2][0];
    if (det == 0.0 || !std::isfinite(det))
        return std::nullopt;
    for (auto& row : adjugate)
        for (double& v : row)
            v /= det;
    return adjugate;
}

// Finds the device level for a wanted luminance of one channel, 0 to 255. The table must be sorted
// by level; a luminance above all listed ones keeps the initial 255.
int LuminanceToLevel(double t, const LuminanceTable& table, int channel)
{
    if (table.empty())
        return 0;
    const auto lum = [&](std::size_t i) { return table[i].luminance[static_cast<std::size_t>(channel)]; };
    double level = 255.0;
    if (t <= lum(0)) {
        // Below the first entry the curve is taken as a straight line from zero. With a first
        // entry of level 15 at 0.5 cd/m2, a wanted 0.25 gives 7.5 + 0.5, so level 8. The zero test
        // avoids dividing by a black of 0.
        level = lum(0) == 0.0 || t == 0.0 ? 0.0 : table[0].level * t / lum(0) + 0.5;
    } else {
        for (std::size_t i = 0; i + 1 < table.size(); ++i) {
            if (lum(i) <= t && t <= lum(i + 1)) {
                const double span = lum(i + 1) - lum(i);
                const double part = span == 0.0 ? 0.0 : (t - lum(i)) / span;
                // The added 0.5 makes the later cut to an integer round to the nearest level.
                // Between level 100 at 20 cd/m2 and level 120 at 30, a wanted 26 gives 0.6 * 20 +
                // 100 + 0.5 = 112.5, so 112.
                level = part * (table[i + 1].level - table[i].level) + table[i].level + 0.5;
                break;
            }
        }
    }
    // A wanted luminance below zero (outside the monitor's gamut) gets the darkest level.
    if (!(level > 0.0))
        return 0;
    // The limits are checked before the cast, since converting a double that does not fit an int
    // is undefined.
    return level >= 255.0 ? 255 : static_cast<int>(level);
}

double LevelToLuminance(int a, const LuminanceTable& table, int channel)
{
    const auto lum = [&](std::size_t i) { return table[i].luminance[static_cast<std::size_t>(channel)]; };
    for (std::size_t i = 0; i + 1 < table.size(); ++i) {
        const int lo = table[i].level;
        const int hi = table[i + 1].level;
        if (lo <= a && a <= hi)
            return hi == lo ? lum(i)
                            : lum(i) + static_cast<double>(a - lo) / (hi - lo) * (lum(i + 1) - lum(i));
    }
    return 255.0;
}

// Distance of two colours in CIE 1976 L*u*v*: the wanted one as x, y and luminance, the produced
// one as X, Y, Z. `white` must not be 0 when Y is not; the table's largest L meets this.
double ChromaticityDifference(double x, double y, double Y, double X2, double Y2, double Z2, double white)
{
    // Black has no usable chromaticity, so its difference counts as 0.
    if (Y == 0.0 || y == 0.0)
        return 0.0;
    const double X1 = x / y * Y;
    const double Y1 = Y;
    const double Z1 = (1.0 - x - y) / y * Y;
    const double d1 = X1 + 15.0 * Y1 + 3.0 * Z1;
    const double d2 = X2 + 15.0 * Y2 + 3.0 * Z2;
    if (d1 == 0.0 || d2 == 0.0)
        return 0.0;
    const auto lightness = [white](double v) {
        const double r = v / white;
        // The cube root applies from one hundredth of white upwards and a straight line below it.
        // White itself gives 100, and 0.18 of it about 49.5.
        return r >= 0.01 ? 116.0 * std::cbrt(r) - 16.0 : 903.3 * r;
    };
    const double L1 = lightness(Y1);
    const double L2 = lightness(Y2);
    // 4X/d and 9Y/d are the colour's u' and v'; the constants subtracted are those of the
    // reference white.
    const double u1 = 13.0 * L1 * (4.0 * X1 / d1 - 0.1978);
    const double v1 = 13.0 * L1 * (9.0 * Y1 / d1 - 0.4684);
    const double u2 = 13.0 * L2 * (4.0 * X2 / d2 - 0.1978);
    const double v2 = 13.0 * L2 * (9.0 * Y2 / d2 - 0.4684);
    return std::sqrt((u2 - u1) * (u2 - u1) + (v2 - v1) * (v2 - v1));
}

// Turns x, y, L into XYZ, then into channel luminances through `inverse`, and those into levels.
// `matrix` and `inverse` must belong together, as the first is used to go back.
void CalibrateColour(const Matrix3& matrix, const Matrix3& inverse, tagCOLOURTABLE& c,
                     const LuminanceTable& luminances, double whiteLuminance)
{
    const double X = c.y == 0.0 ? 0.0 : c.x / c.y * c.L;
    const double Z = c.y == 0.0 ? 0.0 : (1.0 - c.x - c.y) / c.y * c.L;
    const std::array<double, 3> wanted = Times(inverse, {X, c.L, Z});
    c.R = LuminanceToLevel(wanted[0], luminances, 0);
    c.G = LuminanceToLevel(wanted[1], luminances, 1);
    c.B = LuminanceToLevel(wanted[2], luminances, 2);
    // Computed from the levels, not from `wanted`, so the difference includes both the rounding to
    // whole levels and the cut at 0 and 255.
    const std::array<double, 3> produced =
        Times(matrix, {LevelToLuminance(c.R, luminances, 0), LevelToLuminance(c.G, luminances, 1),
                       LevelToLuminance(c.B, luminances, 2)});
    c.difference =
        ChromaticityDifference(c.x, c.y, c.L, produced[0], produced[1], produced[2], whiteLuminance);
}
