// Writes the fictional information-overlay exchange set over the demo harbour: temporary, preliminary and
// no-information notices (classes 21385, 21386, 21384) with names, texts and the demo cells they affect
// (ENCAFF), S-57 encoded with the extended class list; marked not for navigation.
//
//   <folder>/SERIAL.AIO
//   <folder>/README.txt
//   <folder>/ENC_ROOT/CATALOG.031                 (with each cell's CRC)
//   <folder>/ENC_ROOT/<cell>/<cell>.000           (kOverlayCells)
//   <folder>/ENC_ROOT/<cell>/<name>.TXT, .TIF      (the notices' texts and pictures, NoticeFiles.h)
#pragma once

#include <QByteArray>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace overlayset {

inline constexpr const char* kOverlayCells[] = {"XX800001", "XX800002"};
inline constexpr const char* kDataServerCode = "XX";

// A notice added to the set: class "aiotmp" (temporary) or "aiopre" (preliminary), its name, the cells it
// affects (ENCAFF, empty for none) and its area; west above east crosses 180 degrees.
struct ExtraNotice {
    std::string objectClass, name, cells;
    double west = 0, south = 0, east = 0, north = 0;
    std::vector<std::pair<std::string, std::string>> attributes; // further attributes: acronym, value text
};

// A cell's signature file: its name beside the cell and its bytes; an empty name leaves the cell unsigned.
struct SignatureFile {
    std::string name;
    QByteArray bytes;
};
using CellSigner = std::function<SignatureFile(const std::string& cell, const QByteArray& bytes)>;

struct SetOptions {
    std::vector<ExtraNotice> notices; // temporary ones go with the first cell, preliminary with the second
    CellSigner signer;                // signs every cell when set
};

// Writes the set; files of the same names are replaced, each written aside first. False with a reason.
bool GenerateOverlaySet(const std::string& folder, std::string* error, const SetOptions& options = {});

} // namespace overlayset
