// Structural pass over an S-57 exchange file.
#include "engine/import/S57FileScan.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace ce {

namespace {

constexpr std::uint8_t kFieldEndByte = 0x1e;
constexpr std::uint8_t kUnitEndByte = 0x1f;

// Takes exactly `digits` characters, so "00123" gives 123 and a space or sign fails. It has no end
// to check against: the caller must know that the bytes are there.
bool Number(const std::uint8_t* p, int digits, std::size_t& value)
{
    value = 0;
    for (int i = 0; i < digits; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return false;
        value = value * 10 + static_cast<std::size_t>(p[i] - '0');
    }
    return true;
}

// The lowest byte comes first, so the loop starts from the last one: 0x34 0x12 gives 0x1234. Up to
// four bytes fit the result.
std::uint32_t Le(const std::uint8_t* p, int bytes)
{
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

// Reads the subfields of a field front to back.
class FieldReader {
public:
    // Keeps pointers into the caller's buffer, which must outlive the reader.
    FieldReader(const std::uint8_t* p, std::size_t n) : p_(p), end_(p + n) {}
    // When too few bytes are left, neither the position nor v changes.
    bool Uint(int bytes, std::uint32_t& v)
    {
        if (end_ - p_ < bytes)
            return false;
        v = Le(p_, bytes);
        p_ += bytes;
        return true;
    }
    bool Fixed(std::size_t n, std::string& s)
    {
        if (static_cast<std::size_t>(end_ - p_) < n)
            return false;
        s.assign(reinterpret_cast<const char*>(p_), n);
        p_ += n;
        return true;
    }
    // Whether a subfield is left before the field terminator.
    bool More() const { return p_ < end_ && *p_ != kFieldEndByte; }
    // Reads up to the next unit or field terminator and leaves the terminator out of the string.
    bool Variable(std::string& s)
    {
        const std::uint8_t* q = p_;
        while (q < end_ && *q != kUnitEndByte && *q != kFieldEndByte)
            ++q;
        // Text that runs to the end without a terminator is a failure, not a shorter value.
        if (q == end_)
            return false;
        s.assign(reinterpret_cast<const char*>(p_), static_cast<std::size_t>(q - p_));
        // A unit terminator is stepped over, but a field terminator stays, so that More() then
        // reports the end and a further Variable() gives an empty string.
        p_ = *q == kUnitEndByte ? q + 1 : q;
        return true;
    }

private:
    const std::uint8_t* p_;
    const std::uint8_t* end_;
};

// Removes the padding that fixed-width subfields may carry at the end.
std::string Trimmed(std::string s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0'))
        s.pop_back();
    return s;
}

bool ReadDsid(const std::uint8_t* p, std::size_t n, S57FileSummary& out)
{
    // Subfields have no names in the data, so they must be read in exactly this order, including
    // those whose values are not used.
    FieldReader r(p, n);
    std::uint32_t rcnm, rcid, expp, intu, agen;
    std::string sted, prsp, psdn, pred;
    if (!r.Uint(1, rcnm) || !r.Uint(4, rcid) || !r.Uint(1, expp) || !r.Uint(1, intu) ||
        !r.Variable(out.datasetName) || !r.Variable(out.edition) || !r.Variable(out.update) ||
        !r.Fixed(8, out.applicationDate) || !r.Fixed(8, out.issueDate) || !r.Fixed(4, sted))
        return false;
    out.exchangePurpose = static_cast<std::int32_t>(expp);
    out.intendedUsage = static_cast<std::int32_t>(intu);
    out.applicationDate = Trimmed(out.applicationDate);
    out.issueDate = Trimmed(out.issueDate);
    std::uint32_t prspValue, prof;
    // The subfields up to sted are required, these are not: the chain stops at the first that
    // cannot be read, and the agency then keeps its earlier value.
    if (r.Uint(1, prspValue) && r.Variable(psdn) && r.Variable(pred) && r.Uint(1, prof) && r.Uint(2, agen))
        out.agency = static_cast<std::int32_t>(agen);
    return true;
}

// An update control field: instruction, index and count.
void ReadPointerControl(const std::uint8_t* p, std::size_t n, S57PointerRun& run)
{
    // Five bytes are needed, 1 + 2 + 2. With fewer, the run is left as it was and is not marked as
    // controlled.
    FieldReader r(p, n);
    std::uint32_t instruction, first, count;
    if (!r.Uint(1, instruction) || !r.Uint(2, first) || !r.Uint(2, count))
        return;
    run.controlled = true;
    run.instruction = static_cast<std::int32_t>(instruction);
    run.index = static_cast<std::int32_t>(first);
    run.count = static_cast<std::int32_t>(count);
}

// A field of fixed-size pointers or coordinates ending in the field terminator.
void Carried(std::size_t fieldLength, std::size_t groupSize, S57PointerRun& run)
{
    run.carriedField = true;
    // One byte is the field terminator: a 33-byte field with groups of 8 gives 32 / 8 = 4. The
    // zero test keeps the unsigned subtraction from wrapping, and the sum covers records that
    // spread their groups over several fields.
    run.carried += static_cast<std::int32_t>((fieldLength > 0 ? fieldLength - 1 : 0) / groupSize);
}

} // namespace

// Steps from record to record by the length in each leader, and from field to field by the
// directory behind it. The first record describes the format and the rest hold data. The result is
// built in a local summary, so *out changes only on success; out and error may both be null.
bool ScanS57Bytes(const std::uint8_t* data, std::size_t size, S57FileSummary* out, std::string* error)
{
    auto fail = [&](const std::string& text) {
        if (error)
            *error = text;
        return false;
    };
    S57FileSummary summary;
    bool sawDsid = false;
    std::size_t pos = 0;
    int index = 0;
    while (pos < size) {
        // A leader takes 24 bytes, and all of them are read below.
        if (size - pos < 24)
            return fail(index == 0 ? "not an ISO 8211 file" : "the file is truncated");
        const std::uint8_t* leader = data + pos;
        std::size_t length = 0, base = 0;
        // The smallest record is a leader and one byte ending the directory, hence 25. This
        // minimum also guarantees that each pass moves pos forward.
        if (!Number(leader, 5, length) || !Number(leader + 12, 5, base) || length < 25 || base < 25 ||
            base > length)
            return fail(index == 0 ? "not an ISO 8211 file" : "damaged record " + std::to_string(index));
        // These digits give the widths of the length, position and tag parts of a directory entry.
        // Zero is refused, so an entry has at least three bytes and the directory walk always
        // advances; nine digits at most also keep the sums below from overflowing.
        if (leader[20] < '1' || leader[20] > '9' || leader[21] < '1' || leader[21] > '9' ||
            leader[23] < '1' || leader[23] > '9')
            return fail(index == 0 ? "not an ISO 8211 file" : "damaged record " + std::to_string(index));
        // Compared with what is left rather than as pos + length, which cannot overflow.
        if (length > size - pos)
            return fail("the file is truncated");
        // L marks the leader of the descriptive record that has to come first.
        if (index == 0 && leader[6] != 'L')
            return fail("not an ISO 8211 file");
        const int lenSize = leader[20] - '0';
        const int posSize = leader[21] - '0';
        const int tagSize = leader[23] - '0';
        // With widths of 3, 4 and 4, an entry has 11 bytes: the tag, then the field length, then
        // the field position.
        const std::size_t entrySize = static_cast<std::size_t>(lenSize + posSize + tagSize);
        const std::uint8_t* record = data + pos;
        // Starts as None for every record, so fields that come before the FRID or VRID are passed
        // over instead of being added to the previous record's entry.
        enum class Current { None, Feature, Vector } current = Current::None;
        if (index > 0) {
            std::size_t d = 24;
            while (d < base - 1 && record[d] != kFieldEndByte) {
                // Must precede the Number calls, which do not check bounds themselves.
                if (d + entrySize > base)
                    return fail("damaged record " + std::to_string(index));
                std::size_t flen = 0, fpos = 0;
                // Positions count from base, not from the start of the record, and the whole field
                // must lie inside the record.
                if (!Number(record + d + tagSize, lenSize, flen) ||
                    !Number(record + d + tagSize + lenSize, posSize, fpos) || base + fpos + flen > length)
                    return fail("damaged record " + std::to_string(index));
                const std::string tag(reinterpret_cast<const char*>(record + d),
                                      static_cast<std::size_t>(tagSize));
                const std::uint8_t* field = record + base + fpos;
                if (tag == "DSID") {
                    if (!ReadDsid(field, flen, summary))
                        return fail("damaged dataset identification");
                    sawDsid = true;
                } else if (tag == "FRID") {
                    // The group and primitive are not kept, but reading them moves the reader on
                    // to the object class.
                    FieldReader r(field, flen);
                    std::uint32_t rcnm, rcid, prim, grup, objl, rver, ruin;
                    if (!r.Uint(1, rcnm) || !r.Uint(4, rcid) || !r.Uint(1, prim) || !r.Uint(1, grup) ||
                        !r.Uint(2, objl) || !r.Uint(2, rver) || !r.Uint(1, ruin))
                        return fail("damaged feature record " + std::to_string(index));
                    S57FeatureRecordId f;
                    f.recordName = static_cast<std::int32_t>(rcnm);
                    f.objl = static_cast<std::int32_t>(objl);
                    f.recordVersion = static_cast<std::int32_t>(rver);
                    f.instruction = static_cast<std::int32_t>(ruin);
                    f.recordId = rcid;
                    summary.features.push_back(f);
                    current = Current::Feature;
                } else if (tag == "VRID") {
                    FieldReader r(field, flen);
                    std::uint32_t rcnm, rcid, rver, ruin;
                    if (!r.Uint(1, rcnm) || !r.Uint(4, rcid) || !r.Uint(2, rver) || !r.Uint(1, ruin))
                        return fail("damaged vector record " + std::to_string(index));
                    S57VectorRecordId v;
                    v.recordName = static_cast<std::int32_t>(rcnm);
                    v.recordId = rcid;
                    v.instruction = static_cast<std::int32_t>(ruin);
                    summary.vectors.push_back(v);
                    current = Current::Vector;
                } else if (current == Current::Feature) {
                    // Safe to take the last entry, since current becomes Feature only after one is
                    // added.
                    S57FeatureRecordId& f = summary.features.back();
                    // The first FOID of a feature counts; another one matches no branch below and
                    // is ignored.
                    if (tag == "FOID" && !f.hasObjectId) {
                        FieldReader r(field, flen);
                        std::uint32_t agen, fidn, fids;
                        if (!r.Uint(2, agen) || !r.Uint(4, fidn) || !r.Uint(2, fids))
                            return fail("damaged feature record " + std::to_string(index));
                        f.agency = static_cast<std::uint16_t>(agen);
                        f.featureNumber = fidn;
                        f.subdivision = static_cast<std::uint16_t>(fids);
                        f.hasObjectId = true;
                    } else if (tag == "ATTF" || tag == "NATF") {
                        // Pairs of attribute code and value; a code given twice is kept once per code.
                        FieldReader r(field, flen);
                        // Codes met in this one field. With codes 5, 7, 5, 5 in ATTF, attributes
                        // receives all four, seen holds 5 and 7, and repeatedAttributes receives 5
                        // once.
                        std::vector<std::uint16_t> seen;
                        std::uint32_t attl;
                        std::string atvl;
                        // A pair that is cut short ends the loop without an error, and the pairs
                        // before it are kept.
                        while (r.More() && r.Uint(2, attl) && r.Variable(atvl)) {
                            const auto code = static_cast<std::uint16_t>(attl);
                            f.attributes.push_back(code);
                            // The delete value: one DEL character (two bytes in the national field).
                            if (!atvl.empty() && atvl[0] == '\x7f' && atvl.size() <= 2)
                                f.deletedAttributes.push_back(code);
                            // Repeats are tracked for ATTF alone; codes from NATF go no further
                            // than the two lists above.
                            if (tag != "ATTF")
                                continue;
                            if (std::find(seen.begin(), seen.end(), code) == seen.end())
                                seen.push_back(code);
                            else if (std::find(f.repeatedAttributes.begin(), f.repeatedAttributes.end(),
                                               code) == f.repeatedAttributes.end())
                                f.repeatedAttributes.push_back(code);
                        }
                    } else if (tag == "FFPC" || tag == "FSPC") {
                        ReadPointerControl(field, flen, tag == "FFPC" ? f.objectPointers : f.spatialPointers);
                    } else if (tag == "FFPT") {
                        // Object name, relationship indicator and a free comment each.
                        FieldReader r(field, flen);
                        std::string lnam, comt;
                        std::uint32_t rind;
                        f.objectPointers.carriedField = true;
                        // The comment varies in length, so entries are counted by reading them,
                        // not by dividing the field length as Carried does.
                        while (r.More() && r.Fixed(8, lnam) && r.Uint(1, rind) && r.Variable(comt))
                            ++f.objectPointers.carried;
                    } else if (tag == "FSPT") {
                        Carried(flen, 8, f.spatialPointers);
                    }
                } else if (current == Current::Vector) {
                    S57VectorRecordId& v = summary.vectors.back();
                    if (tag == "VRPC" || tag == "SGCC")
                        ReadPointerControl(field, flen, tag == "VRPC" ? v.pointers : v.coordinates);
                    else if (tag == "VRPT")
                        Carried(flen, 9, v.pointers);
                    else if (tag == "SG2D")
                        Carried(flen, 8, v.coordinates);
                    else if (tag == "SG3D")
                        Carried(flen, 12, v.coordinates);
                }
                d += entrySize;
            }
            // The last byte before base belongs to the directory's end mark. With 11-byte entries
            // and base 47, two entries end at 46 and pass; with base 46 they leave no room for the
            // mark, and the record is refused.
            if (d >= base)
                return fail("damaged record " + std::to_string(index));
        }
        pos += length;
        ++index;
    }
    if (index == 0)
        return fail("not an ISO 8211 file");
    // Needs the descriptive record, at least one data record and a DSID in some data record.
    if (index < 2 || !sawDsid)
        return fail("no dataset identification: not an S-57 exchange file");
    // The descriptive record is not counted.
    summary.records = index - 1;
    if (out)
        *out = std::move(summary);
    return true;
}

// Loads the whole file into memory for the scan. The summary holds copies, so it stays valid after
// the buffer is gone, and an empty file fails in ScanS57Bytes as not being ISO 8211.
bool ScanS57File(const QString& path, S57FileSummary* out, std::string* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = "cannot open " + path.toStdString();
        return false;
    }
    const QByteArray bytes = f.readAll();
    return ScanS57Bytes(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                        static_cast<std::size_t>(bytes.size()), out, error);
}

} // namespace ce
