// colourfiles <reference folder> <output folder>
// Writes the default files of the colour calibrator from the reference colour tables (colours.csv): the
// S-52 colour definitions "S52-DAY.COL", "S52-DUSK.COL", "S52-NIGHT.COL" with the CIE values of the day
// bright, dusk and night tables; the descriptions "DAY.MON", "DUSK.MON", "NIGHT.MON" of a standard monitor
// (sRGB primaries, a 2.2 power curve, dimmed for dusk and night); and the six palette tables, which are the
// calibrator's own reports for that monitor. Run it again when the reference tables change and commit what
// it writes to presentation/Color/.
#include "chartengine/ColorCalibrator.h"
#include "chartengine/ReportFormat.h"
#include "common/PrintfText.h"
#include "engine/present/CsvRows.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

namespace {

struct Table {
    const char* reference; // scheme in colours.csv
    const char* name;      // table name of the files
    double white;          // the monitor's white luminance, cd/m2
};
constexpr Table kTables[] = {{"DAY_BRIGHT", "DAY", 120.0}, {"DUSK", "DUSK", 12.0}, {"NIGHT", "NIGHT", 3.0}};

// sRGB primaries and their shares of the white luminance.
constexpr double kPrimaries[3][2] = {{0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}};
constexpr double kShares[3] = {0.2126, 0.7152, 0.0722};
constexpr int kSteps = 16;
constexpr double kGamma = 2.2;
constexpr char kUnitSeparator = 31;

bool Save(const QString& path, const std::string& text)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size()) &&
           file.commit();
}

std::string Monitor(const Table& t)
{
    std::string text =
        "[general]\ncount=" + std::to_string(kSteps) +
        "\ncoord=xy\nluminance=cd\nthreshold=5.0\nerror_marker= *\noutput_format=" + ReportFormat::kDefault +
        "\n\n[gamma]\n";
    const char* keys[3][2] = {{"xr", "yr"}, {"xg", "yg"}, {"xb", "yb"}};
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 2; ++k)
            text += std::string(keys[c][k]) + "=" + PrintfText("%.4f", kPrimaries[c][k]) + "\n";
    const char* sections[3] = {"red luminance", "green luminance", "blue luminance"};
    for (int c = 0; c < 3; ++c) {
        text += std::string("\n[") + sections[c] + "]\n";
        for (int i = 0; i <= kSteps; ++i) {
            const int level = std::min(255, i * 256 / kSteps);
            const double lum = t.white * kShares[c] * std::pow(level / 255.0, kGamma);
            text += std::to_string(level) + "=" + PrintfText("%.5f", lum) + "\n";
        }
    }
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: colourfiles <reference folder> <output folder>\n");
        return 2;
    }
    std::string error;
    const std::vector<present::CsvRow> rows =
        present::ReadCsvFile(QDir(QString::fromLocal8Bit(argv[1])).filePath("colours.csv"), &error);
    if (rows.size() < 2) {
        std::fprintf(stderr, "colours.csv: %s\n", error.empty() ? "empty" : error.c_str());
        return 1;
    }
    std::map<std::string, std::size_t> column;
    for (std::size_t i = 0; i < rows.front().size(); ++i)
        column[rows.front()[i]] = i;
    for (const char* name : {"token", "scheme", "cie_x", "cie_y", "cie_L", "dai_colour_name"})
        if (!column.count(name)) {
            std::fprintf(stderr, "colours.csv has no column %s\n", name);
            return 1;
        }
    const QDir out(QString::fromLocal8Bit(argv[2]));
    if (!out.mkpath(".")) {
        std::fprintf(stderr, "cannot create %s\n", argv[2]);
        return 1;
    }
    for (const Table& t : kTables) {
        std::string col = "COLS   19CIE 1931  " + std::string(t.reference) + "\n";
        for (std::size_t i = 1; i < rows.size(); ++i) {
            const present::CsvRow& r = rows[i];
            if (r.size() < rows.front().size() || r[column["scheme"]] != t.reference)
                continue;
            const std::string fields = r[column["token"]] + r[column["cie_x"]] + kUnitSeparator +
                                       r[column["cie_y"]] + kUnitSeparator + r[column["cie_L"]] +
                                       kUnitSeparator + r[column["dai_colour_name"]] + kUnitSeparator;
            char length[8];
            std::snprintf(length, sizeof length, "%5zu", fields.size());
            col += "CCIE" + std::string(length) + fields + "\n";
        }
        col += "****\n";
        const QString base = QString::fromLatin1(t.name);
        if (!Save(out.filePath("S52-" + base + ".COL"), col) ||
            !Save(out.filePath(base + ".MON"), Monitor(t))) {
            std::fprintf(stderr, "cannot write the files of %s\n", t.name);
            return 1;
        }
    }
    // The palette tables are the calibrator's reports for this monitor: computed with no table installed.
    for (const char* prefix : {"S52-", "INT1-", "Auto_S52-"})
        for (const Table& t : kTables)
            for (const char* ext : {".PAL", ".CAL"})
                QFile::remove(out.filePath(QString::fromLatin1(prefix) + t.name + ext));
    std::vector<tagCALCOLOR> list;
    for (const int scheme : {0, 3, 4})
        for (const bool int1 : {false, true})
            if (GetCalibratedTable(scheme, &list, int1, out.absolutePath()) != 0) {
                std::fprintf(stderr, "the calibration of scheme %d failed\n", scheme);
                return 1;
            }
    for (const char* prefix : {"S52-", "INT1-"})
        for (const Table& t : kTables) {
            const QString name = QString::fromLatin1(prefix) + t.name;
            if (!QFile::rename(out.filePath(name + ".CAL"), out.filePath(name + ".PAL"))) {
                std::fprintf(stderr, "cannot install %s.PAL\n", qPrintable(name));
                return 1;
            }
        }
    return 0;
}
