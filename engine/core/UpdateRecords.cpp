// Committed manual updates handed out as datasets and update-record objects.
#include "engine/core/UpdateRecords.h"

#include "engine/EnumSkip.h"
#include "engine/HandOut.h"
#include "engine/IGeoDataSet.h"
#include "engine/IGeoDatabase.h"
#include "engine/IGeoObject.h"
#include "engine/IManualUpdate.h"
#include "engine/core/GeoDatabase.h"
#include "engine/core/GeoObject.h"
#include "engine/core/Iterators.h"
#include "engine/store/ObjectId.h"
#include "platform/com/ComObject.h"
#include "platform/com/NewObjectOut.h"

#include <QString>

#include <map>

namespace ce {

namespace {

// One update as an object. Holds the record it was made from; the object it updated is looked up anew.
class UpdateRecordObject final : public ComObject<UpdateRecordObject, IGeoObject> {
public:
    // The list is decoded from the member record_, because the parameter has already been moved
    // from.
    UpdateRecordObject(RefPtr<IGeoDatabase> database, ManualUpdateRecord record)
        : database_(std::move(database)), record_(std::move(record))
    {
        // A list that does not decode leaves attributes_ empty and the object still usable. When a
        // code occurs twice, the later value replaces the earlier one.
        BlobAttributes list;
        if (DecodeAttributeList(record_.attributes.data(), record_.attributes.size(), &list))
            for (BlobAttribute& a : list)
                attributes_[a.code] = std::move(a.value);
    }

    HRESULT GetGuid(GUID* guid) override
    {
        if (!guid)
            return E_POINTER;
        *guid = record_.updateId;
        return S_OK;
    }

    // The chart object the update changed, as the database shows it now.
    HRESULT GetMaster(IGeoObject** master) override
    {
        if (!master)
            return E_POINTER;
        *master = nullptr;
        // A failed lookup is not passed on as an error: whether the object is missing or the call
        // fails, the caller gets S_FALSE. GetGeometryType relies on this by testing for S_OK
        // alone, as SUCCEEDED would let S_FALSE through with a null master.
        const HRESULT hr = database_->GetObject(record_.objectId, master);
        return SUCCEEDED(hr) && *master ? S_OK : S_FALSE;
    }

    HRESULT GetClassCode(std::int32_t* code) override
    {
        if (!code)
            return E_POINTER;
        *code = record_.objl;
        return S_OK;
    }

    // Tries three sources in turn: the geometry stored with the update, then the type of the
    // object it updated, then kGeoMetricsNone. The last still returns S_OK, so a caller has to
    // look at the type and not only at the result.
    HRESULT GetGeometryType(std::int32_t* type) override
    {
        if (!type)
            return E_POINTER;
        *type = kGeoMetricsNone;
        MetricsGeometry g;
        if (!record_.metrics.empty() && DecodeMetrics(record_.metrics.data(), record_.metrics.size(), &g)) {
            *type = g.type;
            return S_OK;
        }
        RefPtr<IGeoObject> master;
        if (GetMaster(master.Put()) == S_OK)
            return master->GetGeometryType(type);
        return S_OK;
    }

    HRESULT GetAttribute(std::int32_t code, IGeoAttribute** attribute) override
    {
        const auto it = attributes_.find(code);
        // A code the update does not carry is passed on as a null value, so HandOutAttribute
        // settles what the caller gets. The attributes of the updated object are not consulted;
        // they have to be asked of the object GetMaster returns.
        return HandOutAttribute(attribute, code, it == attributes_.end() ? nullptr : &it->second);
    }

    HRESULT EnumAttributes(IEnumGeoAttributes** enumerator) override
    {
        return HandOutNothing(enumerator, E_NOINTERFACE);
    }

    HRESULT EnumRelations(IEnumGeoObjectRelations** relations) override
    {
        return HandOutNothing(relations, E_NOINTERFACE);
    }

    HRESULT GetProperty(std::int32_t n, Variant* value) override
    {
        if (!value)
            return E_POINTER;
        // Cleared before the number is looked at, so a property that is not answered returns
        // E_INVALIDARG with an empty value and not with the caller's old one.
        value->Clear();
        // The text property names the object that was updated (objectId), while GetGuid gives the
        // identifier of the update itself.
        switch (n) {
        case kObjectPropertyStatus:
            *value = Variant::UI4(UpdateRecordStatus(record_.operation));
            return S_OK;
        case kObjectPropertyGuidText:
            *value = Variant::Bstr(QString::fromStdString(record_.objectId.ToString()).toStdU16String());
            return S_OK;
        default:
            return E_INVALIDARG;
        }
    }

    HRESULT GetDataSet(IGeoDataSet** dataset) override
    {
        if (!dataset)
            return E_POINTER;
        *dataset = nullptr;
        return database_->OpenDataSet(DatasetKeyOf(record_.objectId), dataset);
    }

    HRESULT GetMetricsBlob(SAFEARRAY** blob) override
    {
        return HandOutBytes(blob, record_.metrics.data(), record_.metrics.size());
    }

    HRESULT GetGeometryDescription(SAFEARRAY** description) override
    {
        const std::vector<std::uint8_t> d = GeometryDescriptionOf(record_.metrics.data(), record_.metrics.size());
        return HandOutBytes(description, d.data(), d.size());
    }

    // Update records are listed, never drawn.
    HRESULT GetScreenMetrics(IGeoProjection*, const GeoRect*, TMapMetrics*) override { return E_NOTIMPL; }

private:
    // Held for as long as the record object lives, because GetMaster and GetDataSet go back to the
    // database on each call.
    const RefPtr<IGeoDatabase> database_;
    const ManualUpdateRecord record_;
    std::map<std::int32_t, Variant> attributes_;
};

// A walk over objects made beforehand.
class ObjectListIterator final : public ComObject<ObjectListIterator, IGeoObjectIterator> {
public:
    explicit ObjectListIterator(std::shared_ptr<const std::vector<RefPtr<IGeoObject>>> objects)
        : objects_(std::move(objects))
    {
    }

    HRESULT Reset() override
    {
        position_ = 0;
        return S_OK;
    }

    // Hands out up to `count` objects and moves on by as many. With 5 objects, the position at 3
    // and a count of 4, it gives 2, sets *fetched to 2 and returns S_FALSE with the position at 5.
    // A count of 0 is S_OK even with a null array.
    HRESULT Next(ULONG count, IGeoObject** objects, ULONG* fetched) override
    {
        if (!objects && count > 0)
            return E_POINTER;
        ULONG n = 0;
        // The temporary RefPtr adds a reference and Detach passes it to the caller, so the list
        // keeps its own.
        for (; n < count && position_ < objects_->size(); ++n)
            objects[n] = RefPtr<IGeoObject>((*objects_)[position_++]).Detach();
        if (fetched)
            *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }

    HRESULT Skip(ULONG count) override { return SkipWithin(objects_->size(), position_, count); }

    HRESULT Clone(IGeoObjectIterator** clone) override
    {
        if (!clone)
            return E_POINTER;
        // The clone shares the object list, which neither walk can change, and has a position of
        // its own that starts where this one stands.
        RefPtr<ObjectListIterator> c = MakeComObject<ObjectListIterator>(objects_);
        if (!c)
            return E_OUTOFMEMORY;
        c->position_ = position_;
        *clone = c.Detach();
        return S_OK;
    }

private:
    const std::shared_ptr<const std::vector<RefPtr<IGeoObject>>> objects_;
    std::size_t position_ = 0;
};

// The state of one of this engine's databases with its manual updates; null for any other.
std::shared_ptr<const DatabaseState> UpdatedState(const RefPtr<GeoDatabase>& db)
{
    std::shared_ptr<const DatabaseState> state = db ? db->State() : nullptr;
    return state && state->manualUpdates ? state : nullptr;
}

} // namespace

// Each result carries the manual-update bit, and the five operations listed add one more status to
// it. An operation without a case here gives the manual-update bit alone.
std::uint32_t UpdateRecordStatus(std::int32_t operation)
{
    switch (operation) {
    case kUpdateAdd:
        return kObjectStatusManualUpdate | kObjectStatusAdded;
    case kUpdateDelete:
        return kObjectStatusManualUpdate | kObjectStatusDeleted;
    case kUpdateAttributes:
        return kObjectStatusManualUpdate | kObjectStatusModified;
    case kUpdateGeometry:
        return kObjectStatusManualUpdate | kObjectStatusChanged;
    case kUpdateHide:
        return kObjectStatusManualUpdate | kObjectStatusRemoved;
    default:
        return kObjectStatusManualUpdate;
    }
}

HRESULT EnumUpdatedDataSetsOf(IGeoDatabase* database, IGeoDataSetIterator** iterator)
{
    return HandOut(iterator, [&] {
        const RefPtr<GeoDatabase> db = EngineDatabaseOf(database);
        const auto state = UpdatedState(db);
        if (!state)
            return E_UNEXPECTED;
        std::vector<GUID> keys;
        for (const std::string& cell : state->manualUpdates->Cells()) {
            const GUID key = MakeDatasetKey(cell);
            // Updates of a cell that has since been removed stay in the file but are no dataset here.
            if (state->catalogue->Find(key))
                keys.push_back(key);
        }
        // The iterator gets the same state the keys were checked against, so each key it holds is
        // found in that state's catalogue.
        RefPtr<IGeoDataSetIterator> it = DataSetIterator::Make(db, state, std::move(keys));
        return DetachInto(it, iterator);
    });
}

HRESULT EnumUpdateObjectsOf(IGeoDatabase* database, const GUID& datasetKey, IGeoObjectIterator** iterator)
{
    return HandOut(iterator, [&] {
        const auto state = UpdatedState(EngineDatabaseOf(database));
        if (!state)
            return E_UNEXPECTED;
        // The objects are made before the walk starts, so the iterator and its clones show the
        // updates as they were at this call. A dataset without updates leaves the list empty,
        // which is an ordinary walk that ends at once and not an error.
        auto objects = std::make_shared<std::vector<RefPtr<IGeoObject>>>();
        for (ManualUpdateRecord& r : state->manualUpdates->Records(CellNameOf(datasetKey)))
            if (RefPtr<UpdateRecordObject> o =
                    MakeComObject<UpdateRecordObject>(RefPtr<IGeoDatabase>(database), std::move(r)))
                objects->push_back(RefPtr<IGeoObject>(o.Get()));
        RefPtr<ObjectListIterator> it = MakeComObject<ObjectListIterator>(std::move(objects));
        return DetachInto(it, iterator);
    });
}

} // namespace ce
