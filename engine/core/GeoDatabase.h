// The chart database object: an installed database opened by name, with its datasets, objects, queries,
// dictionary and (empty for S-57 data) supplementary layers. Safe for concurrent readers.
#pragma once

#include "engine/IGeoDatabase2.h"
#include "engine/IGeoDatabaseDictionary.h"
#include "engine/IGeoDatabaseProperties.h"
#include "engine/IGeoSupplementaryLayers.h"
#include "engine/core/DatabaseState.h"
#include "platform/com/ComObject.h"

#include <QString>

#include <map>
#include <memory>
#include <mutex>

namespace ce {

// Gives the GeoDatabase behind an IGeoDatabase of this engine (one reference).
inline constexpr IID IID_GeoDatabaseImplementation =
    MakeGuid(0x6B0B7A1F, 0x3C52, 0x4F0C, {0x9D, 0x1E, 0x4A, 0x77, 0x2B, 0x8C, 0x51, 0x0D});

class GeoDatabase final : public ComObject<GeoDatabase, IGeoDatabase2, IGeoDatabase, IGeoDatabaseProperties,
                                           IGeoDatabaseDictionary, IGeoSupplementaryLayers> {
public:
    GeoDatabase() = default;

    // IGeoDatabase
    HRESULT Open(const char16_t* name) override;
    HRESULT GetTopic(GUID* topic) override;
    HRESULT OpenDataSet(const GUID& key, IGeoDataSet** dataset) override;
    HRESULT GetDataSetInfo(const GUID& key, SAFEARRAY** info) override;
    HRESULT GetObject(const GUID& id, IGeoObject** object) override;
    HRESULT SelectDataSets(const GeoCover* cover, std::uint32_t minScale, std::uint32_t maxScale,
                           IGeoDataSetIterator** iterator) override;
    HRESULT CreateQuery(IGeoDatabaseQuery** query) override;
    HRESULT EnumDataSets(IGeoDataSetIterator** iterator) override;
    HRESULT EnumDataSetVersions(IGeoDataSetIterator** iterator) override;
    HRESULT GetName(std::u16string* name) override;

    // IGeoDatabase2
    HRESULT Refresh() override;
    HRESULT GetDataSetProperty(const GUID& key, std::int32_t n, Variant* value) override;

    // IGeoDatabaseProperties
    HRESULT GetProperty(std::int32_t n, Variant* value) override;
    HRESULT PutProperty(std::int32_t n, const Variant& value) override;

    // IGeoDatabaseDictionary
    HRESULT GetClassCount(std::int32_t* count) override;
    HRESULT GetClassCodes(std::int32_t count, std::int32_t* codes, std::int32_t* returned) override;
    HRESULT FindClassByAcronym(const char* acronym, std::int32_t* code) override;
    HRESULT GetClassAcronymLength(std::int32_t code, std::int32_t* length) override;
    HRESULT GetClassAcronym(std::int32_t code, std::int32_t bufferSize, char* buffer) override;
    HRESULT GetClassNameLength(std::int32_t code, std::int32_t* length) override;
    HRESULT GetClassName(std::int32_t code, std::int32_t bufferSize, char* buffer) override;
    HRESULT FindAttributeByAcronym(const char* acronym, std::int32_t* code) override;
    HRESULT GetAttributeAcronymLength(std::int32_t code, std::int32_t* length) override;
    HRESULT GetAttributeAcronym(std::int32_t code, std::int32_t bufferSize, char* buffer) override;
    HRESULT GetAttributeNameLength(std::int32_t code, std::int32_t* length) override;
    HRESULT GetAttributeName(std::int32_t code, std::int32_t bufferSize, char* buffer) override;
    HRESULT GetAttributeType(std::int32_t code, VARTYPE* type) override;
    HRESULT GetValueTextLength(std::int32_t code, std::int32_t value, std::int32_t* length) override;
    HRESULT GetValueText(std::int32_t code, std::int32_t value, std::int32_t bufferSize,
                         char* buffer) override;

    // IGeoSupplementaryLayers
    HRESULT ListTypes(std::int32_t* types, std::int32_t capacity, std::int32_t* count) override;
    HRESULT GetTitle(std::int32_t type, std::u16string* title) override;
    HRESULT GetDescription(std::int32_t type, std::u16string* description) override;
    HRESULT SetState(std::int32_t type, std::int32_t on, std::int32_t mode) override;
    HRESULT GetStateFlags(std::int32_t type, std::uint32_t* flags) override;

    // Opens the database in a folder directly, under the name given (tools and tests that do not go through
    // the installed-database registry).
    HRESULT OpenFolder(const QString& folder, const std::string& name);
    // Whether a supplementary layer is switched on (its datasets then join the drawing queries).
    bool LayerOn(std::int32_t type) const;
    // What the database reads from now; null while closed.
    std::shared_ptr<const DatabaseState> State() const;
    // The object's IUnknown: the identity the picture record knows the database by.
    IUnknown* Identity() { return static_cast<IGeoDatabase2*>(this); }
    // Budget of the decoded-cell cache for the next Open (bytes).
    void SetCellCacheBudget(std::size_t bytes);

protected:
    HRESULT QueryOtherInterface(REFIID iid, void** out) override;

private:
    HRESULT Adopt(std::unique_ptr<ChartStore> store, const std::string& name);
    // Leaves no database open; returns `result`.
    HRESULT Unopened(HRESULT result);
    // A text of the supplementary layer of `type`.
    HRESULT LayerText(std::int32_t type, std::string LayerRow::*field, std::u16string* text) const;

    mutable std::mutex mutex_;
    std::shared_ptr<const DatabaseState> state_;
    std::map<std::int32_t, bool> layerOn_;
    std::size_t cacheBudget_ = CellCache::kDefaultBudget;
};

HRESULT CreateGeoDatabase(REFIID iid, void** out);

// The GeoDatabase behind one of this engine's databases; null for none or another engine's.
RefPtr<GeoDatabase> EngineDatabaseOf(IUnknown* database);

} // namespace ce
