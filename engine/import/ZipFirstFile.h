// The first file of a zip archive, as an encrypted cell holds its plain cell.
#pragma once

#include <string>

namespace ce {

// Unpacks the first file of the zip archive held in `archive` (trailing padding allowed) into `out`; false
// when it is none, is damaged or fails its CRC. Stored and deflated files are read. The sizes the headers
// state are not trusted: nothing larger than the archive itself can give is ever allocated.
bool UnpackFirstZipFile(const std::string& archive, std::string& out);

} // namespace ce
