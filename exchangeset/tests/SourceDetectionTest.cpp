// What a folder holds, judged by the names of its files and folders.
#include "exchangeset/MediaKinds.h"

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Builds small folder trees and checks which source detectors accept each of them. Kinds runs the
// detectors on a folder and packs their answers into one mask, so a single comparison covers both
// the kinds that must be found and those that must not. This needs a separate bit for each kind.
enum Kind { S63 = 1, Stick = 2, Nautisk = 4, ChartCo = 8, Multi = 16, S57 = 32, Aio = 64 };

// IsS57Source is asked twice, and its last argument decides whether the answer counts as S57 or
// Aio. The nautisk row, for example, gives 1 + 4 + 32 = 37.
int Kinds(const std::string& folder)
{
    return (IsS63Source(nullptr, folder) ? S63 : 0) | (IsChartStickSource(nullptr, folder) ? Stick : 0) |
           (IsNautiskSource(nullptr, folder) ? Nautisk : 0) |
           (IsChartCoSource(nullptr, folder) ? ChartCo : 0) |
           (IsMultiMediaSource(nullptr, folder) ? Multi : 0) |
           (IsS57Source(nullptr, folder, false) ? S57 : 0) | (IsS57Source(nullptr, folder, true) ? Aio : 0);
}

} // namespace

TEST(SourceDetection, LayoutsOfTheKnownSources)
{
    QTemporaryDir dir;
    // Neighbouring rows differ in what decides the kind: the stick loses its bit without
    // OpArea.GML and Trummel.db3, and Weekly holds the same files as ChartCo_2024 but lacks the
    // folder name.
    const struct {
        const char* folder;
        std::vector<const char*> files; // a trailing '/' makes a folder
        int kinds;
    } cases[] = {
        {"s63", {"SERIAL.ENC", "ENC_ROOT/CATALOG.031"}, S63 | S57},
        {"s63root", {"ENC_ROOT/SERIAL.ENC", "CATALOG.031"}, S63 | S57},
        {"stick",
         {"SERIAL.ENC", "CATALOG.031", "INFO/OSTREL/OpArea.GML", "INFO/OSTREL/InternalDB/Trummel.db3"},
         S63 | Stick | S57},
        {"stick-without-area",
         {"SERIAL.ENC", "CATALOG.031", "INFO/OSTREL/InternalDB/ENCSync.db3"},
         S63 | S57},
        {"nautisk",
         {"SERIAL.ENC", "CATALOG.031", "INFO/NAUTISK/DATA/", "INFO/NAUTISK/PRODUCTS/"},
         S63 | Nautisk | S57},
        {"ChartCo_2024", {"SERIAL.ENC", "CATALOG.031", "INFO/CHARTCO/"}, S63 | ChartCo | S57},
        {"Weekly", {"SERIAL.ENC", "CATALOG.031", "INFO/CHARTCO/"}, S63 | S57},
        {"media", {"MEDIA.TXT"}, Multi},
        {"plain", {"ENC_ROOT/AB100001.000", "ENC_ROOT/AB100001.001"}, S57},
        {"no-dot", {"ABCDEFGHI123"}, S57},
        {"aio", {"GB800001.000"}, Aio},
        {"not-imported", {"AB100001.000", "GBI00001.000"}, 0},
        {"nothing", {"README.TXT"}, 0},
    };
    for (const auto& c : cases) {
        const std::string folder = dir.filePath(c.folder).toStdString();
        fs::create_directories(folder);
        for (const char* file : c.files) {
            const std::string path = folder + "/" + file;
            if (path.back() == '/') {
                fs::create_directories(path);
            } else {
                // An ofstream does not create folders, so the parent must exist first.
                fs::create_directories(fs::path(path).parent_path());
                std::ofstream(path) << "x";
            }
        }
        EXPECT_EQ(Kinds(folder), c.kinds) << c.folder;
        // A trailing slash must not change the result, even where the folder's own name counts.
        EXPECT_EQ(Kinds(folder + "/"), c.kinds) << c.folder;
    }
    EXPECT_EQ(Kinds(""), 0);
}
