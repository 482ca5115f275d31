/*
 * Presents a chart store through the SDK's geodatabase interfaces. EnumSencDatasets picks dataset
 * rows from the store and wraps them; a dataset answers feature queries, and a feature decodes its
 * stored attribute and geometry blobs when asked. Separate catalogues list the datasets, the S-57
 * classes and the producer codes, the last two from the S57Dictionary singleton. References run
 * upward, from feature to dataset to workspace, and datasets share the store, so an object stays
 * usable after the list it came from is released. Methods that return objects give the caller a
 * counted reference.
 */
#include "engine/sdk/SencFeatures.h"

#include "engine/import/S57Dictionary.h"
#include "engine/sdk/SdkHolders.h"
#include "engine/sdk/SdkRefPtr.h"
#include "engine/sdk/SencGeometry.h"
#include "engine/store/ChartStore.h"
#include "engine/store/MetricsBlob.h"

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace chartsdk {

namespace {

using namespace sdk::gdb;
using StoreSP = std::shared_ptr<ce::ChartStore>;

constexpr std::int64_t kOverlayDatasets = 80;
// Days between 1899-12-30 (OLE dates) and 1970-01-01.
constexpr double kOleEpochDays = 25569.0;

// SDKAnyInitString must come first: it gives the variant the string record that the second call
// fills.
SDKResult SetText(SDKAny* value, const std::string& text)
{
    if (const SDKResult r = SDKAnyInitString(value); r != sdkr::kOk)
        return r;
    return SDKStringCreateA(value->value.str, text.data(), static_cast<std::int32_t>(text.size()));
}

SDKResult SetText16(SDKAny* value, const std::u16string& text)
{
    // Each 16-bit unit becomes one wchar_t, so the length passed on still counts 16-bit units.
    std::wstring wide(text.begin(), text.end());
    if (const SDKResult r = SDKAnyInitString(value); r != sdkr::kOk)
        return r;
    return SDKStringCreateW(value->value.str, wide.data(), static_cast<std::int32_t>(wide.size()));
}

// `type` has to match T, and T may be at most 8 bytes, the size of the value field. Clearing first
// lets go of a string or array the variant may still own.
template <class T>
void SetNumber(SDKAny* value, std::uint16_t type, T v)
{
    SDKAnyClear(value);
    value->type = type;
    std::memcpy(value->value.bytes, &v, sizeof v);
}

// CCYYMMDD as an SDK time at midnight UTC; 0 for a text that is no date.
SDKTime TimeOfDateText(const std::string& text)
{
    // "19700102" gives 86400000. An empty or partial date gives 0, which is also the value of
    // 1970-01-01 itself.
    const QDate d = QDate::fromString(QString::fromStdString(text), QStringLiteral("yyyyMMdd"));
    return d.isValid() ? QDateTime(d, QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch() : 0;
}

// Property values of a catalogue entry; edition and update number go out as 32-bit numbers here,
// unlike in FeatureDatasetProperty.
SDKResult DatasetProperty(const ce::DatasetRow& d, std::int32_t index, SDKAny* value)
{
    if (!value)
        return sdkr::kNullPointer;
    switch (index) {
    case kDatasetName: return SetText(value, d.cell);
    case kDatasetEdition: SetNumber(value, kSDKAnyUInt32, static_cast<std::uint32_t>(d.edition)); return sdkr::kOk;
    case kDatasetUpdate:
        SetNumber(value, kSDKAnyUInt32, static_cast<std::uint32_t>(d.updateNumber));
        return sdkr::kOk;
    case kDatasetIssueDate: SetNumber(value, kSDKAnyTime, TimeOfDateText(d.issueDate)); return sdkr::kOk;
    case kDatasetUpdateDate: {
        // A cell without an application date reports its issue date as the update date.
        const std::string& date = d.applicationDate.empty() ? d.issueDate : d.applicationDate;
        SetNumber(value, kSDKAnyTime, TimeOfDateText(date));
        return sdkr::kOk;
    }
    // The value is cleared so that a caller who reuses a variant does not read the previous
    // property.
    default: SDKAnyClear(value); return sdkr::kOutOfRange;
    }
}

// The same row seen through the feature dataset's own index numbers, with edition and update
// number narrowed to 16 bits.
SDKResult FeatureDatasetProperty(const ce::DatasetRow& d, std::int32_t index, SDKAny* value)
{
    if (!value)
        return sdkr::kNullPointer;
    switch (index) {
    case kFeatureDatasetName:
        return SetText(value, d.cell);
    case kFeatureDatasetEdition:
        SetNumber(value, kSDKAnyUInt16, static_cast<std::uint16_t>(d.edition));
        return sdkr::kOk;
    case kFeatureDatasetUpdate:
        SetNumber(value, kSDKAnyUInt16, static_cast<std::uint16_t>(d.updateNumber));
        return sdkr::kOk;
    case kFeatureDatasetIssueDate:
        // The index is translated, not passed through, because the two interfaces number their
        // properties separately.
        return DatasetProperty(d, kDatasetIssueDate, value);
    case kFeatureDatasetUpdateDate:
        return DatasetProperty(d, kDatasetUpdateDate, value);
    case kFeatureDatasetProductSpec:
        SetNumber(value, kSDKAnyInt32, kProductSpecS57);
        return sdkr::kOk;
    default:
        SDKAnyClear(value);
        return sdkr::kOutOfRange;
    }
}

// A list of enumerated codes as an array of unsigned 16-bit elements; empty for a list that holds no numbers.
SDKResult SetList(SDKAny* value, const Variant& v)
{
    std::vector<std::uint16_t> codes;
    SAFEARRAY* a = v.parray;
    std::int32_t lo = 0, hi = -1;
    if (a && SafeArrayGetLBound(a, 1, &lo) >= 0 && SafeArrayGetUBound(a, 1, &hi) >= 0) {
        for (std::int32_t i = lo; i <= hi; ++i) {
            Variant e;
            e.vt = static_cast<VARTYPE>(v.vt & ~VT_ARRAY);
            // The element is written straight into the 8 bytes of e.llVal, so its type must be a
            // plain number; a VT_VARIANT element would be larger than that. Codes read before the
            // break are kept.
            if (e.vt == VT_BSTR || e.vt == VT_VARIANT || SafeArrayGetElement(a, &i, &e.llVal) < 0)
                break; // lists hold numbers only
            codes.push_back(static_cast<std::uint16_t>(e.ToInt64()));
        }
    }
    // The array is built before the variant is touched, so a failure here cannot leave an array
    // type without an array.
    SDKArray* array = nullptr;
    if (const SDKResult r = SDKArrayCreate(&array, kSDKAnyUInt16, sizeof(std::uint16_t),
                                           static_cast<std::uint32_t>(codes.size()), codes.data());
        r != sdkr::kOk)
        return r;
    SDKAnyClear(value);
    value->type = kSDKAnyArray;
    // From here the variant owns the array, and clearing the variant releases it.
    value->value.array = array;
    return sdkr::kOk;
}

// Holds its own copy of the decoded attribute, so it does not depend on the collection that made
// it.
class Attribute : public sdk::ComponentImpl<IAttribute> {
public:
    explicit Attribute(ce::BlobAttribute a) : a_(std::move(a)) {}
    SDKResult GetCode(std::int32_t* code) override
    {
        if (!code)
            return sdkr::kNullPointer;
        *code = a_.code;
        return sdkr::kOk;
    }
    SDKResult GetValue(SDKAny* value) override
    {
        if (!value)
            return sdkr::kNullPointer;
        SDKAnyClear(value);
        const Variant& v = a_.value;
        // Arrays go first: their type carries the VT_ARRAY bit, matches none of the cases below
        // and would end up in the default as a single number.
        if (v.IsArray())
            return SetList(value, v);
        switch (v.vt) {
        case VT_EMPTY: return sdkr::kOk;
        case VT_NULL: value->type = kSDKAnyNull; return sdkr::kOk;
        case VT_BSTR: return SetText16(value, v.bstrVal);
        case VT_R4:
        case VT_R8: SetNumber(value, kSDKAnyDouble, v.ToDouble()); return sdkr::kOk;
        case VT_I2: // enumerated codes
            SetNumber(value, kSDKAnyUInt16, static_cast<std::uint16_t>(v.ToInt64()));
            return sdkr::kOk;
        case VT_DATE: {
            // Whole days count from 1899-12-30 and the fraction is the time of day: 25570.5 is 1.5
            // days after the SDK's epoch and gives 129600000 ms.
            const double ms = (v.date - kOleEpochDays) * 86400000.0;
            // Converting a NaN or an out-of-range double to an integer is undefined in C++. `ms ==
            // ms` is false only for NaN, which becomes 0; the rest is held within 9e15 either way,
            // well inside 64 bits.
            const double kept = !(ms == ms) ? 0.0 : ms < -9e15 ? -9e15 : ms > 9e15 ? 9e15 : ms;
            SetNumber(value, kSDKAnyTime, static_cast<SDKTime>(kept));
            return sdkr::kOk;
        }
        default: SetNumber(value, kSDKAnyInt32, static_cast<std::int32_t>(v.ToInt64())); return sdkr::kOk;
        }
    }
    // 0x07 joins the year, month and day flags of SDKTimeToText, which then prints a date as
    // "5.3.2014; -:-:-". Values that are not dates get 0.
    SDKResult GetValueFlags(std::uint64_t* flags) override
    {
        if (!flags)
            return sdkr::kNullPointer;
        *flags = a_.value.vt == VT_DATE ? 0x07 : 0; // dates of S-57 cells carry no time of day
        return sdkr::kOk;
    }

private:
    ce::BlobAttribute a_;
};

// A decoded attribute list. Attribute objects are made on request, so asking twice for one index
// gives two separate objects.
class Attributes : public sdk::ComponentImpl<IAttributeCollection> {
public:
    explicit Attributes(ce::BlobAttributes list) : list_(std::move(list)) {}
    SDKResult GetCount(std::uint32_t* count) override
    {
        if (!count)
            return sdkr::kNullPointer;
        *count = static_cast<std::uint32_t>(list_.size());
        return sdkr::kOk;
    }
    SDKResult GetAttribute(std::uint32_t index, IAttribute** attribute) override
    {
        if (!attribute)
            return sdkr::kNullPointer;
        *attribute = nullptr;
        if (index >= list_.size())
            return sdkr::kOutOfRange;
        return Hand(list_[index], attribute);
    }
    SDKResult GetAttributeByCode(std::int32_t code, IAttribute** attribute) override
    {
        if (!attribute)
            return sdkr::kNullPointer;
        *attribute = nullptr;
        // Searches in stored order, so if a code occurs twice the first one is returned.
        for (const ce::BlobAttribute& a : list_)
            if (a.code == code)
                return Hand(a, attribute);
        return sdkr::kNotFound;
    }

private:
    static SDKResult Hand(const ce::BlobAttribute& a, IAttribute** attribute)
    {
        return sdk::HandOver(new Attribute(a), attribute);
    }
    ce::BlobAttributes list_;
};

// Keeps its dataset alive through a counted reference. The dataset holds no references to its
// features, so the two form no cycle.
class Feature : public sdk::ComponentImpl<IFeature> {
public:
    Feature(sdk::SDKRefPtr<IFeatureDataset> dataset, std::uint32_t datasetId, ce::FeatureRow row)
        : dataset_(std::move(dataset)), datasetId_(datasetId), row_(std::move(row))
    {
    }
    SDKResult GetObjectID(ObjectID* id) override
    {
        // The dataset's id is part of the object id because the feature number is looked up within
        // one dataset.
        if (!id)
            return sdkr::kNullPointer;
        *id = {datasetId_, static_cast<std::uint32_t>(row_.fid)};
        return sdkr::kOk;
    }
    SDKResult GetClassCode(std::int32_t* code) override
    {
        if (!code)
            return sdkr::kNullPointer;
        *code = row_.objl;
        return sdkr::kOk;
    }
    SDKResult GetAttributes(IAttributeCollection** attributes) override
    {
        if (!attributes)
            return sdkr::kNullPointer;
        *attributes = nullptr;
        ce::BlobAttributes list;
        // A feature without an attribute blob gives an empty collection and kOk; a blob that does
        // not decode gives kWrongFormat. Decoding is repeated on each call.
        if (!row_.attributes.empty() &&
            !ce::DecodeAttributeList(row_.attributes.data(), row_.attributes.size(), &list))
            return sdkr::kWrongFormat;
        return sdk::HandOver(new Attributes(std::move(list)), attributes);
    }
    SDKResult GetGeometry(sdk::geometry::IGeometry** geometry) override
    {
        if (!geometry)
            return sdkr::kNullPointer;
        *geometry = nullptr;
        // A feature without geometry is not an error: the result is kOk with a null pointer, so
        // callers must test the pointer as well.
        if (row_.metrics.empty())
            return sdkr::kOk;
        ce::MetricsGeometry m;
        if (!ce::DecodeMetrics(row_.metrics.data(), row_.metrics.size(), &m))
            return sdkr::kWrongFormat;
        *geometry = GeometryOfMetrics(m);
        return sdkr::kOk;
    }
    SDKResult GetDataset(IFeatureDataset** dataset) override
    {
        if (!dataset)
            return sdkr::kNullPointer;
        return sdk::HandOver(dataset_.Get(), dataset);
    }
    SDKResult GetEnvelope(sdk::geometry::IEnvelope** envelope) override
    {
        if (!envelope)
            return sdkr::kNullPointer;
        *envelope = nullptr;
        // Feature queries leave the stored bounds out; the geometry gives them, 180 degrees included.
        GeoRect bounds = row_.bounds;
        ce::MetricsGeometry m;
        // With stored bounds the whole condition is false at once and nothing is decoded.
        // Otherwise the steps run left to right, and the first that fails ends in kNotFound;
        // GeometryBounds needs the `m` that DecodeMetrics fills.
        if (!row_.hasBounds && (row_.metrics.empty() ||
                                !ce::DecodeMetrics(row_.metrics.data(), row_.metrics.size(), &m) ||
                                !ce::GeometryBounds(m, &bounds)))
            return sdkr::kNotFound;
        *envelope = NewEnvelope(bounds);
        return sdkr::kOk;
    }

private:
    sdk::SDKRefPtr<IFeatureDataset> dataset_;
    std::uint32_t datasetId_;
    ce::FeatureRow row_;
};

// Items one after the other; after the last, Next gives `End` and no item.
template <class Enum, class Item, SDKResult End>
class ItemList : public sdk::ComponentImpl<Enum> {
public:
    explicit ItemList(std::vector<sdk::SDKRefPtr<Item>> items) : items_(std::move(items)) {}
    SDKResult Reset() override
    {
        at_ = 0;
        return sdkr::kOk;
    }
    // `End` differs between the two uses: a feature list ends with kEndOfFile, a dataset list with
    // kOk. A loop over datasets must therefore stop on the null item, not on the result code.
    SDKResult Next(Item** item) override
    {
        if (!item)
            return sdkr::kNullPointer;
        *item = nullptr;
        if (at_ >= items_.size())
            return End;
        // The list keeps its own reference, so after Reset it hands out the same objects again.
        return sdk::HandOver(items_[at_++].Get(), item);
    }

private:
    std::vector<sdk::SDKRefPtr<Item>> items_;
    std::size_t at_ = 0;
};
using FeatureList = ItemList<IEnumFeature, IFeature, sdkr::kEndOfFile>;
using DatasetList = ItemList<IEnumDataset, IDataset, sdkr::kOk>;

// One object serves as both the general and the feature dataset. It shares the store and holds the
// workspace, so both outlive it.
class Dataset : public sdk::ComponentImpl<IDataset, IFeatureDataset> {
public:
    Dataset(StoreSP store, sdk::SDKRefPtr<IWorkspace> owner, ce::DatasetRow row)
        : store_(std::move(store)), owner_(std::move(owner)), row_(std::move(row))
    {
    }
    SDKResult GetDatasetID(std::uint32_t* id) override
    {
        if (!id)
            return sdkr::kNullPointer;
        *id = static_cast<std::uint32_t>(row_.id);
        return sdkr::kOk;
    }
    SDKResult GetProperty(std::int32_t index, SDKAny* value) override
    {
        return FeatureDatasetProperty(row_, index, value);
    }
    SDKResult GetContent(const std::uint8_t**, std::uint32_t*) override { return sdkr::kNotSupported; }
    SDKResult GetEnvelope(sdk::geometry::IEnvelope** envelope) override
    {
        if (!envelope)
            return sdkr::kNullPointer;
        *envelope = NewEnvelope(row_.bounds);
        return sdkr::kOk;
    }
    SDKResult GetGeometry(sdk::geometry::IGeometry** geometry) override
    {
        if (!geometry)
            return sdkr::kNullPointer;
        *geometry = GeometryOfCoverage(row_.coverage);
        // GeometryOfCoverage reports a missing coverage as null, which is why the pointer is
        // tested and not a result code.
        if (!*geometry)
            *geometry = NewRectangleGeometry(row_.bounds); // a cell without coverage polygons covers its bounds
        return sdkr::kOk;
    }
    SDKResult GetWorkspace(IWorkspace** workspace) override
    {
        if (!workspace)
            return sdkr::kNullPointer;
        *workspace = owner_.Get();
        // The raw pointer comes from owner_, so the caller needs a reference of its own. A dataset
        // made without an owner answers kNotFound.
        if (*workspace)
            (*workspace)->AddRef();
        return *workspace ? sdkr::kOk : sdkr::kNotFound;
    }
    // Returns the dataset's features, narrowed by a rectangle and by class code, where 0 stands
    // for all classes. Rows are gathered first, then filtered and wrapped, so the list is fixed
    // when the call returns. No match gives kNotFound and a null list, not an empty one.
    SDKResult GetFeatures(sdk::geometry::IGeometry* filter, std::int32_t classCode, std::int32_t option,
                          IEnumFeature** features) override
    {
        if (!features)
            return sdkr::kNullPointer;
        *features = nullptr;
        if (option != 0)
            return sdkr::kNotSupported;
        GeoRect rect;
        // Only a filter that RectangleOf can express as a rectangle is accepted; other shapes are
        // refused rather than widened to their bounds.
        if (filter && !RectangleOf(filter, &rect))
            return sdkr::kWrongArgument;
        std::vector<ce::FeatureRow> rows;
        if (filter) {
            // A rectangle from 170 to -170 degrees crosses the antimeridian and is queried as the
            // parts on either side of it.
            for (const GeoRect& part : ce::SplitAtAntimeridian(rect))
                for (ce::FeatureRow& r : store_->FeaturesInRect(part, &row_.key))
                    rows.push_back(std::move(r));
        } else {
            rows = store_->FeaturesOfDataset(row_.key);
        }
        std::map<std::int64_t, bool> seen; // a feature on both sides of 180 degrees comes once
        // Shared by the new features, so the dataset lives on while one of them does. The count
        // sits in the object itself, which is why a reference can be made from `this`.
        const sdk::SDKRefPtr<IFeatureDataset> self(static_cast<IFeatureDataset*>(this));
        std::vector<sdk::SDKRefPtr<IFeature>> found;
        for (ce::FeatureRow& r : rows) {
            // The class test stands first, so rows of other classes are skipped without being
            // entered in `seen`. emplace returns false in `second` for a feature number already
            // met.
            if ((classCode != 0 && r.objl != classCode) || !seen.emplace(r.fid, true).second)
                continue;
            found.emplace_back(new Feature(self, static_cast<std::uint32_t>(row_.id), std::move(r)));
        }
        if (found.empty())
            return sdkr::kNotFound;
        return sdk::HandOver(new FeatureList(std::move(found)), features);
    }

private:
    StoreSP store_;
    sdk::SDKRefPtr<IWorkspace> owner_;
    ce::DatasetRow row_;
};

class Entry : public sdk::ComponentImpl<ICatalogEntry> {
public:
    explicit Entry(ce::DatasetRow row) : row_(std::move(row)) {}
    SDKResult GetProperty(std::int32_t index, SDKAny* value) override { return DatasetProperty(row_, index, value); }

private:
    ce::DatasetRow row_;
};

// Walks forward over rows taken when the list was made; later changes in the store do not show in
// it.
class EntryList : public sdk::ComponentImpl<IEnumCatalogEntry> {
public:
    explicit EntryList(std::vector<ce::DatasetRow> rows) : rows_(std::move(rows)) {}
    SDKResult Next(ICatalogEntry** entry) override
    {
        if (!entry)
            return sdkr::kNullPointer;
        *entry = nullptr;
        if (at_ >= rows_.size())
            return sdkr::kEndOfFile;
        return sdk::HandOver(new Entry(rows_[at_++]), entry);
    }

private:
    std::vector<ce::DatasetRow> rows_;
    std::size_t at_ = 0;
};

// Keys for which the store has no row are left out, so the result can be shorter than `keys`.
// Sorting by cell name gives a steady order, whatever order the keys came in.
std::vector<ce::DatasetRow> DatasetRows(const ce::ChartStore& store, const std::vector<GUID>& keys)
{
    std::vector<ce::DatasetRow> rows;
    for (const GUID& key : keys)
        if (std::optional<ce::DatasetRow> row = store.DatasetByKey(key))
            rows.push_back(std::move(*row));
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.cell < b.cell; });
    return rows;
}

class DatasetCatalog : public sdk::ComponentImpl<ICatalog> {
public:
    explicit DatasetCatalog(StoreSP store) : store_(std::move(store)) {}
    SDKResult GetEntries(std::int32_t option, IEnumCatalogEntry** entries) override
    {
        if (!entries)
            return sdkr::kNullPointer;
        *entries = nullptr;
        // Option 1 is the one listing this catalogue offers; the producer catalogue follows the
        // same rule.
        if (option != 1)
            return sdkr::kNotSupported;
        return sdk::HandOver(new EntryList(DatasetRows(*store_, store_->CurrentDatasetKeys())), entries);
    }

private:
    StoreSP store_;
};

class ListedValue : public sdk::ComponentImpl<IClassListedValue> {
public:
    explicit ListedValue(std::string name) : name_(std::move(name)) {}
    SDKResult GetProperty(std::int32_t index, SDKAny* value) override
    {
        if (!value)
            return sdkr::kNullPointer;
        // A listed value has a name and nothing else, so other indexes are out of range.
        if (index == kClassName)
            return SetText(value, name_);
        SDKAnyClear(value);
        return sdkr::kOutOfRange;
    }

private:
    std::string name_;
};

// Maps the dictionary's attribute type letter to the SDK's value type. 0 means "no type", which
// GetValueType turns into kNotImplemented.
std::int32_t ValueTypeOf(char letter)
{
    switch (letter) {
    case 'I':
        return kValueInteger;
    case 'E':
        return kValueEnumerated;
    case 'L':
        return kValueList;
    case 'F':
        return kValueFloat;
    case 'A':
        return kValueCodedText;
    case 'S':
        return kValueFreeText;
    case 'D':
        return kValueDate;
    default:
        return 0;
    }
}

// Stands for an object class or an attribute class alike. Object classes are made with type 0, so
// for them GetValueType gives kNotImplemented and GetListedValue gives kNotFound.
class S57Class : public sdk::ComponentImpl<IClass, IAttributeClass> {
public:
    S57Class(std::int32_t code, std::string acronym, std::string name, char type)
        : code_(code), acronym_(std::move(acronym)), name_(std::move(name)), type_(type)
    {
    }
    SDKResult GetProperty(std::int32_t index, SDKAny* value) override
    {
        if (!value)
            return sdkr::kNullPointer;
        if (index == kClassAcronym)
            return SetText(value, acronym_);
        if (index == kClassName)
            return SetText(value, name_);
        SDKAnyClear(value);
        return sdkr::kOutOfRange;
    }
    SDKResult GetValueType(std::int32_t* type) override
    {
        if (!type)
            return sdkr::kNullPointer;
        *type = ValueTypeOf(type_);
        return *type ? sdkr::kOk : sdkr::kNotImplemented;
    }
    SDKResult GetListedValue(std::uint64_t code, IClassListedValue** value) override
    {
        if (!value)
            return sdkr::kNullPointer;
        *value = nullptr;
        // Only enumerated ('E') and list ('L') attributes have listed values. The upper limit
        // keeps the cast to a signed 32-bit code below from changing the number.
        if ((type_ != 'E' && type_ != 'L') || code > 0x7FFFFFFF)
            return sdkr::kNotFound;
        // The catalogue's expected-input entries; a code it does not list has no entry.
        const std::string name =
            ce::S57Dictionary::Instance().ValueText(code_, static_cast<std::int32_t>(code));
        if (name.empty())
            return sdkr::kNotFound;
        return sdk::HandOver(new ListedValue(name), value);
    }

private:
    std::int32_t code_;
    std::string acronym_, name_;
    char type_;
};

class ClassCatalog : public sdk::ComponentImpl<IClassCatalog> {
public:
    SDKResult GetClass(std::int32_t kind, std::int32_t code, IClass** cls) override
    {
        if (!cls)
            return sdkr::kNullPointer;
        *cls = nullptr;
        const ce::S57Dictionary& d = ce::S57Dictionary::Instance();
        // The new object has no reference until HandOver gives it one, so no other way out may be
        // added once it is made.
        S57Class* made = nullptr;
        if (kind == kObjectClass) {
            if (const ce::S57ClassInfo* c = d.ClassByCode(code))
                made = new S57Class(code, c->acronym, c->name, 0);
        } else if (kind == kAttributeClass) {
            if (const ce::S57AttributeInfo* a = d.AttributeByCode(code))
                made = new S57Class(code, a->acronym, a->name, a->type);
        } else {
            return sdkr::kWrongArgument;
        }
        if (!made)
            return sdkr::kNotFound;
        // The class has two interfaces, and the caller expects the IClass one.
        return sdk::HandOver(static_cast<IClass*>(made), cls);
    }
};

// Holds a copy of the agency record, so the entry does not depend on the list's position.
class ProducerEntry : public sdk::ComponentImpl<ICatalogEntry> {
public:
    explicit ProducerEntry(ce::S57AgencyInfo agency) : agency_(std::move(agency)) {}
    SDKResult GetProperty(std::int32_t index, SDKAny* value) override
    {
        if (!value)
            return sdkr::kNullPointer;
        switch (index) {
        case kProducerCode:
            SetNumber(value, kSDKAnyUInt32, static_cast<std::uint32_t>(agency_.code));
            return sdkr::kOk;
        case kProducerToken:
            return SetText(value, agency_.token);
        case kProducerName:
            return SetText(value, agency_.name);
        default:
            SDKAnyClear(value);
            return sdkr::kOutOfRange;
        }
    }

private:
    ce::S57AgencyInfo agency_;
};

class ProducerEntries : public sdk::ComponentImpl<IEnumCatalogEntry> {
public:
    SDKResult Next(ICatalogEntry** entry) override
    {
        if (!entry)
            return sdkr::kNullPointer;
        *entry = nullptr;
        const ce::S57Dictionary& d = ce::S57Dictionary::Instance();
        // The codes are fetched again on each call and at_ indexes into them, so the walk relies
        // on the dictionary keeping their number and order.
        const std::vector<std::int32_t> codes = d.AgencyCodes();
        if (at_ >= codes.size())
            return sdkr::kEndOfFile;
        // The result is dereferenced untested: a code listed by AgencyCodes must be known to
        // AgencyByCode.
        return sdk::HandOver(new ProducerEntry(*d.AgencyByCode(codes[at_++])), entry);
    }

private:
    std::size_t at_ = 0;
};

class ProducerCatalog : public sdk::ComponentImpl<ICatalog> {
public:
    SDKResult GetEntries(std::int32_t option, IEnumCatalogEntry** entries) override
    {
        if (!entries)
            return sdkr::kNullPointer;
        *entries = nullptr;
        if (option != 1)
            return sdkr::kNotSupported;
        return sdk::HandOver(new ProducerEntries, entries);
    }
};

// Holds the single supported query parameter. It stays unset until SetParameter succeeds, and
// unset differs from a stored 0.
class QueryParameters : public sdk::ComponentImpl<IQueryParameters> {
public:
    SDKResult SetParameter(std::int32_t key, const SDKAny* value) override
    {
        if (!value)
            return sdkr::kNullPointer;
        if (key != kQueryDatasetKind)
            return sdkr::kOutOfRange;
        // GetAnyValue reports an unsuitable value by throwing, and an exception must not leave
        // through the SDK interface. The kind set earlier survives, as the assignment is not
        // reached.
        try {
            kind_ = sdk::GetAnyValue<std::int64_t>(*value);
        } catch (...) {
            return sdkr::kWrongType;
        }
        return sdkr::kOk;
    }
    SDKResult GetParameter(std::int32_t key, SDKAny* value) override
    {
        if (!value)
            return sdkr::kNullPointer;
        // An unset kind is cleared and answered with kNotFound, which EnumSencDatasets takes as no
        // restriction.
        if (key != kQueryDatasetKind || !kind_) {
            SDKAnyClear(value);
            return sdkr::kNotFound;
        }
        SetNumber(value, kSDKAnyInt64, *kind_);
        return sdkr::kOk;
    }
    std::optional<std::int64_t> Kind() const { return kind_; }

private:
    std::optional<std::int64_t> kind_;
};

} // namespace

// Lists the store's datasets, or those meeting a rectangular filter, sorted by cell name. No match
// gives kNotFound with a null list. `owner` may be null; the datasets then answer GetWorkspace
// with kNotFound.
SDKResult EnumSencDatasets(const StoreSP& store, IWorkspace* owner, sdk::geometry::IGeometry* filter,
                           IQueryParameters* parameters, IEnumDataset** out)
{
    if (!out)
        return sdkr::kNullPointer;
    *out = nullptr;
    if (!store)
        return sdkr::kNotInitialized;
    if (parameters) {
        // Every dataset of a SENC database holds overlay features: kind 80 selects all, others none.
        sdk::SDKAnyHandler kind;
        // The kind is compared only if it was set: 80 goes on, 81 returns kNotFound, and
        // parameters without a kind restrict nothing.
        if (parameters->GetParameter(kQueryDatasetKind, kind.Get()) == sdkr::kOk &&
            sdk::GetAnyValue<std::int64_t>(*kind.GetConst()) != kOverlayDatasets)
            return sdkr::kNotFound;
    }
    std::vector<GUID> keys;
    if (filter) {
        GeoRect rect;
        if (!RectangleOf(filter, &rect))
            return sdkr::kWrongArgument;
        // A dataset reaching over 180 degrees turns up in both parts, so keys already collected
        // are skipped.
        for (const GeoRect& part : ce::SplitAtAntimeridian(rect))
            for (const GUID& key : store->DatasetsInRect(part))
                if (std::find(keys.begin(), keys.end(), key) == keys.end())
                    keys.push_back(key);
    } else {
        keys = store->CurrentDatasetKeys();
    }
    std::vector<sdk::SDKRefPtr<IDataset>> datasets;
    // Counted once here and again by each dataset that copies it, so the workspace outlives the
    // datasets.
    const sdk::SDKRefPtr<IWorkspace> ownerRef(owner);
    // The rows are a temporary that lives as long as the loop, so moving them into the datasets is
    // fine.
    for (ce::DatasetRow& row : DatasetRows(*store, keys))
        datasets.emplace_back(static_cast<IDataset*>(new Dataset(store, ownerRef, std::move(row))));
    if (datasets.empty())
        return sdkr::kNotFound;
    return sdk::HandOver(new DatasetList(std::move(datasets)), out);
}

SDKResult NewSencDatasetCatalog(const StoreSP& store, ICatalog** out)
{
    if (!out)
        return sdkr::kNullPointer;
    *out = nullptr;
    if (!store)
        return sdkr::kNotInitialized;
    // The catalogue shares the store and reads the current datasets at each GetEntries call, not
    // now.
    return sdk::HandOver(new DatasetCatalog(store), out);
}

SDKResult NewS57ClassCatalog(IClassCatalog** out)
{
    if (!out)
        return sdkr::kNullPointer;
    return sdk::HandOver(new ClassCatalog, out);
}

SDKResult NewProducerCodesCatalog(ICatalog** out)
{
    if (!out)
        return sdkr::kNullPointer;
    *out = nullptr;
    // A dictionary without agencies is reported here, so callers get no catalogue instead of an
    // empty one.
    if (ce::S57Dictionary::Instance().AgencyCodes().empty())
        return sdkr::kNotFound;
    return sdk::HandOver(new ProducerCatalog, out);
}

// The new object restricts nothing until a dataset kind is set on it.
SDKResult NewQueryParameters(IQueryParameters** out)
{
    if (!out)
        return sdkr::kNullPointer;
    return sdk::HandOver(new QueryParameters, out);
}

} // namespace chartsdk
