// Fuzz target: a chart medium as the loader finds it: the source detection on the folder's names, then the
// medium reader (serial file, status list, catalogue, loose cells, distributor layouts, authentication).
// Byte 0 chooses the layout of the folder; the rest holds the files' contents, separated by "\n====\n":
// the serial file, CATALOG.031, INFO/STATUS.LST, a cell file, MEDIA.TXT, the certificate and
// INFO/PRODUCTS.TXT. The medium is also read as one medium of a multi-media set (its exchange set B1 holding
// the serial file) and its products counted. Every reader gives a result code, never a crash.
#include "exchangeset/MediaKinds.h"
#include "exchangeset/S63Manager.h"
#include "exchangeset/S63ProductListing.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

enum Layout : std::uint8_t {
    kUnderEncRoot = 0x01,  // the exchange set's files in ENC_ROOT
    kAioSerial = 0x02,     // SERIAL.AIO instead of SERIAL.ENC
    kChartStick = 0x04,    // the stick's OSTREL files
    kNautisk = 0x08,       // the distributor's INFO/NAUTISK folders
    kChartCo = 0x10,       // a folder named as the distributor's, with INFO/CHARTCO
    kAioCell = 0x20,       // the cell named as an AIO cell
    kCertificates = 0x40,  // IHO.CRT and PRIMAR.CRT beside the serial file
    kLowerCaseNames = 0x80 // file names in lower case
};

const std::string& Scratch()
{
    static QTemporaryDir dir;
    static const std::string path = dir.path().toStdString();
    return path;
}

std::vector<std::string> Parts(const std::string& bytes)
{
    static const std::string separator = "\n====\n";
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (parts.size() < 7) {
        const std::size_t end = bytes.find(separator, start);
        parts.push_back(bytes.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + separator.size();
    }
    parts.resize(7);
    return parts;
}

void Put(const std::string& folder, std::string name, const std::string& bytes, bool lower)
{
    if (lower)
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const fs::path path = fs::path(folder) / name;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    QFile file(QString::fromStdString(path.string()));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The certificate store and lists live under the program folder.
    qputenv("CORVI3_HOME", QByteArray::fromStdString(Scratch() + "/home"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > 128 * 1024)
        return 0;
    const std::uint8_t layout = data[0];
    const std::vector<std::string> parts =
        Parts(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    const bool lower = layout & kLowerCaseNames;

    std::error_code ec;
    const std::string medium = Scratch() + ((layout & kChartCo) ? "/CHARTCO_M1" : "/M1");
    fs::remove_all(Scratch() + "/CHARTCO_M1", ec);
    fs::remove_all(Scratch() + "/M1", ec);
    fs::create_directories(medium, ec);
    const std::string root = (layout & kUnderEncRoot) ? medium + "/ENC_ROOT" : medium;
    fs::create_directories(root, ec);

    Put(root, (layout & kAioSerial) ? "SERIAL.AIO" : "SERIAL.ENC", parts[0], lower);
    if (!parts[1].empty())
        Put(root, "CATALOG.031", parts[1], lower);
    Put(medium, "INFO/STATUS.LST", parts[2], lower);
    Put(root, (layout & kAioCell) ? "GB800001/GB800001.000" : "GB100001/GB100001.000", parts[3], lower);
    Put(root, (layout & kAioCell) ? "GB800001.000" : "GB100001.001", parts[3], lower);
    if (!parts[4].empty())
        Put(medium, "MEDIA.TXT", parts[4], lower);
    Put(medium, "INFO/PRODUCTS.TXT", parts[6], lower);
    Put(medium, "B1/ENC_ROOT/SERIAL.ENC", parts[0], lower);
    if (layout & kCertificates) {
        Put(root, "IHO.CRT", parts[5], lower);
        Put(root, "PRIMAR.CRT", parts[5], lower);
    }
    if (layout & kChartStick) {
        Put(medium, "INFO/OSTREL/OpArea.GML", "", lower);
        Put(medium, "INFO/OSTREL/InternalDB/ENCSync.db3", "", lower);
        fs::create_directories(medium + "/INFO/AIO", ec);
    }
    if (layout & kNautisk) {
        fs::create_directories(medium + "/INFO/NAUTISK/DATA", ec);
        fs::create_directories(medium + "/INFO/NAUTISK/PRODUCTS", ec);
    }
    if (layout & kChartCo)
        fs::create_directories(medium + "/INFO/CHARTCO", ec);

    static S63Manager manager;
    for (const std::string& folder : {medium, medium + "/", root}) {
        IsS63Source(&manager, folder);
        IsMultiMediaSource(&manager, folder);
        IsChartStickSource(&manager, folder);
        IsNautiskSource(&manager, folder);
        IsChartCoSource(&manager, folder);
        IsS57Source(&manager, folder, false);
        IsS57Source(&manager, folder, true);
        IsAIOSource(&manager, folder);
    }

    const struct {
        bool asS57, asAIO, skipCatalogue;
    } modes[] = {{false, false, false}, {true, false, false}, {false, true, false}, {false, false, true}};
    for (const auto& mode : modes) {
        S63_CD cd;
        cd.owner = &manager;
        const int rc = cd.Read(medium, mode.asS57, mode.asAIO, mode.skipCatalogue);
        if (rc > 0)
            std::abort();
        std::vector<std::string> lines;
        cd.ConfidenceDetails(&lines);
        (void)cd.ConfidenceText();
        (void)cd.DataServerName();
        (void)cd.MakeBaseEntry().ToLine();
    }

    S63_MediaListing listing;
    listing.owner = &manager;
    for (const bool quick : {true, false}) {
        for (const bool keep : {false, true}) {
            if (listing.Read(medium, quick, keep) > 0)
                std::abort();
            (void)listing.MakeBaseEntry().ToLine();
            int created = 0, updated = 0, cancelled = 0;
            CountNewProducts(listing, created, updated, cancelled, {});
        }
    }
    S63_ProductListing products;
    if (products.Read(medium + "/INFO/PRODUCTS.TXT", "GB", layout & kUnderEncRoot) > 0)
        std::abort();
    return 0;
}
