// The twelve-hour ring of the chart cell in use, minute by minute: Log/ENCused.dat, and its protected
// hourly copies.
#pragma once

#include "chartengine/MapViewTypes.h"

#include <QString>

#include <array>
#include <cstdint>
#include <ctime>
#include <vector>

#pragma pack(push, 1)
struct EncUsedEntry {
    std::uint8_t afternoon; // written at 12:00 or later, local time
    std::uint8_t enc;       // the cell is an official vector chart
    std::int32_t agency;    // 0: no cell this minute; kEncUsedNextMark: the next minute to be written
    char cell[8];           // first 8 characters; a shorter name ends with a NUL
    std::int16_t edition;
    std::uint16_t editionDate; // days since 30 December 1899
    std::int16_t update;
    std::uint16_t updateDate;
};
#pragma pack(pop)
static_assert(sizeof(EncUsedEntry) == 22);

constexpr int kEncUsedSlots = 720;
constexpr std::int32_t kEncUsedNextMark = 999999;
constexpr std::uint32_t kEncCopyCrcStart = 3145;
using EncUsedRing = std::array<EncUsedEntry, kEncUsedSlots>;

// Log/ENCused.dat under the program folder.
QString EncUsedFilePath();

// The entries of the file's bytes; a short file leaves the remaining entries zero.
EncUsedRing ParseEncUsed(const char* data, std::size_t size);
// The file's entries; all zero when it cannot be read.
EncUsedRing ReadEncUsedFile(const QString& path);

// The minute's slot of `local`: the cell of the first legend row drawn at the position in use, and the
// next-minute mark after it. The file is written aside and renamed, so a failure leaves it as it was.
void UpdateEncUsedFile(const QString& path, const std::tm& local, const std::vector<TMapLegendData>& rows);

// The hourly copy Log/YYMMDDHH.enc of `local`: the file's bytes and their CRC, made read-only. The
// first copy of an hour stays.
void WriteEncUsageLog(const std::tm& local);

// CRC of the copies: Crc32Update over the bytes from kEncCopyCrcStart, without final inversion.
std::uint32_t EncCopyCrc(const char* data, std::size_t size);
