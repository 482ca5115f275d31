// The engine's metrics blob and attribute lists.
#include "engine/store/MetricsBlob.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <type_traits>

namespace ce {

namespace {

// ---- writing ----

void PutI32(Bytes& out, std::int32_t v)
{
    // The unsigned copy makes the shifts plain bit moves for negative values too: -2 is written as
    // FE FF FF FF. The blob is little-endian whatever the host.
    const auto u = static_cast<std::uint32_t>(v);
    const std::uint8_t b[4] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                               static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
    out.insert(out.end(), b, b + 4);
}

void PutI16(Bytes& out, std::uint16_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutRaw(Bytes& out, const void* p, std::size_t n)
{
    const auto* b = static_cast<const std::uint8_t*>(p);
    out.insert(out.end(), b, b + n);
}

void PutGuid(Bytes& out, const GUID& g)
{
    const auto b = g.Bytes();
    out.insert(out.end(), b.begin(), b.end());
}

// The order is west, south, east, north, and Reader::Rect reads the same order. Points put
// longitude before latitude.
void PutRect(Bytes& out, const GeoRect& r)
{
    PutI32(out, r.west);
    PutI32(out, r.south);
    PutI32(out, r.east);
    PutI32(out, r.north);
}

void PutPoint(Bytes& out, const GeoPoint& p)
{
    PutI32(out, p.lon);
    PutI32(out, p.lat);
}

// Little-endian copies of scalars whatever the host order.
template <typename T> void PutScalar(Bytes& out, T v)
{
    std::uint8_t b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    if constexpr (std::endian::native == std::endian::big)
        std::reverse(b, b + sizeof(T));
    out.insert(out.end(), b, b + sizeof(T));
}

// Writes a two-byte type and then the value. What cannot be carried becomes VT_EMPTY with no bytes
// after it, so the attribute keeps its place in the list and the count written before it stays
// right.
void PutValue(Bytes& out, const Variant& v)
{
    const VARTYPE vt = v.vt;
    if (vt & VT_ARRAY) {
        const SAFEARRAY* a = v.parray;
        const VARTYPE element = vt & VT_TYPEMASK;
        const std::uint32_t size = VarTypeSize(element);
        const std::uint32_t n = a ? a->ElementCount() : 0;
        // The array must be present, held directly and not empty, with an element size that agrees
        // with its type and enough data behind it, since PutRaw copies n * size bytes unchecked.
        // The upper limit is there because the count is written as a signed 32-bit number.
        if (!a || (vt & VT_BYREF) || n == 0 || size == 0 || a->cbElements != size ||
            a->data.size() < static_cast<std::size_t>(n) * size || n > 0x7FFFFFFFu) {
            PutI16(out, VT_EMPTY);
            return;
        }
        PutI16(out, static_cast<std::uint16_t>(VT_ARRAY | element));
        PutI32(out, static_cast<std::int32_t>(n));
        PutRaw(out, a->data.data(), static_cast<std::size_t>(n) * size);
        return;
    }
    switch (vt) {
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
        PutI16(out, vt);
        // The types of one width share a case because only their bits are copied. The type word
        // written before them tells the reader how to take them, so a VT_R4 below passes through
        // ulVal unchanged.
        PutScalar(out, v.uiVal);
        return;
    case VT_I4:
    case VT_UI4:
    case VT_R4:
    case VT_INT:
        PutI16(out, vt);
        PutScalar(out, v.ulVal);
        return;
    case VT_R8:
    case VT_DATE:
        PutI16(out, vt);
        PutScalar(out, v.dblVal);
        return;
    case VT_I1:
    case VT_UI1:
        PutI16(out, vt);
        out.push_back(v.bVal);
        return;
    case VT_BSTR:
        if (v.bstrVal.empty() || v.bstrVal.size() > 0x7FFFFFFFu) {
            PutI16(out, VT_EMPTY);
            return;
        }
        PutI16(out, VT_BSTR);
        // The length counts UTF-16 units, not bytes. "AB" takes 2 bytes of type, 4 of length and 4
        // of text, 10 in all.
        PutI32(out, static_cast<std::int32_t>(v.bstrVal.size()));
        for (char16_t c : v.bstrVal)
            PutI16(out, static_cast<std::uint16_t>(c));
        return;
    default:
        PutI16(out, VT_EMPTY);
        return;
    }
}

void PutNode(Bytes& out, const GUID& id, const GeoPoint& position, const BlobAttributes& attributes)
{
    PutGuid(out, id);
    PutPoint(out, position);
    AppendAttributeList(out, attributes);
}

// Needs at least one point, because layout 2 takes front() and back(); PutEdges leaves out edges
// without points.
void PutEdge(Bytes& out, const MetricsEdge& e, std::int32_t layout)
{
    PutGuid(out, e.id);
    PutI32(out, e.word);
    PutRect(out, e.bounds);
    const std::size_t n = e.points.size();
    // Layout 2 stores the end points inside the node entries and only the inner points in the run.
    // An edge of 5 points writes its start node, its end node, the count 3 and points 1 to 3. Any
    // other layout writes all 5 in the run and no nodes.
    if (layout == 2) {
        PutNode(out, e.startNodeId, e.points.front(), e.startNodeAttributes);
        PutNode(out, e.endNodeId, e.points.back(), e.endNodeAttributes);
        const std::size_t inner = n > 2 ? n - 2 : 0;
        PutI32(out, static_cast<std::int32_t>(inner));
        for (std::size_t i = 1; i + 1 < n; ++i)
            PutPoint(out, e.points[i]);
    } else {
        PutI32(out, static_cast<std::int32_t>(n));
        for (const GeoPoint& p : e.points)
            PutPoint(out, p);
    }
    AppendAttributeList(out, e.attributes);
}

void PutEdges(Bytes& out, const std::vector<MetricsEdge>& edges, std::int32_t layout)
{
    // The count must cover exactly the edges written below, so both loops apply the same test for
    // empty edges. Otherwise the reader would take the following bytes for an edge.
    std::int32_t count = 0;
    for (const MetricsEdge& e : edges)
        count += e.points.empty() ? 0 : 1;
    PutI32(out, count);
    for (const MetricsEdge& e : edges)
        if (!e.points.empty())
            PutEdge(out, e, layout);
}

// True when PutEdges would write at least one edge of this ring. DecodeMetrics refuses a ring
// without edges, so EncodeMetrics uses this to leave such rings out.
bool RingWritten(const MetricsRing& r)
{
    for (const MetricsEdge& e : r.edges)
        if (!e.points.empty())
            return true;
    return false;
}

// ---- reading ----

class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : p_(data), end_(data + size) {}

    std::size_t Left() const { return static_cast<std::size_t>(end_ - p_); }
    const std::uint8_t* Pos() const { return p_; }

    // The read that the other readers build on. When too few bytes are left it fails without
    // moving the position or touching dst.
    bool Raw(void* dst, std::size_t n)
    {
        if (Left() < n)
            return false;
        std::memcpy(dst, p_, n);
        p_ += n;
        return true;
    }
    bool Skip(std::size_t n)
    {
        if (Left() < n)
            return false;
        p_ += n;
        return true;
    }
    bool I32(std::int32_t& v)
    {
        std::uint8_t b[4];
        if (!Raw(b, 4))
            return false;
        v = static_cast<std::int32_t>(
            static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
            static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24);
        return true;
    }
    bool U16(std::uint16_t& v)
    {
        std::uint8_t b[2];
        if (!Raw(b, 2))
            return false;
        v = static_cast<std::uint16_t>(b[0] | b[1] << 8);
        return true;
    }
    // A count that must be non-negative and leave room for count * minSize bytes.
    bool Count(std::int32_t& n, std::size_t minSize)
    {
        if (!I32(n) || n < 0)
            return false;
        // Divides instead of multiplying, so a huge count cannot overflow. With 100 bytes left and
        // a minimum of 40, a count of 2 passes and 3 fails. This also bounds what callers allocate
        // before they read the items.
        return minSize == 0 || static_cast<std::size_t>(n) <= Left() / minSize;
    }
    bool Guid(GUID& g)
    {
        std::uint8_t b[16];
        if (!Raw(b, 16))
            return false;
        g = GUID::FromBytes(b);
        return true;
    }
    bool Rect(GeoRect& r) { return I32(r.west) && I32(r.south) && I32(r.east) && I32(r.north); }
    bool Point(GeoPoint& p) { return I32(p.lon) && I32(p.lat); }
    // `n` points one after the other (a run of edge points: copied at once where the layout allows).
    bool Points(GeoPoint* out, std::size_t n)
    {
        // The block copy needs a little-endian host and a GeoPoint of exactly two packed 32-bit
        // values; otherwise each point is read through Point.
        if constexpr (std::endian::native == std::endian::little && sizeof(GeoPoint) == 8 &&
                      std::is_trivially_copyable_v<GeoPoint>) {
            if (Left() / 8 < n)
                return false;
            std::memcpy(static_cast<void*>(out), p_, n * 8);
            p_ += n * 8;
            return true;
        } else {
            for (std::size_t i = 0; i < n; ++i)
                if (!Point(out[i]))
                    return false;
            return true;
        }
    }
    template <typename T> bool Scalar(T& v)
    {
        std::uint8_t b[sizeof(T)];
        if (!Raw(b, sizeof(T)))
            return false;
        if constexpr (std::endian::native == std::endian::big)
            std::reverse(b, b + sizeof(T));
        std::memcpy(&v, b, sizeof(T));
        return true;
    }

private:
    const std::uint8_t* p_;
    const std::uint8_t* end_;
};

bool ReadValue(Reader& r, VARTYPE vt, Variant& v)
{
    if (vt & VT_ARRAY) {
        const VARTYPE element = vt & VT_TYPEMASK;
        const std::uint32_t size = VarTypeSize(element);
        std::int32_t n = 0;
        // Flag bits other than VT_ARRAY are refused, for example VT_BYREF, and so is an element
        // type without a known size, as its length in the blob could not be worked out.
        if ((vt & ~(VT_ARRAY | VT_TYPEMASK)) != 0 || size == 0 || !r.Count(n, size))
            return false;
        if (n == 0)
            return true;
        SAFEARRAY* a = SafeArrayCreateVector(element, 0, static_cast<std::uint32_t>(n));
        if (!a)
            return false;
        // The result needs no check, because Count has already made sure that n * size bytes are
        // left. The string characters and edge points below rely on their counts in the same way.
        r.Raw(a->data.data(), static_cast<std::size_t>(n) * size);
        v = Variant::Array(a);
        return true;
    }
    // A value held in the variant's `field`, read as bytes of the field's type.
    const auto scalar = [&](auto& field) {
        std::remove_reference_t<decltype(field)> x;
        if (!r.Scalar(x))
            return false;
        // The type is set only after the bytes were read, so a failed read leaves the variant as
        // it was.
        v.vt = vt;
        field = x;
        return true;
    };
    switch (vt) {
    case VT_EMPTY:
        return true;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
        return scalar(v.uiVal);
    case VT_I4:
    case VT_UI4:
    case VT_R4:
    case VT_INT:
        return scalar(v.ulVal);
    case VT_R8:
    case VT_DATE:
        return scalar(v.dblVal);
    case VT_I1:
    case VT_UI1:
        return scalar(v.bVal);
    case VT_BSTR: {
        std::int32_t n = 0;
        if (!r.Count(n, 2))
            return false;
        std::u16string s(static_cast<std::size_t>(n), u'\0');
        for (auto& c : s) {
            std::uint16_t u = 0;
            r.U16(u);
            c = static_cast<char16_t>(u);
        }
        v = Variant::Bstr(std::move(s));
        return true;
    }
    case VT_DISPATCH:
    case VT_ERROR:
    case VT_VARIANT:
    case VT_UNKNOWN:
        return r.Skip(4); // carried as 4 bytes by other readers; no value here
    default:
        // The length of an unknown type is not known, so the start of the next attribute cannot be
        // found and the whole list fails.
        return false;
    }
}

bool ReadAttributes(Reader& r, BlobAttributes& out)
{
    out.clear();
    std::int32_t n = 0;
    // The smallest attribute is 6 bytes: 4 of code and 2 of type, with VT_EMPTY adding nothing.
    if (!r.Count(n, 6))
        return false;
    out.reserve(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) {
        BlobAttribute a;
        std::uint16_t vt = 0;
        if (!r.I32(a.code) || !r.U16(vt) || !ReadValue(r, vt, a.value)) {
            // A list is given back whole or empty, never cut off at the bad attribute.
            out.clear();
            return false;
        }
        out.push_back(std::move(a));
    }
    return true;
}

bool ReadNode(Reader& r, GUID& id, GeoPoint& position, BlobAttributes& attributes)
{
    return r.Guid(id) && r.Point(position) && ReadAttributes(r, attributes);
}

bool ReadEdge(Reader& r, MetricsEdge& e, std::int32_t layout)
{
    if (!r.Guid(e.id) || !r.I32(e.word) || !r.Rect(e.bounds))
        return false;
    std::int32_t n = 0;
    if (layout == 2) {
        GeoPoint start, end;
        if (!ReadNode(r, e.startNodeId, start, e.startNodeAttributes) ||
            !ReadNode(r, e.endNodeId, end, e.endNodeAttributes) || !r.Count(n, 8))
            return false;
        // The run holds only the inner points, so two places are added for the ends taken from the
        // nodes. A count of 3 gives 5 points, with the run starting at index 1.
        e.points.resize(static_cast<std::size_t>(n) + 2);
        e.points.front() = start;
        r.Points(e.points.data() + 1, static_cast<std::size_t>(n));
        e.points.back() = end;
    } else {
        // Without nodes the run is the whole edge, so an empty one is refused. In layout 2 a count
        // of 0 is valid and means a straight edge between its two nodes.
        if (!r.Count(n, 8) || n == 0)
            return false;
        e.points.resize(static_cast<std::size_t>(n));
        r.Points(e.points.data(), e.points.size());
    }
    return ReadAttributes(r, e.attributes);
}

bool ReadEdges(Reader& r, std::vector<MetricsEdge>& edges, std::int32_t layout)
{
    std::int32_t n = 0;
    // 40 is what every edge takes at least: 16 for the identifier, 4 for the word, 16 for the
    // bounds and 4 for a count.
    if (!r.Count(n, 40))
        return false;
    edges.resize(static_cast<std::size_t>(n));
    for (auto& e : edges)
        if (!ReadEdge(r, e, layout))
            return false;
    return true;
}

} // namespace

void AppendAttributeList(Bytes& out, const BlobAttributes& attributes)
{
    PutI32(out, static_cast<std::int32_t>(attributes.size()));
    for (const BlobAttribute& a : attributes) {
        PutI32(out, a.code);
        PutValue(out, a.value);
    }
}

Bytes EncodeAttributeList(const BlobAttributes& attributes)
{
    Bytes out;
    AppendAttributeList(out, attributes);
    return out;
}

bool DecodeAttributeList(const std::uint8_t* data, std::size_t size, BlobAttributes* out,
                         std::size_t* consumed)
{
    if (!out)
        return false;
    // Null data is read as size 0, so it fails at the first count instead of being dereferenced.
    Reader r(data, data ? size : 0);
    if (!ReadAttributes(r, *out))
        return false;
    // Tells the caller where the list ended, for data that goes on after it.
    if (consumed)
        *consumed = static_cast<std::size_t>(r.Pos() - data);
    return true;
}

Bytes EncodeMetrics(const MetricsGeometry& g, std::int32_t layout)
{
    // Only 0 and 2 are ever written, the two layouts DecodeMetrics accepts.
    if (layout != 2)
        layout = 0;
    Bytes out;
    PutI32(out, layout);
    PutI32(out, g.type);
    switch (g.type) {
    case kGeoMetricsNode:
        PutNode(out, g.node.id, g.node.position, g.node.attributes);
        break;
    case kGeoMetricsLine:
        PutEdges(out, g.edges, layout);
        break;
    case kGeoMetricsArea: {
        PutI32(out, static_cast<std::int32_t>(g.faces.size()));
        for (const MetricsFace& f : g.faces) {
            PutGuid(out, f.id);
            // Rings are counted with the same test that skips them below, so the count matches
            // what follows. A face whose rings are all left out is still written, with a count of
            // 0.
            std::int32_t rings = 0;
            for (const MetricsRing& ring : f.rings)
                rings += RingWritten(ring) ? 1 : 0;
            PutI32(out, rings);
            for (const MetricsRing& ring : f.rings) {
                if (!RingWritten(ring))
                    continue;
                PutGuid(out, ring.id);
                PutI32(out, ring.word);
                PutRect(out, ring.bounds);
                PutEdges(out, ring.edges, layout);
            }
        }
        break;
    }
    case kGeoMetricsPoints3D: {
        const MetricsPointSet& s = g.pointSet;
        PutGuid(out, s.id);
        PutRect(out, s.bounds);
        PutI32(out, static_cast<std::int32_t>(s.points.size()));
        for (const GeoPoint3D& p : s.points) {
            PutI32(out, p.lon);
            PutI32(out, p.lat);
            PutScalar(out, p.z);
        }
        AppendAttributeList(out, s.attributes);
        break;
    }
    default:
        // A type without a case here gives just the 8-byte header, which DecodeMetrics accepts as
        // a geometry without payload.
        break;
    }
    return out;
}

// The output is reset first and filled only at the end, so a failure after that leaves an empty
// geometry. The layout is given out as soon as the header is valid, even when the body then fails.
bool DecodeMetrics(const std::uint8_t* data, std::size_t size, MetricsGeometry* out, std::int32_t* layout)
{
    if (!out)
        return false;
    *out = MetricsGeometry{};
    Reader r(data, data ? size : 0);
    std::int32_t flag = 0, type = 0;
    if (!r.I32(flag) || !r.I32(type) || (flag != 0 && flag != 2))
        return false;
    if (layout)
        *layout = flag;
    MetricsGeometry g;
    g.type = type;
    bool ok = true;
    switch (type) {
    case kGeoMetricsNode:
        ok = ReadNode(r, g.node.id, g.node.position, g.node.attributes);
        break;
    case kGeoMetricsLine:
        ok = ReadEdges(r, g.edges, flag);
        break;
    case kGeoMetricsArea: {
        std::int32_t faces = 0;
        // A face takes at least 20 bytes, 16 of identifier and 4 of ring count. A ring takes at
        // least 40: identifier, word, bounds and edge count.
        ok = r.Count(faces, 20);
        if (ok)
            g.faces.resize(static_cast<std::size_t>(faces));
        for (auto& f : g.faces) {
            std::int32_t rings = 0;
            if (!ok || !r.Guid(f.id) || !r.Count(rings, 40)) {
                ok = false;
                break;
            }
            f.rings.resize(static_cast<std::size_t>(rings));
            for (auto& ring : f.rings)
                if (!r.Guid(ring.id) || !r.I32(ring.word) || !r.Rect(ring.bounds) ||
                    !ReadEdges(r, ring.edges, flag) || ring.edges.empty()) {
                    ok = false;
                    // Leaves only the loop over the rings. The test of ok at the start of the next
                    // face ends the outer loop.
                    break;
                }
        }
        break;
    }
    case kGeoMetricsPoints3D: {
        MetricsPointSet& s = g.pointSet;
        std::int32_t n = 0;
        ok = r.Guid(s.id) && r.Rect(s.bounds) && r.Count(n, 16);
        if (ok) {
            s.points.resize(static_cast<std::size_t>(n));
            for (auto& p : s.points)
                ok = ok && r.I32(p.lon) && r.I32(p.lat) && r.Scalar(p.z);
            ok = ok && ReadAttributes(r, s.attributes);
        }
        break;
    }
    default:
        g.type = type; // no payload
        break;
    }
    if (!ok)
        return false;
    *out = std::move(g);
    return true;
}

// Longitudes are 32-bit values that wrap round the circle. The run is unrolled into 64 bits by
// adding each step, so a run crossing the wrap gives a west greater than its east, not a box round
// the whole globe.
GeoRect PointRunBounds(const GeoPoint* points, std::size_t count, bool* wholeCircle)
{
    if (wholeCircle)
        *wholeCircle = false;
    GeoRect r;
    if (!points || count == 0)
        return r;
    std::int64_t lon = points[0].lon;
    std::int64_t lo = lon, hi = lon;
    std::int32_t south = points[0].lat, north = points[0].lat;
    for (std::size_t i = 1; i < count; ++i) {
        // The unsigned difference read as signed is the shorter way round. From 2147483632 to
        // -2147483632 the step is 32, so the run goes on to 2147483664 and east wraps back to
        // -2147483632. A step of exactly half the circle counts as westward.
        const auto step = static_cast<std::int32_t>(static_cast<std::uint32_t>(points[i].lon) -
                                                    static_cast<std::uint32_t>(points[i - 1].lon));
        lon += step;
        lo = std::min(lo, lon);
        hi = std::max(hi, lon);
        south = std::min(south, points[i].lat);
        north = std::max(north, points[i].lat);
    }
    r.south = south;
    r.north = north;
    // The unrolled run spans a full turn or more, so no west and east can describe it. Both get
    // the same value, which a single point there would give too; only the flag tells the two
    // apart.
    if (hi - lo >= (std::int64_t{1} << 32)) {
        if (wholeCircle)
            *wholeCircle = true;
        r.west = r.east = std::numeric_limits<std::int32_t>::min();
        return r;
    }
    // Keeping the low 32 bits brings the unrolled longitude back into the stored range.
    r.west = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(lo)));
    r.east = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(hi)));
    return r;
}

// Joins the points of all parts into one run for PointRunBounds, so the step from the end of one
// edge to the start of the next is also taken the shorter way round. The stored bounds of edges
// and rings are not used.
bool GeometryBounds(const MetricsGeometry& g, GeoRect* out)
{
    std::vector<GeoPoint> all;
    switch (g.type) {
    case kGeoMetricsNode:
        all.push_back(g.node.position);
        break;
    case kGeoMetricsLine:
        for (const auto& e : g.edges)
            all.insert(all.end(), e.points.begin(), e.points.end());
        break;
    case kGeoMetricsArea:
        for (const auto& f : g.faces)
            for (const auto& ring : f.rings)
                for (const auto& e : ring.edges)
                    all.insert(all.end(), e.points.begin(), e.points.end());
        break;
    case kGeoMetricsPoints3D:
        for (const auto& p : g.pointSet.points)
            all.push_back({p.lon, p.lat});
        break;
    default:
        break;
    }
    // An unknown type or a geometry without points has no bounds, and out is left untouched.
    if (all.empty())
        return false;
    bool whole = false;
    GeoRect r = PointRunBounds(all.data(), all.size(), &whole);
    if (whole) {
        // The equal west and east of a full turn would read as a box without width, so the whole
        // longitude range is given instead.
        r.west = std::numeric_limits<std::int32_t>::min();
        r.east = std::numeric_limits<std::int32_t>::max();
    }
    if (out)
        *out = r;
    return true;
}

} // namespace ce
