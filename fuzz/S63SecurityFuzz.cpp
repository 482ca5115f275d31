// Fuzz target: the S-63 security files on arbitrary bytes: public key texts, certificates (DER) alone and
// through the certificate store (with its marks made to fit), signature files with the whole cell
// authentication over them, and cell permits (every line, with the scheme's worked-example hardware
// identity). Each reader gives a result code, never a crash; a key that reads
// writes back to a text that reads as the same key.
#include "engine/import/S63CellCipher.h"
#include "exchangeset/S63Keys.h"
#include "exchangeset/S63Manager.h"
#include "exchangeset/S63Records.h"
#include "exchangeset/S63Utils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

const std::string& Folder()
{
    static QTemporaryDir dir;
    static const std::string path = dir.path().toStdString();
    return path;
}

bool WriteFile(const std::string& path, const char* data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

void CheckKeyText(const std::string& path)
{
    for (int skip : {0, 8}) {
        S63_PublicKey key;
        if (key.ReadTextFile(path, skip) != 0 || !key.IsUsable())
            continue;
        std::vector<std::string> lines;
        if (key.ToText(&lines) != 0)
            std::abort();
        std::string text;
        for (const std::string& line : lines)
            text += line + "\r\n";
        const std::string again = Folder() + "/again.txt";
        if (!WriteFile(again, text.data(), text.size()))
            continue;
        S63_PublicKey back;
        if (back.ReadTextFile(again, 0) != 0 || !back.SameValues(key))
            std::abort();
    }
}

// The input as a cell's signature file, its data server key taken as accepted and trusted, so that both
// signatures are checked.
void CheckSignatureFile(const std::string& path)
{
    S63_Signature signature;
    signature.ReadFile(path, 0);
    signature.ReadFile(path, 4);
    S63_Digest digest;
    FileSHA1(digest, path, 8);

    S63_PublicKey key;
    if (key.ReadTextFile(path, 8) != 0)
        return;
    key.accepted = key.trusted = true;
    const std::string cellPath = Folder() + "/FZ500001.000";
    static const bool written = WriteFile(cellPath, "FUZZ CELL\r\n", 11);
    (void)written;
    S63_Cell cell;
    cell.fileName = "FZ500001.000";
    cell.path = cellPath;
    cell.edition = 1;
    cell.updateNumber = 0;
    cell.signaturePath = path;
    const int rc = cell.VerifySignature(&key);
    if (rc == 0 && !cell.authenticated)
        std::abort();
}

// The input as a store certificate and its key text, marked as loaded and trusted.
void CheckCertificateStore(const std::string& bytes)
{
    static S63Manager manager;
    const std::string folder = S63Manager::CertificateFolder();
    std::filesystem::create_directories(folder);
    const std::string base = folder + "/FZ";
    if (!WriteFile(base + ".CRT", bytes.data(), bytes.size()) ||
        !WriteFile(base + ".TXT", bytes.data(), bytes.size()))
        return;
    std::uint32_t crc = 0xFFFFFFFFu;
    FileCRC32(crc, base + ".CRT");
    const std::string mark = CRC32ToText(crc) + "\r\n";
    WriteFile(base + ".LOADED", mark.data(), mark.size());
    WriteFile(base + ".TRUSTED", mark.data(), mark.size());
    std::string errors;
    manager.LoadCertificates(errors);
    const int rc = manager.LoadCertificate("FZ");
    if (rc == 0 && (manager.keys.empty() || !manager.keys.back().IsUsable()))
        std::abort();
}

void CheckPermits(const std::string& text)
{
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string permit = line.substr(0, line.find(','));
        ce::CellPermit decoded;
        std::string error;
        if (ce::DecodeCellPermit(permit, "12348", &decoded, &error)) {
            if (decoded.cell.size() != 8 || decoded.expiry.size() != 8 || !error.empty())
                std::abort();
        } else if (error.empty()) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The certificate store lives under the program folder.
    qputenv("CORVI3_HOME", QByteArray::fromStdString(Folder()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 64 * 1024)
        return 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = Folder() + "/FZ500001.SIG";
    if (!WriteFile(path, bytes.data(), bytes.size()))
        return 0;

    CheckKeyText(path);
    CheckSignatureFile(path);

    const std::string certificate = Folder() + "/IHO.CRT";
    if (WriteFile(certificate, bytes.data(), bytes.size())) {
        S63_PublicKey key;
        const int rc = key.ReadCertificate(certificate);
        if (rc == 0 && !key.IsUsable())
            std::abort();
    }

    CheckCertificateStore(bytes);
    CheckPermits(bytes);
    return 0;
}
