// Direct read of S-57 cells and their updates, mirroring what GDAL's S-57 driver hands the engine.
#include "engine/import/S57DirectReader.h"

#include "engine/import/S57DriverCatalogue.h"
#include "engine/import/S57Geometry.h"
#include "engine/import/S57Values.h"
#include "engine/store/ObjectId.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/iso8211/Iso8211Reader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cpl_conv.h>
#include <cpl_string.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <unordered_map>

namespace ce {

namespace {

constexpr std::int32_t kPosAcc = 401;
constexpr std::int32_t kQuaPos = 402;

// ---- records as the driver holds them, with the instances updates work on ----

struct Coord {
    // Raw integers as the file holds them, so updates work on exact values. MakePrimitives divides
    // x and y by COMF and z by SOMF at the end.
    std::int32_t x = 0, y = 0, z = 0;
};

struct VectorPointer {
    std::uint8_t rcnm = 0;
    std::int32_t rcid = 0;
};

struct Attr {
    std::int32_t attl = 0;
    std::string value;
};

struct SpatialPointer {
    std::uint8_t rcnm = 0;
    std::int32_t rcid = 0;
    int ornt = 0, usag = 0, mask = 0;
};

struct Relation {
    std::uint16_t agency = 0;
    std::uint32_t fidn = 0;
    std::uint16_t fids = 0;
    int rind = 0;
};

struct VectorRecord {
    int rver = 0;
    bool sg2d = false, sg3d = false; // which coordinate field the record holds
    std::vector<Coord> coords;
    // Presence is kept apart from the vector because updates may delete all its entries:
    // ApplyVectorUpdate still accepts an insertion into a field that was there, and refuses one
    // into a field the record did not have.
    bool vrpt = false;
    std::vector<VectorPointer> pointers;
    std::vector<Attr> attv;
};

struct FeatureRecord {
    int prim = 0, grup = 0, objl = 0, rver = 0;
    bool foid = false;
    std::uint16_t agency = 0;
    std::uint32_t fidn = 0;
    std::uint16_t fids = 0;
    bool attf = false;
    std::vector<Attr> attributes;
    bool fspt = false;
    std::vector<SpatialPointer> spatial;
    std::vector<Relation> relations;
};

struct UpdateControl {
    // The instruction (1 insert, 2 delete, 3 modify), the 1-based index of the first instance, and
    // the number of instances.
    int ui = 0, ix = 0, n = 0;
};

// Carries the reason for giving up on a cell from deep in the reading code to
// S57DirectReader::Read, which catches it and turns it into a false result.
class Decline : public std::exception {
public:
    explicit Decline(std::string why) : why_(std::move(why)) {}
    const char* what() const noexcept override { return why_.c_str(); }

private:
    std::string why_;
};

// The noreturn mark lets a switch default or a failed lookup end in this call with no return value
// after it, as in VectorIndex and AttributeValue.
[[noreturn]] void Refuse(std::string why)
{
    throw Decline(std::move(why));
}

// Index of a subfield in a field's value layout: position before the repeating group, or within it.
struct Layout {
    // Held by reference, so a Layout must not outlive the field or the record that owns it.
    const iso8211::Field& f;
    std::size_t start = 0, group = 1;

    explicit Layout(const iso8211::Field& field) : f(field)
    {
        if (!f.definition() || !f.valid())
            Refuse("field " + f.tag() + " cannot be read");
        // Subfields before `start` occur once, and the rest repeat as a block of `group` values.
        // Where repeatStart equals the number of subfields the block size comes out as 0 and is
        // raised to 1.
        start = f.definition()->repeatStart;
        group = f.definition()->subfields.size() - start;
        if (group == 0)
            group = 1;
    }
    int Index(const char* name) const
    {
        const int i = f.definition()->indexOf(name);
        if (i < 0)
            Refuse(std::string("field ") + f.tag() + " has no " + name);
        return i;
    }
    int Count() const { return f.definition()->repeating() ? f.repeatCount() : 1; }
    const iso8211::Value& At(int index, int repeat = 0) const
    {
        // Maps a subfield and a repeat to a place in the flat value list. For a field of ATTL and
        // ATVL with start 0 and group 2, ATVL of repeat 3 is 0 + 3 * 2 + 1 = 7. Subfields ahead of
        // the group ignore the repeat.
        std::size_t i = static_cast<std::size_t>(index);
        if (i >= start)
            i = start + static_cast<std::size_t>(repeat) * group + (i - start);
        if (i >= f.values().size())
            Refuse("field " + f.tag() + " is short");
        return f.values()[i];
    }
    // A value that yields no integer counts as 0, so callers cannot tell it from a real zero.
    std::int32_t Int(int index, int repeat = 0) const
    {
        return static_cast<std::int32_t>(At(index, repeat).integer().value_or(0));
    }
    std::string Text(int index, int repeat = 0) const { return std::string(At(index, repeat).raw()); }
};

int CountFields(const iso8211::Record& r, std::string_view tag)
{
    int n = 0;
    for (const iso8211::Field& f : r.fields())
        n += f.tag() == tag;
    return n;
}

// Refuses a repeated field, since reading the first alone would silently drop the rest. Null means
// the field is absent, and each caller decides whether that is allowed.
const iso8211::Field* Only(const iso8211::Record& r, std::string_view tag)
{
    const iso8211::Field* f = r.field(tag);
    if (f && CountFields(r, tag) > 1)
        Refuse("several " + std::string(tag) + " fields in one record");
    return f;
}

std::vector<Attr> ReadAttributes(const iso8211::Field& f)
{
    const Layout l(f);
    const int attl = l.Index("ATTL"), atvl = l.Index("ATVL");
    std::vector<Attr> out;
    for (int r = 0; r < l.Count(); ++r)
        out.push_back({l.Int(attl, r), l.Text(atvl, r)});
    return out;
}

std::vector<Coord> ReadCoords(const iso8211::Field& f, bool three)
{
    const Layout l(f);
    const int ycoo = l.Index("YCOO"), xcoo = l.Index("XCOO");
    // VE3D is looked up in the 3-D case alone, because Index would refuse a 2-D field for lacking
    // it. Looking subfields up by name also keeps the result independent of their order in the
    // file, while Coord is filled x first.
    const int ve3d = three ? l.Index("VE3D") : -1;
    std::vector<Coord> out;
    out.reserve(static_cast<std::size_t>(l.Count()));
    for (int r = 0; r < l.Count(); ++r)
        out.push_back({l.Int(xcoo, r), l.Int(ycoo, r), three ? l.Int(ve3d, r) : 0});
    return out;
}

// RCNM and RCID of a NAME subfield (5 bytes).
void ParseName(const iso8211::Value& v, std::uint8_t& rcnm, std::int32_t& rcid)
{
    const std::string_view b = v.raw();
    if (b.size() < 5)
        Refuse("short NAME");
    rcnm = static_cast<std::uint8_t>(b[0]);
    // The identifier is little-endian, so the loop runs from the last byte down: the bytes 78 2A
    // 01 00 00 (hex) give rcnm 120 and rcid 0x012A = 298.
    std::uint32_t id = 0;
    for (int i = 4; i >= 1; --i)
        id = (id << 8) | static_cast<std::uint8_t>(b[static_cast<std::size_t>(i)]);
    // Identifiers above 2147483647 turn negative here. MakePrimitives and Build cast them back to
    // the same unsigned number when they hand them on.
    rcid = static_cast<std::int32_t>(id);
}

std::vector<VectorPointer> ReadVectorPointers(const iso8211::Field& f)
{
    const Layout l(f);
    const int name = l.Index("NAME");
    std::vector<VectorPointer> out;
    for (int r = 0; r < l.Count(); ++r) {
        VectorPointer p;
        ParseName(l.At(name, r), p.rcnm, p.rcid);
        out.push_back(p);
    }
    return out;
}

std::vector<SpatialPointer> ReadSpatialPointers(const iso8211::Field& f)
{
    const Layout l(f);
    const int name = l.Index("NAME"), ornt = l.Index("ORNT"), usag = l.Index("USAG"), mask = l.Index("MASK");
    std::vector<SpatialPointer> out;
    out.reserve(static_cast<std::size_t>(l.Count()));
    for (int r = 0; r < l.Count(); ++r) {
        SpatialPointer p;
        ParseName(l.At(name, r), p.rcnm, p.rcid);
        p.ornt = l.Int(ornt, r);
        p.usag = l.Int(usag, r);
        p.mask = l.Int(mask, r);
        out.push_back(p);
    }
    return out;
}

// LNAM is read as 8 little-endian bytes: two of agency, four of feature number, two of
// subdivision. The bytes 26 02 39 30 00 00 01 00 (hex) give agency 550, number 12345 and
// subdivision 1.
std::vector<Relation> ReadRelations(const iso8211::Field& f)
{
    const Layout l(f);
    const int lnam = l.Index("LNAM"), rind = l.Index("RIND");
    std::vector<Relation> out;
    for (int r = 0; r < l.Count(); ++r) {
        const std::string_view b = l.At(lnam, r).raw();
        const std::string_view ri = l.At(rind, r).raw();
        if (b.size() < 8 || ri.empty())
            Refuse("short FFPT");
        // The step through uint8_t is needed because a plain char may be signed; a byte such as
        // 0x80 would then set the high bits of the combined number.
        auto byte = [&](std::size_t i) {
            return static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[i]));
        };
        Relation rel;
        rel.agency = static_cast<std::uint16_t>(byte(0) | byte(1) << 8);
        rel.fidn = byte(2) | byte(3) << 8 | byte(4) << 16 | byte(5) << 24;
        rel.fids = static_cast<std::uint16_t>(byte(6) | byte(7) << 8);
        rel.rind = static_cast<std::uint8_t>(ri[0]);
        out.push_back(rel);
    }
    return out;
}

UpdateControl ReadControl(const iso8211::Field& f, const char* ui, const char* ix, const char* n)
{
    const Layout l(f);
    return {l.Int(l.Index(ui)), l.Int(l.Index(ix)), l.Int(l.Index(n))};
}

// Applies an instance update (insert before, delete, modify at a 1-based index) as the driver does.
template <class T>
void ApplyInstances(std::vector<T>& target, const std::vector<T>& source, const UpdateControl& c,
                    const char* what)
{
    const int count = static_cast<int>(target.size());
    // An index one past the end passes, which turns an insertion there into an append: with 3
    // entries ix may be 4 but not 5.
    if (c.ix < 1 || c.n < 0 || c.ix - 1 > count)
        Refuse(std::string("update index out of range in ") + what);
    const auto at = target.begin() + (c.ix - 1);
    switch (c.ui) {
    case 1:
        if (static_cast<int>(source.size()) < c.n)
            Refuse(std::string("short insertion in ") + what);
        target.insert(at, source.begin(), source.begin() + c.n);
        break;
    case 2:
        if (c.ix - 1 + c.n > count)
            Refuse(std::string("deletion beyond the end in ") + what);
        target.erase(at, at + c.n);
        break;
    case 3:
        // A modification may run one entry past the end, and that entry is appended. With 3
        // entries, ix 3 and n 2 give 2 + 2 = 4, which is allowed: index 2 is overwritten and the
        // second source entry becomes index 3.
        if (static_cast<int>(source.size()) < c.n || c.ix - 1 + c.n > count + 1)
            Refuse(std::string("modification out of range in ") + what);
        for (int i = 0; i < c.n; ++i) {
            const std::size_t k = static_cast<std::size_t>(c.ix - 1 + i);
            if (k == target.size())
                target.push_back(source[static_cast<std::size_t>(i)]);
            else
                target[k] = source[static_cast<std::size_t>(i)];
        }
        break;
    default:
        Refuse(std::string("unknown update instruction in ") + what);
    }
}

// Working state of one cell. Ingest fills it from the base, ApplyUpdateFile changes it in place
// for each update, and the results are built from it after the last one. It is local to Build, so
// a refusal drops it whole and a half-applied update does not reach the output.
struct Dataset {
    const iso8211::Record* dsid = nullptr; // kept alive in `records`
    std::vector<std::unique_ptr<iso8211::Record>> records;
    std::string edtn, updn, isdt; // as the updates leave them
    // Divisors for positions and depths; these defaults hold when the base has no DSPM record.
    int comf = 10000000, somf = 10;
    bool dspm = false;
    S57DatasetInfo dspmInfo;
    // Keyed by RCID, with one map for each kind, so that a node and an edge may carry the same
    // number.
    std::map<std::int32_t, VectorRecord> isolated, connected, edges;
    std::map<std::int32_t, FeatureRecord> features;
};

// The result is not null: an unknown kind ends in Refuse.
std::map<std::int32_t, VectorRecord>* VectorIndex(Dataset& d, int rcnm)
{
    switch (rcnm) {
    case kS57IsolatedNode:
        return &d.isolated;
    case kS57ConnectedNode:
        return &d.connected;
    case kS57Edge:
        return &d.edges;
    default:
        Refuse("vector record of kind " + std::to_string(rcnm));
    }
}

// Serves base records and records inserted by updates alike, so update control fields are refused
// in both. ATTV is tested at index 1 to catch a second one, which is why a plain lookup is enough
// for it further down.
VectorRecord ReadVector(const iso8211::Record& r, int rver)
{
    VectorRecord v;
    v.rver = rver;
    if (r.field("AR2D") || r.field("VRPC") || r.field("SGCC") || r.field("ATTV", 1))
        Refuse("vector record with arcs, update controls or several attribute fields");
    const iso8211::Field* sg2d = Only(r, "SG2D");
    const iso8211::Field* sg3d = Only(r, "SG3D");
    if (sg2d && sg3d)
        Refuse("vector record with 2-D and 3-D coordinates");
    if (sg2d) {
        v.sg2d = true;
        v.coords = ReadCoords(*sg2d, false);
    } else if (sg3d) {
        v.sg3d = true;
        v.coords = ReadCoords(*sg3d, true);
    }
    if (const iso8211::Field* vrpt = Only(r, "VRPT")) {
        v.vrpt = true;
        v.pointers = ReadVectorPointers(*vrpt);
    }
    if (const iso8211::Field* attv = r.field("ATTV"))
        v.attv = ReadAttributes(*attv);
    return v;
}

// Takes the FRID layout the caller has already built. The identifier, attribute and pointer fields
// may each be absent; the flags record which were there, for Build and for later updates.
FeatureRecord ReadFeature(const iso8211::Record& r, const Layout& frid)
{
    FeatureRecord f;
    f.prim = frid.Int(frid.Index("PRIM"));
    f.grup = frid.Int(frid.Index("GRUP"));
    f.objl = frid.Int(frid.Index("OBJL"));
    f.rver = frid.Int(frid.Index("RVER"));
    if (r.field("NATF") || r.field("FSPC") || r.field("FFPC"))
        Refuse("feature record with national attributes or update controls");
    if (const iso8211::Field* foid = Only(r, "FOID")) {
        const Layout l(*foid);
        f.foid = true;
        f.agency = static_cast<std::uint16_t>(l.Int(l.Index("AGEN")));
        f.fidn = static_cast<std::uint32_t>(l.Int(l.Index("FIDN")));
        f.fids = static_cast<std::uint16_t>(l.Int(l.Index("FIDS")));
    }
    if (const iso8211::Field* attf = Only(r, "ATTF")) {
        f.attf = true;
        f.attributes = ReadAttributes(*attf);
    }
    if (const iso8211::Field* fspt = Only(r, "FSPT")) {
        f.fspt = true;
        f.spatial = ReadSpatialPointers(*fspt);
    }
    if (const iso8211::Field* ffpt = Only(r, "FFPT"))
        f.relations = ReadRelations(*ffpt);
    return f;
}

std::unique_ptr<iso8211::Reader> OpenModule(const QString& path)
{
    auto reader = std::make_unique<iso8211::Reader>();
    if (!reader->open(path))
        Refuse("cannot read " + QFileInfo(path).fileName().toStdString() + ": " + reader->error());
    return reader;
}

void Ingest(const QString& path, Dataset& d)
{
    auto module = OpenModule(path);
    auto record = std::make_unique<iso8211::Record>();
    while (module->next(*record)) {
        // Field 0 is the ISO 8211 record identifier, so the field that tells the kind of record
        // stands at index 1. Records with a key not handled below are passed over.
        if (record->fields().size() < 2)
            Refuse("record without a key field");
        const iso8211::Field& key = record->fields()[1];
        const std::string& tag = key.tag();
        if (tag == "VRID") {
            const Layout l(key);
            const int rcnm = l.Int(l.Index("RCNM"));
            const int rcid = l.Int(l.Index("RCID"));
            if (rcnm == kS57Edge || rcnm == kS57IsolatedNode || rcnm == kS57ConnectedNode) {
                auto& index = *VectorIndex(d, rcnm);
                if (!index.emplace(rcid, ReadVector(*record, l.Int(l.Index("RVER")))).second)
                    Refuse("duplicate vector record");
            } else {
                Refuse("vector record of kind " + std::to_string(rcnm)); // faces, or a damaged record
            }
        } else if (tag == "FRID") {
            const Layout l(key);
            const int rcid = l.Int(l.Index("RCID"));
            if (!d.features.emplace(rcid, ReadFeature(*record, l)).second)
                Refuse("duplicate feature record");
        } else if (tag == "DSID") {
            const Layout l(key);
            d.edtn = l.Text(l.Index("EDTN"));
            d.updn = l.Text(l.Index("UPDN"));
            d.isdt = l.Text(l.Index("ISDT"));
            // The pointer is taken before the move empties `record`. The object stays at its
            // address on the heap, so d.dsid remains valid, and the loop goes on with a fresh
            // record because reading into the old one would overwrite the identification.
            d.dsid = record.get();
            d.records.push_back(std::move(record));
            record = std::make_unique<iso8211::Record>();
        } else if (tag == "DSPM") {
            const Layout l(key);
            d.dspm = true;
            // Kept at 1 or more, because MakePrimitives divides by both factors and a subfield
            // without a number reads as 0.
            d.comf = std::max(1, l.Int(l.Index("COMF")));
            d.somf = std::max(1, l.Int(l.Index("SOMF")));
            for (const S57InfoNumber& n : kS57DspmNumbers)
                d.dspmInfo.*n.member = l.Int(l.Index(n.subfield));
        }
    }
    // The loop ends on damage as well as at the end of the file, and the error text tells the two
    // apart. Without this test a cell cut short could pass as complete.
    if (!module->error().empty())
        Refuse("damaged record: " + module->error());
    if (!d.dsid)
        Refuse("no dataset identification");
}

void ApplyVectorUpdate(VectorRecord& target, const iso8211::Record& u, int rver)
{
    // The update must carry the next version: a record at 4 takes 5 and nothing else. A held
    // version whose low byte is 255 is refused as well, even if the update says 256.
    if (target.rver + 1 != rver || (target.rver & 0xFF) == 0xFF)
        Refuse("record version mismatch");
    // Set before the remaining checks, so a refusal further down leaves the record partly changed.
    // That relies on the refusal discarding the whole Dataset.
    target.rver = rver;
    if (u.field("ATTV") || u.field("AR2D"))
        Refuse("update of spatial attributes or arcs");
    if (const iso8211::Field* vrpc = Only(u, "VRPC")) {
        const UpdateControl c = ReadControl(*vrpc, "VPUI", "VPIX", "NVPT");
        const iso8211::Field* src = Only(u, "VRPT");
        // A deletion needs no source field, since index and count describe it fully; the other
        // instructions do. The target must have come with a VRPT field, though updates may have
        // emptied it since.
        if ((!src && c.ui != 2) || !target.vrpt)
            Refuse("missing VRPT for an update");
        ApplyInstances(target.pointers, src ? ReadVectorPointers(*src) : std::vector<VectorPointer>(), c,
                       "VRPT");
    }
    if (const iso8211::Field* sgcc = Only(u, "SGCC")) {
        const Layout l(*sgcc);
        const UpdateControl c{l.Int(l.Index("CCUI")), l.Int(l.Index("CCIX")), l.Int(l.Index("CCNC"))};
        const iso8211::Field* src2 = Only(u, "SG2D");
        const iso8211::Field* src3 = Only(u, "SG3D");
        // The update's coordinates have to be of the record's own kind. Otherwise a 2-D point
        // could enter a 3-D list with depth 0.
        if ((!target.sg2d && !target.sg3d) || (src2 && !target.sg2d) || (src3 && !target.sg3d) ||
            (!src2 && !src3 && c.ui != 2))
            Refuse("coordinate update that does not match the record");
        std::vector<Coord> src;
        if (src2)
            src = ReadCoords(*src2, false);
        else if (src3)
            src = ReadCoords(*src3, true);
        ApplyInstances(target.coords, src, c, "coordinates");
    }
}

void ApplyFeatureUpdate(FeatureRecord& target, const iso8211::Record& u, int rver)
{
    // Same version rule as for vector records: exactly one step up, and no step from a low byte of
    // 255.
    if (target.rver + 1 != rver || (target.rver & 0xFF) == 0xFF)
        Refuse("record version mismatch");
    target.rver = rver;
    if (u.field("NATF") || u.field("FFPC"))
        Refuse("update of national attributes or feature pointers");
    if (const iso8211::Field* fspc = Only(u, "FSPC")) {
        const UpdateControl c = ReadControl(*fspc, "FSUI", "FSIX", "NSPT");
        const iso8211::Field* src = Only(u, "FSPT");
        if ((!src && c.ui != 2) || !target.fspt)
            Refuse("missing FSPT for an update");
        ApplyInstances(target.spatial, src ? ReadSpatialPointers(*src) : std::vector<SpatialPointer>(), c,
                       "FSPT");
    }
    if (const iso8211::Field* attf = Only(u, "ATTF")) {
        if (!target.attf)
            Refuse("attribute update of a feature without attributes");
        for (const Attr& a : ReadAttributes(*attf)) {
            // The search runs from the end, so of a repeated attribute the last one is replaced.
            // Build lets the last one win too, so the new value is the one that reaches the
            // feature.
            int at = static_cast<int>(target.attributes.size()) - 1;
            while (at >= 0 && target.attributes[static_cast<std::size_t>(at)].attl != a.attl)
                --at;
            // Only the replacement of a value the feature holds is checked against the driver on real
            // updates; deletions and additions are left to it.
            if (at < 0 || (!a.value.empty() && a.value[0] == 0x7f))
                Refuse("attribute added or deleted by an update");
            target.attributes[static_cast<std::size_t>(at)] = a;
        }
    }
}

// Applies the records in file order, which matters: a record deleted by one entry can be inserted
// again by a later one. DSPM is not read here, so coordinates from an update are scaled with the
// base's COMF and SOMF.
void ApplyUpdateFile(const QString& path, Dataset& d)
{
    auto module = OpenModule(path);
    iso8211::Record record;
    while (module->next(record)) {
        if (record.fields().size() < 2)
            Refuse("update record without a key field");
        const iso8211::Field& key = record.fields()[1];
        const std::string& tag = key.tag();
        if (tag == "VRID" || tag == "FRID") {
            const Layout l(key);
            const int rcnm = l.Int(l.Index("RCNM"));
            const int rcid = l.Int(l.Index("RCID"));
            const int rver = l.Int(l.Index("RVER"));
            // RUIN says what to do with the whole record: 1 inserts, 2 deletes, 3 modifies.
            const int ruin = l.Int(l.Index("RUIN"));
            if (tag == "VRID") {
                auto& index = *VectorIndex(d, rcnm);
                auto it = index.find(rcid);
                if (ruin == 1) {
                    if (it != index.end())
                        Refuse("insertion of a vector record that exists");
                    index.emplace(rcid, ReadVector(record, rver));
                } else if (ruin == 2) {
                    // The deletion carries the version that follows the held one: a record at
                    // version 2 is deleted by an entry with version 3.
                    if (it == index.end() || it->second.rver != rver - 1)
                        Refuse("deletion that does not apply");
                    index.erase(it);
                } else if (ruin == 3) {
                    if (it == index.end())
                        Refuse("modification of a missing record");
                    ApplyVectorUpdate(it->second, record, rver);
                } else {
                    Refuse("unknown record update instruction");
                }
            } else {
                auto it = d.features.find(rcid);
                if (ruin == 1) {
                    if (it != d.features.end())
                        Refuse("insertion of a feature record that exists");
                    if (record.field("FSPC") || record.field("FFPC"))
                        Refuse("inserted feature with update controls");
                    d.features.emplace(rcid, ReadFeature(record, l));
                } else if (ruin == 2) {
                    if (it == d.features.end() || it->second.rver != rver - 1)
                        Refuse("deletion that does not apply");
                    d.features.erase(it);
                } else if (ruin == 3) {
                    if (it == d.features.end())
                        Refuse("modification of a missing record");
                    ApplyFeatureUpdate(it->second, record, rver);
                } else {
                    Refuse("unknown record update instruction");
                }
            }
        } else if (tag == "DSID") {
            const Layout l(key);
            const std::string edtn = l.Text(l.Index("EDTN"));
            const std::string updn = l.Text(l.Index("UPDN"));
            // Edition 0 is let through here so that it can be refused below with its own reason,
            // provided its update number is in sequence.
            if (!d.edtn.empty() && edtn != "0" && edtn != d.edtn)
                Refuse("update for another edition");
            // Compared as numbers, so leading zeros do not matter: after update 2 just 3 is
            // accepted. A base with an empty UPDN takes whatever number comes first.
            if (!d.updn.empty() && std::atoi(d.updn.c_str()) + 1 != std::atoi(updn.c_str()))
                Refuse("update out of sequence");
            if (edtn == "0")
                Refuse("cancellation");
            // Stored so that the next file is checked against this one; DatasetInfo then reports
            // the values of the last update applied.
            d.edtn = edtn;
            d.updn = updn;
            d.isdt = l.Text(l.Index("ISDT"));
        }
    }
    if (!module->error().empty())
        Refuse("damaged update record: " + module->error());
}

// ---- attribute values as the driver sets and the engine reads them ----

std::string Latin1ToUtf8(std::string_view in)
{
    std::string out;
    out.reserve(in.size());
    for (const char ch : in) {
        const auto c = static_cast<unsigned char>(ch);
        // A Latin-1 byte equals its code point, so ASCII stays as it is and the rest become two
        // UTF-8 bytes: 0xE9 turns into C3 A9.
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// A whole decimal number the driver takes without complaint.
std::optional<std::int32_t> CleanInteger(const std::string& s)
{
    if (s.empty())
        return std::nullopt;
    // After an optional minus sign nothing but digits passes, so `-`, `+5` and ` 5` are refused,
    // while `007` gives 7.
    std::size_t i = s[0] == '-' ? 1 : 0;
    if (i == s.size())
        return std::nullopt;
    for (std::size_t k = i; k < s.size(); ++k)
        if (s[k] < '0' || s[k] > '9')
            return std::nullopt;
    // strtol sets errno on overflow but does not clear it on success, so it is reset first. The
    // INT_MAX test matters where long has 64 bits: 2147483648 fits there and has to be refused
    // here.
    errno = 0;
    const long v = std::strtol(s.c_str(), nullptr, 10);
    if (errno == ERANGE || v > INT_MAX || v < INT_MIN)
        return std::nullopt;
    return static_cast<std::int32_t>(v);
}

std::optional<double> CleanReal(const std::string& s)
{
    if (s.empty())
        return std::nullopt;
    // The filter keeps out forms that from_chars would accept, such as `1e3`, `inf` and `nan`.
    for (const char c : s)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-'))
            return std::nullopt;
    double d = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), d);
    // The whole text must be used up: `1-2` passes the filter above, but from_chars stops after
    // the 1.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size())
        return std::nullopt;
    return d;
}

// The engine value of one attribute: the driver's field type comes from the catalogue letter, the
// engine's value type from its dictionary.
Variant AttributeValue(char type, VARTYPE vt, bool periodic, const std::string& raw)
{
    const std::string text = Latin1ToUtf8(raw);
    switch (type) {
    case 'E':
    case 'I': {
        // The dictionary's type must fit the catalogue letter. A mismatch refuses the cell instead
        // of converting the value to something neither side expects.
        if (vt != VT_I2 && vt != VT_I4)
            Refuse("integer attribute with another engine type");
        // Build still lists the attribute, with an empty Variant, whereas an attribute the record
        // does not mention is left out altogether.
        if (text.empty())
            return {};
        const auto v = CleanInteger(text);
        if (!v)
            Refuse("integer attribute value the driver would warn about");
        return S57IntegerValue(*v, vt);
    }
    case 'F': {
        if (vt != VT_R8)
            Refuse("real attribute with another engine type");
        if (text.empty())
            return {};
        const auto v = CleanReal(text);
        if (!v)
            Refuse("real attribute value the driver would warn about");
        return *v == kS57EmptyNumber ? Variant() : Variant::R8(*v);
    }
    case 'L': {
        if (vt != (VT_ARRAY | VT_I2))
            Refuse("list attribute with another engine type");
        std::vector<std::int16_t> values;
        // Without CSLT_ALLOWEMPTYTOKENS empty items vanish: `1,,3` gives 1 and 3.
        char** tokens = CSLTokenizeString2(text.c_str(), ",", 0);
        bool clean = true;
        for (char** t = tokens; t && *t; ++t) {
            std::int64_t v;
            if (!ParseS57Integer(*t, v)) {
                // The failure is noted here and raised after CSLDestroy, because throwing inside
                // the loop would leak the token list.
                clean = false;
                break;
            }
            values.push_back(static_cast<std::int16_t>(v));
        }
        CSLDestroy(tokens);
        if (!clean)
            Refuse("list attribute that is not a list of numbers");
        return S57ListValue(values);
    }
    case 'A':
    case 'S':
        // A text letter does not show that the attribute is a date, so the engine's type decides,
        // and it has to be tested before the VT_BSTR check, which would refuse dates.
        if (vt == VT_DATE)
            return S57DateValue(text, periodic);
        if (vt != VT_BSTR)
            Refuse("text attribute with another engine type");
        return TextValue(text);
    default:
        Refuse("attribute of an unknown catalogue type");
    }
}

BlobAttributes SpatialAttributes(const VectorRecord& v)
{
    // The optionals keep an absent value apart from a real 0. If an attribute is repeated, the
    // last one counts.
    std::optional<double> posacc;
    std::optional<int> quapos;
    for (const Attr& a : v.attv) {
        if (a.attl == 400)
            posacc = CPLAtof(a.value.c_str());
        if (a.attl == 402)
            quapos = std::atoi(a.value.c_str());
    }
    BlobAttributes out;
    if (posacc && *posacc != kS57EmptyNumber)
        out.push_back({kPosAcc, Variant::R8(*posacc)});
    if (quapos && *quapos != kS57EmptyNumber)
        out.push_back({kQuaPos, Variant::I2(static_cast<std::int16_t>(*quapos))});
    return out;
}

S57Primitives MakePrimitives(const Dataset& d)
{
    S57Primitives p;
    const double comf = static_cast<double>(d.comf);
    const double somf = static_cast<double>(d.somf);
    auto node = [&](const VectorRecord& v) {
        S57NodePrimitive n;
        // A 2-D node takes its first coordinate alone, with depth 0; a 3-D node takes the whole
        // list. With COMF 10000000 and SOMF 10, an x of 123456789 goes into deg2nrm as 12.3456789
        // and a z of 125 becomes 12.5.
        if (v.sg2d && !v.coords.empty()) {
            n.points.push_back({deg2nrm(v.coords[0].x / comf), deg2nrm(v.coords[0].y / comf), 0.0});
        } else if (v.sg3d) {
            for (const Coord& c : v.coords)
                n.points.push_back({deg2nrm(c.x / comf), deg2nrm(c.y / comf), c.z / somf});
        }
        // A coordinate field without entries, perhaps emptied by updates, is refused. A node that
        // has no coordinate field at all passes and gets no points.
        if ((v.sg2d || v.sg3d) && v.coords.empty())
            Refuse("node with an empty coordinate field");
        n.attributes = SpatialAttributes(v);
        return n;
    };
    p.isolated.reserve(d.isolated.size());
    for (const auto& [rcid, v] : d.isolated)
        p.isolated.emplace(static_cast<std::uint32_t>(rcid), node(v));
    p.connected.reserve(d.connected.size());
    for (const auto& [rcid, v] : d.connected)
        p.connected.emplace(static_cast<std::uint32_t>(rcid), node(v));
    p.edges.reserve(d.edges.size());
    for (const auto& [rcid, v] : d.edges) {
        S57EdgePrimitive e;
        // The order of the pointers matters: the first is the start node and the second the end
        // node. With fewer pointers the primitive keeps its default for the missing end.
        if (v.pointers.size() >= 1)
            e.start = static_cast<std::uint32_t>(v.pointers[0].rcid);
        if (v.pointers.size() >= 2)
            e.end = static_cast<std::uint32_t>(v.pointers[1].rcid);
        if (v.sg2d) {
            e.inner.reserve(v.coords.size());
            for (const Coord& c : v.coords)
                e.inner.push_back({deg2nrm(c.x / comf), deg2nrm(c.y / comf)});
        }
        e.attributes = SpatialAttributes(v);
        p.edges.emplace(static_cast<std::uint32_t>(rcid), std::move(e));
    }
    return p;
}

S57DatasetInfo DatasetInfo(const Dataset& d)
{
    const iso8211::Field* f = d.dsid->field("DSID");
    // d.dsid can be used without a null test because Ingest refuses a base that has no
    // identification.
    const Layout l(*f);
    S57DatasetInfo info = d.dspmInfo;
    // Lets COMT be optional: Index would refuse the whole cell if the field's layout had no such
    // subfield.
    auto opt = [&](const char* name) { return f->definition()->indexOf(name); };
    info.datasetName = l.Text(l.Index("DSNM"));
    for (const S57InfoNumber& n : kS57DsidNumbers)
        info.*n.member = l.Int(l.Index(n.subfield));
    // Edition, update and issue date come from the Dataset, because d.dsid is still the base's
    // record and each update moves these three on. The application date stays that of the base.
    info.edition = d.edtn;
    info.update = d.updn;
    info.applicationDate = l.Text(l.Index("UADT"));
    info.issueDate = d.isdt;
    info.s57Edition = CPLAtof(l.Text(l.Index("STED")).c_str());
    info.comment = opt("COMT") >= 0 ? l.Text(opt("COMT")) : std::string();
    return info;
}

void Build(const QString& base, S57Cell& cell)
{
    const S57DriverCatalogue& catalogue = S57DriverCatalogue::Instance();
    if (!catalogue.Loaded())
        Refuse("the driver's catalogue cannot be read");
    Dataset d;
    Ingest(base, d);
    const QFileInfo bi(base);
    // Takes .001, .002 and so on up to .999 and stops at the first gap: with .001, .002 and .004
    // present, .004 is not read. The number is padded to three digits, so 7 looks for `.007`.
    for (int n = 1; n < 1000; ++n) {
        const QString update =
            bi.dir().filePath(bi.completeBaseName() + QStringLiteral(".%1").arg(n, 3, 10, QLatin1Char('0')));
        if (!QFileInfo::exists(update))
            break;
        ApplyUpdateFile(update, d);
    }
    cell.info = DatasetInfo(d);
    const S57Primitives prims = MakePrimitives(d);

    // The driver's order: classes by code, within a class the records by identifier.
    std::vector<const std::pair<const std::int32_t, FeatureRecord>*> order;
    // The entries are pointers into d.features, which must not change from here on.
    order.reserve(d.features.size());
    for (const auto& entry : d.features)
        order.push_back(&entry);
    // The map already runs by identifier, and a stable sort keeps that order within each class; an
    // unstable one could mix records of the same class.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto* a, const auto* b) { return a->second.objl < b->second.objl; });

    cell.features.reserve(order.size());
    std::vector<const std::string*> values;
    bool schemaWarned = false;
    for (const auto* entry : order) {
        const FeatureRecord& r = entry->second;
        const std::vector<S57DriverField>* fields = catalogue.ClassFields(r.objl);
        if (!fields)
            Refuse("object class " + std::to_string(r.objl) + " the driver does not know or lays out twice");
        S57Feature feature;
        feature.objl = r.objl;
        feature.prim = r.prim;
        feature.grup = r.grup;
        feature.recordVersion = r.rver;
        feature.recordId = static_cast<std::uint32_t>(entry->first);
        if (r.foid) {
            feature.agency = r.agency;
            feature.featureNumber = r.fidn;
            feature.subdivision = r.fids;
        }
        // Relations get their identifiers further down from the same function and cell name, so
        // they match the feature they point at within this cell. A record without FOID uses the
        // defaults of S57Feature.
        feature.guid = MakeObjectGuid(feature.agency, feature.featureNumber, feature.subdivision, cell.name);
        // One slot for each field of the class, cleared for every feature. The slots point at the
        // record's values, so a repeated attribute keeps its last value, and the output follows
        // the field order of the class, not that of the record.
        values.assign(fields->size(), nullptr);
        for (const Attr& a : r.attributes) {
            const std::string* acronym = a.attl < 1 ? nullptr : catalogue.AttributeAcronym(a.attl);
            if (!acronym)
                Refuse("attribute code the driver does not know");
            const int i = S57DriverCatalogue::FieldIndex(*fields, *acronym);
            if (i < 0) {
                // The driver drops it and says so once per cell.
                if (!schemaWarned)
                    cell.messages.push_back({2, 1,
                                             "Attributes " + *acronym +
                                                 " ignored, not in expected schema. No more warnings will "
                                                 "be issued for this dataset"});
                schemaWarned = true;
                continue;
            }
            values[static_cast<std::size_t>(i)] = &a.value;
        }
        for (std::size_t i = 0; i < fields->size(); ++i) {
            const S57DriverField& f = (*fields)[i];
            // A null slot means the record has no such attribute; fields with code 0 are not
            // handed on.
            if (!values[i] || f.code == 0)
                continue;
            feature.attributes.push_back({f.code, AttributeValue(f.type, f.vt, f.periodic, *values[i])});
        }
        for (const Relation& rel : r.relations)
            feature.relations.push_back(
                {MakeObjectGuid(rel.agency, rel.fidn, rel.fids, cell.name), rel.rind});
        std::vector<S57Linkage> links;
        links.reserve(r.spatial.size());
        for (const SpatialPointer& s : r.spatial)
            links.push_back({s.rcnm, static_cast<std::uint32_t>(s.rcid), s.ornt, s.usag, s.mask});
        feature.geometry = BuildS57Geometry(prims, cell.name, feature, links, cell.missingPrimitives);
        feature.hasBounds = GeometryBounds(feature.geometry, &feature.bounds);
        cell.features.push_back(std::move(feature));
    }
}

} // namespace

// Works on a local cell and moves it out at the end, so *out is untouched by a refusal. Both
// pointers may be null; without `out` the call just tells whether the cell can be read. Exceptions
// other than Decline, such as running out of memory, pass through to the caller.
bool S57DirectReader::Read(const QString& base, S57Cell* out, std::string* reason)
{
    S57Cell cell;
    // Set before Build runs, because Build puts the name into the object identifiers and passes it
    // on for the geometry.
    cell.name = QFileInfo(base).completeBaseName().toStdString();
    try {
        Build(base, cell);
    } catch (const Decline& d) {
        if (reason)
            *reason = d.what();
        return false;
    }
    if (out)
        *out = std::move(cell);
    return true;
}

} // namespace ce
