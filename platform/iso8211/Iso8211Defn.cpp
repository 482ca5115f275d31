/*
 * Turns the text of ISO 8211 format controls into a flat list of subfield formats and pairs that
 * list with the labels of an array descriptor. FormatParser is a recursive descent parser in which
 * list, item and atom share one read position and the first error message. ParseFormatControls
 * runs a fresh parser for each text, and FieldDefn::parse builds on it. Both factories first put
 * the two texts in place and then go through parse, so definitions made in code and those read
 * from a file are interpreted alike.
 */
#include "platform/iso8211/Iso8211Defn.h"

#include <cctype>

namespace iso8211 {

namespace {

// Largest width or repeat count taken from format controls; fields cannot be longer than this anyway.
constexpr long kMaxNumber = 1000000;
// Bounds the mutual recursion of list and item, so a long run of opening parentheses fails with a
// message instead of exhausting the stack. The outermost list has depth 0, so 16 nested groups
// pass and a 17th fails.
constexpr int kMaxDepth = 16;

// Keeps a view of the text, which must outlive the parser. A parser serves one run, as nothing
// moves the position back to the start.
class FormatParser {
public:
    FormatParser(std::string_view text, std::size_t maxCount) : s_(text), max_(maxCount) {}

    bool run(std::vector<SubfieldFormat>& out)
    {
        skipSpaces();
        if (!list(out, 0))
            return false;
        skipSpaces();
        // list also stops at a closing parenthesis that it did not open, so a text such as "A)" is
        // caught here.
        if (i_ != s_.size())
            return fail("unexpected text after the format controls");
        return true;
    }
    const std::string& error() const { return error_; }

private:
    // Keeps the first message, the one nearest the cause, and returns false so that a caller can
    // report and give up in one statement.
    bool fail(std::string message)
    {
        if (error_.empty())
            error_ = std::move(message);
        return false;
    }
    bool at(char c) const { return i_ < s_.size() && s_[i_] == c; }
    bool atDigit() const { return i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_])); }
    void skipSpaces()
    {
        while (i_ < s_.size() && s_[i_] == ' ')
            ++i_;
    }
    bool number(long& value)
    {
        if (!atDigit())
            return fail("a number is missing in the format controls");
        value = 0;
        while (atDigit()) {
            value = value * 10 + (s_[i_++] - '0');
            // Checked after each digit, so value stays at or below 10000009 and cannot overflow
            // even a 32-bit long.
            if (value > kMaxNumber)
                return fail("a number in the format controls is too large");
        }
        return true;
    }

    // Items separated by commas, up to a closing parenthesis or the end.
    bool list(std::vector<SubfieldFormat>& out, int depth)
    {
        if (depth > kMaxDepth)
            return fail("format controls nest too deeply");
        for (;;) {
            skipSpaces();
            // An empty list is accepted, and so is a comma before the closing parenthesis: "(A,)"
            // gives one format.
            if (i_ >= s_.size() || at(')'))
                return true;
            if (!item(out, depth))
                return false;
            skipSpaces();
            if (at(','))
                ++i_;
            else if (i_ < s_.size() && !at(')'))
                return fail("a comma is missing in the format controls");
        }
    }

    // Adds the group to out repeat times. The size is checked before anything is copied, and inner
    // groups meet the same limit, so nested counts such as 1000(1000(A)) fail without filling
    // memory. The sum is made in double, where the product cannot overflow.
    bool append(std::vector<SubfieldFormat>& out, const std::vector<SubfieldFormat>& group, long repeat)
    {
        if (group.empty())
            return true;
        if (static_cast<double>(out.size()) + static_cast<double>(group.size()) * repeat >
            static_cast<double>(max_))
            return fail("the format controls give more formats than the field has subfields");
        for (long r = 0; r < repeat; ++r)
            out.insert(out.end(), group.begin(), group.end());
        return true;
    }

    // Collects a group or a single format in a list of its own, then lets append copy it out. For
    // "2(A,I(3))" the inner list holds A and I(3), and out receives A, I(3), A, I(3).
    bool item(std::vector<SubfieldFormat>& out, int depth)
    {
        long repeat = 1;
        if (atDigit() && !number(repeat))
            return false;
        if (repeat == 0)
            return fail("a repeat count of zero in the format controls");
        std::vector<SubfieldFormat> group;
        if (at('(')) {
            ++i_;
            if (!list(group, depth + 1))
                return false;
            if (!at(')'))
                return fail("a parenthesis is not closed in the format controls");
            ++i_;
        } else {
            SubfieldFormat f;
            if (!atom(f))
                return false;
            group.push_back(f);
        }
        return append(out, group, repeat);
    }

    // Without a parenthesis the width stays 0, which marks a variable-length subfield. count
    // refuses an explicit zero, which would otherwise read as variable length.
    bool width(SubfieldFormat& f)
    {
        if (!at('('))
            return true;
        long w = 0;
        if (!count(w, "a width is not closed in the format controls",
                   "a width of zero in the format controls"))
            return false;
        f.width = static_cast<int>(w);
        return true;
    }

    // A non-zero count in parentheses, the parser at the opening one.
    bool count(long& n, const char* unclosed, const char* zero)
    {
        ++i_;
        if (!number(n))
            return false;
        if (!at(')'))
            return fail(unclosed);
        ++i_;
        if (n == 0)
            return fail(zero);
        return true;
    }

    // Reads what follows the letter: one type digit, then the width in bytes. "b12" is type 1 with
    // width 2, an unsigned little-endian integer of two bytes. The type is taken as a single
    // character first, because number would read 12 as one value.
    bool binary(SubfieldFormat& f, bool bigEndian)
    {
        if (!atDigit())
            return fail("a binary format without its type");
        const char type = s_[i_++];
        long w = 0;
        if (!number(w))
            return false;
        f.bigEndian = bigEndian;
        f.width = static_cast<int>(w);
        switch (type) {
        case '1':
            f.kind = FormatKind::Unsigned;
            break;
        case '2':
            f.kind = FormatKind::Signed;
            break;
        case '4':
            f.kind = FormatKind::Float;
            if (w != 4 && w != 8)
                return fail("a binary float must have 4 or 8 bytes");
            return true;
        default:
            return fail(std::string("unsupported binary format type ") + type);
        }
        if (w != 1 && w != 2 && w != 4 && w != 8)
            return fail("a binary integer must have 1, 2, 4 or 8 bytes");
        return true;
    }

    // C and S share the kinds of A and R, so FormatText writes them back as A and R.
    bool atom(SubfieldFormat& f)
    {
        if (i_ >= s_.size())
            return fail("a format is missing in the format controls");
        const char c = s_[i_++];
        switch (c) {
        case 'A':
        case 'C':
            f.kind = FormatKind::Text;
            return width(f);
        case 'I':
            f.kind = FormatKind::Integer;
            return width(f);
        case 'R':
        case 'S':
            f.kind = FormatKind::Real;
            return width(f);
        case 'b':
            return binary(f, false);
        case 'B':
            if (at('(')) {
                f.kind = FormatKind::Bits;
                long n = 0;
                if (!count(n, "a bit count is not closed in the format controls",
                           "a bit string of zero bits"))
                    return false;
                f.bits = static_cast<int>(n);
                // Rounded up to whole bytes: B(40) takes 5 bytes and B(41) takes 6.
                f.width = static_cast<int>((n + 7) / 8);
                return true;
            }
            return binary(f, true);
        default:
            return fail(std::string("unsupported format '") + c + "'");
        }
    }

    std::string_view s_;
    std::size_t i_ = 0;
    std::size_t max_;
    std::string error_;
};

// The caller may pass null when it does not want the message.
void setError(std::string* error, std::string message)
{
    if (error)
        *error = std::move(message);
}

} // namespace

std::optional<std::vector<SubfieldFormat>> ParseFormatControls(std::string_view text, std::size_t maxCount,
                                                               std::string* error)
{
    std::vector<SubfieldFormat> out;
    FormatParser parser(text, maxCount);
    // *error is written on failure only, so an older message in it survives a success.
    if (!parser.run(out)) {
        setError(error, parser.error());
        return std::nullopt;
    }
    return out;
}

// The result reads back through the parser as the same format: a big-endian signed integer of 4
// bytes gives "B24".
std::string FormatText(const SubfieldFormat& f)
{
    const std::string w = f.width ? "(" + std::to_string(f.width) + ")" : "";
    switch (f.kind) {
    case FormatKind::Text:
        return "A" + w;
    case FormatKind::Integer:
        return "I" + w;
    case FormatKind::Real:
        return "R" + w;
    case FormatKind::Bits:
        return "B(" + std::to_string(f.bits) + ")";
    case FormatKind::Unsigned:
        return std::string(f.bigEndian ? "B" : "b") + "1" + std::to_string(f.width);
    case FormatKind::Signed:
        return std::string(f.bigEndian ? "B" : "b") + "2" + std::to_string(f.width);
    case FormatKind::Float:
        return std::string(f.bigEndian ? "B" : "b") + "4" + std::to_string(f.width);
    }
    return "A";
}

// The first match wins when a label occurs twice.
int FieldDefn::indexOf(std::string_view subfield) const
{
    for (std::size_t i = 0; i < subfields.size(); ++i)
        if (subfields[i].name == subfield)
            return static_cast<int>(i);
    return -1;
}

bool FieldDefn::parse(std::string* error)
{
    // Starts afresh so that a definition can be parsed again after its texts change. After a
    // failure, subfields may hold labels with default formats and must not be used.
    subfields.clear();
    repeatStart = 0;
    // The subfields come from the formats alone here; with no labels to bound their number, a
    // fixed limit of 64 applies.
    if (structure == DataStructure::Elementary) {
        // The array descriptor of an elementary field is not a list of labels (the file control field
        // keeps its tag pairs there).
        auto formats = ParseFormatControls(formatControls, 64, error);
        if (!formats)
            return false;
        for (const SubfieldFormat& f : *formats)
            subfields.push_back({std::string(), f});
        repeatStart = subfields.size();
        return true;
    }
    std::string_view labels = arrayDescriptor;
    bool repeats = false;
    if (!labels.empty() && labels.front() == '*') {
        repeats = true;
        labels.remove_prefix(1);
    }
    if (labels.empty()) {
        setError(error, "field " + tag + " has no subfield labels");
        return false;
    }
    for (;;) {
        const std::size_t bang = labels.find('!');
        // When no mark is left, substr takes the whole rest. An empty label between two marks
        // still makes a subfield, which keeps the later labels in step with their formats.
        subfields.push_back({std::string(labels.substr(0, bang)), SubfieldFormat{}});
        if (bang == std::string_view::npos)
            break;
        labels.remove_prefix(bang + 1);
    }
    // With a leading star the group covers all labels; otherwise the start lies past the last one
    // and repeating() is false.
    repeatStart = repeats ? 0 : subfields.size();
    if (formatControls.empty() || formatControls == "()")
        return true; // no formats: every subfield is variable-length text
    std::string message;
    // The label count is the limit, so surplus formats already fail in the parser, and the
    // comparison below catches a shortage.
    auto formats = ParseFormatControls(formatControls, subfields.size(), &message);
    if (!formats) {
        setError(error, "field " + tag + ": " + message);
        return false;
    }
    if (formats->size() != subfields.size()) {
        setError(error, "field " + tag + " has " + std::to_string(subfields.size()) + " subfields but " +
                            std::to_string(formats->size()) + " formats");
        return false;
    }
    for (std::size_t i = 0; i < subfields.size(); ++i)
        subfields[i].format = (*formats)[i];
    return true;
}

// Writes the two texts as a file would carry them and parses them. Labels RCNM and RCID with A(2)
// and I(10) become "RCNM!RCID" and "(A(2),I(10))". An empty subfield list fails in parse for want
// of labels.
std::optional<FieldDefn> FieldDefn::make(std::string tag, std::string name,
                                         const std::vector<std::pair<std::string, std::string>>& subfields,
                                         bool repeating, DataType type, std::string* error)
{
    FieldDefn d;
    d.tag = std::move(tag);
    d.name = std::move(name);
    d.structure = repeating ? DataStructure::Array : DataStructure::Vector;
    d.type = type;
    d.arrayDescriptor = repeating ? "*" : "";
    d.formatControls = "(";
    for (std::size_t i = 0; i < subfields.size(); ++i) {
        if (i) {
            d.arrayDescriptor += '!';
            d.formatControls += ',';
        }
        d.arrayDescriptor += subfields[i].first;
        d.formatControls += subfields[i].second;
    }
    d.formatControls += ')';
    if (!d.parse(error))
        return std::nullopt;
    return d;
}

// Both texts are kept as given; for this structure parse looks at the format controls alone.
std::optional<FieldDefn> FieldDefn::makeElementary(std::string tag, std::string name, DataType type,
                                                   std::string arrayDescriptor, std::string formatControls,
                                                   std::string* error)
{
    FieldDefn d;
    d.tag = std::move(tag);
    d.name = std::move(name);
    d.structure = DataStructure::Elementary;
    d.type = type;
    d.arrayDescriptor = std::move(arrayDescriptor);
    d.formatControls = std::move(formatControls);
    if (!d.parse(error))
        return std::nullopt;
    return d;
}

} // namespace iso8211
