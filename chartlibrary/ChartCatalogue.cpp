// Building and searching the list of catalogue cells.
#include "chartlibrary/ChartCatalogue.h"

#include "engine/IGeoDataSetIterator.h"
#include "platform/geodesy/GeoCover.h"
#include "platform/win/Cp1252.h"

#include <QString>

#include <cstring>
#include <new>

namespace {

// Smallest size accepted for a record. The offsets below, and the 256 bytes of file name from
// offset 60, end before it, so a record passed by RecordBytes can be read without further checks.
constexpr std::size_t kRecordSize = 576;
constexpr std::size_t kBandOffset = 20;
constexpr std::size_t kAgencyOffset = 52;
constexpr std::size_t kSourceNameOffset = 60;

std::int32_t ReadInt(const std::uint8_t* record, std::size_t offset)
{
    // Copying the bytes avoids any alignment demand on the offset; the value is taken in the
    // machine's own byte order.
    std::int32_t value;
    std::memcpy(&value, record + offset, sizeof value);
    return value;
}

// The record's bytes when it holds a whole information record.
const std::uint8_t* RecordBytes(const SAFEARRAY* info)
{
    return info && info->data.size() >= kRecordSize ? info->data.data() : nullptr;
}

// Reads exactly 8 bytes, so the name must have that many. They go into the key's second half and
// the first half stays zero.
GUID KeyOfName(const char* name)
{
    GUID key{};
    std::memcpy(reinterpret_cast<std::uint8_t*>(&key) + 8, name, 8);
    return key;
}

// Source file name at offset 60, cut at its terminator or the field end.
std::string SourceName(const std::uint8_t* record)
{
    const char* text = reinterpret_cast<const char*>(record + kSourceNameOffset);
    return std::string(text, strnlen(text, 256));
}

bool Wanted(const std::uint8_t* record, std::int32_t bandMask, std::int32_t agency)
{
    const std::uint32_t band = static_cast<std::uint32_t>(ReadInt(record, kBandOffset));
    // Each mask bit stands for one band: mask 48 has bits 4 and 5 set and takes bands 4 and 5. The
    // remainder keeps the shift below 32 even for a negative or large band, where it would
    // otherwise be undefined.
    if ((static_cast<std::uint32_t>(bandMask) & (1u << (band % 32))) == 0)
        return false;
    return agency == -1 || agency == ReadInt(record, kAgencyOffset);
}

// Walks the data sets `it` yields: `unread` for each whose description does not read, `take` with the name
// and description record of each the band mask and agency want, until `take` returns false.
template <class Unread, class Take>
void WalkWantedDataSets(IGeoDatabase* db, IGeoDataSetIterator* it, std::int32_t bandMask, std::int32_t agency,
                        Unread unread, Take take)
{
    GUID key;
    ULONG fetched = 0;
    while (it->Next(1, &key, &fetched) == S_OK && fetched == 1) {
        SAFEARRAY* raw = nullptr;
        if (db->GetDataSetInfo(key, &raw) != S_OK) {
            SafeArrayDestroy(raw);
            unread();
            continue;
        }
        SafeArrayHolder info(raw);
        const std::uint8_t* record = RecordBytes(raw);
        // A record that is too short is passed over silently; `unread` is called only when the
        // database call itself fails.
        if (!record || !Wanted(record, bandMask, agency))
            continue;
        // The name points into the local key, has 8 bytes and no terminator, and changes with the
        // next fetch, so `take` has to copy what it keeps.
        if (!take(reinterpret_cast<const char*>(&key) + 8, record))
            return;
    }
}

// Touching edges count as overlap. Latitudes compare directly, while longitudes are unsigned
// distances eastwards from a west edge, so a box may run across the wrap from the largest to the
// smallest value. A query from 2000000000 to -2000000000 is 294967296 wide; a cell from 2100000000
// to 2110000000 starts 100000000 into it and overlaps.
bool Overlaps(const GeoRect& q, const cCatalogueCell& e)
{
    if (!(q.north >= e.south && q.south <= e.north))
        return false;
    const auto u = [](std::int32_t v) { return static_cast<std::uint32_t>(v); };
    const std::uint32_t wq = u(q.east) - u(q.west);
    const std::uint32_t we = u(e.east) - u(e.west);
    // It is enough to ask whether either end of the narrower box lies within the wider one; the
    // other way round, a box inside the other would be missed.
    if (we < wq)
        return u(e.west) - u(q.west) <= wq || u(e.east) - u(q.west) <= wq;
    return u(q.west) - u(e.west) <= we || u(q.east) - u(e.west) <= we;
}

} // namespace

cChartCatalogue::~cChartCatalogue()
{
    Clear();
}

void cChartCatalogue::Clear()
{
    // Swapping with an empty vector gives the memory back, which clear() would not promise.
    std::vector<cCatalogueCell>().swap(cells);
    count = 0;
    capacity = 0;
    database = RefPtr<IGeoDatabase>();
}

bool cChartCatalogue::AddCell(const char* name, const std::uint8_t* record, const char* fileName)
{
    try {
        // The vector grows by 1024 default entries at a time and its size equals `capacity`. Only
        // the first `count` entries are real, so users of Cells() must stop at Count().
        if (static_cast<std::int64_t>(count) >= capacity) {
            cells.reserve(static_cast<std::size_t>(capacity) + 1024);
            cells.resize(static_cast<std::size_t>(capacity) + 1024);
            capacity += 1024;
        }
        cCatalogueCell& cell = cells[count];
        cell.text = fileName ? fileName : "";
        std::memcpy(cell.name, name, 8);
        cell.west = ReadInt(record, 0);
        cell.south = ReadInt(record, 4);
        cell.east = ReadInt(record, 8);
        cell.north = ReadInt(record, 12);
        // Counted last, so an entry whose text could not be allocated stays outside the list.
        ++count;
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool cChartCatalogue::Build(IGeoDatabase* db, std::int32_t bandMask, std::int32_t agency)
{
    Clear();
    if (!db)
        return false;
    RefPtr<IGeoDataSetIterator> it;
    if (db->EnumDataSets(it.Put()) != S_OK || !it)
        return false;
    bool added = true;
    // Datasets whose description cannot be read are left out here without failing the build,
    // unlike in BuildForArea.
    WalkWantedDataSets(
        db, it.Get(), bandMask, agency, [] {},
        [&](const char* name, const std::uint8_t* record) {
            if (AddCell(name, record, SourceName(record).c_str()))
                return true;
            // When memory runs out the partial list is dropped, so a false result leaves the
            // catalogue empty and without a database.
            Clear();
            added = false;
            return false;
        });
    if (!added)
        return false;
    database = RefPtr<IGeoDatabase>(db);
    return true;
}

bool cChartCatalogue::BuildForArea(IGeoDatabase* db, const SAFEARRAY* area, std::int32_t bandMask,
                                   std::int32_t agency)
{
    Clear();
    int taken = 0;
    bool failed = false;
    RefPtr<IGeoDataSetIterator> it;
    std::vector<GeoPoint> points;
    bool closed = false;
    if (!db || db->EnumDataSets(it.Put()) != S_OK || !it) {
        failed = true;
    } else if (area) {
        const std::size_t n = area->ElementCount() / 2;
        // A point takes two 4-byte values, longitude first, so n points need n * 8 bytes; a last
        // unpaired value is ignored.
        if (n < 1 || area->cbElements != 4 || area->data.size() < n * 8) {
            failed = true;
        } else {
            points.resize(n);
            for (std::size_t i = 0; i < n; ++i) {
                points[i].lon = ReadInt(area->data.data(), i * 8);
                points[i].lat = ReadInt(area->data.data(), i * 8 + 4);
            }
            // An area needs at least three points with the first repeated at the end; anything
            // else is treated as an open line.
            closed = n > 2 && points.back() == points.front();
            const GeoRect bounds = GeoRectOfPoints(points.data(), static_cast<int>(n));
            GeoCover cover;
            GeoCover__asn_GeoRect(&cover, &bounds);
            // The bounding box narrows the iteration first; the exact test against the points
            // follows for each dataset. The cover is cleared before the result is looked at, so
            // that it is released on failure too.
            const HRESULT hr = it->RestrictToCover(&cover);
            GeoCover__clear(&cover);
            if (hr != S_OK)
                failed = true;
        }
    }
    if (!failed) {
        // An unreadable dataset makes the result false, yet the walk goes on and keeps the cells
        // that fit.
        WalkWantedDataSets(
            db, it.Get(), bandMask, agency, [&] { failed = true; },
            [&](const char* name, const std::uint8_t* record) {
                // There are no points when no area was given, and then each wanted dataset is
                // taken.
                if (!points.empty()) {
                    const GeoRect box{ReadInt(record, 0), ReadInt(record, 4), ReadInt(record, 8),
                                      ReadInt(record, 12)};
                    if (!PolylineTouchesRect(box, points.data(), static_cast<int>(points.size()), closed))
                        return true;
                }
                if (AddCell(name, record, SourceName(record).c_str()))
                    ++taken;
                return true;
            });
    }
    it = RefPtr<IGeoDataSetIterator>();
    database = RefPtr<IGeoDatabase>(db);
    // False also when nothing matched. In contrast to Build, the entries found and the database
    // are kept even then.
    return !failed && taken > 0;
}

bool cChartCatalogue::BuildFromNames(IGeoDatabase* db, const char16_t* names)
{
    Clear();
    if (!names || !db)
        return false;
    const std::string text = ToCp1252(QStringView(names));
    std::size_t start = 0;
    // Only text in front of a semicolon counts. "AB123456;CD12;EF123456" looks up the first name,
    // skips the second because it is not 8 characters long, and ignores the last because no
    // semicolon follows. A name given twice is entered twice.
    for (std::size_t semi; (semi = text.find(';', start)) != std::string::npos; start = semi + 1) {
        const std::string token = text.substr(start, semi - start);
        if (token.size() != 8)
            continue;
        SAFEARRAY* raw = nullptr;
        if (db->GetDataSetInfo(KeyOfName(token.c_str()), &raw) != S_OK) {
            SafeArrayDestroy(raw);
            continue;
        }
        SafeArrayHolder info(raw);
        const std::uint8_t* record = RecordBytes(raw);
        if (!record)
            continue;
        if (!AddCell(token.c_str(), record, SourceName(record).c_str())) {
            Clear();
            return false;
        }
    }
    database = RefPtr<IGeoDatabase>(db);
    return true;
}

int cChartCatalogue::FindNext(std::uint32_t start, std::int32_t west, std::int32_t north, std::int32_t east,
                              std::int32_t south) const
{
    // The arguments come as west, north, east, south, but the rectangle is filled as west, south,
    // east, north.
    return FindNextInRect(start, GeoRect{west, south, east, north});
}

int cChartCatalogue::FindNextInRect(std::uint32_t start, const GeoRect& rect) const
{
    // Stops at `count`, as the spare entries behind it have a box at 0, 0 that could match. To
    // visit all matches, call again with the last result plus one.
    for (std::uint32_t i = start; i < count; ++i)
        if (Overlaps(rect, cells[i]))
            return static_cast<int>(i);
    return -1;
}

bool cChartCatalogue::GetDataSetInfo(std::uint32_t index, SAFEARRAY** info) const
{
    if (!database || index >= count || !info)
        return false;
    return database->GetDataSetInfo(KeyOfName(cells[index].name), info) == S_OK;
}

GeoRect GeoRectOfPoints(const GeoPoint* p, int n)
{
    GeoRect r{p[0].lon, p[0].lat, p[0].lon, p[0].lat};
    std::uint32_t width = 0;
    for (int i = 1; i < n; ++i) {
        const GeoPoint& q = p[i];
        const GeoPoint& before = p[i - 1];
        if (q.lat > r.north)
            r.north = q.lat;
        else if (q.lat < r.south)
            r.south = q.lat;
        // A point whose distance east of the west edge is within the present width already lies
        // inside the box's longitudes.
        if (static_cast<std::uint32_t>(q.lon) - static_cast<std::uint32_t>(r.west) <= width)
            continue;
        // The step from the previous point decides which side grows: up to half the circle
        // eastwards moves the east edge, more means a westward step. From 2147483000 to
        // -2147483000 is 1296 eastwards, so the box crosses the wrap with its west value above its
        // east value.
        if (static_cast<std::uint32_t>(q.lon) - static_cast<std::uint32_t>(before.lon) < 0x80000001u)
            r.east = q.lon;
        else
            r.west = q.lon;
        width = static_cast<std::uint32_t>(r.east) - static_cast<std::uint32_t>(r.west);
    }
    return r;
}

bool SegmentTouchesRect(const GeoRect& r, GeoPoint a, GeoPoint b, int* crossings)
{
    const double ax = a.lon, ay = a.lat, bx = b.lon, by = b.lat;
    // One end must lie strictly above the north edge and the other on or below it. So the divisor
    // is never zero, and a corner exactly on the edge counts once for the two segments meeting
    // there. With north 10, a at (4, 20) and b at (8, -20) give x = 5.
    if ((a.lat > r.north && r.north >= b.lat) || (b.lat > r.north && r.north >= a.lat)) {
        const double x = (r.north - ay) * (bx - ax) / (by - ay) + ax;
        if (r.west <= x && x <= r.east)
            return true;
        if (crossings && x < r.west)
            ++*crossings;
    }
    // This edge and the two below are tested only in the inward direction. That suffices because
    // PolylineTouchesRect passes a point outside the rectangle as a.
    if (a.lat < r.south && r.south <= b.lat) {
        const double x = (r.south - ay) * (bx - ax) / (by - ay) + ax;
        if (r.west <= x && x <= r.east)
            return true;
    }
    if (a.lon < r.west && r.west <= b.lon) {
        const double y = (r.west - ax) * (by - ay) / (bx - ax) + ay;
        if (r.south <= y && y <= r.north)
            return true;
    }
    if (b.lon <= r.east && r.east < a.lon) {
        const double y = (r.east - ax) * (by - ay) / (bx - ax) + ay;
        if (r.south <= y && y <= r.north)
            return true;
    }
    return false;
}

bool PolylineTouchesRect(const GeoRect& r, const GeoPoint* p, int n, bool closed)
{
    int crossings = 0;
    int* counter = closed ? &crossings : nullptr;
    while (n > 0) {
        const GeoPoint& current = *p;
        bool (*test)(const GeoRect&, const GeoPoint&, bool) = nullptr;
        if (current.lat > r.north)
            test = [](const GeoRect& r, const GeoPoint& q, bool) { return q.lat > r.north; };
        else if (current.lat < r.south)
            test = [](const GeoRect& r, const GeoPoint& q, bool) { return q.lat < r.south; };
        else if (current.lon < r.west)
            test = [](const GeoRect& r, const GeoPoint& q, bool closedArea) {
                // For a closed area the run also ends when it leaves the rectangle's latitudes.
                // Otherwise a segment passing the north edge's latitude west of the rectangle
                // would be skipped and its crossing not counted.
                return q.lon < r.west && (!closedArea || (q.lat >= r.south && q.lat <= r.north));
            };
        else if (current.lon > r.east)
            test = [](const GeoRect& r, const GeoPoint& q, bool closedArea) {
                return q.lon > r.east && (!closedArea || (q.lat >= r.south && q.lat <= r.north));
            };
        else
            return true;
        // Skip the run of points on this side.
        const GeoPoint* last = p;
        while (n > 0 && test(r, *p, closed)) {
            last = p;
            ++p;
            --n;
        }
        // The remaining points all lie on one side, so no segment among them can reach the
        // rectangle.
        if (n == 0)
            break;
        if (SegmentTouchesRect(r, *last, *p, counter))
            return true;
    }
    // No edge touches the rectangle, so it is wholly inside or outside the area; an odd number of
    // crossings west of it means inside. A square from 0 to 30 around a rectangle from 10 to 20
    // crosses latitude 20 once to the west, at longitude 0.
    return closed && crossings % 2 == 1;
}
