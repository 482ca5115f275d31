// The certificate store: S63SYS/CERT/<name>.CRT with its .TXT key text and .LOADED and .TRUSTED marks.
#include "exchangeset/S63Manager.h"

#include "exchangeset/S63Results.h"
#include "exchangeset/S63Utils.h"
#include "platform/win/ProgramFolder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// First line of a mark file, without its line end; false when the file is missing or empty.
bool FirstLine(const std::string& path, std::string& line)
{
    std::ifstream in(path, std::ios::binary);
    if (!in || !std::getline(in, line))
        return false;
    // The file is opened in binary mode, so a CRLF line end leaves its carriage return here, which
    // would spoil the comparison with the CRC text.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

bool PathExists(const std::string& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

} // namespace

std::string S63Manager::CertificateFolder()
{
    return PathUnder(ProgramFolderPath(), QStringLiteral("S63SYS/CERT")).toStdString();
}

// The certificate is accepted only if the .LOADED mark equals the CRC text of the present .CRT, so
// a changed file loses its acceptance. The key enters the list even when this fails, and the
// return value gives its state.
int S63Manager::LoadCertificate(const std::string& name)
{
    if (name.empty())
        return s63::kInvalidArgument;
    try {
        const std::string folder = CertificateFolder();
        const std::string base = folder + "/" + name;
        const std::string crtPath = base + ".CRT", txtPath = base + ".TXT", loadedPath = base + ".LOADED",
                          trustedPath = base + ".TRUSTED";
        S63_PublicKey key;
        std::string mark;
        if (!folder.empty() && FirstLine(loadedPath, mark)) {
            std::uint32_t crc = 0xFFFFFFFFu;
            FileCRC32(crc, crtPath);
            const std::string crcText = CRC32ToText(crc);
            if (crcText == mark && PathExists(crtPath) && key.ReadCertificate(crtPath) == 0) {
                if (PathExists(txtPath)) {
                    // Parsed into a throwaway key: an unreadable text file only sets keyTextBad
                    // and does not prevent acceptance.
                    S63_PublicKey text;
                    if (text.ReadTextFile(txtPath, 0) != 0)
                        key.keyTextBad = true;
                }
                key.accepted = true;
                std::string trust;
                // Trust is tied to the same CRC, so a .TRUSTED mark made for different certificate
                // content has no effect.
                if (FirstLine(trustedPath, trust) && trust == crcText)
                    key.trusted = true;
            }
        }
        key.name = name;
        const auto it =
            std::find_if(keys.begin(), keys.end(), [&](const S63_PublicKey& k) { return k.name == name; });
        // Replacing in place keeps the positions of the other keys, which dsKeyIndex relies on.
        // IHO goes to the front because PrepareNextCell uses the first key by default.
        if (it != keys.end())
            *it = key;
        else if (name == "IHO")
            keys.insert(keys.begin(), key);
        else
            keys.push_back(key);
        return key.StateCode(key.loaded);
    } catch (...) {
        return s63::kException;
    }
}

// One bad certificate does not stop the rest: each failure adds a line to errors and the last
// negative code is returned. IHO is left out and has to be loaded by a separate call.
int S63Manager::LoadCertificates(std::string& errors)
{
    try {
        const std::string folder = CertificateFolder();
        std::error_code ec;
        if (folder.empty() || !fs::is_directory(folder, ec))
            return 0;
        std::vector<std::string> names;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            if (!it->is_regular_file(ec))
                continue;
            const std::string file = it->path().filename().string();
            // The length test comes first because size() - 7 would wrap around for shorter names.
            if (file.size() < 7 || file.compare(file.size() - 7, 7, ".LOADED") != 0)
                continue;
            std::string name = file;
            for (std::size_t at; (at = name.find(".LOADED")) != std::string::npos;)
                name.erase(at, 7);
            if (!name.empty() && name != "IHO")
                names.push_back(name);
        }
        // Directory order is unspecified; sorting makes the order in which keys are added
        // repeatable.
        std::sort(names.begin(), names.end());
        int last = 0;
        for (const std::string& name : names) {
            const int rc = LoadCertificate(name);
            if (rc < 0) {
                errors += name + ": " + ResultText(rc) + "\n";
                last = rc;
            }
        }
        return last;
    } catch (...) {
        return s63::kException;
    }
}
