/*
 * Walks the chart databases that Geo Info lists, passes over those the manager does not accept as
 * AVCS, and opens every dataset of the rest. A dataset's header comes back as a variant: one
 * helper finds the array inside it, the other reads the cell name from the locked array, and that
 * name becomes the map key. The failure text doubles as the stop signal of the database loop, so
 * setting it ends the collection while the cells found so far stay in the map.
 */
#include "aio/data/AVCSDatasets.h"

#include "aio/data/OstrelAIOManager.h"
#include "engine/IGeoDatabase.h"
#include "engine/sdk/SdkGlue.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"

#include <vector>

namespace ostrel {

namespace {

constexpr std::size_t kCellNameLength = 8;

// The header's array of variants; null with the failure named when the header is none.
SAFEARRAY* HeaderArray(const Variant& header, std::string* failure)
{
    // One level of by-reference variant is followed first. The outer variant's type then carries
    // no VT_ARRAY flag, so testing it directly would reject a header whose inner variant does hold
    // an array.
    const Variant& v = (header.vt & VT_BYREF) && (header.vt & ~VT_BYREF) == VT_VARIANT && header.pvarVal
                           ? *header.pvarVal
                           : header;
    if (!(v.vt & VT_ARRAY)) {
        *failure = "Returned variant does not contains array";
        return nullptr;
    }
    // With both flags masked off only the element type is left, so a plain and a by-reference
    // array of variants pass alike. CellNameOfHeader reads the elements as Variant and relies on
    // this test.
    if ((v.vt & ~(VT_ARRAY | VT_BYREF)) != VT_VARIANT) {
        *failure = "Returned variant does not contains variants array";
        return nullptr;
    }
    // A by-reference array is a pointer to the array pointer, hence the extra dereference. The
    // array still belongs to the header variant, which must outlive every use of the result.
    SAFEARRAY* a = (v.vt & VT_BYREF) ? (v.byref ? *static_cast<SAFEARRAY**>(v.byref) : nullptr) : v.parray;
    if (!a)
        *failure = "Pointer to dataset header is NULL";
    return a;
}

// Element 2 cut to a cell name when element 12 is a 16-bit integer; empty otherwise.
std::wstring CellNameOfHeader(SAFEARRAY* a)
{
    std::wstring name;
    std::int32_t lo = 0, hi = -1;
    if (SafeArrayLock(a) < 0)
        return name;
    Variant* data = nullptr;
    // A difference of 12 means at least 13 elements, so positions 2 and 12 exist. They count from
    // the first element, not from the lower bound: bounds 1 to 13 pass as well as 0 to 12.
    if (SafeArrayGetLBound(a, 1, &lo) >= 0 && SafeArrayGetUBound(a, 1, &hi) >= 0 && hi - lo >= 12 &&
        SafeArrayAccessData(a, reinterpret_cast<void**>(&data)) >= 0 && data) {
        if (data[12].vt == VT_I2 && data[2].vt == VT_BSTR) {
            const std::u16string& text = data[2].bstrVal;
            // A longer text is cut and a shorter one kept whole: "GB50410A.000" gives "GB50410A".
            name.assign(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(std::min(text.size(), kCellNameLength)));
        }
        SafeArrayUnaccessData(a);
    }
    SafeArrayUnlock(a);
    return name;
}

} // namespace

SDKResult CollectVisibleAVCSDatasets(const RefPtr<IGeoInfo>& geoInfo, OstrelAIOManager* manager,
                                     AVCSDatasetMap* datasets)
{
    std::string failure; // the failed step, for a reader of the code; never shown
    try {
        if (!datasets)
            return sdkr::kWrongArgument;
        // Emptied before the other arguments are checked, so each later return with an error
        // leaves no cells of an earlier pass behind.
        datasets->clear();
        if (!geoInfo.Get()) {
            failure = "Passed instance of Geo Info is NULL";
            return sdkr::kNullPointer;
        }
        if (!manager) {
            failure = "Instance of AIO manager is NULL";
            return sdkr::kNotInitialized;
        }
        std::int32_t n = 0;
        if (geoInfo->GetDatabaseCount(&n) < 0) {
            failure = "Failed to obtain number of databases from Geo Info";
            return sdkr::kInternal;
        }
        if (n <= 0)
            return sdkr::kOk;
        std::vector<IUnknown*> entries(static_cast<std::size_t>(n), nullptr);
        std::int32_t listed = 0;
        if (geoInfo->GetDatabases(entries.data(), n, &listed) < 0) {
            failure = "Failed to obtain a list of databases from Geo Info";
            return sdkr::kInternal;
        }
        // The reported count is held within the buffer: with n = 3, a reported 5 gives 3 and a
        // reported -1 gives 0.
        entries.resize(static_cast<std::size_t>(std::clamp(listed, 0, n)));
        // The list entries stay in use as database arguments; the databases hold them alive.
        std::vector<RefPtr<IGeoDatabase>> databases;
        // An entry without the chart database interface still gets a null slot, because
        // databases[i] and entries[i] must stay at the same index for the calls below.
        for (IUnknown*& entry : entries) {
            RefPtr<IUnknown> own = RefPtr<IUnknown>::Attach(entry);
            databases.push_back(own.As<IGeoDatabase>());
        }
        // The breaks in the dataset loop leave just that loop; the test of the failure text is
        // what ends this one too.
        for (std::size_t i = 0; i < databases.size() && failure.empty(); ++i) {
            if (!databases[i].Get())
                continue; // a list entry that is no chart database
            std::u16string name16;
            if (databases[i]->GetName(&name16) < 0 || name16.empty()) {
                failure = "Failed to obtain database name";
                break;
            }
            if (!manager->IsAVCSDatabase(sdk::NarrowString(std::wstring(name16.begin(), name16.end()))))
                continue;
            std::int32_t m = 0;
            if (geoInfo->GetDataSetCount(entries[i], &m) < 0) {
                failure = "Failed to obtain number of datasets for database from Geo Info";
                break;
            }
            if (m <= 0)
                continue;
            std::vector<GUID> ids(static_cast<std::size_t>(m));
            std::int32_t got = 0;
            if (geoInfo->GetDataSetIds(entries[i], ids.data(), m, &got) < 0) {
                failure = "Failed to obtain dataset GUIDs from Geo Info";
                break;
            }
            ids.resize(static_cast<std::size_t>(std::clamp(got, 0, m)));
            for (const GUID& id : ids) {
                RefPtr<IGeoDataSet> dataset;
                if (databases[i]->OpenDataSet(id, dataset.Put()) < 0 || !dataset.Get()) {
                    failure = "Failed to obtain dataset by GUID";
                    break;
                }
                Variant header;
                if (dataset->GetHeader(&header) < 0) {
                    failure = "Failed to obtain dataset header";
                    break;
                }
                // A header that is no array of variants stops the whole collection, while one that
                // merely yields no cell name is skipped.
                SAFEARRAY* array = HeaderArray(header, &failure);
                if (!array)
                    break;
                const std::wstring cell = CellNameOfHeader(array);
                if (cell.empty())
                    continue;
                // The entry is replaced as a whole, so a cell met again takes dataset, id and
                // database from the later find together, with its path unset.
                AVCSDatasetInfo& info = (*datasets)[cell];
                info = AVCSDatasetInfo{dataset, std::nullopt, geoInfo, id, entries[i]};
            }
        }
        return sdkr::kOk;
    } catch (...) {
        return sdkr::kInternal;
    }
}

} // namespace ostrel
