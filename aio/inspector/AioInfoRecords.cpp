#include "aio/inspector/AioInfoRecords.h"

#include "aio/data/AIOFeatureQuery.h"
#include "engine/sdk/IGdbFeatures.h"
#include "engine/sdk/IWorkspace.h"
#include "engine/sdk/SdkGlue.h"
#include "engine/sdk/SdkHolders.h"
#include "engine/sdk/SdkRefPtr.h"
#include "engine/sdk/SdkTimeText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <sstream>

using sdk::SDKRefPtr;
using namespace sdk::gdb;

namespace ostrel::aio_info {

const Attribute* Feature::Find(std::int32_t attributeCode) const
{
    for (const Attribute& a : attributes)
        if (a.code == attributeCode)
            return &a;
    return nullptr;
}

const std::vector<std::int32_t>& ShownAttributeCodes()
{
    static const std::vector<std::int32_t> codes{kAttrOBJNAM, kAttrType,   kAttrINFORM, kAttrSORIND,
                                                 kAttrENCAFF, kAttrTXTDSC, kAttrPICREP};
    return codes;
}

namespace {

// A class's display name; empty when the catalogue has none.
std::wstring ClassName(IClassCatalog* catalog, std::int32_t kind, std::int32_t code, SDKRefPtr<IClass>* cls)
{
    SDKRefPtr<IClass> found;
    if (!catalog || catalog->GetClass(kind, code, found.Address()) != sdkr::kOk || !found.Get())
        return {};
    if (cls)
        *cls = found;
    sdk::SDKAnyHandler name;
    if (found->GetProperty(kClassName, name.Get()) != sdkr::kOk || name.GetConst()->type != kSDKAnyString)
        return {};
    return sdk::AnyToWString(*name.GetConst());
}

std::wstring NameOr(std::wstring name, std::int32_t code)
{
    return name.empty() ? std::to_wstring(code) : name;
}

bool AddAttribute(IAttribute* attribute, IClassCatalog* catalog, Feature* record)
{
    Attribute a;
    if (attribute->GetCode(&a.code) != sdkr::kOk)
        return false;
    SDKRefPtr<IClass> cls;
    a.name = NameOr(ClassName(catalog, kAttributeClass, a.code, &cls), a.code);
    if (!FormatAttributeValue(attribute, cls.Get(), &a))
        return false;
    record->attributes.push_back(std::move(a));
    if (record->attributes.back().code == kAttrOBJNAM)
        record->nameAttributeIndex = static_cast<int>(record->attributes.size()) - 1;
    return true;
}

template <class T> std::int32_t ReadDatasetValue(IFeatureDataset* dataset, std::int32_t property, T* out)
{
    if (!dataset || !out)
        return sdkr::kWrongArgument;
    sdk::SDKAnyHandler value;
    if (const SDKResult r = dataset->GetProperty(property, value.Get()); r != sdkr::kOk)
        return r;
    try {
        if (value.GetConst()->type == kSDKAnyEmpty)
            return sdkr::kCannotPerform;
        if constexpr (sizeof(T) == 8)
            *out = sdk::GetAnyValue<std::int64_t>(*value.GetConst());
        else
            *out = static_cast<T>(sdk::GetAnyValue<std::uint32_t>(*value.GetConst()));
    } catch (const std::exception&) {
        return sdkr::kCannotPerform;
    }
    return sdkr::kOk;
}

} // namespace

namespace {

// The name the class lists for a code; empty when it has none.
std::wstring ListedName(IAttributeClass* attributeClass, std::uint64_t code)
{
    SDKRefPtr<IClassListedValue> listed;
    if (!attributeClass || attributeClass->GetListedValue(code, listed.Address()) != sdkr::kOk ||
        !listed.Get())
        return {};
    sdk::SDKAnyHandler name;
    if (listed->GetProperty(kClassName, name.Get()) != sdkr::kOk || name.GetConst()->type != kSDKAnyString)
        return {};
    return sdk::AnyToWString(*name.GetConst());
}

bool IsEnumerated(IAttributeClass* attributeClass)
{
    std::int32_t type = 0;
    return attributeClass && attributeClass->GetValueType(&type) == sdkr::kOk && type == kValueEnumerated;
}

// The elements of a list of 8-bit or 16-bit codes, through a copy of the array; none for other lists.
std::vector<std::uint64_t> ListCodes(const SDKArray* array)
{
    std::vector<std::uint64_t> codes;
    if (!array || (array->elementType != kSDKAnyUInt8 && array->elementType != kSDKAnyUInt16))
        return codes;
    SDKArray* copy = nullptr;
    if (SDKArrayCreate(&copy, array->elementType, array->elementSize, array->count, array->data) !=
            sdkr::kOk ||
        !copy)
        return codes;
    const bool wide = copy->elementType == kSDKAnyUInt16;
    if (copy->data && copy->elementSize == (wide ? 2u : 1u)) {
        for (std::uint32_t i = 0; i < copy->count; ++i) {
            if (wide) {
                std::uint16_t e = 0;
                std::memcpy(&e, copy->data + 2 * i, 2);
                codes.push_back(e);
            } else {
                codes.push_back(copy->data[i]);
            }
        }
    }
    SDKArrayDelete(copy);
    return codes;
}

} // namespace

bool FormatAttributeValue(IAttribute* attribute, IClass* attributeClass, Attribute* record)
{
    if (!attribute || !record)
        return false;
    sdk::SDKAnyHandler value;
    if (attribute->GetValue(value.Get()) != sdkr::kOk)
        return false;
    SDKAny& v = *value.Get();
    std::wostringstream out;
    const auto widenUnsigned = [&v](std::uint64_t n) {
        v.type = kSDKAnyUInt64;
        v.value.i64 = static_cast<std::int64_t>(n);
        return n;
    };
    const auto widenSigned = [&v](std::int64_t n) {
        v.type = kSDKAnyInt64;
        v.value.i64 = n;
        return n;
    };
    switch (v.type) {
    case kSDKAnyNull:
        out << L"Undefined";
        break;
    case kSDKAnyUInt8:
    case kSDKAnyUInt16:
    case kSDKAnyUInt32:
    case kSDKAnyUInt64: {
        const std::uint64_t n =
            widenUnsigned(v.type == kSDKAnyUInt8    ? std::uint64_t{v.value.bytes[0]}
                          : v.type == kSDKAnyUInt16 ? std::uint64_t{static_cast<std::uint16_t>(v.value.i16)}
                          : v.type == kSDKAnyUInt32 ? std::uint64_t{static_cast<std::uint32_t>(v.value.i32)}
                                                    : static_cast<std::uint64_t>(v.value.i64));
        const SDKRefPtr<IAttributeClass> enumeration = sdk::QueryAttributeClass(attributeClass);
        const std::wstring name = IsEnumerated(enumeration.Get()) ? ListedName(enumeration.Get(), n) : L"";
        if (name.empty())
            out << n;
        else
            out << name;
        break;
    }
    case kSDKAnyInt8:
    case kSDKAnyInt16:
    case kSDKAnyInt32:
    case kSDKAnyInt64:
        out << widenSigned(v.type == kSDKAnyInt8    ? v.value.i8
                           : v.type == kSDKAnyInt16 ? v.value.i16
                           : v.type == kSDKAnyInt32 ? v.value.i32
                                                    : v.value.i64);
        break;
    case kSDKAnyFloat:
        out << static_cast<double>(v.value.f32);
        break;
    case kSDKAnyDouble:
        out << v.value.f64;
        break;
    case kSDKAnyTime: {
        std::uint64_t flags = 0;
        attribute->GetValueFlags(&flags);
        out << sdk::SDKTimeToText(v, flags);
        break;
    }
    case kSDKAnyString:
        out << sdk::AnyToWString(v);
        break;
    case kSDKAnyArray: {
        const std::vector<std::uint64_t> codes = ListCodes(v.value.array);
        const SDKRefPtr<IAttributeClass> list = sdk::QueryAttributeClass(attributeClass);
        if (!list.Get())
            break;
        for (const std::uint64_t code : codes) {
            if (!out.str().empty())
                out << L", ";
            const std::wstring name = ListedName(list.Get(), code & 0xFFFFFFFFu);
            if (name.empty())
                out << code;
            else
                out << name;
        }
        break;
    }
    default:
        out << L"Unknown";
        break;
    }
    record->text = out.str();
    record->value.CopyFrom(v);
    return true;
}

void LoadAttributeFiles(IWorkspace* workspace, Attribute* attribute, BlobStore* store)
{
    if (!workspace || !attribute || !store)
        return;
    const std::int32_t kind = attribute->code == kAttrPICREP   ? kBlobPicture
                              : attribute->code == kAttrTXTDSC ? kBlobText
                                                               : kBlobNationalText;
    for (const std::wstring& name : SplitNameList(attribute->text)) {
        if (const auto known = store->indexByName.find(name); known != store->indexByName.end()) {
            attribute->blobs.push_back(known->second);
            continue;
        }
        sdk::SDKStringHandler text = sdk::SDKStringHandler::FromWide(name);
        SDKRefPtr<IDataset> dataset;
        if (workspace->GetDatasetByName(text.GetPtr(), dataset.Address()) != sdkr::kOk || !dataset.Get())
            continue;
        const std::uint8_t* bytes = nullptr;
        std::uint32_t size = 0;
        if (dataset->GetContent(&bytes, &size) != sdkr::kOk)
            continue;
        AttributeBlob blob{kind, {}, name};
        if (bytes && size > 0)
            blob.data.assign(bytes, bytes + size);
        const auto at = static_cast<std::uint32_t>(store->blobs.size());
        attribute->blobs.push_back(at);
        store->indexByName.emplace(name, at);
        store->blobs.push_back(std::move(blob));
    }
}

std::vector<std::uint32_t> FeatureFileIndices(const Feature& feature, std::int32_t code)
{
    switch (code) {
    case kAttrPICREP:
        return feature.pictureBlobs;
    case kAttrTXTDSC:
        return feature.textBlobs;
    case kAttrNTXTDS:
        return feature.nationalTextBlobs;
    default:
        return {};
    }
}

bool ReadFeature(IFeature* feature, Feature* out, BlobStore* files)
{
    if (!feature || !out)
        return false;
    try {
        Feature record;
        if (feature->GetObjectID(&record.objectId) != sdkr::kOk ||
            feature->GetClassCode(&record.code) != sdkr::kOk)
            return false;
        SDKRefPtr<IFeatureDataset> dataset;
        SDKRefPtr<IWorkspace> workspace;
        SDKRefPtr<IClassCatalog> catalog;
        if (feature->GetDataset(dataset.Address()) != sdkr::kOk || !dataset.Get() ||
            dataset->GetWorkspace(workspace.Address()) != sdkr::kOk || !workspace.Get() ||
            workspace->GetClassCatalog(nullptr, catalog.Address()) != sdkr::kOk || !catalog.Get())
            return false;
        record.name = NameOr(ClassName(catalog.Get(), kObjectClass, record.code, nullptr), record.code);
        SDKRefPtr<IAttributeCollection> attributes;
        if (feature->GetAttributes(attributes.Address()) == sdkr::kOk && attributes.Get()) {
            for (const std::int32_t code : ShownAttributeCodes()) {
                if (code == kAttrType) {
                    record.attributes.push_back({kAttrType, L"Type", record.name, {}, {}});
                    continue;
                }
                SDKRefPtr<IAttribute> attribute;
                if (attributes->GetAttributeByCode(code, attribute.Address()) != sdkr::kOk || !attribute.Get() ||
                    !AddAttribute(attribute.Get(), catalog.Get(), &record) || !files)
                    continue;
                Attribute& added = record.attributes.back();
                if (code == kAttrPICREP || code == kAttrTXTDSC || code == kAttrNTXTDS) {
                    LoadAttributeFiles(workspace.Get(), &added, files);
                    (code == kAttrPICREP ? record.pictureBlobs
                     : code == kAttrTXTDSC ? record.textBlobs
                                           : record.nationalTextBlobs) = added.blobs;
                }
            }
        }
        *out = std::move(record);
        return true;
    } catch (...) {
        return false;
    }
}

std::vector<std::string> NoticeTextLines(const std::vector<std::uint8_t>& data)
{
    std::vector<std::string> lines;
    const std::size_t last = data.empty() ? 0 : data.size() - 1;
    const auto stop = std::find(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(last), 0);
    const auto end = static_cast<std::size_t>(stop - data.begin());
    std::size_t start = 0;
    for (std::size_t i = 0; i <= end; ++i) {
        if (i < end && data[i] != '\n')
            continue;
        if (i < end || i > start)
            lines.emplace_back(reinterpret_cast<const char*>(data.data()) + start, i - start);
        start = i + 1;
    }
    return lines;
}

bool NoticeOrderLess(const Feature& a, const Feature& b)
{
    if (a.nameAttributeIndex >= 0 && b.nameAttributeIndex >= 0) {
        // Names hold UTF-16 units, so comparing wide characters orders them by unit value.
        const std::wstring& x = a.attributes[static_cast<std::size_t>(a.nameAttributeIndex)].text;
        const std::wstring& y = b.attributes[static_cast<std::size_t>(b.nameAttributeIndex)].text;
        return x < y;
    }
    return static_cast<std::uint32_t>(a.code) < static_cast<std::uint32_t>(b.code);
}

std::vector<std::wstring> SplitNameList(const std::wstring& text)
{
    std::vector<std::wstring> words;
    std::wstring word;
    for (const wchar_t c : text) {
        if (c == L' ' || c == L',' || c == L';') {
            if (!word.empty())
                words.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(std::move(word));
    return words;
}

std::int32_t ReadDatasetInt(IFeatureDataset* dataset, std::int32_t property, std::int32_t* out)
{
    return ReadDatasetValue(dataset, property, out);
}
std::int32_t ReadDatasetWord(IFeatureDataset* dataset, std::int32_t property, std::uint16_t* out)
{
    return ReadDatasetValue(dataset, property, out);
}
std::int32_t ReadDatasetTime(IFeatureDataset* dataset, std::int32_t property, std::int64_t* out)
{
    return ReadDatasetValue(dataset, property, out);
}

} // namespace ostrel::aio_info
