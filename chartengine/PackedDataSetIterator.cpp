/*
 * Serves a fixed list of dataset GUIDs, copied out of another iterator, through the same iterator
 * interface. CreatePackedGeoDataIterator drains its source once; from then on Next, NextDataSets
 * and Skip move one shared position over the list, so mixed calls go on where the previous one
 * stopped. Datasets are opened through the database when NextDataSets reaches their key, not when
 * the list is made.
 */
#include "chartengine/PackedDataSetIterator.h"

#include "engine/EnumSkip.h"
#include "engine/IGeoDataSet.h"

#include <algorithm>

// The position is cut to the list size, so position_ <= keys_.size() holds from the start.
PackedGeoDataSetIterator::PackedGeoDataSetIterator(RefPtr<IGeoDatabase> database, std::vector<GUID> keys,
                                                   std::size_t position)
    : database_(std::move(database)), keys_(std::move(keys)), position_(std::min(position, keys_.size()))
{
}

HRESULT PackedGeoDataSetIterator::GetDatabase(IGeoDatabase** database)
{
    if (!database)
        return E_POINTER;
    *database = database_.Get();
    if (*database)
        (*database)->AddRef();
    return S_OK;
}

HRESULT PackedGeoDataSetIterator::RestrictToCover(const GeoCover*)
{
    return E_NOTIMPL;
}

HRESULT PackedGeoDataSetIterator::Next(ULONG count, GUID* keys, ULONG* fetched)
{
    if (fetched)
        *fetched = 0;
    if (count > 0 && !keys)
        return E_POINTER;
    ULONG given = 0;
    while (given < count && position_ < keys_.size())
        keys[given++] = keys_[position_++];
    if (fetched)
        *fetched = given;
    return given == count ? S_OK : S_FALSE;
}

HRESULT PackedGeoDataSetIterator::NextDataSets(ULONG count, IGeoDataSet** datasets, ULONG* fetched)
{
    if (fetched)
        *fetched = 0;
    if (count > 0 && !datasets)
        return E_POINTER;
    ULONG given = 0;
    // A key that fails to open is used up but not counted. With three keys left, the first
    // unopenable, a request for two returns the second and third with S_OK.
    while (given < count && position_ < keys_.size()) {
        const GUID& key = keys_[position_++];
        IGeoDataSet* dataset = nullptr;
        // A dataset the database cannot open is passed over.
        if (database_ && SUCCEEDED(database_->OpenDataSet(key, &dataset)) && dataset)
            datasets[given++] = dataset;
    }
    if (fetched)
        *fetched = given;
    return given == count ? S_OK : S_FALSE;
}

HRESULT PackedGeoDataSetIterator::Skip(ULONG count)
{
    return SkipWithin(keys_.size(), position_, count);
}

HRESULT PackedGeoDataSetIterator::Reset()
{
    position_ = 0;
    return S_OK;
}

HRESULT PackedGeoDataSetIterator::Clone(IGeoDataSetIterator** clone)
{
    if (!clone)
        return E_POINTER;
    // The clone starts at the current position, not at the beginning. The AddRef is the caller's
    // reference.
    auto* copy = new PackedGeoDataSetIterator(database_, keys_, position_);
    copy->AddRef();
    *clone = copy;
    return S_OK;
}

HRESULT PackedGeoDataSetIterator::GetCount(ULONG*)
{
    return E_NOTIMPL;
}

RefPtr<IGeoDataSetIterator> CreatePackedGeoDataIterator(IGeoDataSetIterator* source)
{
    if (!source)
        return nullptr;
    RefPtr<IGeoDatabase> database;
    source->GetDatabase(database.Put());
    std::vector<GUID> keys;
    GUID key{};
    ULONG fetched = 0;
    // S_FALSE at the end and a failure both stop the copying; the keys read so far are kept.
    while (source->Next(1, &key, &fetched) == S_OK && fetched == 1)
        keys.push_back(key);
    return RefPtr<IGeoDataSetIterator>(new PackedGeoDataSetIterator(std::move(database), std::move(keys), 0));
}
