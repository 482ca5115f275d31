// The dataset information record and the date conversions it needs.
#include "engine/store/DatasetRecord.h"

#include <algorithm>
#include <cstring>

namespace ce {

namespace {

// Shifting an unsigned copy gives little-endian bytes whatever the host's byte order; -2 is stored
// as FE FF FF FF.
void PutRecordI32(std::uint8_t* p, std::int32_t v)
{
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(u >> (8 * i));
}

void PutRecordU16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

void PutU64(std::uint8_t* p, std::uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t GetRecordU32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::int32_t GetI32(const std::uint8_t* p)
{
    return static_cast<std::int32_t>(GetRecordU32(p));
}

std::uint64_t GetU64(const std::uint8_t* p)
{
    return static_cast<std::uint64_t>(GetRecordU32(p)) | static_cast<std::uint64_t>(GetRecordU32(p + 4))
                                                             << 32;
}

// At most 255 characters are copied so that the terminator still falls inside the 256-byte field.
// Bytes after it are not touched; Encode starts from a zeroed block, which keeps them 0.
void PutText(std::uint8_t* p, const std::string& text)
{
    const std::size_t n = std::min<std::size_t>(text.size(), 255);
    std::memcpy(p, text.data(), n);
    p[n] = 0;
}

// The limit of 256 keeps a field without a terminator from running into the next one.
std::string GetText(const std::uint8_t* p)
{
    std::size_t n = 0;
    while (n < 256 && p[n] != 0)
        ++n;
    return std::string(reinterpret_cast<const char*>(p), n);
}

// The outputs can be set even when the result is false, so use them only after success: "20240229"
// is accepted, while "20230229" is split into numbers and then rejected.
bool ParseS57Date(std::string_view text, int& y, int& m, int& d)
{
    if (text.size() != 8)
        return false;
    int v[8];
    for (int i = 0; i < 8; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        v[i] = text[i] - '0';
    }
    y = v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3];
    m = v[4] * 10 + v[5];
    d = v[6] * 10 + v[7];
    return IsValidCivilDate(y, m, d);
}

// Days between 1601-01-01 and 1970-01-01.
constexpr std::int64_t kFileTimeEpochDays = 134774;
// Days between 1899-12-30 and 1970-01-01.
constexpr std::int64_t kOleEpochDays = 25569;

} // namespace

// The offsets must match those in Decode. The two text fields take 256 bytes each, so 60 leads to
// 316 and 316 to 572, and the last int32 ends at 576.
DatasetRecordBytes DatasetRecord::Encode() const
{
    DatasetRecordBytes b{};
    PutRecordI32(&b[0], bounds.west);
    PutRecordI32(&b[4], bounds.south);
    PutRecordI32(&b[8], bounds.east);
    PutRecordI32(&b[12], bounds.north);
    PutRecordI32(&b[16], static_cast<std::int32_t>(compilationScale));
    PutRecordI32(&b[20], usageBand);
    PutRecordU16(&b[24], edition);
    PutRecordU16(&b[26], updateNumber);
    PutU64(&b[28], updateApplicationDate);
    PutU64(&b[36], issueDate);
    PutRecordI32(&b[44], auxiliaryMarker);
    PutRecordI32(&b[48], producingAgency);
    PutRecordI32(&b[52], sourceAgency);
    PutRecordI32(&b[56], static_cast<std::int32_t>(layerCode));
    PutText(&b[60], sourceFileName);
    PutText(&b[316], datasetFileName);
    PutRecordI32(&b[572], intendedUsage);
    return b;
}

// Only the pointer and the length are checked; bounds, dates and band come back as stored. Bytes
// beyond the record are ignored.
std::optional<DatasetRecord> DatasetRecord::Decode(const std::uint8_t* data, std::size_t size)
{
    if (!data || size < kDatasetRecordSize)
        return std::nullopt;
    DatasetRecord r;
    r.bounds.west = GetI32(data);
    r.bounds.south = GetI32(data + 4);
    r.bounds.east = GetI32(data + 8);
    r.bounds.north = GetI32(data + 12);
    r.compilationScale = GetRecordU32(data + 16);
    r.usageBand = GetI32(data + 20);
    r.edition = static_cast<std::uint16_t>(data[24] | data[25] << 8);
    r.updateNumber = static_cast<std::uint16_t>(data[26] | data[27] << 8);
    r.updateApplicationDate = GetU64(data + 28);
    r.issueDate = GetU64(data + 36);
    r.auxiliaryMarker = GetI32(data + 44);
    r.producingAgency = GetI32(data + 48);
    r.sourceAgency = GetI32(data + 52);
    r.layerCode = GetRecordU32(data + 56);
    r.sourceFileName = GetText(data + 60);
    r.datasetFileName = GetText(data + 316);
    r.intendedUsage = GetI32(data + 572);
    return r;
}

// The limits are exclusive: 1:50000 gives band 5 and 1:50001 gives band 4. A scale of 0 ends in
// band 7.
std::int32_t UsageBandForScale(std::uint32_t s)
{
    if (s > 5000000)
        return 0;
    if (s > 1500000)
        return 1;
    if (s > 500000)
        return 2;
    if (s > 150000)
        return 3;
    if (s > 50000)
        return 4;
    if (s > 15000)
        return 5;
    if (s > 5000)
        return 6;
    return 7;
}

// Usage 5 gives band 6 whatever the scale. Usage 0 with a scale of 22000 falls through to the
// scale and gives band 5.
std::int32_t UsageBandForIntendedUsage(std::int32_t intendedUsage, std::uint32_t compilationScale)
{
    if (intendedUsage >= 1 && intendedUsage <= 6)
        return intendedUsage + 1;
    return UsageBandForScale(compilationScale);
}

std::int64_t DaysFromCivil(int y, int m, int d)
{
    // Years are counted from March, so January and February belong to the year before and the leap
    // day comes last.
    y -= m <= 2;
    // An era is 400 years, or 146097 days. Subtracting 399 makes the division round down for
    // negative years.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // Day within the March-based year: March 1 gives 0, April 1 gives (153 + 2) / 5 = 31 and May 1
    // gives (306 + 2) / 5 = 61.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the day count from 0000-03-01 to 1970-01-01, so 1970-01-01 comes out as 4 * 146097
    // + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

bool IsValidCivilDate(int y, int m, int d)
{
    // The lower limit of 1601 keeps FILETIME day counts from going negative before the unsigned
    // cast in FileTimeFromDate. The month check must precede the table lookup below.
    if (y < 1601 || y > 9999 || m < 1 || m > 12 || d < 1)
        return false;
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return d <= kDays[m - 1] + (m == 2 && leap ? 1 : 0);
}

std::uint64_t FileTimeFromDate(int year, int month, int day)
{
    if (!IsValidCivilDate(year, month, day))
        return 0;
    const std::int64_t days = DaysFromCivil(year, month, day) + kFileTimeEpochDays;
    // Days times seconds per day times 100 ns ticks per second; 1970-01-01 gives
    // 116444736000000000. The day 1601-01-01 itself gives 0, the same value as an invalid date.
    return static_cast<std::uint64_t>(days) * 86400ull * 10000000ull;
}

std::uint64_t FileTimeFromS57Date(std::string_view text)
{
    int y, m, d;
    return ParseS57Date(text, y, m, d) ? FileTimeFromDate(y, m, d) : 0;
}

// The date is not checked here, so callers must pass a valid one. 1900-01-01 is -25567 + 25569 =
// 2.
double OleDateFromCivil(int year, int month, int day)
{
    return static_cast<double>(DaysFromCivil(year, month, day) + kOleEpochDays);
}

std::optional<double> OleDateFromS57Date(std::string_view text)
{
    int y, m, d;
    if (!ParseS57Date(text, y, m, d))
        return std::nullopt;
    return OleDateFromCivil(y, m, d);
}

} // namespace ce
