/*
 * Turns field definitions and labelled values into the bytes of an interchange file. The
 * constructor parses the definitions and puts the descriptive record at the start of the byte
 * string. addRecord then finds each field's definition, has encodeField and encodeValue turn the
 * values into field data, and lets assemble put leader and directory in front. A record is
 * appended only once it is complete, so a refused one leaves the earlier bytes unchanged. If the
 * constructor fails, addRecord and save refuse to work and its message stays in error_.
 */
#include "platform/iso8211/Iso8211Writer.h"

#include "platform/win/AtomicFile.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

namespace iso8211 {

namespace {

// The record length has five decimal digits in the leader, so this is the largest length that can
// be stated.
constexpr std::size_t kMaxRecordLength = 99999;

// Pads with zeros on the left and never cuts: 57 in width 5 gives 00057, but a value with more
// digits than the width comes out longer. Callers therefore settle the width or limit the value
// first.
std::string digitsOf(std::size_t value, std::size_t width)
{
    std::string s = std::to_string(value);
    return std::string(width > s.size() ? width - s.size() : 0, '0') + s;
}

// Leader (positions 5-11 and 17-19 given), directory and field area of one record; empty when too long.
std::string assemble(std::string_view head, std::string_view charSet,
                     const std::vector<std::pair<std::string, std::string>>& fields, std::string* error)
{
    const std::size_t tagSize = fields.empty() ? 4 : fields.front().first.size();
    std::size_t area = 0, longest = 0;
    for (const auto& [tag, data] : fields) {
        // The leader gives one tag length for the whole directory, as a single digit, so tags must
        // be equally long and have 1 to 9 characters.
        if (tag.size() != tagSize || tagSize == 0 || tagSize > 9) {
            *error = "field tags of one record must have the same length";
            return {};
        }
        area += data.size();
        longest = std::max(longest, data.size());
    }
    // The widths grow with the data: a longest field of 1200 bytes needs 4 length digits instead
    // of 3. No position exceeds the area size, so the digits of the area size are enough for all
    // of them.
    const std::size_t sizeLen = std::max<std::size_t>(3, std::to_string(longest).size());
    const std::size_t sizePos = std::max<std::size_t>(4, std::to_string(area).size());
    // 24 bytes of leader, one directory entry per field and the terminator that closes the
    // directory. Two fields with tag, length and position widths 4, 3 and 4 give 24 + 22 + 1 = 47.
    const std::size_t base = 24 + fields.size() * (tagSize + sizeLen + sizePos) + 1;
    const std::size_t length = base + area;
    if (length > kMaxRecordLength || sizeLen > 9 || sizePos > 9) {
        *error = "record too long (" + std::to_string(length) + " bytes)";
        return {};
    }
    // The order of these pieces is the leader's layout and must add up to 24 bytes: 5 for the
    // length, 7 from head, 5 for the base, 3 from charSet and 4 digits of widths. A head or
    // charSet of another size would shift the directory away from the stated base.
    std::string out = digitsOf(length, 5);
    out += head;
    out += digitsOf(base, 5);
    out += charSet;
    out += static_cast<char>('0' + sizeLen);
    out += static_cast<char>('0' + sizePos);
    out += '0';
    out += static_cast<char>('0' + tagSize);
    // Positions count from the start of the field area, not of the record. Fields of 10 and 25
    // bytes, terminators included, get positions 0 and 10.
    std::size_t position = 0;
    for (const auto& [tag, data] : fields) {
        out += tag + digitsOf(data.size(), sizeLen) + digitsOf(position, sizePos);
        position += data.size();
    }
    out += kFieldTerminator;
    for (const auto& field : fields)
        out += field.second;
    return out;
}

// Sixteen significant digits hide binary rounding noise: the sum 0.1 + 0.2 is written as 0.3.
// std::to_chars ignores the locale, so the decimal sign is always a point.
std::string formatReal(double v)
{
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 16);
    return std::string(buf, end);
}

// Gives UTF-16 code units with the low byte first, so A becomes the bytes 41 00 in hexadecimal. A
// character outside the basic plane takes two units. The caller adds the terminator.
std::string toWide(std::string_view utf8)
{
    std::string out;
    for (char16_t c : QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toStdU16String()) {
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
    }
    return out;
}

// Takes the lowest width bytes of bits: 0x0102 in two bytes is 01 02 big-endian and 02 01
// otherwise. The width must not exceed 8, because a shift by 64 or more is undefined.
void putBinary(std::uint64_t bits, std::size_t width, bool bigEndian, std::string& out)
{
    std::string b(width, '\0');
    for (std::size_t i = 0; i < width; ++i)
        b[bigEndian ? width - 1 - i : i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    out += b;
}

} // namespace

// ---- FieldValues and RecordValues -------------------------------------------------------------------------

FieldValues& FieldValues::put(std::string_view subfield, Item item)
{
    // Once addRepeat has been called, values go to the newest repeat and fixed_ can no longer be
    // reached, so subfields before the group must be set first. Setting a subfield again in the
    // same map replaces its value.
    auto& map = repeats_.empty() ? fixed_ : repeats_.back();
    map.insert_or_assign(std::string(subfield), std::move(item));
    return *this;
}

FieldValues& FieldValues::set(std::string_view subfield, std::string_view text)
{
    return put(subfield, Item{Item::Kind::Text, std::string(text), 0, 0});
}

FieldValues& FieldValues::set(std::string_view subfield, std::int64_t value)
{
    return put(subfield, Item{Item::Kind::Integer, {}, value, 0});
}

FieldValues& FieldValues::set(std::string_view subfield, double value)
{
    return put(subfield, Item{Item::Kind::Real, {}, 0, value});
}

FieldValues& FieldValues::setBytes(std::string_view subfield, std::string_view bytes)
{
    return put(subfield, Item{Item::Kind::Bytes, std::string(bytes), 0, 0});
}

FieldValues& FieldValues::addRepeat()
{
    repeats_.emplace_back();
    return *this;
}

FieldValues& FieldValues::setRaw(std::string_view data)
{
    raw_ = true;
    rawData_ = std::string(data);
    return *this;
}

FieldValues& RecordValues::add(std::string tag)
{
    fields_.emplace_back(std::move(tag));
    // The reference points into a vector that may move its elements when it grows. Finish setting
    // one field before adding the next.
    return fields_.back();
}

// ---- Writer -----------------------------------------------------------------------------------------------

bool Writer::fail(std::string message)
{
    // Keeps the first message, which is closest to the cause, and returns false so that callers
    // can return the call itself.
    if (error_.empty())
        error_ = std::move(message);
    return false;
}

Writer::Writer(std::vector<FieldDefn> defns, Options options) : defns_(std::move(defns))
{
    std::vector<std::pair<std::string, std::string>> fields;
    for (FieldDefn& d : defns_) {
        std::string message;
        // The definitions are parsed in place, since encodeField later reads the subfields and the
        // start of the repeating group from defns_.
        if (!d.parse(&message)) {
            fail("field " + d.tag + " cannot be defined: " + message);
            return;
        }
        std::string data;
        data += static_cast<char>('0' + static_cast<int>(d.structure));
        data += static_cast<char>('0' + static_cast<int>(d.type));
        data += "00;&";
        // The escape is padded or cut to exactly three characters. With the two digits and the
        // four fixed characters before it, that makes the nine bytes of field controls announced
        // by 09 in the leader below.
        data += (d.escape + "   ").substr(0, 3);
        data += d.name;
        data += kUnitTerminator;
        data += d.arrayDescriptor;
        if (!d.formatControls.empty()) {
            data += kUnitTerminator;
            data += d.formatControls;
        }
        data += kFieldTerminator;
        fields.emplace_back(d.tag, std::move(data));
    }
    std::string head;
    head += options.interchangeLevel;
    head += 'L';
    head += options.inlineCodeExtension;
    head += options.version;
    head += options.applicationIndicator;
    head += "09";
    std::string message;
    bytes_ = assemble(head, (options.extendedCharacterSet + "   ").substr(0, 3), fields, &message);
    if (bytes_.empty())
        fail("the data descriptive record cannot be written: " + message);
    ddrOk_ = error_.empty();
}

// Appends one subfield to out; a null item stands for a value that was not set. On failure out may
// already hold earlier subfields, which does no harm because addRecord then drops the whole
// buffer.
bool Writer::encodeValue(const SubfieldDefn& s, const FieldValues::Item* item, bool wide, std::string& out)
{
    using Kind = FieldValues::Item::Kind;
    const SubfieldFormat& f = s.format;
    const std::size_t width = static_cast<std::size_t>(f.width);
    const std::string where = " (subfield " + s.name + ")";
    auto textual = [&](std::string text, char pad, bool padLeft) -> bool {
        // Width 0 marks a variable-length subfield, which needs a unit terminator to show its end.
        // In a wide field the terminator also takes two bytes, low byte first.
        if (f.width == 0) {
            if (wide) {
                out += toWide(text);
                out += kUnitTerminator;
                out += '\0';
            } else {
                out += text;
                out += kUnitTerminator;
            }
            return true;
        }
        // Only text may be cut. Dropping digits would change a number, so 12345 is refused for a
        // width of 4, while HELLO becomes HELL.
        if (text.size() > width) {
            if (f.kind != FormatKind::Text)
                return fail("value too long for its format" + where);
            text.resize(width); // A(n) cuts a longer text
        }
        const std::string fill(width - text.size(), pad);
        out += padLeft ? fill + text : text + fill;
        return true;
    };
    switch (f.kind) {
    case FormatKind::Text:
        if (!item)
            return textual("", ' ', false);
        if (item->kind == Kind::Integer)
            return textual(std::to_string(item->integer), ' ', false);
        if (item->kind == Kind::Real)
            return textual(formatReal(item->real), ' ', false);
        if (item->kind == Kind::Bytes)
            return fail("bytes given for a text" + where);
        return textual(item->text, ' ', false);
    case FormatKind::Integer:
    case FormatKind::Real: {
        if (!item)
            return f.width ? textual("", '0', true) : textual("", ' ', false);
        std::string text;
        if (item->kind == Kind::Integer) {
            text = std::to_string(item->integer);
        } else if (item->kind == Kind::Real) {
            if (!std::isfinite(item->real))
                return fail("not a finite number" + where);
            if (f.kind == FormatKind::Integer) {
                // The size limit lies below the largest 64-bit integer, about 9.22e18, so the cast
                // that follows is always defined.
                if (std::trunc(item->real) != item->real || std::fabs(item->real) > 9.0e18)
                    return fail("not a whole number" + where);
                text = std::to_string(static_cast<std::int64_t>(item->real));
            } else {
                text = formatReal(item->real);
            }
        } else if (item->kind == Kind::Text) {
            return textual(item->text, ' ', true);
        } else {
            return fail("bytes given for a number" + where);
        }
        // Plain zero padding would turn -42 in width 5 into 00-42. Here the zeros go after the
        // sign, giving -0042. A text that already fills or exceeds the width is passed on, and
        // textual accepts or refuses it.
        if (f.width && text.front() == '-') // leading zeros after the sign
            return textual(text.size() < width ? "-" + std::string(width - text.size(), '0') + text.substr(1)
                                               : text,
                           '0', true);
        return textual(text, '0', true);
    }
    case FormatKind::Unsigned:
    case FormatKind::Signed: {
        std::int64_t v = 0;
        if (item) {
            if (item->kind == Kind::Integer) {
                v = item->integer;
            } else if (item->kind == Kind::Real && std::trunc(item->real) == item->real &&
                       std::fabs(item->real) < 9.0e18) {
                v = static_cast<std::int64_t>(item->real);
            } else if (item->kind == Kind::Text) {
                auto [end, ec] = std::from_chars(item->text.data(), item->text.data() + item->text.size(), v);
                // The whole text must be used up, so 12x fails, and so do a leading blank and a
                // number beyond 64 bits.
                if (item->text.empty() || ec != std::errc() || end != item->text.data() + item->text.size())
                    return fail("not an integer" + where);
            } else {
                return fail("not an integer" + where);
            }
        }
        const unsigned bits = static_cast<unsigned>(width * 8);
        if (f.kind == FormatKind::Unsigned) {
            // Any bit left above the width means overflow: in two bytes 65535 passes and 65536
            // leaves a 1. The test on bits comes first because shifting by 64 is undefined.
            if (v < 0 || (bits < 64 && static_cast<std::uint64_t>(v) >> bits))
                return fail("integer out of range" + where);
        } else if (bits < 64) {
            // The range is that of two's complement: one byte gives a limit of 128 and accepts
            // -128 to 127.
            const std::int64_t lim = std::int64_t(1) << (bits - 1);
            if (v < -lim || v >= lim)
                return fail("integer out of range" + where);
        }
        // The cast keeps the two's complement pattern, so -2 in two bytes is written as FFFE in
        // the chosen byte order.
        putBinary(static_cast<std::uint64_t>(v), width, f.bigEndian, out);
        return true;
    }
    case FormatKind::Float: {
        double v = 0;
        if (item) {
            if (item->kind == Kind::Real)
                v = item->real;
            else if (item->kind == Kind::Integer)
                v = static_cast<double>(item->integer);
            else
                return fail("not a number" + where);
        }
        // Width 4 rounds to single precision first; any other width uses the 64 bits of the
        // double.
        const std::uint64_t bits = width == 4 ? std::bit_cast<std::uint32_t>(static_cast<float>(v))
                                              : std::bit_cast<std::uint64_t>(v);
        putBinary(bits, width, f.bigEndian, out);
        return true;
    }
    case FormatKind::Bits: {
        std::string b;
        if (item) {
            if (item->kind != Kind::Bytes && item->kind != Kind::Text)
                return fail("a bit string needs bytes" + where);
            b = item->text;
        }
        if (b.size() > width)
            return fail("bit string too long" + where);
        // A short bit string is filled up with zero bytes at its end; one that is too long was
        // refused above rather than cut.
        b.resize(width, '\0');
        out += b;
        return true;
    }
    }
    return fail("unknown format" + where);
}

bool Writer::encodeField(const FieldValues& values, const FieldDefn& defn, std::string& out)
{
    const bool wide = defn.wide();
    auto terminate = [&] {
        out += kFieldTerminator;
        if (wide)
            out += '\0';
    };
    if (values.raw_) {
        out = values.rawData_;
        terminate();
        return true;
    }
    // Encoding looks values up by the definition's names, so a misspelt label would silently be
    // replaced by a default. This check reports it instead. Group subfields are allowed in fixed_,
    // but subfields before the group are not allowed in a repeat.
    auto check = [&](const std::map<std::string, FieldValues::Item, std::less<>>& map, bool group) {
        for (const auto& [name, item] : map) {
            const int i = defn.indexOf(name);
            if (i < 0)
                return fail("field " + defn.tag + " has no subfield " + name);
            if (group && static_cast<std::size_t>(i) < defn.repeatStart)
                return fail("subfield " + name + " of field " + defn.tag + " is not in its repeating group");
        }
        return true;
    };
    if (!check(values.fixed_, false))
        return false;
    for (const auto& repeat : values.repeats_)
        if (!check(repeat, true))
            return false;
    auto find = [](const std::map<std::string, FieldValues::Item, std::less<>>& map,
                   const std::string& name) -> const FieldValues::Item* {
        auto it = map.find(name);
        return it == map.end() ? nullptr : &it->second;
    };
    for (std::size_t i = 0; i < defn.repeatStart; ++i)
        if (!encodeValue(defn.subfields[i], find(values.fixed_, defn.subfields[i].name), wide, out))
            return false;
    if (defn.repeating()) {
        // Group values set without addRepeat count as a single repeat. Together with real repeats
        // they are refused.
        bool groupInFixed = false;
        for (std::size_t i = defn.repeatStart; i < defn.subfields.size(); ++i)
            groupInFixed = groupInFixed || find(values.fixed_, defn.subfields[i].name);
        if (groupInFixed && !values.repeats_.empty())
            return fail("field " + defn.tag + ": group values given before the first repeat");
        std::vector<const std::map<std::string, FieldValues::Item, std::less<>>*> repeats;
        if (groupInFixed)
            repeats.push_back(&values.fixed_);
        for (const auto& r : values.repeats_)
            repeats.push_back(&r);
        // Bytes follow the definition's order, whatever order the values were set in, and each
        // repeat writes its full set of subfields, with defaults for gaps. Without any repeat the
        // group adds no bytes.
        for (const auto* r : repeats)
            for (std::size_t i = defn.repeatStart; i < defn.subfields.size(); ++i)
                if (!encodeValue(defn.subfields[i], find(*r, defn.subfields[i].name), wide, out))
                    return false;
    }
    terminate();
    return true;
}

bool Writer::addRecord(const RecordValues& record)
{
    if (!ok())
        return false;
    // fail keeps an existing message, so an old one must go before this record can report its own.
    // The check above comes first so that the constructor's message survives.
    error_.clear();
    std::vector<std::pair<std::string, std::string>> fields;
    for (const FieldValues& values : record.fields()) {
        const FieldDefn* defn = nullptr;
        for (const FieldDefn& d : defns_)
            if (d.tag == values.tag()) {
                defn = &d;
                break;
            }
        std::string data;
        if (!defn) {
            // A tag without a definition can only be written from raw data, as nothing tells how
            // to encode its subfields.
            if (!values.raw_) {
                error_ = "no definition for field " + values.tag();
                return false;
            }
            data = values.rawData_ + kFieldTerminator;
        } else if (!encodeField(values, *defn, data)) {
            return false;
        }
        fields.emplace_back(values.tag(), std::move(data));
    }
    std::string message;
    const std::string rec = assemble(" D     ", "   ", fields, &message);
    // A finished record has at least a leader and a directory terminator, so an empty string can
    // only mean failure.
    if (rec.empty()) {
        error_ = message;
        return false;
    }
    bytes_ += rec;
    return true;
}

bool Writer::save(const QString& path)
{
    if (!ok())
        return false;
    // Writes everything gathered so far and leaves bytes_ as it is, so records can still be added
    // and the file saved again.
    if (!WriteFileAtomically(path, bytes_)) {
        error_ = "cannot write " + path.toStdString();
        return false;
    }
    return true;
}

} // namespace iso8211
