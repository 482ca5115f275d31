// The printable position list of the important line.
#pragma once

#include <cstdint>
#include <string>

// Appends the date, a header and every point of line `id` to the text file; false (nothing written) when
// there is no line or the file cannot be opened.
bool WriteLineListing(std::int32_t id, const std::string& path);
