// A dataset of an open database.
#include "engine/core/GeoDataSet.h"

#include "engine/HandOut.h"
#include "engine/core/GeoDatabase.h"
#include "engine/core/GeoObject.h"
#include "engine/core/Iterators.h"
#include "engine/present/FeatureAttributes.h"
#include "engine/present/S57Codes.h"
#include "engine/store/DatasetRecord.h"
#include "platform/com/NewObjectOut.h"

#include <cstring>

namespace ce {

namespace {

// FILETIME of an OLE date (days since 1899-12-30).
std::uint64_t FileTimeOfOleDate(double ole)
{
    // The negated test also catches NaN, which a plain `ole <= 0.0` would let through to the cast
    // below. Zero stands for "no date" here.
    if (!(ole > 0.0))
        return 0;
    // 1899-12-30 is 109205 days after 1601-01-01.
    const double ticks = (ole + 109205.0) * 86400.0 * 1e7;
    // A tick is 100 ns, so a day has 86400 * 1e7 of them. OLE date 25569 (1970-01-01) gives 25569
    // + 109205 = 134774 days, or 116444736000000000 ticks.
    return static_cast<std::uint64_t>(ticks);
}

// Copies the bytes into a new array that the caller owns; null when it cannot be allocated.
SAFEARRAY* BytesArray(const std::uint8_t* data, std::size_t size)
{
    SAFEARRAY* a = SafeArrayCreateVector(VT_UI1, 0, static_cast<std::uint32_t>(size));
    // An empty vector may hand over a null data pointer, so nothing is copied for size 0 and the
    // result is an empty array, not a failure.
    if (a && size)
        std::memcpy(a->data.data(), data, size);
    return a;
}

} // namespace

// A current dataset gives its stored record byte for byte. For a stored version the same record is
// decoded, the fields that differ are overwritten and it is encoded again, so every field not set
// below still describes the current dataset.
SAFEARRAY* MakeDatasetInfo(const CatalogueEntry& entry, const DatasetVersionRow* version)
{
    if (!version)
        return BytesArray(entry.row.record.data(), entry.row.record.size());
    std::optional<DatasetRecord> record =
        DatasetRecord::Decode(entry.row.record.data(), entry.row.record.size());
    if (!record)
        return nullptr;
    // The record keeps both numbers in 16 bits, the version row in a wider type, hence the casts.
    record->edition = static_cast<std::uint16_t>(version->edition);
    record->updateNumber = static_cast<std::uint16_t>(version->updateNumber);
    // A version without an issue date leaves the current dataset's date in the record.
    if (version->issueOleDate > 0.0)
        record->issueDate = FileTimeOfOleDate(version->issueOleDate);
    record->datasetFileName = version->file;
    const DatasetRecordBytes bytes = record->Encode();
    return BytesArray(bytes.data(), bytes.size());
}

// Reads from the current dataset's row. A version replaces just the update number, the state and
// the update date; kind, coverage, status and missing update are the current dataset's even when a
// version is asked.
HRESULT DatasetPropertyOf(const CatalogueEntry& entry, const DatasetVersionRow* version, std::int32_t n,
                          Variant* value)
{
    if (!value)
        return E_POINTER;
    // Cleared before the number is looked at, so an unknown property or a failed allocation leaves
    // an empty value.
    value->Clear();
    const DatasetRow& d = entry.row;
    switch (n) {
    case kDataSetPropertyUpdateNumber:
        *value = Variant::UI4(static_cast<std::uint32_t>(version ? version->updateNumber : d.updateNumber));
        return S_OK;
    case kDataSetPropertyKind:
        *value = Variant::UI1(static_cast<std::uint8_t>(d.kind));
        return S_OK;
    case kDataSetPropertyCoverage: {
        // The coverage numbers go out as one VT_I4 vector. The copy below is raw, so the row's
        // elements must stay 32 bits wide; a dataset without coverage numbers yields an empty
        // vector and S_OK.
        SAFEARRAY* a = SafeArrayCreateVector(VT_I4, 0, static_cast<std::uint32_t>(d.coverage.size()));
        if (!a)
            return E_OUTOFMEMORY;
        if (!d.coverage.empty())
            std::memcpy(a->data.data(), d.coverage.data(), d.coverage.size() * sizeof(std::int32_t));
        *value = Variant::Array(a);
        return S_OK;
    }
    case kDataSetPropertyStatus:
        *value = Variant::I4(d.status);
        return S_OK;
    // With the cell at update 5, its version at update 3 reads 1, while the version at update 5 is
    // not older and reads the row's own state.
    case kDataSetPropertyState:
        // A stored version of an updated cell reads as usable version data.
        *value = Variant::I4(version && version->updateNumber < d.updateNumber ? 1 : d.state);
        return S_OK;
    case kDataSetPropertyUpdateDate:
        *value = Variant::Date(version ? version->issueOleDate : d.latestUpdate);
        return S_OK;
    case kDataSetPropertyMissingUpdate:
        *value = Variant::I4(d.missingUpdate);
        return S_OK;
    default:
        return E_INVALIDARG;
    }
}

GeoDataSet::GeoDataSet(RefPtr<GeoDatabase> database, std::shared_ptr<const DatabaseState> state,
                       const CatalogueEntry* entry, const GUID& key, std::optional<DatasetVersionRow> version)
    : database_(std::move(database)), state_(std::move(state)), entry_(entry), key_(key),
      version_(std::move(version))
{
}

// The two sources differ in extent: a current key gives the whole cell with the manual updates
// laid over it, a version gives just the objects its update touched. The iterators below therefore
// list only those for a version, and GetObject has to look further. Null when the catalogue lacks
// a current key.
std::shared_ptr<const CellData> GeoDataSet::Cell() const
{
    return version_ ? state_->VersionCell(*version_) : state_->Cell(key_);
}

// The pointer handed out carries a reference of its own, which the caller releases.
HRESULT GeoDataSet::GetDatabase(IGeoDatabase** database)
{
    if (!database)
        return E_POINTER;
    *database = static_cast<IGeoDatabase2*>(database_.Get());
    (*database)->AddRef();
    return S_OK;
}

HRESULT GeoDataSet::GetIdentifier(GUID* key)
{
    if (!key)
        return E_POINTER;
    *key = key_;
    return S_OK;
}

HRESULT GeoDataSet::GetInfo(SAFEARRAY** info)
{
    if (!info)
        return E_POINTER;
    try {
        *info = MakeDatasetInfo(*entry_, version_ ? &*version_ : nullptr);
        return *info ? S_OK : E_OUTOFMEMORY;
    } catch (...) {
        *info = nullptr;
        return E_UNEXPECTED;
    }
}

HRESULT GeoDataSet::GetProperty(std::int32_t n, Variant* value)
{
    try {
        return DatasetPropertyOf(*entry_, version_ ? &*version_ : nullptr, n, value);
    } catch (...) {
        // DatasetPropertyOf accepts a null pointer and reports it, so the pointer is still
        // unchecked here.
        if (value)
            value->Clear();
        return E_UNEXPECTED;
    }
}

// Collects the matches up front as pairs of cell and feature index, so `wanted` is not called
// again once the iterator exists.
HRESULT GeoDataSet::IterateFeatures(const std::function<bool(const RenderFeature&)>& wanted,
                                    IGeoObjectIterator** iterator)
{
    return HandOut(iterator, [&] {
        std::vector<ObjectRef> objects;
        // Without a cell the list stays empty and the caller gets an iterator over nothing, not an
        // error.
        if (const auto cell = Cell())
            for (std::uint32_t i = 0; i < cell->features.size(); ++i)
                if (wanted(cell->features[i]))
                    objects.push_back({cell, i});
        RefPtr<IGeoObjectIterator> it = ObjectIterator::Make(database_, state_, std::move(objects));
        return DetachInto(it, iterator);
    });
}

// Class code 0 selects the features of every class. The second parameter has no effect.
HRESULT GeoDataSet::GetObjectIterator(std::int32_t classCode, std::int32_t, IGeoObjectIterator** iterator)
{
    return IterateFeatures(
        [classCode](const RenderFeature& f) { return classCode == 0 || f.objl == classCode; }, iterator);
}

HRESULT GeoDataSet::GetObject(const GUID& id, IGeoObject** object)
{
    return HandOut(object, [&] {
        auto cell = Cell();
        std::int64_t index = cell ? cell->IndexOf(id) : -1;
        // Of a stored version also the objects its update left alone, as they stood then.
        if (index < 0 && version_)
            if (const std::optional<FeatureRow> row = ObjectAtVersion(*state_->store, *version_, id)) {
                // The row is decoded into a small cell of its own, outside the cache, because the
                // cached version cell holds only what the update touched. The index has to be
                // looked up again, since it counts within this new cell.
                cell = DecodeFeatureRows(key_, {*row}, state_->identity);
                index = cell ? cell->IndexOf(id) : -1;
            }
        if (index < 0)
            return E_INVALIDARG;
        RefPtr<IGeoObject> o = GeoObject::Make(database_, state_, cell, static_cast<std::uint32_t>(index));
        return DetachInto(o, object);
    });
}

HRESULT GeoDataSet::GetCoverageObjects(IGeoObjectIterator** iterator)
{
    return IterateFeatures(
        [](const RenderFeature& f) {
            // Only areas with coverage count: CATCOV 1 means data is available, 2 that it is not.
            // An object without the attribute is taken as 1.
            return f.objl == present::s57::M_COVR && f.geometry == kGeoMetricsArea &&
                   present::AttrInt(f, present::s57::CATCOV).value_or(1) == 1;
        },
        iterator);
}

HRESULT GeoDataSet::GetHeader(Variant* header)
{
    if (!header)
        return E_POINTER;
    header->Clear();
    try {
        // 0 key text, 1 compilation scale, 2 cell file name, 3 edition, 4 update, 5 issue date, 6 date of the
        // latest update, 7 producing agency, 8 usage band, 9 intended usage, 10 layer code, 11 status word,
        // 12 edition as VT_I2.
        const DatasetRow& d = entry_->row;
        // Update, edition and issue date are the version's own when there is one; all other values
        // describe the current dataset.
        const std::int32_t update = version_ ? version_->updateNumber : d.updateNumber;
        const std::int32_t edition = version_ ? version_->edition : d.edition;
        // Callers find a value by its position, for instance the update number at index 4, so the
        // order must not change and a new value belongs at the end.
        std::vector<Variant> values = {
            Variant::Bstr(QString::fromStdString(key_.ToString()).toStdU16String()),
            Variant::UI4(d.compilationScale),
            Variant::Bstr(QString::fromStdString(d.cell + ".000").toStdU16String()),
            Variant::I4(edition),
            Variant::I4(update),
            Variant::Date(version_ ? version_->issueOleDate : OleDateFromS57Date(d.issueDate).value_or(0.0)),
            Variant::Date(d.latestUpdate),
            Variant::I4(d.agency),
            Variant::I4(d.usageBand),
            Variant::I4(d.intendedUsage),
            Variant::I4(d.layer),
            Variant::I4(d.status),
            Variant::I2(static_cast<std::int16_t>(edition)),
        };
        SAFEARRAY* a = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<std::uint32_t>(values.size()));
        if (!a)
            return E_OUTOFMEMORY;
        for (std::int32_t i = 0; i < static_cast<std::int32_t>(values.size()); ++i)
            SafeArrayPutElement(a, &i, &values[static_cast<std::size_t>(i)]);
        *header = Variant::Array(a);
        return S_OK;
    } catch (...) {
        // A throw while the values are gathered leaves the header empty, as it was after the first
        // Clear.
        header->Clear();
        return E_UNEXPECTED;
    }
}

} // namespace ce
