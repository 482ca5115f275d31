/*
 * Lists the cells of a database that have applied updates, as one packed byte array. A caller
 * makes the object through CreateGeoUpdateList, gives it a database with SetDatabase, then calls
 * GetUpdateList, which reads the store anew each time.
 */
#include "engine/core/GeoUpdateList.h"

#include "engine/IGeoUpdateList.h"
#include "engine/core/DatabaseState.h"
#include "engine/core/ManualUpdate.h"
#include "engine/store/ObjectId.h"
#include "platform/com/ComObject.h"

#include <cstring>
#include <string>
#include <vector>

namespace ce {

namespace {

class GeoUpdateList final : public ComObject<GeoUpdateList, IGeoUpdateList> {
public:
    HRESULT SetDatabase(IGeoDatabase* database) override
    {
        if (!database)
            return E_INVALIDARG;
        database_ = RefPtr<IGeoDatabase>(database);
        return S_OK;
    }

    HRESULT GetUpdateList(Variant* list) override
    {
        if (!list)
            return E_POINTER;
        if (!database_)
            return E_UNEXPECTED;
        // Holding the state by shared pointer keeps the store alive while it is read. A database
        // for which no state or no store is found gives E_FAIL.
        const std::shared_ptr<const DatabaseState> state = EngineStateOf(database_.Get());
        if (!state || !state->store)
            return E_FAIL;
        try {
            // One entry per updated cell: the name bytes of its dataset key, then 4 unused bytes.
            std::vector<std::string> cells;
            // Only neighbouring rows are compared, so this relies on the rows of a cell coming
            // together: A, A, B gives two entries, but A, B, A would give three.
            for (const DatasetVersionRow& v : state->store->AppliedUpdates())
                if (cells.empty() || cells.back() != v.cell)
                    cells.push_back(v.cell);
            SAFEARRAY* array = SafeArrayCreateVector(
                VT_UI1, 0, static_cast<std::uint32_t>(cells.size() * kUpdateListEntrySize));
            if (!array)
                return E_OUTOFMEMORY;
            for (std::size_t i = 0; i < cells.size(); ++i) {
                const GUID key = MakeDatasetKey(cells[i]);
                // Data4 is the eight-byte tail of the key.
                std::memcpy(array->data.data() + i * kUpdateListEntrySize, key.Data4, sizeof key.Data4);
            }
            *list = Variant::Array(array);
            return S_OK;
        } catch (...) {
            return E_FAIL;
        }
    }

private:
    RefPtr<IGeoDatabase> database_;
};

} // namespace

HRESULT CreateGeoUpdateList(REFIID iid, void** out)
{
    return GeoUpdateList::CreateInstance(iid, out);
}

} // namespace ce
