/*
 * Turns a metrics blob, an 8-byte header followed by a packed payload, into the structures of
 * geo_metrics_t, and gives direct access to the points of a point-set blob. assign takes layout
 * and kind from the header and hands one bounds-checked Reader down through faces, rings, edges
 * and nodes; each function consumes its own fields, so the order of the reads is the format. A
 * failed read travels up as an exception and ends as an HRESULT with the geometry cleared.
 * C3DObjectHelper builds no copy: it keeps the blob locked and points into it.
 */
#include "chartengine/DecodedGeometry.h"

#include "common/HResultError.h"
#include "common/IntGeoObject.h"

#include <cstring>
#include <new>

namespace {

constexpr std::size_t kHeaderSize = 8;
// 8 bytes of header, 16 of identifier and 16 of bounds make 40; the 4-byte count follows, so the
// points begin at 44. ReadPointSet walks the same fields one by one, and both must agree.
constexpr std::size_t kPointSetCountOffset = 40; // header, identifier and bounds come first
constexpr std::size_t kPointSetPointsOffset = 44;

// Reads the payload front to back; running past its end raises E_FAIL.
class Reader {
public:
    // A null payload counts as empty, so the first read fails instead of touching the pointer.
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(data ? size : 0) {}

    void Bytes(void* out, std::size_t n)
    {
        Need(n);
        std::memcpy(out, data_ + pos_, n);
        pos_ += n;
    }
    std::int32_t I32()
    {
        std::int32_t v;
        Bytes(&v, sizeof v);
        return v;
    }
    // A count of entries each at least `minimumSize` bytes long that must fit in what is left.
    std::int32_t Count(std::size_t minimumSize)
    {
        const std::int32_t n = I32();
        // Checked before callers size their vectors, so a corrupt count cannot cause a huge
        // allocation. With 20 bytes left and 8-byte entries, 2 passes and 3 (24 bytes) throws. The
        // product is 64-bit and cannot overflow for the sizes used here.
        if (n < 0 || static_cast<std::uint64_t>(n) * minimumSize > Remaining())
            throw HResultError{E_FAIL};
        return n;
    }
    GUID Guid()
    {
        GUID g;
        Bytes(&g, sizeof g);
        return g;
    }
    void Skip(std::size_t n)
    {
        Need(n);
        pos_ += n;
    }
    const std::uint8_t* Cursor() const { return data_ + pos_; }
    std::size_t Remaining() const { return size_ - pos_; }

private:
    void Need(std::size_t n) const
    {
        // pos_ moves only after this check and so stays at or below size_, which keeps the
        // unsigned subtraction in Remaining from wrapping.
        if (n > Remaining())
            throw HResultError{E_FAIL};
    }
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// The 16-bit value of an attribute of the small integer types; 0 for any other type.
std::int32_t SmallIntegerValue(const Variant& v)
{
    switch (v.vt) {
    case VT_I2:
        return v.iVal;
    case VT_UI2:
        return v.uiVal;
    case VT_I4:
    case VT_UI4:
        // Only the low 16 bits count, read as signed: 40000 stored in four bytes gives -25536,
        // while VT_UI2 gives 40000.
        return static_cast<std::int16_t>(v.lVal & 0xFFFF);
    case VT_I1:
        return v.cVal;
    case VT_UI1:
        return v.bVal;
    default:
        return 0;
    }
}

// Walks an attribute list and keeps the values of 400, 401 and 402.
template <class Record> void ReadAttributeValues(Reader& r, Record& record)
{
    IntGeoObject::CAttributeEntry::CList list;
    const std::size_t used = IntGeoObject::ReadAttributes(list, r.Cursor(), r.Remaining());
    // When a code occurs more than once, the last entry wins. Codes 400 and 402 keep just the low
    // byte, so 300 becomes 44.
    for (const IntGeoObject::CAttributeEntry* e = list.First(); e; e = e->link.next) {
        const std::int32_t value = SmallIntegerValue(e->value);
        if (e->code == 400)
            record.attribute400 = static_cast<std::uint8_t>(value);
        else if (e->code == 401)
            record.attribute401 = static_cast<std::int16_t>(value);
        else if (e->code == 402)
            record.attribute402 = static_cast<std::uint8_t>(value);
    }
    // The wanted values are already copied into the record. The list is cleared before Skip
    // because Skip can throw.
    IntGeoObject::ClearAttributes(list);
    r.Skip(used);
}

void ReadNode(Reader& r, geo_metrics_t::node_t& node)
{
    node.id = r.Guid();
    node.x = r.I32();
    node.y = r.I32();
    ReadAttributeValues(r, node);
}

geo_metrics_t::point_t ReadPoint(Reader& r)
{
    geo_metrics_t::point_t p;
    p.x = r.I32();
    p.y = r.I32();
    return p;
}

// A node standing for an end of an edge written without nodes: its position in the first eight bytes of
// its identifier.
void NodeAt(geo_metrics_t::node_t& node, const geo_metrics_t::point_t& p)
{
    node = {};
    node.x = p.x;
    node.y = p.y;
    // The other eight bytes stay zero, so edge ends at the same position get equal identifiers.
    std::memcpy(static_cast<void*>(&node.id), &p, sizeof p);
}

void ReadEdge(Reader& r, geo_metrics_t::edge_t& edge, std::int32_t layout)
{
    edge.id = r.Guid();
    edge.edgeWord = r.I32();
    r.Skip(16); // bounds
    std::vector<geo_metrics_t::point_t> inner;
    // Any layout other than 2 takes the plain branch. Here the count covers the inner points
    // alone, because both end nodes have been read before it.
    if (layout == kMetricsLayoutExplicitNodes) {
        ReadNode(r, edge.start);
        ReadNode(r, edge.end);
        const std::int32_t n = r.Count(8);
        inner.reserve(static_cast<std::size_t>(n));
        for (std::int32_t i = 0; i < n; ++i)
            inner.push_back(ReadPoint(r));
    } else {
        // Here the count includes both ends: 5 points give a start, 3 inner points and an end, 2
        // give no inner points, 1 serves as both ends, and 0 puts both ends at (0, 0).
        const std::int32_t n = r.Count(8);
        std::vector<geo_metrics_t::point_t> all;
        all.reserve(static_cast<std::size_t>(n));
        for (std::int32_t i = 0; i < n; ++i)
            all.push_back(ReadPoint(r));
        NodeAt(edge.start, n > 0 ? all.front() : geo_metrics_t::point_t{});
        NodeAt(edge.end, n > 0 ? all.back() : geo_metrics_t::point_t{});
        if (n > 2)
            inner.assign(all.begin() + 1, all.end() - 1);
    }
    if (!inner.empty()) {
        edge.points.reserve(inner.size() + 2);
        edge.points.push_back({edge.start.x, edge.start.y});
        edge.points.insert(edge.points.end(), inner.begin(), inner.end());
        edge.points.push_back({edge.end.x, edge.end.y});
    }
    ReadAttributeValues(r, edge);
}

void ReadEdges(Reader& r, std::vector<geo_metrics_t::edge_t>& edges, std::int32_t layout)
{
    // The smallest edge is a plain one without points: identifier 16, word 4, bounds 16 and count
    // 4 bytes.
    const std::int32_t n = r.Count(40);
    edges.resize(static_cast<std::size_t>(n));
    for (geo_metrics_t::edge_t& edge : edges)
        ReadEdge(r, edge, layout);
}

void ReadRing(Reader& r, geo_metrics_t::ring_t& ring, std::int32_t layout)
{
    ring.id = r.Guid();
    ring.ringWord = r.I32();
    ring.west = r.I32();
    ring.south = r.I32();
    ring.east = r.I32();
    ring.north = r.I32();
    ReadEdges(r, ring.edges, layout);
}

void ReadFace(Reader& r, geo_metrics_t::face_t& face, std::int32_t layout)
{
    face.id = r.Guid();
    const std::int32_t n = r.Count(36);
    face.rings.resize(static_cast<std::size_t>(n));
    for (geo_metrics_t::ring_t& ring : face.rings)
        ReadRing(r, ring, layout);
}

void ReadPointSet(Reader& r, geo_metrics_t::multipoint_t& set)
{
    set.id = r.Guid();
    set.west = r.I32();
    set.south = r.I32();
    set.east = r.I32();
    set.north = r.I32();
    const std::int32_t n = r.Count(sizeof(geo_metrics_t::pt3d_t));
    set.points.resize(static_cast<std::size_t>(n));
    if (n > 0)
        r.Bytes(set.points.data(), set.points.size() * sizeof(geo_metrics_t::pt3d_t));
    ReadAttributeValues(r, set);
}

} // namespace

// Leaves kind as it was; both assign overloads set it themselves.
HRESULT geo_metrics_t::clear()
{
    node.reset();
    ring.reset();
    faces.clear();
    multipoint.reset();
    count = 0;
    return S_OK;
}

// Earlier contents are dropped first, so a failure does not bring them back. After a failure kind
// still names the requested type while count is 0.
HRESULT geo_metrics_t::assign(std::int32_t newKind, const std::uint8_t* payload, std::size_t size,
                              std::int32_t layout)
{
    clear();
    kind = newKind;
    Reader r(payload, size);
    try {
        switch (kind) {
        case kMetricsPoint:
            node = std::make_unique<node_t>();
            ReadNode(r, *node);
            count = 1;
            break;
        case kMetricsLine:
            ring = std::make_unique<ring_t>();
            // A line has no ring record in the payload, so the ring merely carries the edges; its
            // identifier, word and bounds stay zero.
            ReadEdges(r, ring->edges, layout);
            count = 1;
            break;
        case kMetricsArea: {
            const std::int32_t n = r.Count(20);
            faces.resize(static_cast<std::size_t>(n));
            for (face_t& face : faces)
                ReadFace(r, face, layout);
            count = n;
            break;
        }
        case kMetrics3DPoints:
            multipoint = std::make_unique<multipoint_t>();
            ReadPointSet(r, *multipoint);
            count = 1;
            break;
        // An unknown kind gives S_OK with nothing decoded, so callers have to look at count as
        // well.
        default:
            break;
        }
    } catch (const HResultError& e) {
        clear();
        return e.hr;
    } catch (const std::bad_alloc&) {
        clear();
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT geo_metrics_t::assign(const std::uint8_t* blob, std::size_t size)
{
    if (!blob || size < kHeaderSize) {
        clear();
        kind = 0;
        return E_FAIL;
    }
    std::int32_t header[2];
    std::memcpy(header, blob, sizeof header);
    return assign(header[1], blob + kHeaderSize, size - kHeaderSize, header[0]);
}

C3DObjectHelper::C3DObjectHelper(IGeoObject* object)
{
    if (!object)
        throw HResultError{E_POINTER};
    std::int32_t type = 0;
    if (FAILED(object->GetGeometryType(&type)) || type != kMetrics3DPoints)
        throw HResultError{E_INVALIDARG};
    object_ = RefPtr<IGeoObject>(object);
    SAFEARRAY* blob = nullptr;
    if (FAILED(object->GetMetricsBlob(&blob)) || !blob)
        return;
    if (FAILED(SafeArrayLock(blob))) {
        SafeArrayDestroy(blob);
        return;
    }
    std::int32_t layout = -1;
    std::int32_t n = 0;
    const std::vector<std::uint8_t>& bytes = blob->data;
    // A blob that fails this test leaves layout at -1 and is rejected below. Passing it also keeps
    // the subtraction of the points offset from wrapping.
    if (blob->cbElements == 1 && bytes.size() >= kPointSetPointsOffset) {
        std::memcpy(&layout, bytes.data(), sizeof layout);
        std::memcpy(&n, bytes.data() + kPointSetCountOffset, sizeof n);
    }
    if (layout != kMetricsLayoutPlain && layout != kMetricsLayoutExplicitNodes) {
        SafeArrayUnlock(blob);
        SafeArrayDestroy(blob);
        return;
    }
    // From here the destructor unlocks and destroys the blob; the early returns above had to do it
    // themselves. points_ is valid only as long as this lock is held.
    metrics_ = blob;
    // Only the points the blob really holds.
    const std::size_t room = (bytes.size() - kPointSetPointsOffset) / sizeof(geo_metrics_t::pt3d_t);
    // A count too large is cut down here, whereas ReadPointSet fails: a 100-byte blob has room for
    // (100 - 44) / 16 = 3 points, so a stored 5 becomes 3.
    count_ = n < 0 ? 0 : static_cast<std::int32_t>(std::min<std::size_t>(static_cast<std::size_t>(n), room));
    if (count_ > 0)
        points_ = reinterpret_cast<const geo_metrics_t::pt3d_t*>(bytes.data() + kPointSetPointsOffset);
}

C3DObjectHelper::~C3DObjectHelper()
{
    if (metrics_) {
        SafeArrayUnlock(metrics_);
        SafeArrayDestroy(metrics_);
    }
}

HRESULT C3DObjectHelper::GetDepth(std::int32_t index, double* depth) const
{
    if (!points_ || index < 0 || index >= count_)
        return E_INVALIDARG;
    if (!depth)
        return E_POINTER;
    // The depth follows two 4-byte coordinates. As the points start at offset 44, the first depth
    // lies at 52, not a multiple of 8, hence the bytewise copy.
    std::memcpy(depth, reinterpret_cast<const std::uint8_t*>(points_ + index) + 8, sizeof(double));
    return S_OK;
}

HRESULT C3DObjectHelper::ToView(TMSPoint* out, std::int32_t index, IGeoProjection* projection,
                                IMapViewport* viewport) const
{
    // The index is tested before the pointers, so a bad index gives E_INVALIDARG even when out is
    // null.
    if (!points_ || index < 0 || index >= count_)
        return E_INVALIDARG;
    if (!projection || !out)
        return E_POINTER;
    geo_metrics_t::pt3d_t point;
    std::memcpy(&point, points_ + index, sizeof point);
    const GeoPoint position{point.x, point.y};
    HRESULT hr = projection->GeoToProj(&position, out, 1);
    if (FAILED(hr))
        return hr;
    if (viewport) {
        // Converts in place, so out already holds the projected position when this step fails;
        // callers must go by the result.
        hr = viewport->ProjToDev(out, out, 1);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}
