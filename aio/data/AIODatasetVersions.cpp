/*
 * Lists the cells of the AIO workspace with their edition and update numbers.
 * GetAIODatasetVersions goes from the manager to the workspace, its dataset catalogue and the
 * entries, and reads three properties of each through GetEntryString and GetEntryNumber. Those two
 * share ReadEntry and differ only in how they convert the value. The records are keyed by cell
 * name, so the last entry of a name listed twice wins.
 */
#include "aio/data/AIODatasetVersions.h"

#include "aio/data/OstrelAIOManager.h"
#include "engine/sdk/IWorkspace.h"
#include "engine/sdk/SdkHolders.h"

#include <cstdio>

namespace ostrel {

namespace {

using namespace sdk::gdb;

// Fetches the property into a temporary holder and lets `read` convert it. `read` runs only after
// kOk, so an error of the SDK stays distinct from a value of the wrong type, which gives
// kCannotPerform.
template <class Read>
SDKResult ReadEntry(const sdk::SDKRefPtr<ICatalogEntry>& entry, std::int32_t property, Read read)
{
    if (!entry.Get())
        return sdkr::kWrongArgument;
    sdk::SDKAnyHandler value;
    const SDKResult r = entry->GetProperty(property, value.Get());
    if (r != sdkr::kOk)
        return r;
    return read(value) ? sdkr::kOk : sdkr::kCannotPerform;
}

} // namespace

SDKResult GetEntryString(const sdk::SDKRefPtr<ICatalogEntry>& entry, std::int32_t property, std::string* out)
{
    if (!out)
        return sdkr::kWrongArgument;
    return ReadEntry(entry, property, [&](const sdk::SDKAnyHandler& v) { return v.GetString(*out); });
}

SDKResult GetEntryNumber(const sdk::SDKRefPtr<ICatalogEntry>& entry, std::int32_t property, std::uint32_t* out)
{
    if (!out)
        return sdkr::kWrongArgument;
    return ReadEntry(entry, property, [&](const sdk::SDKAnyHandler& v) { return v.GetNumber(*out); });
}

SDKResult GetAIODatasetVersions(OstrelAIOManager* manager, std::map<std::string, S57_VerifyData>* versions)
{
    // Stays kInternal until the enumerator is at hand, so the early returns and the catch below
    // report a failure.
    SDKResult result = sdkr::kInternal;
    std::string failure; // the failed step, for a reader of the code; never shown
    try {
        if (!versions)
            return sdkr::kWrongArgument;
        versions->clear();
        if (!manager) {
            failure = "Instance of AIO manager is NULL";
            return sdkr::kNotInitialized;
        }
        sdk::SDKRefPtr<IWorkspace> workspace;
        if (SDKFailed(GetAIOWorkspace(manager, &workspace))) {
            failure = "Failed to obtain AIO workspace from AIO manager";
            return result;
        }
        if (!workspace.Get())
            return sdkr::kOk; // no AIO database
        sdk::SDKRefPtr<ICatalog> catalog;
        if (SDKFailed(workspace->GetCatalog(kCatalogDatasets, catalog.Address())) || !catalog.Get()) {
            failure = "Failed to obtain dataset catalog from AIO workspace";
            return result;
        }
        sdk::SDKRefPtr<IEnumCatalogEntry> entries;
        if (SDKFailed(catalog->GetEntries(1, entries.Address())) || !entries.Get()) {
            failure = "Failed to obtain catalog entry enum from dataset catalog";
            return result;
        }
        // From here on an exception ends the walk with kOk and the records gathered so far.
        result = sdkr::kOk;
        for (;;) {
            sdk::SDKRefPtr<ICatalogEntry> entry;
            // Any code but kOk ends the list, whether the entries have run out or the next one
            // cannot be had.
            if (entries->Next(entry.Address()) != sdkr::kOk || !entry.Get())
                break;
            std::string cell;
            std::uint32_t edition = 0, update = 0;
            // All three values are needed; an entry lacking one is skipped and the walk goes on.
            if (SDKFailed(GetEntryString(entry, kDatasetName, &cell)) ||
                SDKFailed(GetEntryNumber(entry, kDatasetEdition, &edition)) ||
                SDKFailed(GetEntryNumber(entry, kDatasetUpdate, &update)))
                continue;
            S57_VerifyData record;
            char text[16];
            // Pads to at least three digits: 7 becomes "007" and 1234 stays "1234". An int takes
            // at most 11 characters, so 16 bytes are enough.
            std::snprintf(text, sizeof text, "%03d", static_cast<int>(update));
            record.cellName = cell;
            record.fileExtension = text;
            record.edition = static_cast<int>(edition);
            record.updateNumber = static_cast<int>(update);
            record.issueDate = 0.0;
            record.updateDate = 0.0;
            (*versions)[cell] = record;
        }
        return result;
    } catch (...) {
        return result;
    }
}

} // namespace ostrel
