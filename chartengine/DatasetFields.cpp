/*
 * Copies a dataset information record from fixed byte offsets into plain members, with helpers for
 * dataset identifiers and file times. The two engine-facing Read overloads fetch the record and
 * pass it to the overload that decodes it. IsEnc hands its marker and type code to IsEncDataset,
 * so the rule lives in one place.
 */
#include "chartengine/DatasetFields.h"

#include "chartengine/DatasetInfo.h"

#include "engine/IGeoDataSet.h"
#include "engine/IGeoDatabase.h"
#include "engine/IGeoInfo.h"
#include "platform/com/SafeArray.h"

#include <algorithm>
#include <cstring>

namespace {

// Copying bytes avoids misaligned reads, such as the 64-bit times at 28 and 36. The caller must
// have checked the size.
template <class T> T At(const std::vector<std::uint8_t>& data, std::size_t offset)
{
    T v{};
    std::memcpy(&v, data.data() + offset, sizeof(T));
    return v;
}

} // namespace

bool DatasetFields::Read(const SAFEARRAY* record)
{
    // 576 covers the last field, four bytes at 572. On failure the members keep their earlier
    // values.
    if (!record || record->data.size() < 576)
        return false;
    const auto& d = record->data;
    scale = At<std::uint32_t>(d, 16);
    band = At<std::int32_t>(d, 20);
    edition = At<std::uint16_t>(d, 24);
    update = At<std::uint16_t>(d, 26);
    updateTime = At<std::uint64_t>(d, 28);
    issueTime = At<std::uint64_t>(d, 36);
    agency = At<std::int32_t>(d, 48);
    marker = At<std::int32_t>(d, 44);
    typeCode = At<std::int32_t>(d, 52);
    stateCode = At<std::uint32_t>(d, 56);
    additional = At<std::int32_t>(d, 572);
    const char* name = reinterpret_cast<const char*>(d.data() + 60);
    // The length stops at 256 even when the name has no terminating zero.
    fileName.assign(name, strnlen(name, 256));
    return true;
}

bool DatasetFields::Read(IGeoDatabase* database, const GUID& dataset)
{
    SafeArrayHolder record;
    return database && SUCCEEDED(database->GetDataSetInfo(dataset, record.Put())) && Read(record.Get());
}

bool DatasetFields::Read(IGeoDataSet* dataset)
{
    SafeArrayHolder record;
    return dataset && SUCCEEDED(dataset->GetInfo(record.Put())) && Read(record.Get());
}

bool DatasetFields::IsEnc() const
{
    DatasetInfoFields f;
    f.auxiliaryMarker = marker;
    f.productType = typeCode;
    return IsEncDataset(f);
}

std::string CellNameOf(const GUID& dataset)
{
    // The ninth byte stays zero and ends a full 8-character name.
    char name[9] = {};
    std::memcpy(name, reinterpret_cast<const std::uint8_t*>(&dataset) + 8, 8);
    return std::string(name);
}

std::vector<GUID> DrawnDatasetIds(IGeoInfo* info, IGeoDatabase* database)
{
    if (!info || !database)
        return {};
    RefPtr<IUnknown> unknown;
    database->QueryInterface(IID_IUnknown, unknown.PutVoid());
    std::int32_t count = 0;
    if (!unknown || FAILED(info->GetDataSetCount(unknown.Get(), &count)) || count <= 0)
        return {};
    std::vector<GUID> ids(static_cast<std::size_t>(count));
    if (FAILED(info->GetDataSetIds(unknown.Get(), ids.data(), count, &count)))
        return {};
    // The second call rewrites count; clamping keeps the result within the buffer that was
    // allocated.
    ids.resize(static_cast<std::size_t>(std::clamp(count, 0, static_cast<std::int32_t>(ids.size()))));
    return ids;
}

double OleDayOfFileTime(std::uint64_t fileTime)
{
    // FILETIME counts 100 ns ticks from 1601-01-01, 109205 days before 1899-12-30.
    constexpr std::uint64_t kTicksPerDay = 864000000000ull;
    constexpr double kDaysBeforeOleEpoch = 109205.0;
    if (fileTime == 0)
        return 0.0;
    // The integer division drops the time of day: 109206 and a half days gives 1.
    return static_cast<double>(fileTime / kTicksPerDay) - kDaysBeforeOleEpoch;
}
