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

#include <string>

namespace overlayset {

inline constexpr const char* kOverlayCells[] = {"XX800001", "XX800002"};
inline constexpr const char* kDataServerCode = "XX";

// Writes the set; files of the same names are replaced, each written aside first. False with a reason.
bool GenerateOverlaySet(const std::string& folder, std::string* error);

} // namespace overlayset
