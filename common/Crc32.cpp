// One step of the reflected CRC-32 (polynomial 0xEDB88320).
#include "common/Crc32.h"

#include <array>

namespace {

// Entry i is the remainder of the single byte i after eight shifts, lowest bit first.
constexpr std::array<std::uint32_t, 256> MakeCrcTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();
// Checked while compiling: 128 needs seven shifts to bring its bit to the bottom, and the eighth
// leaves just the polynomial.
static_assert(kCrcTable[1] == 0x77073096u && kCrcTable[128] == 0xEDB88320u);

} // namespace

std::uint32_t Crc32Update(std::uint8_t byte, std::uint32_t crc)
{
    return kCrcTable[(crc ^ byte) & 0xFFu] ^ (crc >> 8);
}
