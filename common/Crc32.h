// One step of the reflected CRC-32 (polynomial 0xEDB88320).
#pragma once

#include <cstdint>

// Seed with which every checksummed file of the system starts.
constexpr std::uint32_t kFileCrcSeed = 3145;

// crc' = T[(crc ^ byte) & 0xFF] ^ (crc >> 8). No initial or final inversion: the caller seeds and
// finishes.
std::uint32_t Crc32Update(std::uint8_t byte, std::uint32_t crc);
