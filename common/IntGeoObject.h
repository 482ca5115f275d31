// The internal feature model: attributes, geometry ("metrics") and the engine's metrics blob.
#pragma once

#include "common/GDList.h"
#include "common/HResultError.h"
#include "engine/IGeoMetrics.h"
#include "engine/IGeoObject.h"
#include "platform/com/Guid.h"
#include "platform/com/HResult.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"
#include "platform/geodesy/GeoTypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace IntGeoObject {

// Raised while reading or building entries.
using ::HResultError;

// The byte sink of CAttributeEntry::Dump.
struct ISequentialStream : IUnknown {
    virtual HRESULT Read(void* data, ULONG size, ULONG* read) = 0;
    virtual HRESULT Write(const void* data, ULONG size, ULONG* written) = 0;
};

class CErrorListEntry;

// One checking error. Message and source are kept only when not empty and shorter than 255 characters.
class CErrorListEntry {
public:
    using CList = TGSList<CErrorListEntry>;

    // Raises E_OUTOFMEMORY when a copy cannot be allocated.
    CErrorListEntry(std::int32_t severity, std::int32_t code, const char* message, const char* source,
                    const GUID* objectId, const GUID* sourceId);

    TGSLink<CErrorListEntry> link;
    std::int32_t severity = 0;
    std::string message;
    std::string source;
    std::int32_t code = 0;
    GUID objectId;
    GUID sourceId;
};

// One attribute: code and value.
class CAttributeEntry {
public:
    using CList = TGDList<CAttributeEntry, 0>;

    CAttributeEntry() = default;
    CAttributeEntry(std::int32_t code, const Variant& value);
    virtual ~CAttributeEntry() = default;
    CAttributeEntry(const CAttributeEntry&) = delete;
    CAttributeEntry& operator=(const CAttributeEntry&) = delete;

    // Writes the attribute as text lines to the stream and adds the bytes written to *written.
    virtual void Dump(ISequentialStream* stream, std::uint32_t* written) const;
    // S_OK for a valid value; S_FALSE when not, with an error pushed onto `errors` when given.
    // The object identifier of the error comes from the context's IGeoObject (zeros without one).
    virtual HRESULT Validate(IUnknown* context, CErrorListEntry::CList* errors) const;

    TGDLink<CAttributeEntry> link;
    std::int32_t code = -1; // > 0 when valid, -1 while being read
    Variant value;
};

// Attribute lists.
// Adds a copy of the value, or replaces the stored value when it has the same type (S_OK);
// a value of another type than the stored one is ignored (S_FALSE).
HRESULT SetAttribute(CAttributeEntry::CList& list, std::int32_t code, const Variant& value);
// First entry with the code, null when none.
CAttributeEntry* FindAttribute(const CAttributeEntry::CList& list, std::int32_t code);
void ClearAttributes(CAttributeEntry::CList& list);
// Writes the list in the blob layout to dest (null: only measures); returns the byte count.
std::size_t WriteAttributes(const CAttributeEntry::CList& list, std::uint8_t* dest);
// Replaces the list by the one stored at source; returns the bytes consumed.
// Raises E_FAIL when the stored list reaches beyond size (the list is then empty).
std::size_t ReadAttributes(CAttributeEntry::CList& list, const std::uint8_t* source, std::size_t size);

// Bounding rectangle of a run of points, longitudes the short way round between neighbours.
// Returns 0, 1 when the run closes the whole circle (west = east = 0x80000000), E_INVALIDARG without points.
HRESULT ComputeEdgeBounds(const GeoPoint* points, std::int32_t count, GeoRect* bounds);

class CNodeEntry : public IGeoMetricsNode {
public:
    CNodeEntry() = default;
    virtual ~CNodeEntry() = default;

    HRESULT GetPosition(GeoPoint* position) override;
    HRESULT GetGuid(GUID* guid) override;
    HRESULT GetData(std::uint8_t data[8]) override;

    GeoPoint position;
    CAttributeEntry::CList attributes;
    GUID id;
};

class CEdgeEntry : public IGeoMetricsEdge {
public:
    using CList = TGDList<CEdgeEntry, 0>;

    // points null: room for `count` points is allocated and the edge holds none yet.
    // id null: zeros. bounds null: computed from the points when there are any.
    // Raises E_OUTOFMEMORY when the points cannot be allocated.
    CEdgeEntry(std::int32_t edgeWord, std::int32_t count, const GeoPoint* points, const GUID* id,
               const GeoRect* bounds, std::int32_t extra);
    virtual ~CEdgeEntry() = default;
    CEdgeEntry(const CEdgeEntry&) = delete;
    CEdgeEntry& operator=(const CEdgeEntry&) = delete;

    void FreePoints();

    HRESULT GetBounds(GeoRect* bounds) override;
    HRESULT GetEdgeWord(std::int32_t* word) override;
    HRESULT GetPointCount(std::int32_t* count) override;
    HRESULT GetFirstPoint(GeoPoint* point) override;
    HRESULT GetLastPoint(GeoPoint* point) override;
    HRESULT GetInteriorPoints(const GeoPoint** points, std::int32_t* count) override;
    HRESULT GetGuid(GUID* guid) override;
    HRESULT GetData(std::uint8_t data[8]) override;

    TGDLink<CEdgeEntry> link;
    std::int32_t edgeWord = 0;
    GeoRect bounds;
    std::int32_t pointCount = 0;
    std::unique_ptr<GeoPoint[]> points;
    CAttributeEntry::CList attributes;
    GUID id;
    std::int32_t capacity = 0;
    std::int32_t extra = 0; // kept, not written to the blob
};

class CRingEntry : public IGeoMetricsRing {
public:
    using CList = TGDList<CRingEntry, 0>;

    CRingEntry() = default;
    virtual ~CRingEntry() = default;
    CRingEntry(const CRingEntry&) = delete;
    CRingEntry& operator=(const CRingEntry&) = delete;

    // Bounds over the points of all edges in list order, joined edge to edge.
    // Returns as ComputeEdgeBounds (E_INVALIDARG when no edge has points).
    HRESULT CalcCover();
    void ClearEdges();

    HRESULT GetBounds(GeoRect* bounds) override;
    bool IsExterior() override;
    HRESULT FirstEdge(IGeoMetricsEdge** edge) override;
    HRESULT NextEdge(IGeoMetricsEdge** edge) override;
    HRESULT GetGuid(GUID* guid) override;

    TGDLink<CRingEntry> link;
    std::int32_t ringWord = 0;
    GeoRect bounds;
    CEdgeEntry::CList edges;
    GUID id;
    CEdgeEntry* edgeCursor = nullptr;
};

class CFaceEntry : public IGeoMetricsFace {
public:
    using CList = TGDList<CFaceEntry, 0>;

    CFaceEntry() = default;
    virtual ~CFaceEntry() = default;
    CFaceEntry(const CFaceEntry&) = delete;
    CFaceEntry& operator=(const CFaceEntry&) = delete;

    HRESULT GetBounds(GeoRect* bounds) override;
    HRESULT FirstRing(IGeoMetricsRing** ring) override;
    HRESULT NextRing(IGeoMetricsRing** ring) override;
    HRESULT GetGuid(GUID* guid) override;

    TGDLink<CFaceEntry> link;
    GUID id;
    CRingEntry::CList rings;
    CRingEntry* ringCursor = nullptr;
};

void ClearEdges(CEdgeEntry::CList& list);
void ClearRings(CRingEntry::CList& list);
void ClearFaces(CFaceEntry::CList& list);

// The geometry of a feature: none, a node, a list of edges (line) or a list of faces (area).
class CMetricsEntry : public IGeoMetrics {
public:
    CMetricsEntry() = default;
    ~CMetricsEntry() override = default;
    CMetricsEntry(const CMetricsEntry&) = delete;
    CMetricsEntry& operator=(const CMetricsEntry&) = delete;

    // Frees the geometry and starts an empty one of the type (types other than 1, 2, 3 have none).
    void Reset(std::int32_t type);
    void FreeGeometry();
    // Writes the blob to dest (null: only measures); returns its size.
    std::size_t Serialize(std::uint8_t* dest) const;
    // Replaces the geometry by the blob at source; returns the bytes consumed (0 for a blob whose
    // first word is not 0). Raises E_FAIL for a blob that is damaged or reaches beyond size, E_OUTOFMEMORY
    // when an allocation fails; the metrics are then empty.
    std::size_t Read(const std::uint8_t* source, std::size_t size);

    std::int32_t Type() const { return type_; }
    CNodeEntry* Node() const { return node_.get(); }
    CEdgeEntry::CList* Edges() const { return edges_.get(); }
    CFaceEntry::CList* Faces() const { return faces_.get(); }

    HRESULT GetType(std::int32_t* type) override;
    HRESULT GetNode(IGeoMetricsNode** node) override;
    HRESULT FirstFace(IGeoMetricsFace** face) override;
    HRESULT NextFace(IGeoMetricsFace** face) override;
    HRESULT FirstEdge(IGeoMetricsEdge** edge) override;
    HRESULT NextEdge(IGeoMetricsEdge** edge) override;
    HRESULT GetPointCount(std::int32_t* count) override;
    HRESULT FirstPoint(GeoPoint3D* point) override;
    HRESULT NextPoint(GeoPoint3D* point) override;

private:
    std::int32_t type_ = 0;
    std::unique_ptr<CNodeEntry> node_;
    std::unique_ptr<CEdgeEntry::CList> edges_;
    std::unique_ptr<CFaceEntry::CList> faces_;
    CFaceEntry* faceCursor_ = nullptr;
    CEdgeEntry* edgeCursor_ = nullptr;
};

// A feature: identifier, object class, attributes and metrics.
class CGeoFeature {
public:
    // The attributes as parallel arrays, in list order.
    struct TAttributes {
        std::unique_ptr<Variant[]> values;
        std::unique_ptr<std::int32_t[]> codes;
        std::int32_t count = 0;
    };

    CGeoFeature() = default;
    CGeoFeature(const CGeoFeature&) = delete;
    CGeoFeature& operator=(const CGeoFeature&) = delete;

    // Fills the feature from a chart object. S_FALSE when some attribute value could not be read.
    HRESULT LoadFromObject(IGeoObject* object);
    // S_FALSE without attributes; otherwise the arrays, or the HRESULT of the first failed copy.
    HRESULT GetAttributes(TAttributes* out) const;
    // The metrics blob as a new VT_UI1 vector the caller destroys.
    HRESULT GetMetricsBlob(SAFEARRAY** out) const;
    // Reads the object's metrics blob into the metrics.
    HRESULT LoadMetrics(IGeoObject* object);

    GUID id;
    std::int32_t classCode = -1;
    CAttributeEntry::CList attributes;
    CMetricsEntry metrics;
};

// Identifier put as the source of checking errors: eight zero bytes, then "Internal".
GUID InternalSourceId();

} // namespace IntGeoObject
