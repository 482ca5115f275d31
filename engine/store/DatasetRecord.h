// The dataset information record: a 576-byte little-endian block read at fixed offsets.
//
//   0  4 x int32  bounds west, south, east, north (engine units)
//  16  uint32     compilation scale 1:N
//  20  int32      usage band 0-7 (global, world, overview, general, coastal, approach, harbour, berthing)
//  24  uint16     edition             26  uint16  update number
//  28  FILETIME   update application date (UTC)
//  36  FILETIME   issue date (UTC)
//  44  int32      auxiliary marker, 0 for an official vector chart
//  48  int32      producing agency    52  int32   source producing agency (product type code)
//  56  uint32     layer code, 0 for chart data
//  60  char[256]  source cell file name with extension, zero-terminated
// 316  char[256]  dataset file name (the last file applied), zero-terminated
// 572  int32      intended usage
#pragma once

#include "platform/geodesy/GeoTypes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ce {

constexpr std::size_t kDatasetRecordSize = 576;
using DatasetRecordBytes = std::array<std::uint8_t, kDatasetRecordSize>;

struct DatasetRecord {
    GeoRect bounds;
    std::uint32_t compilationScale = 0;
    std::int32_t usageBand = 0;
    std::uint16_t edition = 0;
    std::uint16_t updateNumber = 0;
    std::uint64_t updateApplicationDate = 0; // FILETIME: 100 ns ticks since 1601-01-01 UTC
    std::uint64_t issueDate = 0;
    std::int32_t auxiliaryMarker = 0;
    std::int32_t producingAgency = 0;
    std::int32_t sourceAgency = 0;
    std::uint32_t layerCode = 0;
    std::string sourceFileName;  // at most 255 characters are kept
    std::string datasetFileName; // at most 255 characters are kept
    std::int32_t intendedUsage = 0;

    DatasetRecordBytes Encode() const;
    // nullopt when fewer than 576 bytes are given; texts end at their first zero byte (or the field end).
    static std::optional<DatasetRecord> Decode(const std::uint8_t* data, std::size_t size);
};

// Usage band 0-7 of an S-57 intended usage 1-6 (overview .. berthing); other values fall back to the band
// of the compilation scale.
std::int32_t UsageBandForIntendedUsage(std::int32_t intendedUsage, std::uint32_t compilationScale);
// Usage band 0-7 of a compilation scale (the inverse order of the query levels).
std::int32_t UsageBandForScale(std::uint32_t compilationScale);

// Calendar conversions. Dates are proleptic Gregorian, times UTC.
std::int64_t DaysFromCivil(int year, int month, int day); // days since 1970-01-01
bool IsValidCivilDate(int year, int month, int day);
// FILETIME of midnight UTC of the day; 0 for an invalid date.
std::uint64_t FileTimeFromDate(int year, int month, int day);
// FILETIME of an S-57 date "CCYYMMDD"; 0 when the text is not such a date.
std::uint64_t FileTimeFromS57Date(std::string_view text);
// OLE automation date (days since 1899-12-30) of midnight of the day.
double OleDateFromCivil(int year, int month, int day);
// OLE date of an S-57 date "CCYYMMDD"; nullopt when the text is not such a date.
std::optional<double> OleDateFromS57Date(std::string_view text);

} // namespace ce
