/*
 * Reads an ISO 8211 file held in memory record by record and gives typed access to its subfields.
 * open or openBytes must succeed before next, because they read the data descriptive record, whose
 * definitions serve the data records. next checks a leader, turns the directory into entries_ and
 * lets makeRecord and parseValues cut the field area into values; after an R leader, later calls
 * reuse those entries and read no leader. A fault in the file's structure sets failed_ and ends
 * the reading, while a fault inside one field is kept with that field. Bytes become numbers only
 * when a Value is asked for them.
 */
#include "platform/iso8211/Iso8211Reader.h"

#include "platform/win/AtomicFile.h"

#include <QString>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace iso8211 {

namespace {

// Bytes of a record leader; the directory starts right after it.
constexpr std::size_t kLeaderSize = 24;

std::string_view trimBlanks(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// Digits only; false for anything else (also for an empty text).
bool digits(std::string_view s, std::size_t& value)
{
    if (s.empty())
        return false;
    value = 0;
    // Overflow needs no check, since the callers pass at most nine digits: directory sizes are
    // single digits and the leader numbers have two or five.
    for (char c : s) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<std::size_t>(c - '0');
    }
    return true;
}

// Zero stands for a bad size, which the callers refuse. Sizes of 1 to 9 also keep the entry size
// in readDirectory above zero, where it is a divisor.
int sizeDigit(char c)
{
    return c >= '1' && c <= '9' ? c - '0' : 0;
}

// Builds the value from the most significant byte down, so the byte order of the machine does not
// matter. The little-endian bytes 0x34 0x12 are read from the end and give 0x1234. The format
// parser allows at most eight bytes for a binary number, which is what the result can hold.
std::uint64_t binaryBits(std::string_view raw, bool bigEndian)
{
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bigEndian ? raw[i] : raw[raw.size() - 1 - i]);
        v = (v << 8) | byte;
    }
    return v;
}

// from_chars takes neither blanks nor a plus sign, so both are removed first. The check of the end
// pointer refuses trailing text: " +42 " gives 42, "42x" gives nothing.
std::optional<std::int64_t> parseInteger(std::string_view s)
{
    s = trimBlanks(s);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return v;
}

// from_chars uses a decimal point whatever the locale. It also accepts "inf" and "nan", which the
// check for a finite number turns into no value.
std::optional<double> parseReal(std::string_view s)
{
    s = trimBlanks(s);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

// ---- Value ------------------------------------------------------------------------------------------------

std::optional<std::string> Value::text() const
{
    switch (kind()) {
    case FormatKind::Text:
    case FormatKind::Integer:
    case FormatKind::Real:
        // Each pair of bytes is joined low byte first, so 0x41 0x00 becomes U+0041, and an odd
        // last byte is dropped. The result is UTF-8.
        if (wide_) {
            std::u16string units;
            for (std::size_t i = 0; i + 1 < raw_.size(); i += 2)
                units.push_back(static_cast<char16_t>(static_cast<unsigned char>(raw_[i]) |
                                                      (static_cast<unsigned char>(raw_[i + 1]) << 8)));
            return QString::fromStdU16String(units).toStdString();
        }
        // The bytes are returned as they stand; blanks that pad a fixed width are not trimmed.
        return std::string(raw_);
    case FormatKind::Unsigned:
    case FormatKind::Signed:
        if (auto v = integer())
            return std::to_string(*v);
        return std::nullopt;
    case FormatKind::Float:
        if (auto v = real()) {
            char buf[40];
            // Without a precision, to_chars writes the shortest text that reads back as the same
            // double, at most 24 characters. A 4-byte float is widened first, so 0.1 comes out as
            // 0.10000000149011612.
            auto [end, ec] = std::to_chars(buf, buf + sizeof buf, *v);
            return std::string(buf, end);
        }
        return std::nullopt;
    case FormatKind::Bits:
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::int64_t> Value::integer() const
{
    // An empty subfield means no value, not zero. The sign test below also needs at least one
    // byte, or its shift count would wrap around.
    if (raw_.empty())
        return std::nullopt;
    const bool big = defn_ && defn_->format.bigEndian;
    switch (kind()) {
    case FormatKind::Unsigned: {
        const std::uint64_t v = binaryBits(raw_, big);
        // The result is signed, so an 8-byte value of 2^63 or more gives nothing; narrower ones
        // fit. text and real go through here and share this limit.
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return static_cast<std::int64_t>(v);
    }
    case FormatKind::Signed: {
        std::uint64_t v = binaryBits(raw_, big);
        const unsigned bits = static_cast<unsigned>(raw_.size() * 8);
        // Fills the bits above a negative value: the two bytes of 0xFFFE become
        // 0xFFFFFFFFFFFFFFFE, which is -2. An 8-byte value is already complete, and shifting by 64
        // would be undefined.
        if (bits < 64 && (v >> (bits - 1)) & 1)
            v |= ~std::uint64_t(0) << bits; // sign extension
        return static_cast<std::int64_t>(v);
    }
    case FormatKind::Float: {
        auto r = real();
        // Only whole numbers convert. The bound lies below 2^63, about 9.22e18, from where the
        // cast would be undefined.
        if (!r || std::trunc(*r) != *r || std::fabs(*r) > 9.0e18)
            return std::nullopt;
        return static_cast<std::int64_t>(*r);
    }
    case FormatKind::Text:
    case FormatKind::Integer:
    case FormatKind::Real: {
        const auto t = text();
        if (!t)
            return std::nullopt;
        // Tried as an integer first, because a double would round long numbers: 9007199254740993
        // would become 9007199254740992. The second try accepts whole numbers in real form, so
        // "12.0" gives 12 and "1e3" gives 1000, while "12.5" gives nothing.
        if (auto v = parseInteger(*t))
            return v;
        auto r = parseReal(*t);
        if (!r || std::trunc(*r) != *r || std::fabs(*r) > 9.0e18)
            return std::nullopt;
        return static_cast<std::int64_t>(*r);
    }
    case FormatKind::Bits:
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<double> Value::real() const
{
    if (raw_.empty())
        return std::nullopt;
    const bool big = defn_ && defn_->format.bigEndian;
    switch (kind()) {
    case FormatKind::Unsigned:
    case FormatKind::Signed:
        if (auto v = integer())
            return static_cast<double>(*v);
        return std::nullopt;
    case FormatKind::Float: {
        const std::uint64_t bits = binaryBits(raw_, big);
        // binaryBits has already settled the byte order, so the pattern can be cast as it is. The
        // format parser admits only 4 or 8 bytes for a float, so the second branch is the 8-byte
        // one.
        double v = raw_.size() == 4
                       ? static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(bits)))
                       : std::bit_cast<double>(bits);
        if (!std::isfinite(v))
            return std::nullopt;
        return v;
    }
    case FormatKind::Text:
    case FormatKind::Integer:
    case FormatKind::Real:
        if (const auto t = text())
            return parseReal(*t);
        return std::nullopt;
    case FormatKind::Bits:
        return std::nullopt;
    }
    return std::nullopt;
}

// ---- Field and Record -------------------------------------------------------------------------------------

const Value* Field::value(std::string_view subfield, int repeat) const
{
    // Null covers a tag without a definition, a field whose parsing failed and left no values, an
    // unknown label and a repeat out of range. The typed accessors below turn it into an empty
    // result.
    if (!defn_ || values_.empty() || repeat < 0)
        return nullptr;
    const int index = defn_->indexOf(subfield);
    if (index < 0)
        return nullptr;
    const std::size_t i = static_cast<std::size_t>(index);
    // A subfield outside the repeating group occurs once, so repeat has no effect on it.
    if (i < defn_->repeatStart)
        return i < values_.size() ? &values_[i] : nullptr;
    if (repeat >= repeatCount_)
        return nullptr;
    const std::size_t group = defn_->subfields.size() - defn_->repeatStart;
    // The values lie in one flat list, group after group. With three subfields that all repeat,
    // repeatStart is 0 and group is 3, so the subfield with index 2 in repeat 1 is at 0 + 1 * 3 +
    // 2 = 5.
    const std::size_t at =
        defn_->repeatStart + static_cast<std::size_t>(repeat) * group + (i - defn_->repeatStart);
    return at < values_.size() ? &values_[at] : nullptr;
}

std::optional<std::string> Field::text(std::string_view subfield, int repeat) const
{
    const Value* v = value(subfield, repeat);
    return v ? v->text() : std::nullopt;
}

std::optional<std::int64_t> Field::integer(std::string_view subfield, int repeat) const
{
    const Value* v = value(subfield, repeat);
    return v ? v->integer() : std::nullopt;
}

std::optional<double> Field::real(std::string_view subfield, int repeat) const
{
    const Value* v = value(subfield, repeat);
    return v ? v->real() : std::nullopt;
}

// The way to read a bit string, for which text, integer and real give nothing.
std::optional<std::string_view> Field::bytes(std::string_view subfield, int repeat) const
{
    const Value* v = value(subfield, repeat);
    return v ? std::optional<std::string_view>(v->raw()) : std::nullopt;
}

const Field* Record::field(std::string_view tag, int occurrence) const
{
    // occurrence counts from 0 among fields of the same tag. It is decremented only after the tag
    // has matched, so other fields do not use it up.
    for (const Field& f : fields_)
        if (f.tag() == tag && occurrence-- == 0)
            return &f;
    return nullptr;
}

// ---- Reader -----------------------------------------------------------------------------------------------

bool Reader::fail(std::string message)
{
    // The state lasts: next returns false at once until openBytes clears it.
    failed_ = true;
    error_ = std::move(message);
    return false;
}

bool Reader::open(const QString& path)
{
    std::string bytes;
    // A failed read leaves failed_ set, so next yields nothing even if another file was open
    // before.
    switch (ReadFileBytes(path, bytes)) {
    case FileReadStatus::Missing:
        return fail("no such file: " + path.toStdString());
    case FileReadStatus::Failed:
        return fail("cannot read " + path.toStdString());
    case FileReadStatus::Ok:
        break;
    }
    return openBytes(std::move(bytes));
}

bool Reader::openBytes(std::string bytes)
{
    // Each file gets a new buffer and, below, a new definition list, while records read earlier
    // hold on to the old ones. bytes_ views this buffer and has to be set again whenever file_
    // changes.
    file_ = std::make_shared<const std::string>(std::move(bytes));
    bytes_ = *file_;
    pos_ = 0;
    failed_ = false;
    error_.clear();
    leader_ = DdrLeader();
    defns_ = std::make_shared<std::vector<FieldDefn>>();
    entries_.clear();
    reuse_ = false;
    reuseAreaSize_ = 0;
    return readDdr();
}

const FieldDefn* Reader::fieldDefn(std::string_view tag) const
{
    for (const FieldDefn& d : *defns_)
        if (d.tag == tag)
            return &d;
    return nullptr;
}

// Fills entries_ from the bytes between the leader and the field area. The callers have checked
// that base is greater than kLeaderSize and within rec, so reading rec[base - 1] is in range.
bool Reader::readDirectory(std::string_view rec, std::size_t base, std::size_t areaSize, int sizeLen,
                           int sizePos, int sizeTag)
{
    entries_.clear();
    if (rec[base - 1] != kFieldTerminator)
        return fail("the record directory has no terminator");
    const std::size_t entrySize = static_cast<std::size_t>(sizeLen + sizePos + sizeTag);
    const std::size_t dirSize = base - 1 - kLeaderSize;
    if (dirSize % entrySize != 0)
        return fail("the record directory does not hold whole entries");
    for (std::size_t at = kLeaderSize; at < base - 1; at += entrySize) {
        Entry e;
        e.tag = std::string(rec.substr(at, static_cast<std::size_t>(sizeTag)));
        // The order is tag, length, position. With sizes 4, 3 and 4 the entry "00010190000" is
        // field 0001 with 19 bytes at position 0.
        if (!digits(rec.substr(at + sizeTag, static_cast<std::size_t>(sizeLen)), e.length) ||
            !digits(rec.substr(at + sizeTag + sizeLen, static_cast<std::size_t>(sizePos)), e.position))
            return fail("a directory entry of field " + e.tag + " is not numeric");
        // The position is tested first, or the subtraction could wrap around.
        if (e.position > areaSize || e.length > areaSize - e.position)
            return fail("field " + e.tag + " lies beyond the end of its record");
        entries_.push_back(std::move(e));
    }
    return true;
}

bool Reader::readDdr()
{
    if (bytes_.size() < kLeaderSize)
        return fail("not an ISO 8211 file: too short for a leader");
    const std::string_view all(bytes_);
    const std::string_view leader = all.substr(0, kLeaderSize);
    std::size_t length = 0, base = 0;
    if (leader[6] != 'L')
        return fail("not an ISO 8211 file: the first record is not a data descriptive record");
    if (!digits(leader.substr(0, 5), length) || length <= kLeaderSize || length > bytes_.size())
        return fail("the data descriptive record has a bad record length");
    if (!digits(leader.substr(12, 5), base) || base <= kLeaderSize || base > length)
        return fail("the data descriptive record has a bad field area address");
    std::size_t controls = 0;
    // A blank length counts as zero, so the descriptions then start directly with the name.
    if (trimBlanks(leader.substr(10, 2)).empty())
        controls = 0;
    else if (!digits(leader.substr(10, 2), controls))
        return fail("the data descriptive record has a bad field control length");
    const int sizeLen = sizeDigit(leader[20]), sizePos = sizeDigit(leader[21]),
              sizeTag = sizeDigit(leader[23]);
    if (!sizeLen || !sizePos || !sizeTag)
        return fail("the data descriptive record has bad directory entry sizes");
    // Stored only after the leader checks have passed, so a refused leader leaves the defaults set
    // by openBytes.
    leader_.interchangeLevel = leader[5];
    leader_.leaderId = leader[6];
    leader_.inlineCodeExtension = leader[7];
    leader_.version = leader[8];
    leader_.applicationIndicator = leader[9];
    leader_.fieldControlLength = static_cast<int>(controls);
    leader_.extendedCharacterSet = std::string(leader.substr(17, 3));
    leader_.sizeFieldLength = sizeLen;
    leader_.sizeFieldPosition = sizePos;
    leader_.sizeFieldTag = sizeTag;

    const std::string_view rec = all.substr(0, length);
    if (!readDirectory(rec, base, length - base, sizeLen, sizePos, sizeTag))
        return false;
    // A description holds the field controls, then the name, array descriptor and format controls
    // with unit terminators between them. Parts missing at the end stay empty.
    for (const Entry& e : entries_) {
        std::string_view data = rec.substr(base + e.position, e.length);
        if (!data.empty() && data.back() == kFieldTerminator)
            data.remove_suffix(1);
        if (data.size() < controls)
            return fail("the description of field " + e.tag + " is too short");
        FieldDefn d;
        d.tag = e.tag;
        const std::string_view ctl = data.substr(0, controls);
        // Codes outside these ranges keep the defaults of FieldDefn, so the casts yield only named
        // enumerators.
        if (ctl.size() >= 2) {
            if (ctl[0] >= '0' && ctl[0] <= '3')
                d.structure = static_cast<DataStructure>(ctl[0] - '0');
            if (ctl[1] >= '0' && ctl[1] <= '6')
                d.type = static_cast<DataType>(ctl[1] - '0');
        }
        // These three bytes are what wide() compares with "%/A"; shorter controls leave the
        // default of three blanks.
        if (ctl.size() >= 9)
            d.escape = std::string(ctl.substr(6, 3));
        std::string_view rest = data.substr(controls);
        const std::size_t ut1 = rest.find(kUnitTerminator);
        d.name = std::string(rest.substr(0, ut1));
        if (ut1 != std::string_view::npos) {
            rest.remove_prefix(ut1 + 1);
            const std::size_t ut2 = rest.find(kUnitTerminator);
            d.arrayDescriptor = std::string(rest.substr(0, ut2));
            if (ut2 != std::string_view::npos)
                d.formatControls = std::string(rest.substr(ut2 + 1));
        }
        if (d.tag == "0000")
            d.structure = DataStructure::Elementary; // its descriptor lists tag pairs, not labels
        std::string message;
        if (!d.parse(&message))
            return fail("the data descriptive record is damaged: " + message);
        // The first definition of a tag wins. Fields take pointers into this list only after it is
        // complete, since push_back may move its elements.
        if (!fieldDefn(d.tag))
            defns_->push_back(std::move(d));
    }
    // These entries describe the descriptive record itself and do not apply to data records.
    entries_.clear();
    pos_ = length;
    return true;
}

// Cuts a field into values in the order of its definition: subfields before the repeating group
// once, then the group until the data ends. makeRecord must have set defn_ and data_, removed the
// field terminator and emptied values_.
void Reader::parseValues(Field& field) const
{
    const FieldDefn& d = *field.defn_;
    const std::string_view data = field.data_;
    const bool wide = d.wide();
    // Without subfields there is nothing to cut; the count then only tells whether the field has
    // data.
    if (d.subfields.empty()) {
        field.repeatCount_ = data.empty() ? 0 : 1;
        return;
    }
    std::size_t p = 0;
    // Takes the subfield at p and moves p past it. p never passes data.size(), which keeps the
    // subtraction below from wrapping around.
    auto take = [&](const SubfieldDefn& s) -> bool {
        if (s.format.width > 0) {
            const std::size_t w = static_cast<std::size_t>(s.format.width);
            if (data.size() - p < w) {
                field.error_ = "field " + d.tag + ": subfield " + s.name + " runs past the end of the field";
                return false;
            }
            field.values_.emplace_back(&s, data.substr(p, w), wide);
            p += w;
            return true;
        }
        std::size_t end = std::string_view::npos;
        if (wide) {
            // The wide terminator is the pair 0x1F 0x00. Steps of two from p keep the halves of
            // two neighbouring characters from being taken for it.
            for (std::size_t q = p; q + 1 < data.size(); q += 2)
                if (data[q] == kUnitTerminator && data[q + 1] == 0) {
                    end = q;
                    break;
                }
        } else {
            end = data.find(kUnitTerminator, p);
        }
        // The last subfield may lack a terminator and then takes the rest. Once the data is used
        // up this gives empty values: "AB", a unit terminator and "C" read as three text subfields
        // give "AB", "C" and an empty one.
        if (end == std::string_view::npos) {
            field.values_.emplace_back(&s, data.substr(p), wide);
            p = data.size();
        } else {
            field.values_.emplace_back(&s, data.substr(p, end - p), wide);
            p = end + (wide ? 2 : 1);
        }
        return true;
    };
    bool ok = true;
    for (std::size_t i = 0; ok && i < d.repeatStart; ++i)
        ok = take(d.subfields[i]);
    if (ok && !d.repeating()) {
        field.repeatCount_ = 1;
    } else if (ok) {
        int count = 0;
        // Each pass takes at least one byte, so the loop ends with the data. A lone unit terminator
        // left after the last group is padding, not a new repeat.
        while (ok && p < data.size() && !(p + 1 == data.size() && data[p] == kUnitTerminator)) {
            for (std::size_t i = d.repeatStart; ok && i < d.subfields.size(); ++i)
                ok = take(d.subfields[i]);
            ++count;
        }
        field.repeatCount_ = count;
    }
    // A field cut short keeps none of its values, so no lookup returns part of it; error_ holds
    // the reason.
    if (!ok) {
        field.values_.clear();
        field.repeatCount_ = 0;
    }
}

void Reader::makeRecord(Record& record, std::string_view recordBytes, std::size_t base) const
{
    // A field in the same place as in the record read before has the same definition as a rule: a record
    // read before from this file keeps its fields' definitions for the look-up.
    const bool sameDefinitions = record.defns_ == defns_;
    // Read before record.defns_ is replaced below. In a record from another file the old pointers
    // belong to a different list and are ignored, as are fields that the resize adds.
    const std::size_t before = sameDefinitions ? record.fields_.size() : 0;
    // The record shares the buffer and the definitions, because its fields refer to both after the
    // reader has moved on.
    record.buffer_ = file_;
    record.bytes_ = recordBytes;
    record.defns_ = defns_;
    // The fields of the previous record are reused, so their value lists keep their room.
    record.fields_.resize(entries_.size());
    const std::string_view rec = recordBytes;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        Field& f = record.fields_[i];
        const FieldDefn* previous = i < before ? f.defn_ : nullptr;
        f.tag_ = e.tag;
        f.defn_ = nullptr;
        f.error_.clear();
        f.repeatCount_ = 0;
        f.values_.clear();
        // The tag is compared as well, since this place may hold another field than in the
        // previous record. A tag without a definition leaves defn_ null, and its data is not cut
        // into values.
        if (previous && previous->tag == e.tag)
            f.defn_ = previous;
        else
            for (const FieldDefn& d : *defns_)
                if (d.tag == e.tag) {
                    f.defn_ = &d;
                    break;
                }
        std::string_view data = rec.substr(base + e.position, e.length);
        // A wide field may end in the pair 0x1E 0x00 or in a single terminator byte. The pair is
        // tested first, as its last byte is zero and the single test would leave both bytes in the
        // data.
        if (f.defn_ && f.defn_->wide() && data.size() >= 2 && data[data.size() - 2] == kFieldTerminator &&
            data.back() == 0)
            data.remove_suffix(2);
        else if (!data.empty() && data.back() == kFieldTerminator)
            data.remove_suffix(1);
        f.data_ = data;
        if (f.defn_)
            parseValues(f);
    }
}

bool Reader::next(Record& record)
{
    // False means either the end of the file or a failure; only a failure sets failed_.
    if (failed_ || pos_ >= bytes_.size())
        return false;
    const std::string_view rest = bytes_.substr(pos_);
    // After an R leader the file goes on with field areas of equal size, without leaders or
    // directories. entries_ still holds the directory of that record and must stay unchanged until
    // the next file is opened.
    if (reuse_) {
        if (rest.size() < reuseAreaSize_)
            return fail("the last record is cut short");
        makeRecord(record, rest.substr(0, reuseAreaSize_), 0);
        pos_ += reuseAreaSize_;
        return true;
    }
    // The set of padding characters needs its explicit length of 4, or it would end at its zero
    // byte.
    if (rest.size() < kLeaderSize) {
        // Blank or zero padding after the last record ends the file; anything else is damage.
        if (rest.find_first_not_of(std::string_view(" \0\n\r", 4)) == std::string_view::npos) {
            pos_ = bytes_.size();
            return false;
        }
        return fail("the file ends inside a record leader");
    }
    const std::string_view leader = rest.substr(0, kLeaderSize);
    const std::size_t offset = pos_;
    std::size_t length = 0, base = 0;
    if (leader[6] != 'D' && leader[6] != 'R')
        return fail("record at byte " + std::to_string(offset) + " is not a data record");
    if (!digits(leader.substr(0, 5), length) ||
        (length != 0 && (length <= kLeaderSize || length > rest.size())))
        return fail("record at byte " + std::to_string(offset) + " has a bad record length");
    // A record length of 0 is allowed, and the directory is then checked against the rest of the
    // file until the true length is known.
    const std::size_t bound = length ? length : rest.size();
    if (!digits(leader.substr(12, 5), base) || base <= kLeaderSize || base > bound)
        return fail("record at byte " + std::to_string(offset) + " has a bad field area address");
    const int sizeLen = sizeDigit(leader[20]), sizePos = sizeDigit(leader[21]),
              sizeTag = sizeDigit(leader[23]);
    if (!sizeLen || !sizePos || !sizeTag)
        return fail("record at byte " + std::to_string(offset) + " has bad directory entry sizes");
    if (!readDirectory(rest.substr(0, bound), base, bound - base, sizeLen, sizePos, sizeTag)) {
        // readDirectory has already set failed_; this only adds the place to its message.
        error_ = "record at byte " + std::to_string(offset) + ": " + error_;
        return false;
    }
    if (length == 0) {
        // A record too long for five digits: its extent comes from the directory.
        std::size_t end = 0;
        // The record ends where its furthest field ends. With base 100 and fields of 6 bytes at 0
        // and 120000 bytes at 6, end is 120006 and the record takes 120106 bytes.
        for (const Entry& e : entries_)
            end = std::max(end, e.position + e.length);
        length = base + end;
    }
    makeRecord(record, rest.substr(0, length), base);
    // The record with the R leader is itself returned as usual; the reuse starts with the next
    // call.
    if (leader[6] == 'R') {
        reuse_ = true;
        reuseAreaSize_ = length - base;
        // An empty area would never move pos_ forward, and next would return records without end.
        if (reuseAreaSize_ == 0)
            return fail("record at byte " + std::to_string(offset) + " repeats an empty field area");
    }
    pos_ += length;
    return true;
}

} // namespace iso8211
