// An S-63 exchange set made for the tests: demo cells compressed, encrypted with known cell keys and
// signed, the cell permits of the test system, the scheme administrator's certificate in the store.
#pragma once

#include "engine/import/S63CellCipher.h"
#include "exchangeset/S63FileNames.h"
#include "exchangeset/S63Utils.h"
#include "exchangeset/tests/ExchangeSetFiles.h"
#include "exchangeset/tests/S63TestKeys.h"
#include "platform/win/Registry.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <utility>

namespace s63set {

inline constexpr const char* kHardwareId = "12348";

inline std::uint32_t Crc32(const std::string& data)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    CRC32UpdateBlock(crc, reinterpret_cast<const std::uint8_t*>(data.data()),
                     static_cast<unsigned>(data.size()));
    return ~crc;
}

inline std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned char c : bytes) {
        text += digits[c >> 4];
        text += digits[c & 15];
    }
    return text;
}

inline void Put(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>(value >> (8 * i) & 0xFF);
}

// A zip archive holding one stored file.
inline std::string Zip(const std::string& name, const std::string& data)
{
    const std::uint32_t crc = Crc32(data);
    const auto size = static_cast<std::uint32_t>(data.size());
    std::string zip;
    Put(zip, 0x04034b50u, 4);
    Put(zip, 20, 2), Put(zip, 0, 2), Put(zip, 0, 2), Put(zip, 0, 2), Put(zip, 0, 2);
    Put(zip, crc, 4), Put(zip, size, 4), Put(zip, size, 4);
    Put(zip, static_cast<std::uint32_t>(name.size()), 2), Put(zip, 0, 2);
    zip += name + data;
    const auto central = static_cast<std::uint32_t>(zip.size());
    Put(zip, 0x02014b50u, 4);
    Put(zip, 20, 2), Put(zip, 20, 2), Put(zip, 0, 2), Put(zip, 0, 2), Put(zip, 0, 2), Put(zip, 0, 2);
    Put(zip, crc, 4), Put(zip, size, 4), Put(zip, size, 4);
    Put(zip, static_cast<std::uint32_t>(name.size()), 2);
    Put(zip, 0, 2), Put(zip, 0, 2), Put(zip, 0, 2), Put(zip, 0, 2), Put(zip, 0, 4), Put(zip, 0, 4);
    zip += name;
    const auto centralSize = static_cast<std::uint32_t>(zip.size()) - central;
    Put(zip, 0x06054b50u, 4);
    Put(zip, 0, 2), Put(zip, 0, 2), Put(zip, 1, 2), Put(zip, 1, 2);
    Put(zip, centralSize, 4), Put(zip, central, 4), Put(zip, 0, 2);
    return zip;
}

// The cell compressed and encrypted with a 5-byte cell key, padded to whole blocks.
inline std::string Encrypt(const std::string& name, const std::string& cell,
                           const std::array<std::uint8_t, 5>& key)
{
    std::string data = Zip(name, cell);
    data.resize((data.size() + 7) / 8 * 8, '\0');
    if (!ce::BlowfishEcb(key.data(), key.size(), data, true))
        throw std::runtime_error("Blowfish");
    return data;
}

// A cell permit of `cell` for the system `hwId` with the two cell keys.
inline std::string Permit(const std::string& cell, const std::string& hwId,
                          const std::array<std::uint8_t, 5>& key1, const std::array<std::uint8_t, 5>& key2,
                          const std::string& expiry = "20991231")
{
    const std::string key6 = hwId + hwId[0];
    const auto* k = reinterpret_cast<const std::uint8_t*>(key6.data());
    std::string eck1(reinterpret_cast<const char*>(key1.data()), 5),
        eck2(reinterpret_cast<const char*>(key2.data()), 5);
    eck1 += "\x03\x03\x03";
    eck2 += "\x03\x03\x03";
    ce::BlowfishEcb(k, 6, eck1, true);
    ce::BlowfishEcb(k, 6, eck2, true);
    const std::string head = cell + expiry + Hex(eck1) + Hex(eck2);
    const std::uint32_t crc = Crc32(head);
    std::string check = {static_cast<char>(crc >> 24),
                         static_cast<char>(crc >> 16),
                         static_cast<char>(crc >> 8),
                         static_cast<char>(crc),
                         4,
                         4,
                         4,
                         4};
    ce::BlowfishEcb(k, 6, check, true);
    return head + Hex(check);
}

struct Cell {
    std::string name;          // eight characters
    std::string plainFile;     // the unencrypted cell
    bool badSignature = false; // signed over other bytes
    std::string extension = "000";
    std::string comment = "VERSION=1.0,EDTN=1,UPDN=0,UADT=20240102,ISDT=20240105";
};

// Writes an S-63 exchange set of `kind` ("BASE" or "UPDATE") under `folder`: ENC_ROOT with SERIAL.ENC,
// CATALOG.031, the encrypted and signed cells, and INFO/PRODUCTS.TXT.
inline void WriteSet(const std::string& folder, const std::string& kind, const std::vector<Cell>& cells,
                     const std::array<std::uint8_t, 5>& key, DSA* server, DSA* sa,
                     const std::string& statusList = {}, bool includeCertifier = false)
{
    namespace fs = std::filesystem;
    const std::string root = folder + "/ENC_ROOT";
    fs::create_directories(root);
    estest::WriteText(root + "/SERIAL.ENC",
                      estest::SerialRecord("GB", "WK50-26", "20261207", kind, "02.00", " 01,01"));
    estest::WriteText(folder + "/INFO/PRODUCTS.TXT", "products of the test set\r\n");
    // The certificate of the cells' certifier on the medium itself.
    if (includeCertifier)
        s63test::WriteDsaCertificate(root + "/PRIMAR.CRT", sa, sa);
    if (!statusList.empty())
        estest::WriteText(folder + "/INFO/STATUS.LST", statusList);
    std::vector<estest::CatalogueItem> items;
    for (const Cell& cell : cells) {
        const std::string file = cell.name + "." + cell.extension;
        const std::string path = root + "/" + cell.name + "/" + file;
        fs::create_directories(root + "/" + cell.name);
        s63test::WriteFile(path, Encrypt(file, s63test::ReadFile(cell.plainFile), key));
        const std::string signatureFile = CellToSignatureName(cell.name) + "." + cell.extension;
        const std::string signature = root + "/" + cell.name + "/" + signatureFile;
        if (cell.badSignature) {
            const std::string other = path + ".other";
            s63test::WriteFile(other, "other bytes");
            s63test::WriteSignatureFile(signature, other, server, sa);
            fs::remove(other);
        } else {
            s63test::WriteSignatureFile(signature, path, server, sa);
        }
        std::uint32_t crc = 0;
        FileCRC32(crc, path);
        items.emplace_back(cell.name + "\\" + file, "BIN", CRC32ToText(crc), cell.comment, 50.5, -1.5, 51.5,
                           1.5);
        std::uint32_t sigCrc = 0;
        FileCRC32(sigCrc, signature);
        items.emplace_back(cell.name + "\\" + signatureFile, "ASC", CRC32ToText(sigCrc));
    }
    estest::WriteCatalogue(root + "/CATALOG.031", items);
}

// The root files of one medium of a multi-media set: MEDIA.TXT (header, medium line, exchange-set lines) and
// INFO/PRODUCTS.TXT placing each cell on its exchange set ("M1;B1").
inline void WriteMediumRoot(const std::string& root, const std::string& header, const std::string& mediumLine,
                            const std::vector<std::string>& setLines,
                            const std::vector<std::pair<std::string, std::string>>& products)
{
    std::string media = header + "\r\n" + mediumLine + "\r\n";
    for (const std::string& line : setLines)
        media += line + "\r\n";
    estest::WriteText(root + "/MEDIA.TXT", media);
    std::string listing = ":DATE 20261207 12:00\r\n:VERSION 2\r\n:CONTENT FULL\r\n:ENC\r\n";
    for (const auto& [cell, location] : products) {
        // Issue and update dates those of the demo cells.
        listing += cell + ".000,20240101,1,20240101,0";
        for (int field = 6; field <= 34; ++field)
            listing += ",";
        listing += "," + location + "\r\n";
    }
    estest::WriteText(root + "/INFO/PRODUCTS.TXT", listing);
}

// This system as the S-63 tests set it up in the program folder `home`: the scheme administrator's
// certificate `sa` loaded and trusted, the hardware identity and the simple verifier registered.
inline void PrepareSystem(const std::string& home, DSA* sa)
{
    namespace fs = std::filesystem;
    const std::string cert = home + "/S63SYS/CERT";
    fs::create_directories(cert);
    s63test::WriteDsaCertificate(cert + "/IHO.CRT", sa, sa);
    std::uint32_t crc = 0;
    FileCRC32(crc, cert + "/IHO.CRT");
    s63test::WriteFile(cert + "/IHO.LOADED", CRC32ToText(crc) + "\r\n");
    s63test::WriteFile(cert + "/IHO.TRUSTED", CRC32ToText(crc) + "\r\n");
    const std::string stub = home + "/S573Ver.exe";
    s63test::WriteFile(stub, "stub");
    // Beside what the program folder's registry holds already.
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\C-Map\\CM93v3", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return;
    for (const auto& [name, value] : {std::pair<const char*, std::string>{"Verifier", stub}, {"HW_ID", kHardwareId}})
        RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>(value.size() + 1));
    RegCloseKey(key);
}

// PERMIT.TXT in the chart databases' folder `root` with the permits of the test system for `cells`.
inline void WritePermits(const std::string& root, const std::vector<std::string>& cells,
                         const std::array<std::uint8_t, 5>& key, const std::array<std::uint8_t, 5>& other)
{
    std::filesystem::create_directories(root);
    std::string text = ":DATE 20261207 12:00\r\n:VERSION 2\r\n:ENC\r\n";
    for (const std::string& cell : cells)
        text += Permit(cell, kHardwareId, key, other) + ",0,1,GB,\r\n";
    s63test::WriteFile(root + "/PERMIT.TXT", text);
}

} // namespace s63set
