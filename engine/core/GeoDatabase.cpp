// The chart database object over a store.
#include "engine/core/GeoDatabase.h"

#include "engine/HandOut.h"
#include "engine/core/GeoDataSet.h"
#include "engine/core/GeoDatabaseQuery.h"
#include "engine/core/GeoObject.h"
#include "engine/core/Iterators.h"
#include "engine/core/ManualUpdate.h"
#include "engine/import/S57Dictionary.h"
#include "engine/store/DatabaseRegistry.h"
#include "engine/store/ObjectId.h"
#include "platform/com/NewObjectOut.h"
#include "platform/com/QuerySelf.h"

#include <algorithm>
#include <cstring>

namespace ce {

namespace {

// The buffer size counts the terminator. "DEPARE" into 4 bytes gives "DEP" and a zero, still with
// S_OK, so a caller that needs the whole text asks for the length first.
HRESULT CopyText(const std::string& text, std::int32_t bufferSize, char* buffer)
{
    if (!buffer)
        return E_POINTER;
    // Without this check a size of 0 would become -1 and then a huge unsigned limit, and the whole
    // text would be written past the buffer.
    if (bufferSize < 1)
        return E_INVALIDARG;
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(bufferSize - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return S_OK;
}

// A dictionary text that may be missing: no buffer is E_POINTER before a missing text is E_INVALIDARG.
HRESULT CopyFound(const std::string* text, std::int32_t bufferSize, char* buffer)
{
    return text ? CopyText(*text, bufferSize, buffer) : (buffer ? E_INVALIDARG : E_POINTER);
}

// The length leaves out the terminator, so a buffer for the matching copy call needs one byte
// more.
HRESULT TextLength(const std::string* text, std::int32_t* length)
{
    if (!length)
        return E_POINTER;
    if (!text)
        return E_INVALIDARG;
    *length = static_cast<std::int32_t>(text->size());
    return S_OK;
}

// Points into the dictionary's own entry instead of copying the text; null for an unknown code,
// which the callers turn into E_INVALIDARG.
const std::string* ClassAcronym(std::int32_t code)
{
    const S57ClassInfo* c = S57Dictionary::Instance().ClassByCode(code);
    return c ? &c->acronym : nullptr;
}

const std::string* ClassName(std::int32_t code)
{
    const S57ClassInfo* c = S57Dictionary::Instance().ClassByCode(code);
    return c ? &c->name : nullptr;
}

const std::string* AttributeAcronym(std::int32_t code)
{
    const S57AttributeInfo* a = S57Dictionary::Instance().AttributeByCode(code);
    return a ? &a->acronym : nullptr;
}

const std::string* AttributeName(std::int32_t code)
{
    const S57AttributeInfo* a = S57Dictionary::Instance().AttributeByCode(code);
    return a ? &a->name : nullptr;
}

std::string Upper(const char* text)
{
    std::string s = text;
    // The lambda takes an unsigned char because std::toupper is undefined for negative values,
    // which a plain char above 127 can have.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// The text of an enumerated value; value -1 is "no value".
std::optional<std::string> ValueTextGeoDatabase(std::int32_t code, std::int32_t value)
{
    // The attribute is checked before the value, so -1 gives "(no value)" only for a known
    // attribute. A known attribute whose value has no text counts as missing.
    const S57Dictionary& d = S57Dictionary::Instance();
    if (!d.AttributeByCode(code))
        return std::nullopt;
    if (value == -1)
        return std::string("(no value)");
    std::string text = d.ValueText(code, value);
    if (text.empty())
        return std::nullopt;
    return text;
}

// The input is read as UTF-8, which is what QString::fromStdString expects.
std::u16string ToU16(const std::string& s)
{
    return QString::fromStdString(s).toStdU16String();
}

using StatePtr = std::shared_ptr<const DatabaseState>;

// Runs `work` with what the open database reads from; E_UNEXPECTED while none is open or when it throws.
template <class Work> HRESULT WithState(const GeoDatabase& database, Work work)
{
    // The local pointer holds the state for the whole of `work`: another thread may open a
    // different database meanwhile without the store or catalogue vanishing under the call.
    const StatePtr state = database.State();
    if (!state)
        return E_UNEXPECTED;
    try {
        return work(state);
    } catch (...) {
        return E_UNEXPECTED;
    }
}

// The catalogue entry of a current dataset key, or of a version key together with its version row.
const CatalogueEntry* EntryOfKey(const DatabaseState& state, const GUID& key,
                                 std::optional<DatasetVersionRow>* version)
{
    // A current key leaves `version` unset, and callers take that to mean the current dataset. For
    // a version key the entry returned is that of the cell's current dataset, found through the
    // cell name in the version row. Null when the version is not stored or its cell is not in the
    // catalogue.
    if (IsCurrentDatasetKey(key))
        return state.catalogue->Find(key);
    *version = state.store->VersionByKey(key);
    return *version ? state.catalogue->Find(MakeDatasetKey((*version)->cell)) : nullptr;
}

// `WithState` for a call that hands out an interface or an array into `out`.
template <class T, class Work> HRESULT WithStateInto(const GeoDatabase& database, T** out, Work work)
{
    // The state is fetched once and passed on, so the lookup and the object made from it refer to
    // the same open database. E_UNEXPECTED while none is open.
    return HandOut(out, [&] {
        const StatePtr state = database.State();
        return state ? work(state) : E_UNEXPECTED;
    });
}

// An iterator over the datasets whose keys `keysOf` lists for the open database.
template <class Keys>
HRESULT IterateDataSets(GeoDatabase* database, IGeoDataSetIterator** iterator, Keys keysOf)
{
    // The keys are listed at once from the same state the iterator receives. A database opened
    // later therefore changes neither the list nor what its datasets are read from.
    return WithStateInto(*database, iterator, [&](const StatePtr& state) {
        RefPtr<IGeoDataSetIterator> it =
            DataSetIterator::Make(RefPtr<GeoDatabase>(database), state, keysOf(*state));
        return DetachInto(it, iterator);
    });
}

// The listed supplementary layer of `type`; null when there is none or no database is open.
const LayerRow* LayerOfType(const DatabaseState* state, std::int32_t type)
{
    // The pointer leads into the state's own list, so the caller must hold the state for as long
    // as it uses the row. If a type were listed twice, the first row would count.
    if (state)
        for (const LayerRow& layer : state->layers)
            if (layer.type == type)
                return &layer;
    return nullptr;
}

} // namespace

HRESULT CreateGeoDatabase(REFIID iid, void** out)
{
    return GeoDatabase::CreateInstance(iid, out);
}

// Hands out a shared pointer taken under the lock. Callers keep it for a whole operation instead
// of calling again, because two calls may return different databases.
std::shared_ptr<const DatabaseState> GeoDatabase::State() const
{
    std::lock_guard lock(mutex_);
    return state_;
}

// Adopt reads the budget when it creates a cache, so a new value applies from the next open and
// leaves the cache in use as it is.
void GeoDatabase::SetCellCacheBudget(std::size_t bytes)
{
    std::lock_guard lock(mutex_);
    cacheBudget_ = bytes;
}

// Builds the new state completely before it becomes visible. The slow loading happens outside the
// lock, so readers go on with the old state until the last assignment.
HRESULT GeoDatabase::Adopt(std::unique_ptr<ChartStore> store, const std::string& name)
{
    auto state = std::make_shared<DatabaseState>();
    state->name = name;
    // The store has to be in place first: the catalogue, the layers and the manual updates are all
    // obtained through it.
    state->store = std::move(store);
    state->catalogue = Catalogue::Load(*state->store);
    state->layers = state->store->Layers();
    state->identity = Identity();
    state->manualUpdates = ManualUpdateStore::ForFolder(state->store->Folder());
    {
        // Needed for the cache as well as the swap, since SetCellCacheBudget may change
        // cacheBudget_ from another thread.
        std::lock_guard lock(mutex_);
        state->cells = std::make_shared<CellCache>(cacheBudget_);
        // Connected before state_ is set, so no reader meets a state whose cache the manual
        // updates do not yet watch.
        state->manualUpdates->Watch(state->cells);
        // The earlier state is only let go here. Datasets, objects and iterators made from it hold
        // their own pointers and keep it alive until the last of them is gone.
        state_ = std::move(state);
    }
    return S_OK;
}

// A failed open closes the database: the previous state is dropped, and calls that need one return
// E_UNEXPECTED until an open succeeds. Returning the result lets callers do both in one statement.
HRESULT GeoDatabase::Unopened(HRESULT result)
{
    std::lock_guard lock(mutex_);
    state_.reset();
    return result;
}

HRESULT GeoDatabase::Open(const char16_t* name)
{
    try {
        // A null name and an empty one both mean the registry's current database. When there is no
        // current one either, the open ends in E_INVALIDARG like an unknown name.
        std::string wanted = name ? QString::fromStdU16String(name).toStdString() : std::string();
        if (wanted.empty())
            wanted = DatabaseRegistry::Current();
        const std::optional<InstalledDatabase> installed =
            wanted.empty() ? std::nullopt : DatabaseRegistry::Find(wanted);
        if (!installed)
            return Unopened(E_INVALIDARG);
        return OpenFolder(installed->folder, installed->name);
    } catch (...) {
        return Unopened(E_FAIL);
    }
}

// Opens a store by its folder without asking the registry; Open ends here once it has resolved a
// name. A store that does not open and a throw while Adopt loads it both give E_FAIL and leave no
// database open.
HRESULT GeoDatabase::OpenFolder(const QString& folder, const std::string& name)
{
    try {
        std::unique_ptr<ChartStore> store = ChartStore::Open(folder, false);
        if (!store)
            return Unopened(E_FAIL);
        return Adopt(std::move(store), name);
    } catch (...) {
        return Unopened(E_FAIL);
    }
}

HRESULT GeoDatabase::GetTopic(GUID* topic)
{
    if (!topic)
        return E_POINTER;
    return WithState(*this, [&](const StatePtr& state) {
        *topic = DatabaseRegistry::kChartTopic;
        // The default is already written. It stays when the store has no topic or one that does
        // not parse, and a null GUID is replaced by it as well.
        if (const auto text = state->store->Meta("topic"))
            if (const auto parsed = GUID::Parse(*text))
                *topic = parsed->IsNull() ? DatabaseRegistry::kChartTopic : *parsed;
        return S_OK;
    });
}

HRESULT GeoDatabase::OpenDataSet(const GUID& key, IGeoDataSet** dataset)
{
    return WithStateInto(*this, dataset, [&](const StatePtr& state) {
        // Stays empty for a current key, and an empty version is what makes the GeoDataSet below a
        // current one.
        std::optional<DatasetVersionRow> version;
        const CatalogueEntry* entry = EntryOfKey(*state, key, &version);
        if (!entry)
            return E_INVALIDARG;
        // The dataset takes the state along with the entry, because the entry is a plain pointer
        // into that state's catalogue.
        RefPtr<GeoDataSet> ds =
            MakeComObject<GeoDataSet>(RefPtr<GeoDatabase>(this), state, entry, key, version);
        return DetachInto(ds, dataset);
    });
}

HRESULT GeoDatabase::GetDataSetInfo(const GUID& key, SAFEARRAY** info)
{
    // Gives the same record as GetInfo of the opened dataset, without creating one.
    return WithStateInto(*this, info, [&](const StatePtr& state) {
        std::optional<DatasetVersionRow> version;
        const CatalogueEntry* entry = EntryOfKey(*state, key, &version);
        if (!entry)
            return E_INVALIDARG;
        *info = MakeDatasetInfo(*entry, version ? &*version : nullptr);
        return *info ? S_OK : E_OUTOFMEMORY;
    });
}

// Gets from an interface pointer back to the implementing class. It relies on QueryOtherInterface
// answering this private interface id.
RefPtr<GeoDatabase> EngineDatabaseOf(IUnknown* database)
{
    return RefPtr<IUnknown>(database).As<GeoDatabase>(IID_GeoDatabaseImplementation);
}

HRESULT GeoDatabase::QueryOtherInterface(REFIID iid, void** out)
{
    // The manual updates of this database, on a tear-off of their own.
    if (iid == IID_IManualUpdate)
        return CreateManualUpdateFor(this, out);
    return QuerySelf(this, iid, IID_GeoDatabaseImplementation, out);
}

HRESULT GeoDatabase::GetObject(const GUID& id, IGeoObject** object)
{
    return WithStateInto(*this, object, [&](const StatePtr& state) {
        // The dataset key is derived from the object id, so one cell is decoded at most. Cell
        // accepts only keys of the current catalogue; objects of a stored version are reached
        // through its dataset.
        const std::shared_ptr<const CellData> cell = state->Cell(DatasetKeyOf(id));
        if (!cell)
            return E_INVALIDARG;
        const std::int64_t index = cell->IndexOf(id);
        // The cell exists but holds no such object, which is reported just like an unknown cell.
        if (index < 0)
            return E_INVALIDARG;
        RefPtr<IGeoObject> o =
            GeoObject::Make(RefPtr<GeoDatabase>(this), state, cell, static_cast<std::uint32_t>(index));
        return DetachInto(o, object);
    });
}

HRESULT GeoDatabase::SelectDataSets(const GeoCover* cover, std::uint32_t minScale, std::uint32_t maxScale,
                                    IGeoDataSetIterator** iterator)
{
    // A dataset must pass all the tests below; the keys come out in catalogue order.
    return IterateDataSets(this, iterator, [&](const DatabaseState& state) {
        std::vector<GUID> keys;
        for (const CatalogueEntry& e : state.catalogue->entries) {
            // Chart data only: supplementary layers (the tide stations) are reached through their layer.
            if (e.row.layer != 0)
                continue;
            const std::uint32_t scale = e.row.compilationScale;
            // Both limits are included: with 10000 to 50000, datasets at 10000, 22000 and 50000
            // pass and one at 90000 does not.
            if (scale < minScale || scale > maxScale)
                continue;
            // A null cover means no limit by area. The scale test comes first, so the coverage is
            // compared only for datasets of a fitting scale.
            if (cover && !e.CoverageMeets(*cover))
                continue;
            keys.push_back(e.row.key);
        }
        return keys;
    });
}

// Needs no open database: the query is given the database object, not a state.
HRESULT GeoDatabase::CreateQuery(IGeoDatabaseQuery** query)
{
    if (!query)
        return E_POINTER;
    *query = nullptr;
    RefPtr<GeoDatabaseQuery> q = MakeComObject<GeoDatabaseQuery>(RefPtr<GeoDatabase>(this));
    return DetachInto(q, query);
}

// Lists every catalogue entry, supplementary layers included, which SelectDataSets leaves out.
HRESULT GeoDatabase::EnumDataSets(IGeoDataSetIterator** iterator)
{
    return IterateDataSets(this, iterator, [](const DatabaseState& state) {
        std::vector<GUID> keys;
        keys.reserve(state.catalogue->entries.size());
        for (const CatalogueEntry& e : state.catalogue->entries)
            keys.push_back(e.row.key);
        return keys;
    });
}

HRESULT GeoDatabase::EnumDataSetVersions(IGeoDataSetIterator** iterator)
{
    return IterateDataSets(this, iterator, [](const DatabaseState& state) {
        // Per cell: the stored versions of an updated cell in ascending update order, then its current key.
        std::vector<GUID> keys;
        for (const CatalogueEntry& e : state.catalogue->entries) {
            const std::vector<DatasetVersionRow> versions = state.store->VersionsOfCell(e.row.cell);
            // A single stored version adds nothing to the current key and is left out. A cell with
            // versions for updates 0, 1 and 2 gives four keys, the three versions and then the
            // current one; a cell with one version gives one key.
            if (versions.size() > 1)
                for (const DatasetVersionRow& v : versions)
                    keys.push_back(v.key);
            keys.push_back(e.row.key);
        }
        return keys;
    });
}

HRESULT GeoDatabase::GetName(std::u16string* name)
{
    if (!name)
        return E_POINTER;
    return WithState(*this, [&](const StatePtr& state) {
        *name = ToU16(state->name);
        return S_OK;
    });
}

HRESULT GeoDatabase::Refresh()
{
    // Nothing is cached about other databases.
    return S_OK;
}

HRESULT GeoDatabase::GetDataSetProperty(const GUID& key, std::int32_t n, Variant* value)
{
    if (!value)
        return E_POINTER;
    // Done before the state is asked for, so the value is empty even when no database is open.
    value->Clear();
    const HRESULT hr = WithState(*this, [&](const StatePtr& state) {
        std::optional<DatasetVersionRow> version;
        const CatalogueEntry* entry = EntryOfKey(*state, key, &version);
        // An unknown key and an unknown property number both give E_INVALIDARG.
        return entry ? DatasetPropertyOf(*entry, version ? &*version : nullptr, n, value) : E_INVALIDARG;
    });
    // A failure half way leaves no value behind.
    if (hr == E_UNEXPECTED)
        value->Clear();
    return hr;
}

HRESULT GeoDatabase::GetProperty(std::int32_t n, Variant* value)
{
    if (!value)
        return E_POINTER;
    value->Clear();
    // The one property there is describes the engine, not the data, so it can be read with no
    // database open.
    if (n != kDatabaseQueriedByDataset)
        return E_INVALIDARG;
    // The queries rank the datasets themselves: views need not regroup them.
    *value = Variant::UI4(1);
    return S_OK;
}

// No property can be set, whatever its number.
HRESULT GeoDatabase::PutProperty(std::int32_t, const Variant&)
{
    return E_INVALIDARG;
}

// ---- dictionary ----

HRESULT GeoDatabase::GetClassCount(std::int32_t* count)
{
    if (!count)
        return E_POINTER;
    try {
        *count = static_cast<std::int32_t>(S57Dictionary::Instance().ClassCodes().size());
        return S_OK;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

HRESULT GeoDatabase::GetClassCodes(std::int32_t count, std::int32_t* codes, std::int32_t* returned)
{
    // Null `codes` is accepted with a count of 0, when nothing is copied.
    if (!returned || (!codes && count > 0))
        return E_POINTER;
    // Must come before the cast to size_t below, which would turn a negative count into a huge
    // one.
    if (count < 0)
        return E_INVALIDARG;
    try {
        const std::vector<std::int32_t> all = S57Dictionary::Instance().ClassCodes();
        // `returned` is the number copied, not the number there is: with a count of 10 the caller
        // gets the first ten codes at most and learns the total from GetClassCount.
        const std::size_t n = std::min(all.size(), static_cast<std::size_t>(count));
        std::copy_n(all.begin(), n, codes);
        *returned = static_cast<std::int32_t>(n);
        return S_OK;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

HRESULT GeoDatabase::FindClassByAcronym(const char* acronym, std::int32_t* code)
{
    if (!acronym || !code)
        return E_POINTER;
    try {
        const S57Dictionary& d = S57Dictionary::Instance();
        // Three attempts from cheap to costly: the acronym as given, then in capitals, then a pass
        // over all classes.
        const S57ClassInfo* c = d.ClassByAcronym(acronym);
        if (!c)
            c = d.ClassByAcronym(Upper(acronym));
        if (!c) {
            // Without regard to case: the first class whose acronym matches.
            const std::string wanted = Upper(acronym);
            // Reaches acronyms that contain lower-case letters themselves. An entry spelled
            // "Abcdef" is found for "abcdef" here, as both sides are compared in capitals.
            for (std::int32_t k : d.ClassCodes()) {
                const S57ClassInfo* info = d.ClassByCode(k);
                if (info && Upper(info->acronym.c_str()) == wanted) {
                    c = info;
                    break;
                }
            }
        }
        if (!c)
            return E_INVALIDARG;
        *code = c->code;
        return S_OK;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

HRESULT GeoDatabase::GetClassAcronymLength(std::int32_t code, std::int32_t* length)
{
    return TextLength(ClassAcronym(code), length);
}

HRESULT GeoDatabase::GetClassAcronym(std::int32_t code, std::int32_t bufferSize, char* buffer)
{
    return CopyFound(ClassAcronym(code), bufferSize, buffer);
}

HRESULT GeoDatabase::GetClassNameLength(std::int32_t code, std::int32_t* length)
{
    return TextLength(ClassName(code), length);
}

HRESULT GeoDatabase::GetClassName(std::int32_t code, std::int32_t bufferSize, char* buffer)
{
    return CopyFound(ClassName(code), bufferSize, buffer);
}

HRESULT GeoDatabase::FindAttributeByAcronym(const char* acronym, std::int32_t* code)
{
    if (!acronym || !code)
        return E_POINTER;
    try {
        const S57Dictionary& d = S57Dictionary::Instance();
        // As given, then in capitals; there is no pass over all entries as in FindClassByAcronym.
        const S57AttributeInfo* a = d.AttributeByAcronym(acronym);
        if (!a)
            a = d.AttributeByAcronym(Upper(acronym));
        if (!a)
            return E_INVALIDARG;
        *code = a->code;
        return S_OK;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

HRESULT GeoDatabase::GetAttributeAcronymLength(std::int32_t code, std::int32_t* length)
{
    return TextLength(AttributeAcronym(code), length);
}

HRESULT GeoDatabase::GetAttributeAcronym(std::int32_t code, std::int32_t bufferSize, char* buffer)
{
    return CopyFound(AttributeAcronym(code), bufferSize, buffer);
}

HRESULT GeoDatabase::GetAttributeNameLength(std::int32_t code, std::int32_t* length)
{
    return TextLength(AttributeName(code), length);
}

HRESULT GeoDatabase::GetAttributeName(std::int32_t code, std::int32_t bufferSize, char* buffer)
{
    return CopyFound(AttributeName(code), bufferSize, buffer);
}

HRESULT GeoDatabase::GetAttributeType(std::int32_t code, VARTYPE* type)
{
    if (!type)
        return E_POINTER;
    // The type is the one the dictionary declares for the attribute, so no dataset is consulted
    // and no database need be open.
    const S57AttributeInfo* a = S57Dictionary::Instance().AttributeByCode(code);
    if (!a)
        return E_INVALIDARG;
    *type = a->vt;
    return S_OK;
}

HRESULT GeoDatabase::GetValueTextLength(std::int32_t code, std::int32_t value, std::int32_t* length)
{
    if (!length)
        return E_POINTER;
    try {
        // Value -1 of a known attribute gives 10, the length of "(no value)", so GetValueText
        // needs a buffer of 11 for it.
        const auto text = ValueTextGeoDatabase(code, value);
        return TextLength(text ? &*text : nullptr, length);
    } catch (...) {
        return E_UNEXPECTED;
    }
}

HRESULT GeoDatabase::GetValueText(std::int32_t code, std::int32_t value, std::int32_t bufferSize,
                                  char* buffer)
{
    if (!buffer)
        return E_POINTER;
    try {
        // Unlike the names and acronyms, the text is a local string and not a dictionary entry, so
        // it must be copied out before this scope ends.
        const auto text = ValueTextGeoDatabase(code, value);
        return text ? CopyText(*text, bufferSize, buffer) : E_INVALIDARG;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

// ---- supplementary layers ----

HRESULT GeoDatabase::ListTypes(std::int32_t* types, std::int32_t capacity, std::int32_t* count)
{
    if (!count || (!types && capacity > 0))
        return E_POINTER;
    // With no database open the list is simply empty: count 0 and S_OK, where the other calls on
    // layers fail.
    const auto state = State();
    std::int32_t n = 0;
    // Hidden layers take up no room in the array. The count given back is that of the types
    // written, so it never exceeds the capacity.
    if (state)
        for (const LayerRow& layer : state->layers)
            if (layer.type != kLayerHidden && n < capacity)
                types[n++] = layer.type;
    *count = n;
    return S_OK;
}

HRESULT GeoDatabase::GetTitle(std::int32_t type, std::u16string* title)
{
    return LayerText(type, &LayerRow::title, title);
}

HRESULT GeoDatabase::GetDescription(std::int32_t type, std::u16string* description)
{
    return LayerText(type, &LayerRow::description, description);
}

// Shared by title and description; the member pointer picks the column of the row.
HRESULT GeoDatabase::LayerText(std::int32_t type, std::string LayerRow::*field, std::u16string* text) const
{
    if (!text)
        return E_POINTER;
    try {
        // Kept in a local because `layer` points into it until the text is converted. With no
        // database open no layer is found, so the result is E_INVALIDARG rather than E_UNEXPECTED.
        const auto state = State();
        const LayerRow* layer = LayerOfType(state.get(), type);
        if (!layer)
            return E_INVALIDARG;
        *text = ToU16(layer->*field);
        return S_OK;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

HRESULT GeoDatabase::SetState(std::int32_t type, std::int32_t on, std::int32_t)
{
    // State() locks mutex_ itself, so it has to finish before the lock below is taken; swapping
    // the two would lock the mutex twice in one thread.
    const auto state = State();
    if (!LayerOfType(state.get(), type))
        return E_INVALIDARG;
    std::lock_guard lock(mutex_);
    // The switch is kept in the database object, not in the state, so it outlives a reopen and
    // then applies to a layer of the same type there. Any value but 0 means on.
    layerOn_[type] = on != 0;
    return S_OK;
}

// False also for a type that is not listed and while no database is open. The const_cast is there
// because the interface method is not const; it changes no layer switch.
bool GeoDatabase::LayerOn(std::int32_t type) const
{
    std::uint32_t flags = 0;
    return SUCCEEDED(const_cast<GeoDatabase*>(this)->GetStateFlags(type, &flags)) && (flags & kLayerOn) != 0;
}

HRESULT GeoDatabase::GetStateFlags(std::int32_t type, std::uint32_t* flags)
{
    if (!flags)
        return E_POINTER;
    const auto state = State();
    const LayerRow* layer = LayerOfType(state.get(), type);
    if (!layer)
        return E_INVALIDARG;
    std::lock_guard lock(mutex_);
    const auto it = layerOn_.find(type);
    // A switch set through SetState wins over the layer's stored state, which is only the starting
    // value: a layer stored as on reads as on until SetState turns it off, and as off from then
    // on.
    const bool on = it != layerOn_.end() ? it->second : (layer->state != 0);
    *flags = on ? static_cast<std::uint32_t>(kLayerOn) : 0u;
    return S_OK;
}

} // namespace ce
