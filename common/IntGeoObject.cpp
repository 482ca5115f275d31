// The internal feature model: attribute lists, geometry entries, the metrics blob and feature loading.
#include "common/IntGeoObject.h"

#include "platform/geodesy/GeoCover.h"
#include "platform/win/Cp1252.h"

#include <QStringView>

#include <algorithm>
#include <bit>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>

// Holds a feature as owned lists of attributes and geometry, and converts both to and from a
// little-endian blob. CGeoFeature pulls id, class code, attributes and a metrics blob out of an
// IGeoObject; CMetricsEntry parses that blob into one node, a list of edges, or faces made of
// rings made of edges, and serves them through cursor-style getters. Writing and reading are
// mirror images, so a change to a Write function needs the same change in its Read counterpart.
// Parsing failures travel as HResultError and become an HRESULT in LoadMetrics.
static_assert(std::endian::native == std::endian::little, "array attribute values are copied as stored");

namespace IntGeoObject {

namespace {

// Longitudes use the whole 32-bit range for one turn. A rectangle with west and east both at
// kMinLon stands for the whole circle, and kMaxLon also serves as the largest size that an int32
// count in the blob can express.
constexpr std::int32_t kMinLon = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMaxLon = std::numeric_limits<std::int32_t>::max();

[[noreturn]] void Raise(HRESULT hr)
{
    throw HResultError{hr};
}

// Little-endian writer; with a null destination it only counts.
class BlobWriter {
public:
    // The destination carries no length, so its owner must provide enough room. The usual way is
    // to run the same writing code with a null destination first and allocate Size() bytes.
    explicit BlobWriter(std::uint8_t* dest) : dest_(dest) {}

    void Bytes(const void* data, std::size_t n)
    {
        if (dest_ && n)
            std::memcpy(dest_ + size_, data, n);
        // Advances in the counting pass too, which is what makes both passes arrive at the same
        // size.
        size_ += n;
    }
    void U8(std::uint8_t v) { Bytes(&v, 1); }
    void U16(std::uint16_t v)
    {
        const std::uint8_t b[2] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
        Bytes(b, 2);
    }
    void U32(std::uint32_t v)
    {
        const std::uint8_t b[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                                   static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
        Bytes(b, 4);
    }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void U64(std::uint64_t v)
    {
        U32(static_cast<std::uint32_t>(v));
        U32(static_cast<std::uint32_t>(v >> 32));
    }
    void Guid(const GUID& g)
    {
        const auto b = g.Bytes();
        Bytes(b.data(), b.size());
    }
    void Rect(const GeoRect& r)
    {
        I32(r.west);
        I32(r.south);
        I32(r.east);
        I32(r.north);
    }
    std::size_t Size() const { return size_; }
    std::uint8_t* Cursor() const { return dest_ ? dest_ + size_ : nullptr; }
    void Advance(std::size_t n) { size_ += n; }

private:
    std::uint8_t* dest_;
    std::size_t size_ = 0;
};

// Bounds-checked little-endian reader; running past the end raises E_FAIL.
class BlobReader {
public:
    // A null source is given size 0, so the first read fails with E_FAIL and the null pointer is
    // not dereferenced.
    BlobReader(const std::uint8_t* data, std::size_t size) : start_(data), pos_(data), size_(data ? size : 0)
    {
    }

    std::size_t Consumed() const { return static_cast<std::size_t>(pos_ - start_); }
    std::size_t Remaining() const { return size_ - Consumed(); }
    const std::uint8_t* Cursor() const { return pos_; }

    void Need(std::uint64_t n) const
    {
        // Compares against what is left instead of adding n to the position, so a huge n cannot
        // wrap around. Callers compute n in 64 bits for the same reason.
        if (n > Remaining())
            Raise(E_FAIL);
    }
    void Skip(std::uint64_t n)
    {
        Need(n);
        pos_ += n;
    }
    void Bytes(void* out, std::size_t n)
    {
        Need(n);
        std::memcpy(out, pos_, n);
        pos_ += n;
    }
    std::uint8_t U8()
    {
        Need(1);
        return *pos_++;
    }
    std::uint16_t U16()
    {
        Need(2);
        const std::uint16_t v = static_cast<std::uint16_t>(pos_[0] | (pos_[1] << 8));
        pos_ += 2;
        return v;
    }
    std::uint32_t U32()
    {
        Need(4);
        const std::uint32_t v = std::uint32_t{pos_[0]} | (std::uint32_t{pos_[1]} << 8) |
                                (std::uint32_t{pos_[2]} << 16) | (std::uint32_t{pos_[3]} << 24);
        pos_ += 4;
        return v;
    }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    std::uint64_t U64()
    {
        const std::uint64_t lo = U32();
        const std::uint64_t hi = U32();
        return lo | (hi << 32);
    }
    // A count that cannot be negative.
    std::int32_t Count()
    {
        // Read as signed, so a stored 0xFFFFFFFF is -1 and is refused, not taken as four billion
        // entries.
        const std::int32_t n = I32();
        if (n < 0)
            Raise(E_FAIL);
        return n;
    }
    GUID Guid()
    {
        std::uint8_t b[16];
        Bytes(b, 16);
        return GUID::FromBytes(b);
    }
    GeoRect Rect()
    {
        GeoRect r;
        r.west = I32();
        r.south = I32();
        r.east = I32();
        r.north = I32();
        return r;
    }

private:
    const std::uint8_t* start_;
    const std::uint8_t* pos_;
    std::size_t size_;
};

// Element size of the array element types a blob reader turns back into arrays; 0 for others.
std::uint32_t ReadableElementSize(VARTYPE elem)
{
    switch (elem) {
    case VT_I2:
    case VT_BOOL:
    case VT_UI2:
        return 2;
    case VT_I4:
    case VT_R4:
    case VT_UI4:
    case VT_INT:
        return 4;
    case VT_R8:
        return 8;
    case VT_I1:
    case VT_UI1:
        return 1;
    default:
        return 0;
    }
}

// Element sizes that make an array attribute valid.
std::uint32_t ValidElementSize(VARTYPE elem)
{
    // Narrower than ReadableElementSize: VT_BOOL and VT_INT arrays can be read from a blob and
    // dumped, but Validate reports them as invalid.
    switch (elem) {
    case VT_I2:
    case VT_UI2:
        return 2;
    case VT_I4:
    case VT_R4:
    case VT_UI4:
        return 4;
    case VT_R8:
        return 8;
    case VT_I1:
    case VT_UI1:
        return 1;
    default:
        return 0;
    }
}

bool IsPlainArray(VARTYPE vt)
{
    // Accepts the array flag plus an element type and nothing else: VT_ARRAY | VT_I4 passes, while
    // the same type with VT_BYREF added does not.
    return (vt & VT_ARRAY) != 0 && (vt & ~(VT_ARRAY | VT_TYPEMASK)) == 0;
}

// The array of an attribute value when it can be written: element data present, element size that of
// its type. Others go to the blob as empty values.
bool WritableArray(const Variant& v, std::uint32_t& count, std::uint32_t& elementSize)
{
    const SAFEARRAY* a = v.parray;
    if (!a)
        return false;
    const VARTYPE elem = static_cast<VARTYPE>(v.vt & VT_TYPEMASK);
    count = a->ElementCount();
    elementSize = a->cbElements;
    if (count == 0 || elementSize == 0 || elementSize != VarTypeSize(elem))
        return false;
    // The first test keeps the copy inside the element data the array really holds; the second
    // keeps the byte size within int32. The product is formed in 64 bits so that it cannot wrap
    // before it is compared.
    if (std::uint64_t{count} * elementSize > a->data.size() ||
        std::uint64_t{count} * elementSize > static_cast<std::uint64_t>(kMaxLon))
        return false;
    return true;
}

void WriteAttribute(BlobWriter& w, const CAttributeEntry& e)
{
    // Each entry goes out as code, 16-bit type and payload. A value that cannot be stored still
    // writes its code with VT_EMPTY, so the entry count written before the list stays true and the
    // reader finds the next entry.
    w.I32(e.code);
    const Variant& v = e.value;
    switch (v.vt) {
    case VT_I2:
        w.U16(VT_I2);
        w.U16(static_cast<std::uint16_t>(v.iVal));
        return;
    case VT_UI2:
        w.U16(VT_UI2);
        w.U16(v.uiVal);
        return;
    case VT_BOOL:
        w.U16(VT_BOOL);
        w.U16(static_cast<std::uint16_t>(v.boolVal));
        return;
    case VT_I4:
    case VT_INT:
        // VT_I4 and VT_INT share one payload but keep their own type tag, so the type survives a
        // round trip.
        w.U16(v.vt);
        w.I32(v.lVal);
        return;
    case VT_UI4:
        w.U16(VT_UI4);
        w.U32(v.ulVal);
        return;
    case VT_R4:
        w.U16(VT_R4);
        w.U32(std::bit_cast<std::uint32_t>(v.fltVal));
        return;
    case VT_R8:
    case VT_DATE:
        w.U16(v.vt);
        w.U64(std::bit_cast<std::uint64_t>(v.dblVal));
        return;
    case VT_I1:
        w.U16(VT_I1);
        w.U8(static_cast<std::uint8_t>(v.cVal));
        return;
    case VT_UI1:
        w.U16(VT_UI1);
        w.U8(v.bVal);
        return;
    case VT_BSTR:
        // The stored length counts UTF-16 units, each two bytes; half of the int32 maximum keeps
        // the byte size within int32 as well. An empty string becomes VT_EMPTY and does not come
        // back as a string.
        if (v.bstrVal.empty() || v.bstrVal.size() > static_cast<std::size_t>(kMaxLon / 2)) {
            w.U16(VT_EMPTY);
            return;
        }
        w.U16(VT_BSTR);
        w.I32(static_cast<std::int32_t>(v.bstrVal.size()));
        for (char16_t c : v.bstrVal)
            w.U16(static_cast<std::uint16_t>(c));
        return;
    default:
        break;
    }
    std::uint32_t count = 0;
    std::uint32_t elementSize = 0;
    if (IsPlainArray(v.vt) && WritableArray(v, count, elementSize)) {
        w.U16(v.vt);
        w.I32(static_cast<std::int32_t>(count));
        w.Bytes(v.parray->data.data(), std::size_t{count} * elementSize);
        return;
    }
    w.U16(VT_EMPTY);
}

// Reads one value of the stored type and moves past exactly the bytes it occupies.
// Values of types the model does not keep are skipped and read as empty; a type whose stored size
// is unknown cannot be skipped and raises E_FAIL.
Variant ReadValue(BlobReader& r, VARTYPE vt)
{
    Variant v;
    switch (vt) {
    case VT_EMPTY:
    case VT_NULL:
        return v;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
        // The type tag is set only after the bytes have been read, and the unsigned member serves
        // the signed and boolean types too, because only the bit pattern matters here.
        v.uiVal = r.U16();
        v.vt = vt;
        return v;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
        v.ulVal = r.U32();
        v.vt = vt;
        return v;
    case VT_R4:
        v.fltVal = std::bit_cast<float>(r.U32());
        v.vt = vt;
        return v;
    case VT_R8:
    case VT_DATE:
        v.dblVal = std::bit_cast<double>(r.U64());
        v.vt = vt;
        return v;
    case VT_I1:
    case VT_UI1:
        v.bVal = r.U8();
        v.vt = vt;
        return v;
    case VT_BSTR: {
        const std::int32_t n = r.Count();
        // Checked before the string is allocated, so a damaged length ends in E_FAIL and not in a
        // huge allocation. The units are then read through the cursor without moving it; the Skip
        // below does that once.
        r.Need(std::uint64_t{static_cast<std::uint32_t>(n)} * 2);
        const std::uint8_t* units = r.Cursor();
        try {
            std::u16string s(static_cast<std::size_t>(n), u'\0');
            for (std::int32_t i = 0; i < n; ++i)
                s[static_cast<std::size_t>(i)] =
                    static_cast<char16_t>(units[2 * i] | (units[2 * i + 1] << 8));
            v.bstrVal = std::move(s);
            v.vt = VT_BSTR;
        } catch (const std::bad_alloc&) {
            // left empty
        }
        r.Skip(std::uint64_t{static_cast<std::uint32_t>(n)} * 2);
        return v;
    }
    case VT_DISPATCH:
    case VT_ERROR:
    case VT_VARIANT:
    case VT_UNKNOWN:
        // Interface pointers, error codes and nested variants occupy four bytes in the stored form
        // whatever the pointer size of this program; their content is dropped.
        r.Skip(4);
        return v;
    default:
        break;
    }
    if (IsPlainArray(vt)) {
        const VARTYPE elem = static_cast<VARTYPE>(vt & VT_TYPEMASK);
        const std::int32_t n = r.Count();
        const std::uint32_t readable = ReadableElementSize(elem);
        // Types that can be rebuilt use their own size; others, such as an array of dates, use the
        // general size table only to know how far to skip. With neither size known the next entry
        // cannot be found.
        const std::uint32_t stored = readable ? readable : VarTypeSize(elem);
        if (stored == 0)
            Raise(E_FAIL);
        const std::uint64_t bytes = std::uint64_t{static_cast<std::uint32_t>(n)} * stored;
        r.Need(bytes);
        if (readable && n > 0) {
            if (SAFEARRAY* a = SafeArrayCreateVector(elem, 0, static_cast<std::uint32_t>(n))) {
                // The copy happens only if the new array really has room for all the bytes.
                // Otherwise it is destroyed here, because v has not taken it over.
                if (a->data.size() >= bytes) {
                    std::memcpy(a->data.data(), r.Cursor(), static_cast<std::size_t>(bytes));
                    v = Variant::Array(a);
                } else {
                    SafeArrayDestroy(a);
                }
            }
        }
        // Runs whether or not an array could be made, so a failed allocation yields an empty value
        // but leaves the reader at the next entry.
        r.Skip(bytes);
        return v;
    }
    if ((vt & ~VT_TYPEMASK) == 0 && VarTypeSize(vt) != 0) {
        r.Skip(VarTypeSize(vt));
        return v;
    }
    Raise(E_FAIL);
}

// Empties the list, then appends the entries readEntry makes, as many as the count read first; a failure
// empties the list again, so no half-read entry remains.
template <class List, class ReadEntry> void ReadList(BlobReader& r, List& list, ReadEntry readEntry)
{
    list.Clear();
    try {
        // The count is not checked against the remaining bytes up front. Each kind of entry
        // consumes bytes, so a count that is too large ends in E_FAIL when the data runs out, and
        // the entries made so far are dropped.
        const std::int32_t n = r.Count();
        for (std::int32_t i = 0; i < n; ++i)
            list.Append(readEntry().release());
    } catch (...) {
        list.Clear();
        throw;
    }
}

void ReadAttributeList(BlobReader& r, CAttributeEntry::CList& list)
{
    ReadList(r, list, [&] {
        auto entry = std::make_unique<CAttributeEntry>();
        const std::int32_t code = r.I32();
        const VARTYPE vt = r.U16();
        // Must be read even when the code turns out to be zero or negative, since the next entry
        // starts behind it. Such an entry stays in the list with an empty value, which keeps the
        // number of entries equal to the stored count.
        Variant value = ReadValue(r, vt);
        entry->code = code;
        if (code > 0)
            entry->value = std::move(value);
        return entry;
    });
}

void WriteAttributeList(BlobWriter& w, const CAttributeEntry::CList& list)
{
    // The full count is right here because WriteAttribute emits exactly one entry for each
    // attribute, storable or not. The edge and ring lists have to count what they will write
    // instead.
    w.I32(list.Count());
    for (const CAttributeEntry* e = list.First(); e; e = e->link.next)
        WriteAttribute(w, *e);
}

bool EdgeWritten(const CEdgeEntry& e)
{
    // The one test for an edge that goes into the blob. Counting, writing, RingWritten and
    // CalcCover all rely on it; if they disagreed, the stored count would not match the entries,
    // and ReadEdgeList refuses an edge without points.
    return e.pointCount > 0 && e.points;
}

std::int32_t WrittenEdgeCount(const CEdgeEntry::CList& list)
{
    std::int32_t n = 0;
    for (const CEdgeEntry* e = list.First(); e; e = e->link.next)
        n += EdgeWritten(*e) ? 1 : 0;
    return n;
}

bool RingWritten(const CRingEntry& ring)
{
    // A ring whose edges would all be left out is left out itself, because ReadRingList raises
    // E_FAIL for a ring with no edges.
    return WrittenEdgeCount(ring.edges) > 0;
}

void WriteEdgeList(BlobWriter& w, const CEdgeEntry::CList& list)
{
    // An edge takes 16 bytes of id, 4 of edge word, 16 of bounds, 4 of point count and 8 for each
    // point, then its attributes. With two points and no attributes that is 40 + 16 + 4 = 60
    // bytes.
    w.I32(WrittenEdgeCount(list));
    for (const CEdgeEntry* e = list.First(); e; e = e->link.next) {
        if (!EdgeWritten(*e))
            continue;
        w.Guid(e->id);
        w.I32(e->edgeWord);
        w.Rect(e->bounds);
        w.I32(e->pointCount);
        for (std::int32_t i = 0; i < e->pointCount; ++i) {
            w.I32(e->points[i].lon);
            w.I32(e->points[i].lat);
        }
        WriteAttributeList(w, e->attributes);
    }
}

void WriteRingList(BlobWriter& w, const CRingEntry::CList& list)
{
    // Counted in a first walk because the count precedes the rings in the blob and the writer
    // cannot go back to fill it in.
    std::int32_t n = 0;
    for (const CRingEntry* ring = list.First(); ring; ring = ring->link.next)
        n += RingWritten(*ring) ? 1 : 0;
    w.I32(n);
    for (const CRingEntry* ring = list.First(); ring; ring = ring->link.next) {
        if (!RingWritten(*ring))
            continue;
        w.Guid(ring->id);
        w.I32(ring->ringWord);
        w.Rect(ring->bounds);
        WriteEdgeList(w, ring->edges);
    }
}

void WriteFaceList(BlobWriter& w, const CFaceEntry::CList& list)
{
    // Unlike edges and rings, faces are not filtered: one without a written ring goes out as its
    // id and a ring count of 0, which ReadFaceList accepts.
    w.I32(list.Count());
    for (const CFaceEntry* face = list.First(); face; face = face->link.next) {
        w.Guid(face->id);
        WriteRingList(w, face->rings);
    }
}

void WriteNode(BlobWriter& w, const CNodeEntry& node)
{
    w.Guid(node.id);
    w.I32(node.position.lon);
    w.I32(node.position.lat);
    WriteAttributeList(w, node.attributes);
}

void ReadEdgeList(BlobReader& r, CEdgeEntry::CList& list)
{
    ReadList(r, list, [&] {
        const GUID id = r.Guid();
        const std::int32_t word = r.I32();
        const GeoRect bounds = r.Rect();
        const std::int32_t count = r.I32();
        if (count <= 0)
            Raise(E_FAIL);
        // Eight bytes a point must be present before the point array is allocated. The 64-bit
        // product keeps a large count from wrapping to a small one and slipping through.
        r.Need(std::uint64_t{static_cast<std::uint32_t>(count)} * 8);
        // With null points the constructor only allocates room and leaves pointCount at 0. The
        // stored bounds are passed in, so they are kept as read and not recomputed.
        auto edge = std::make_unique<CEdgeEntry>(word, count, nullptr, &id, &bounds, 0);
        for (std::int32_t k = 0; k < count; ++k) {
            edge->points[k].lon = r.I32();
            edge->points[k].lat = r.I32();
        }
        // Set once the points are filled; without it the edge would look empty to the getters and
        // be left out when written again.
        edge->pointCount = count;
        ReadAttributeList(r, edge->attributes);
        return edge;
    });
}

void ReadRingList(BlobReader& r, CRingEntry::CList& list)
{
    ReadList(r, list, [&] {
        auto ring = std::make_unique<CRingEntry>();
        ring->id = r.Guid();
        ring->ringWord = r.I32();
        ring->bounds = r.Rect();
        ReadEdgeList(r, ring->edges);
        // Mirrors the writer, which leaves out such rings. The exception passes through the
        // enclosing lists, and each of them empties itself on the way.
        if (ring->edges.Empty())
            Raise(E_FAIL);
        return ring;
    });
}

void ReadFaceList(BlobReader& r, CFaceEntry::CList& list)
{
    ReadList(r, list, [&] {
        auto face = std::make_unique<CFaceEntry>();
        face->id = r.Guid();
        ReadRingList(r, face->rings);
        return face;
    });
}

void ReadNode(BlobReader& r, CNodeEntry& node)
{
    node.id = r.Guid();
    node.position.lon = r.I32();
    node.position.lat = r.I32();
    ReadAttributeList(r, node.attributes);
}

// Adds the span between two longitudes, the short way round, as a zero-height rectangle.
void AddSpan(GeoCover& cover, std::int32_t a, std::int32_t b)
{
    if (a == b)
        return;
    // The unsigned difference wraps modulo 2^32 and so measures the way east across 180 degrees
    // too. From 2000000000 to -2000000000 it is 294967296, less than half a turn, so the span runs
    // from a to b across the date line. A difference of exactly half a turn takes the other
    // branch.
    const std::uint32_t eastward = static_cast<std::uint32_t>(b) - static_cast<std::uint32_t>(a);
    GeoRect span;
    span.south = span.north = 0;
    if (eastward < 0x80000000u) {
        span.west = a;
        span.east = b;
    } else {
        span.west = b;
        span.east = a;
    }
    GeoCover__add_GeoRect(&cover, &span);
}

// Longitude extent of the spans added to the cover; `lon` is the longitude of a run without spans.
HRESULT ReadLongitudes(GeoCover& cover, std::int32_t lon, GeoRect& out)
{
    // 0 and 1 are the values of S_OK and S_FALSE: callers learn from S_FALSE that the extent is
    // the whole circle and that west and east are not an ordinary pair.
    HRESULT result = 0;
    const auto wholeCircle = [&] {
        out.west = out.east = kMinLon;
        result = 1;
    };
    const auto& rects = cover.rects;
    if (rects.empty()) {
        // Without spans the longitude did not change along the run, as with a single point or a
        // meridian line, so west and east coincide.
        out.west = out.east = lon;
    } else if (rects.size() == 1) {
        if (rects[0].west == kMinLon && rects[0].east == kMaxLon) {
            wholeCircle(); // the cover merges spans that close the circle into one
        } else {
            out.west = rects[0].west;
            out.east = rects[0].east;
        }
    } else if (rects.size() == 2) {
        const GeoRect& first = rects[0];
        const GeoRect& second = rects[1];
        // Two rectangles that touch form one extent. If they touch at both ends, they close the
        // circle.
        if (first.east == second.west) {
            if (second.east == first.west) {
                wholeCircle();
            } else {
                out.west = first.west;
                out.east = second.east;
            }
        } else {
            // Two rectangles with a gap are read as one extent cut at the date line. With the
            // first ending at -2000000000 and the second starting at 2000000000, the result has
            // west 2000000000 and east -2000000000, so west may be greater than east.
            out.west = second.west; // across 180 degrees
            out.east = first.east;
        }
    } else {
        wholeCircle();
    }
    // Leaves the caller's cover empty, so the extent can be read only once.
    GeoCover__clear(&cover);
    return result;
}

// One dump line: formatted into a 256-byte line buffer; a line that leaves no room for its line end
// is written without it.
void DumpLine(ISequentialStream* stream, std::uint32_t* written, const char* format, ...)
{
    char line[256];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (n < 0)
        return;
    // vsnprintf returns the length the full text would need, which can exceed the buffer; the
    // clamp gives the characters really stored, at most 255.
    std::size_t len = std::min<std::size_t>(static_cast<std::size_t>(n), sizeof line - 1);
    // A text of 253 characters still gets its line end; one of 254 does not.
    if (len + 2 < sizeof line) {
        line[len++] = '\r';
        line[len++] = '\n';
    }
    ULONG done = 0;
    // The total is added to, not set, so one counter can run through several Dump calls; the
    // caller has to start it at a known value. A failed write is ignored and the dump goes on.
    if (SUCCEEDED(stream->Write(line, static_cast<ULONG>(len), &done)) && written)
        *written += done;
}

void DumpArray(const CAttributeEntry& e, ISequentialStream* stream, std::uint32_t* written)
{
    const Variant& v = e.value;
    const int code = e.code;
    const unsigned type = v.vt;
    const SAFEARRAY* a = v.parray;
    const std::uint32_t size = a ? a->cbElements : 0;
    if (size == 0) {
        DumpLine(stream, written, "  Code: %d  Type: %X Value: empty array", code, type);
        return;
    }
    const VARTYPE elem = static_cast<VARTYPE>(v.vt & VT_TYPEMASK);
    // The loop below reads elements of the size their type implies, so an array with another
    // element size must not reach it.
    if (size != ReadableElementSize(elem)) {
        DumpLine(stream, written, "  Code: %d  Type: %X Value: incorrect array element type", code, type);
        return;
    }
    DumpLine(stream, written, "  Code: %d  Type: %X Value: ", code, type);
    // Uses the smaller of the declared count and the number of elements the data can hold, so the
    // walk stays inside the data.
    const std::uint32_t count = std::min<std::uint64_t>(a->ElementCount(), a->data.size() / size);
    const std::uint8_t* p = a->data.data();
    for (std::uint32_t i = 0; i < count; ++i, p += size) {
        const int index = static_cast<int>(i);
        switch (elem) {
        case VT_I2:
        case VT_BOOL: {
            std::int16_t x;
            // Copied out because the byte buffer gives no guarantee of alignment for the element
            // type.
            std::memcpy(&x, p, 2);
            DumpLine(stream, written, "    %2d: %d", index, int{x});
            break;
        }
        case VT_UI2: {
            std::uint16_t x;
            std::memcpy(&x, p, 2);
            DumpLine(stream, written, "    %2d: %d", index, int{x});
            break;
        }
        case VT_I4:
        case VT_UI4:
        case VT_INT: {
            std::int32_t x;
            std::memcpy(&x, p, 4);
            DumpLine(stream, written, "    %2d: %d", index, x);
            break;
        }
        case VT_R4: {
            float x;
            std::memcpy(&x, p, 4);
            DumpLine(stream, written, "    %2d: %f", index, double{x});
            break;
        }
        case VT_R8: {
            double x;
            std::memcpy(&x, p, 8);
            DumpLine(stream, written, "    %2d: %f", index, x);
            break;
        }
        default: // one-byte types
            DumpLine(stream, written, "    %2d: %c", index, static_cast<int>(static_cast<char>(*p)));
            break;
        }
    }
}

GUID ObjectIdOf(IUnknown* context)
{
    GUID id;
    if (!context)
        return id;
    RefPtr<IGeoObject> object;
    if (FAILED(context->QueryInterface(IID_IGeoObject, object.PutVoid())) || !object)
        return id;
    // Read into a separate variable so that a failing GetGuid cannot leave part of a value in the
    // result.
    GUID read;
    if (SUCCEEDED(object->GetGuid(&read)))
        id = read;
    return id;
}

template <class T, class Out> HRESULT First(T*& cursor, T* first, Out** out)
{
    // The cursor is set even when out is null. It belongs to the object and not to the caller, so
    // two walks over the same list disturb each other.
    cursor = first;
    if (out)
        *out = cursor;
    return cursor ? S_OK : S_FALSE;
}

template <class T, class Out> HRESULT NextInList(T*& cursor, Out** out)
{
    // Once past the end the cursor stays null and further calls keep returning S_FALSE until First
    // starts a new walk. Calling this before First also gives S_FALSE.
    if (cursor)
        cursor = cursor->link.next;
    if (out)
        *out = cursor;
    return cursor ? S_OK : S_FALSE;
}

// The out-parameter convention of the getters: E_POINTER for a null out, else the value and S_OK.
template <class T, class V> HRESULT CopyOut(T* out, const V& value)
{
    if (!out)
        return E_POINTER;
    *out = value;
    return S_OK;
}

// An edge's first or last point; E_FAIL for an edge without points.
HRESULT EdgeEnd(const CEdgeEntry& e, bool last, GeoPoint* out)
{
    if (!out)
        return E_POINTER;
    // Covers an edge whose room is allocated but not yet filled: points is set there while
    // pointCount is still 0.
    if (!e.points || e.pointCount <= 0)
        return E_FAIL;
    *out = e.points[last ? e.pointCount - 1 : 0];
    return S_OK;
}

// A cursor step over entries the geometry may not have: E_NOTIMPL without them, the out pointer cleared.
template <class Out, class Step> HRESULT StepIfPresent(bool present, Out** out, Step step)
{
    if (out)
        *out = nullptr;
    return present ? step() : E_NOTIMPL;
}

} // namespace

// CAttributeEntry::Validate puts this fixed id into its error entries as their source.
GUID InternalSourceId()
{
    const std::uint8_t bytes[16] = {0, 0, 0, 0, 0, 0, 0, 0, 'I', 'n', 't', 'e', 'r', 'n', 'a', 'l'};
    return GUID::FromBytes(bytes);
}

// ---- error entries ----

CErrorListEntry::CErrorListEntry(std::int32_t severity, std::int32_t code, const char* message,
                                 const char* source, const GUID* objectId, const GUID* sourceId)
    : severity(severity), code(code)
{
    // A text that is null, empty or 255 characters and longer is dropped as a whole, not cut; the
    // entry then keeps its severity and code without it.
    const auto keep = [](const char* text) { return text && text[0] && std::strlen(text) < 255; };
    try {
        if (keep(message))
            this->message = message;
        if (keep(source))
            this->source = source;
    } catch (const std::bad_alloc&) {
        Raise(E_OUTOFMEMORY);
    }
    if (objectId)
        this->objectId = *objectId;
    if (sourceId)
        this->sourceId = *sourceId;
}

// ---- attributes ----

CAttributeEntry::CAttributeEntry(std::int32_t code, const Variant& value) : code(code)
{
    // A value that cannot be copied leaves the entry in place with its code and an empty value;
    // the constructor reports nothing, so a caller sees only the missing value.
    if (FAILED(VariantCopy(&this->value, &value)))
        this->value.Clear();
}

void CAttributeEntry::Dump(ISequentialStream* stream, std::uint32_t* written) const
{
    // Without a stream there is nothing to do. Otherwise each supported value gives one line with
    // its type in hex, arrays add a line for each element, and dates and empty strings print
    // nothing.
    if (!stream)
        return;
    const int c = code;
    const unsigned type = value.vt;
    switch (value.vt) {
    case VT_EMPTY:
        DumpLine(stream, written, "  Code: %d Value: unknown", c);
        return;
    case VT_I1:
        DumpLine(stream, written, "  Code: %d  Type: %X  Value: %c", c, type, static_cast<int>(value.cVal));
        return;
    case VT_UI1:
        DumpLine(stream, written, "  Code: %d  Type: %X  Value: %c", c, type,
                 static_cast<int>(static_cast<char>(value.bVal)));
        return;
    case VT_I2:
        DumpLine(stream, written, "  Code: %d  Type: %X  Value: %d", c, type, int{value.iVal});
        return;
    case VT_UI2:
        DumpLine(stream, written, "  Code: %d  Type: %X  Value: %d", c, type, int{value.uiVal});
        return;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
        DumpLine(stream, written, "  Code: %d  Type: %X Value: %d", c, type, value.lVal);
        return;
    case VT_R4:
        DumpLine(stream, written, "  Code: %d  Type: %X Value: %f", c, type, double{value.fltVal});
        return;
    case VT_R8:
        DumpLine(stream, written, "  Code: %d  Type: %X Value: %f", c, type, value.dblVal);
        return;
    case VT_BSTR: {
        const std::u16string& s = value.bstrVal;
        if (s.empty())
            return;
        // The limit keeps the text well inside the 256-byte line of DumpLine; 127 units are still
        // printed, 128 are only reported as a long string.
        if (s.size() > 127) {
            DumpLine(stream, written, "  Code: %d  Type: %X Value: long string", c, type);
            return;
        }
        const std::string text =
            ToCp1252(QStringView(s.data(), static_cast<qsizetype>(s.size()))).substr(0, 128);
        DumpLine(stream, written, "  Code: %d  Type: %X Value: %s", c, type, text.c_str());
        return;
    }
    case VT_DATE:
        return;
    default:
        break;
    }
    if (IsPlainArray(value.vt)) {
        DumpArray(*this, stream, written);
        return;
    }
    DumpLine(stream, written, "  Code: %d Unknown attribute type: %X", c, type);
}

HRESULT CAttributeEntry::Validate(IUnknown* context, CErrorListEntry::CList* errors) const
{
    // Stays null on the valid paths, which return S_OK directly; reaching the code after the
    // switch means the value was found invalid and message says why.
    const char* message = nullptr;
    switch (value.vt) {
    case VT_EMPTY:
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_DATE:
    case VT_I1:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_INT:
        return S_OK;
    case VT_BSTR:
        if (!value.bstrVal.empty())
            return S_OK;
        message = "Empty string attribute";
        break;
    default:
        if (IsPlainArray(value.vt)) {
            const SAFEARRAY* a = value.parray;
            const std::uint32_t size = a ? a->cbElements : 0;
            if (size != 0 && size == ValidElementSize(static_cast<VARTYPE>(value.vt & VT_TYPEMASK)))
                return S_OK;
            message = "Invalid safe array value";
        } else {
            message = "Invalid atrribute type";
        }
        break;
    }
    // The error list is optional: without it the caller still gets S_FALSE. Entries go to the
    // front, so the newest comes first, and a failure to create one replaces S_FALSE with the
    // error.
    if (errors) {
        const GUID objectId = ObjectIdOf(context);
        const GUID sourceId = InternalSourceId();
        try {
            errors->PushFront(
                new CErrorListEntry(1, 5, message, "IntGeoObject::CAttributeEntry", &objectId, &sourceId));
        } catch (const HResultError& e) {
            return e.hr;
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
    }
    return S_FALSE;
}

HRESULT SetAttribute(CAttributeEntry::CList& list, std::int32_t code, const Variant& value)
{
    if (CAttributeEntry* e = FindAttribute(list, code)) {
        // An existing attribute keeps its type: a value of another type is refused with S_FALSE
        // and the old one stays. Setting a VT_I4 attribute with a VT_BSTR value therefore changes
        // nothing.
        if (e->value.vt != value.vt)
            return S_FALSE;
        // Copied to the side first, so that a failed copy leaves the old value untouched.
        Variant copy;
        const HRESULT hr = VariantCopy(&copy, &value);
        if (FAILED(hr))
            return hr;
        e->value = std::move(copy);
        return S_OK;
    }
    try {
        list.Append(new CAttributeEntry(code, value));
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

CAttributeEntry* FindAttribute(const CAttributeEntry::CList& list, std::int32_t code)
{
    // Returns the first match. SetAttribute keeps codes unique by searching first, but a list read
    // from a blob may hold a code more than once, and later duplicates are then not found here.
    for (CAttributeEntry* e = list.First(); e; e = e->link.next)
        if (e->code == code)
            return e;
    return nullptr;
}

void ClearAttributes(CAttributeEntry::CList& list)
{
    list.Clear();
}

std::size_t WriteAttributes(const CAttributeEntry::CList& list, std::uint8_t* dest)
{
    // Call with a null destination to learn the size, then again with a buffer of that size; the
    // list must not change in between.
    BlobWriter w(dest);
    WriteAttributeList(w, list);
    return w.Size();
}

std::size_t ReadAttributes(CAttributeEntry::CList& list, const std::uint8_t* source, std::size_t size)
{
    BlobReader r(source, size);
    try {
        // On malformed data ReadList has already emptied the list and HResultError goes on to the
        // caller, so only the allocation failure needs translating here.
        ReadAttributeList(r, list);
    } catch (const std::bad_alloc&) {
        list.Clear();
        Raise(E_OUTOFMEMORY);
    }
    // Tells the caller where the data behind the list begins.
    return r.Consumed();
}

// ---- bounds ----

HRESULT ComputeEdgeBounds(const GeoPoint* points, std::int32_t count, GeoRect* bounds)
{
    if (!bounds)
        return E_POINTER;
    if (!points || count <= 0)
        return E_INVALIDARG;
    GeoRect r;
    r.south = r.north = points[0].lat;
    for (std::int32_t i = 1; i < count; ++i) {
        r.south = std::min(r.south, points[i].lat);
        r.north = std::max(r.north, points[i].lat);
    }
    GeoCover cover;
    // Longitudes cannot be compared like latitudes, because the line may cross 180 degrees. Each
    // segment is added as a span the short way round, and the merged cover then gives the extent.
    for (std::int32_t i = 1; i < count; ++i)
        AddSpan(cover, points[i - 1].lon, points[i].lon);
    // S_FALSE from here means the line goes round the whole circle; the bounds are filled in that
    // case too.
    const HRESULT hr = ReadLongitudes(cover, points[0].lon, r);
    *bounds = r;
    return hr;
}

// ---- node ----

HRESULT CNodeEntry::GetPosition(GeoPoint* out)
{
    return CopyOut(out, position);
}

HRESULT CNodeEntry::GetGuid(GUID* out)
{
    return CopyOut(out, id);
}

HRESULT CNodeEntry::GetData(std::uint8_t*)
{
    return S_OK;
}

// ---- edge ----

CEdgeEntry::CEdgeEntry(std::int32_t edgeWord, std::int32_t count, const GeoPoint* points, const GUID* id,
                       const GeoRect* bounds, std::int32_t extra)
    : edgeWord(edgeWord), extra(extra)
{
    if (id)
        this->id = *id;
    if (count > 0) {
        try {
            this->points = std::make_unique<GeoPoint[]>(static_cast<std::size_t>(count));
        } catch (const std::bad_alloc&) {
            Raise(E_OUTOFMEMORY);
        }
        // capacity is the room allocated, pointCount the points present. With null points they
        // differ, and the code that fills the array must set pointCount, as ReadEdgeList does.
        capacity = count;
        if (points) {
            std::copy(points, points + count, this->points.get());
            pointCount = count;
        }
    }
    // Given bounds are taken as they are, without a check against the points. With neither bounds
    // nor points nothing is computed.
    if (bounds)
        this->bounds = *bounds;
    else if (pointCount > 0)
        ComputeEdgeBounds(this->points.get(), pointCount, &this->bounds);
}

void CEdgeEntry::FreePoints()
{
    // The bounds stay as they were; only the points and their two counters are reset.
    points.reset();
    pointCount = 0;
    capacity = 0;
}

HRESULT CEdgeEntry::GetBounds(GeoRect* out)
{
    return CopyOut(out, bounds);
}

HRESULT CEdgeEntry::GetEdgeWord(std::int32_t* out)
{
    return CopyOut(out, edgeWord);
}

HRESULT CEdgeEntry::GetPointCount(std::int32_t* out)
{
    return CopyOut(out, points ? pointCount : 0);
}

HRESULT CEdgeEntry::GetFirstPoint(GeoPoint* out)
{
    return EdgeEnd(*this, false, out);
}

HRESULT CEdgeEntry::GetLastPoint(GeoPoint* out)
{
    return EdgeEnd(*this, true, out);
}

HRESULT CEdgeEntry::GetInteriorPoints(const GeoPoint** out, std::int32_t* count)
{
    if (!out || !count)
        return E_POINTER;
    // The first and last points are served by their own getters, so an edge of 5 points yields a
    // pointer to the second and a count of 3. The pointer leads into the edge's own array and ends
    // with it, for instance at FreePoints.
    if (points && pointCount > 2) {
        *out = points.get() + 1;
        *count = pointCount - 2;
    } else {
        *out = nullptr;
        *count = 0;
    }
    return S_OK;
}

HRESULT CEdgeEntry::GetGuid(GUID* out)
{
    return CopyOut(out, id);
}

HRESULT CEdgeEntry::GetData(std::uint8_t*)
{
    return S_OK;
}

// ---- ring ----

HRESULT CRingEntry::CalcCover()
{
    const CEdgeEntry* firstEdge = nullptr;
    for (const CEdgeEntry* e = edges.First(); e && !firstEdge; e = e->link.next)
        if (EdgeWritten(*e))
            firstEdge = e;
    // Returned before anything is stored, so bounds keeps its old value for a ring without points.
    if (!firstEdge)
        return E_INVALIDARG;
    GeoRect r;
    r.south = r.north = firstEdge->points[0].lat;
    GeoCover cover;
    // Carried from edge to edge, so the step from the last point of one edge to the first of the
    // next counts as well. Where they share the same longitude, AddSpan ignores it.
    const GeoPoint* previous = nullptr;
    for (const CEdgeEntry* e = firstEdge; e; e = e->link.next) {
        if (!EdgeWritten(*e))
            continue;
        for (std::int32_t i = 0; i < e->pointCount; ++i) {
            const GeoPoint& p = e->points[i];
            r.south = std::min(r.south, p.lat);
            r.north = std::max(r.north, p.lat);
            if (previous)
                AddSpan(cover, previous->lon, p.lon);
            previous = &p;
        }
    }
    const HRESULT hr = ReadLongitudes(cover, firstEdge->points[0].lon, r);
    bounds = r;
    return hr;
}

void CRingEntry::ClearEdges()
{
    // The cursor points into the list, so it is cleared before the entries go; otherwise NextEdge
    // would follow a freed entry.
    edgeCursor = nullptr;
    edges.Clear();
}

HRESULT CRingEntry::GetBounds(GeoRect* out)
{
    return CopyOut(out, bounds);
}

bool CRingEntry::IsExterior()
{
    const CEdgeEntry* e = edges.First();
    // The flag of the first edge decides for the whole ring; a ring without edges counts as
    // exterior.
    return !e || (e->edgeWord & kEdgeInnerRing) == 0;
}

HRESULT CRingEntry::FirstEdge(IGeoMetricsEdge** out)
{
    return First(edgeCursor, edges.First(), out);
}

HRESULT CRingEntry::NextEdge(IGeoMetricsEdge** out)
{
    return NextInList(edgeCursor, out);
}

HRESULT CRingEntry::GetGuid(GUID* out)
{
    return CopyOut(out, id);
}

// ---- face ----

HRESULT CFaceEntry::GetBounds(GeoRect* out)
{
    if (!out)
        return E_POINTER;
    const CRingEntry* ring = rings.First();
    if (!ring)
        return S_FALSE;
    *out = ring->bounds;
    return S_OK;
}

HRESULT CFaceEntry::FirstRing(IGeoMetricsRing** out)
{
    return First(ringCursor, rings.First(), out);
}

HRESULT CFaceEntry::NextRing(IGeoMetricsRing** out)
{
    return NextInList(ringCursor, out);
}

HRESULT CFaceEntry::GetGuid(GUID* out)
{
    return CopyOut(out, id);
}

void ClearEdges(CEdgeEntry::CList& list)
{
    list.Clear();
}

void ClearRings(CRingEntry::CList& list)
{
    list.Clear();
}

void ClearFaces(CFaceEntry::CList& list)
{
    list.Clear();
}

// ---- metrics ----

void CMetricsEntry::FreeGeometry()
{
    // The cursors point into the lists freed below and must not outlive them.
    faceCursor_ = nullptr;
    edgeCursor_ = nullptr;
    node_.reset();
    edges_.reset();
    faces_.reset();
}

void CMetricsEntry::Reset(std::int32_t type)
{
    // Old geometry goes first, so at most one of node_, edges_ and faces_ exists afterwards;
    // Serialize and Read choose their branch by that. An unknown type is remembered but gets no
    // container.
    FreeGeometry();
    type_ = type;
    try {
        switch (type) {
        case kGeoMetricsNode:
            node_ = std::make_unique<CNodeEntry>();
            break;
        case kGeoMetricsLine:
            edges_ = std::make_unique<CEdgeEntry::CList>();
            break;
        case kGeoMetricsArea:
            faces_ = std::make_unique<CFaceEntry::CList>();
            break;
        default:
            break;
        }
    } catch (const std::bad_alloc&) {
        // Keeps type_ and the containers in step: without this the object would name a geometry it
        // does not have.
        type_ = 0;
        Raise(E_OUTOFMEMORY);
    }
}

std::size_t CMetricsEntry::Serialize(std::uint8_t* dest) const
{
    BlobWriter w(dest);
    // The blob opens with a zero word and the type. A node without attributes takes 8 bytes of
    // these, 16 of id, 8 of position and 4 of attribute count: 36 in all.
    w.I32(0);
    w.I32(type_);
    if (node_)
        WriteNode(w, *node_);
    else if (edges_)
        WriteEdgeList(w, *edges_);
    else if (faces_)
        WriteFaceList(w, *faces_);
    return w.Size();
}

std::size_t CMetricsEntry::Read(const std::uint8_t* source, std::size_t size)
{
    BlobReader r(source, size);
    try {
        // Serialize writes zero here. Any other value is treated as a form this reader does not
        // know: the metrics are emptied and 0 is returned instead of an exception.
        if (r.I32() != 0) {
            Reset(0);
            return 0;
        }
        // Creates the empty container for the stored type, and the branches below fill whichever
        // exists. For an unknown type none does, so reading stops after the 8 header bytes.
        Reset(r.I32());
        if (node_)
            ReadNode(r, *node_);
        else if (edges_)
            ReadEdgeList(r, *edges_);
        else if (faces_)
            ReadFaceList(r, *faces_);
    } catch (const HResultError&) {
        // A failure at any depth leaves empty metrics of type 0, not partly read geometry.
        Reset(0);
        throw;
    } catch (const std::bad_alloc&) {
        Reset(0);
        Raise(E_OUTOFMEMORY);
    }
    return r.Consumed();
}

HRESULT CMetricsEntry::GetType(std::int32_t* out)
{
    return CopyOut(out, type_);
}

HRESULT CMetricsEntry::GetNode(IGeoMetricsNode** out)
{
    if (out)
        *out = nullptr;
    // Tested before out, so a geometry of another type answers E_NOTIMPL even for a null pointer.
    if (type_ != kGeoMetricsNode || !node_)
        return E_NOTIMPL;
    if (!out)
        return E_POINTER;
    *out = node_.get();
    return S_OK;
}

HRESULT CMetricsEntry::FirstFace(IGeoMetricsFace** out)
{
    const bool faces = type_ == kGeoMetricsArea && faces_;
    // The step runs only when faces is true, so faces_ is not dereferenced while null.
    return StepIfPresent(faces, out, [&] { return First(faceCursor_, faces_->First(), out); });
}

HRESULT CMetricsEntry::NextFace(IGeoMetricsFace** out)
{
    const bool faces = type_ == kGeoMetricsArea && faces_;
    return StepIfPresent(faces, out, [&] { return NextInList(faceCursor_, out); });
}

HRESULT CMetricsEntry::FirstEdge(IGeoMetricsEdge** out)
{
    const bool edges = type_ == kGeoMetricsLine && edges_;
    return StepIfPresent(edges, out, [&] { return First(edgeCursor_, edges_->First(), out); });
}

HRESULT CMetricsEntry::NextEdge(IGeoMetricsEdge** out)
{
    const bool edges = type_ == kGeoMetricsLine && edges_;
    return StepIfPresent(edges, out, [&] { return NextInList(edgeCursor_, out); });
}

HRESULT CMetricsEntry::GetPointCount(std::int32_t*)
{
    // Single 3D points are not part of this model, which holds a node, edges or faces; this call
    // and the two point calls below refuse for every type.
    return E_NOTIMPL;
}

HRESULT CMetricsEntry::FirstPoint(GeoPoint3D*)
{
    return E_NOTIMPL;
}

HRESULT CMetricsEntry::NextPoint(GeoPoint3D*)
{
    return E_NOTIMPL;
}

// ---- feature ----

HRESULT CGeoFeature::LoadFromObject(IGeoObject* object)
{
    // The old content is dropped before the argument is checked, so a failed load does not leave
    // the previous feature behind. What was read before a failure, such as the id, stays.
    metrics.Reset(0);
    attributes.Clear();
    classCode = -1;
    id = GUID{};
    if (!object)
        return E_POINTER;

    GUID objectId;
    HRESULT hr = object->GetGuid(&objectId);
    if (FAILED(hr))
        return hr;
    id = objectId;

    std::int32_t code = -1;
    hr = object->GetClassCode(&code);
    if (FAILED(hr))
        return hr;
    classCode = code;

    HRESULT result = S_OK;
    RefPtr<IEnumGeoAttributes> attributeEnum;
    hr = object->EnumAttributes(attributeEnum.Put());
    // E_NOINTERFACE means the object offers no attributes, which is no error: loading goes on with
    // an empty list. Other failures end the load before the metrics are read.
    if (FAILED(hr) && hr != E_NOINTERFACE)
        return hr;
    if (SUCCEEDED(hr) && attributeEnum) {
        try {
            for (;;) {
                RefPtr<IGeoAttribute> attribute;
                ULONG fetched = 0;
                hr = attributeEnum->Next(1, attribute.Put(), &fetched);
                // A broken enumeration or unreadable attribute only lowers the result to S_FALSE;
                // what was collected is kept and the metrics are still loaded.
                if (FAILED(hr)) {
                    result = S_FALSE;
                    break;
                }
                if (hr != S_OK || fetched == 0 || !attribute)
                    break;
                std::int32_t attributeCode = 0;
                Variant value;
                if (FAILED(attribute->GetCode(&attributeCode)) || FAILED(attribute->GetValue(&value))) {
                    result = S_FALSE;
                    continue;
                }
                // The result is ignored: when a code appears twice, the later value replaces the
                // earlier one if the types agree and is dropped if they differ.
                SetAttribute(attributes, attributeCode, value);
            }
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
    }

    hr = LoadMetrics(object);
    // Anything but S_OK from the metrics, S_FALSE included, takes precedence over the attribute
    // result.
    if (hr != S_OK)
        return hr;
    return result;
}

HRESULT CGeoFeature::GetAttributes(TAttributes* out) const
{
    if (!out)
        return E_POINTER;
    *out = TAttributes{};
    const std::int32_t count = attributes.Count();
    if (count == 0)
        return S_FALSE;
    try {
        out->values = std::make_unique<Variant[]>(static_cast<std::size_t>(count));
        out->codes = std::make_unique<std::int32_t[]>(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
        *out = TAttributes{};
        return E_OUTOFMEMORY;
    }
    // Set only after both arrays exist, so a failed allocation hands out an empty structure and
    // not a count without data.
    out->count = count;
    std::int32_t i = 0;
    for (const CAttributeEntry* e = attributes.First(); e; e = e->link.next, ++i) {
        out->codes[i] = e->code;
        const HRESULT hr = VariantCopy(&out->values[i], &e->value);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

HRESULT CGeoFeature::GetMetricsBlob(SAFEARRAY** out) const
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    // First pass, counting only. The second pass below writes the same metrics without any bounds
    // check, so both must see identical content.
    const std::size_t size = metrics.Serialize(nullptr);
    if (size > std::numeric_limits<std::uint32_t>::max())
        return E_OUTOFMEMORY;
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<std::uint32_t>(size));
    if (!array)
        return E_OUTOFMEMORY;
    void* data = nullptr;
    const HRESULT hr = SafeArrayAccessData(array, &data);
    // The array still belongs to this method here, so it has to be destroyed. A success code
    // without a data pointer is turned into E_UNEXPECTED.
    if (FAILED(hr) || !data) {
        SafeArrayDestroy(array);
        return FAILED(hr) ? hr : E_UNEXPECTED;
    }
    metrics.Serialize(static_cast<std::uint8_t*>(data));
    // The lock is released before the array is handed out; from then on the caller owns it and has
    // to destroy it.
    SafeArrayUnaccessData(array);
    *out = array;
    return S_OK;
}

HRESULT CGeoFeature::LoadMetrics(IGeoObject* object)
{
    if (!object)
        return E_POINTER;
    SAFEARRAY* array = nullptr;
    HRESULT hr = object->GetMetricsBlob(&array);
    // An object without metrics is passed on as it answered: S_FALSE stays S_FALSE, and S_OK with
    // no array is S_OK. The current metrics are not touched on this path.
    if (FAILED(hr) || hr == S_FALSE || !array)
        return hr;
    void* data = nullptr;
    hr = SafeArrayAccessData(array, &data);
    if (FAILED(hr)) {
        SafeArrayDestroy(array);
        return hr;
    }
    // The smaller of the declared size and the bytes really held, so the reader's own bounds check
    // rests on memory that exists.
    const std::size_t size =
        std::min<std::uint64_t>(std::uint64_t{array->ElementCount()} * array->cbElements, array->data.size());
    hr = S_OK;
    try {
        metrics.Read(static_cast<const std::uint8_t*>(data), size);
    } catch (const HResultError& e) {
        hr = e.hr;
    }
    SafeArrayUnaccessData(array);
    SafeArrayDestroy(array);
    return hr;
}

} // namespace IntGeoObject
