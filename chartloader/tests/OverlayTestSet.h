// The generated information-overlay set as a distributor sends it: its cells signed by a data server whose
// key the scheme administrator certified, the signatures listed in the catalogue beside the cells.
#pragma once

#include "S63TestSet.h"
#include "devtools/overlayset/OverlaySet.h"

namespace s63set {

inline std::string SignedOverlaySet(const std::string& folder, DSA* server, DSA* sa)
{
    std::string error;
    EXPECT_TRUE(overlayset::GenerateOverlaySet(folder, &error)) << error;
    std::vector<estest::CatalogueItem> items;
    for (const char* cell : overlayset::kOverlayCells) {
        const std::string file = std::string(cell) + ".000";
        const std::string path = folder + "/ENC_ROOT/" + cell + "/" + file;
        const std::string signatureFile = CellToSignatureName(cell) + ".000";
        const std::string signature = folder + "/ENC_ROOT/" + cell + "/" + signatureFile;
        s63test::WriteSignatureFile(signature, path, server, sa);
        std::uint32_t crc = 0, signatureCrc = 0;
        FileCRC32(crc, path);
        FileCRC32(signatureCrc, signature);
        items.emplace_back(std::string(cell) + "\\" + file, "BIN", CRC32ToText(crc),
                           "VERSION=1.0,EDTN=1,UPDN=0,UADT=20261201,ISDT=20261201", 58.8, 10.5, 59.0, 10.8);
        items.emplace_back(std::string(cell) + "\\" + signatureFile, "ASC", CRC32ToText(signatureCrc));
    }
    estest::WriteCatalogue(folder + "/ENC_ROOT/CATALOG.031", items);
    return folder;
}

} // namespace s63set
