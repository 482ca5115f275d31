// Checking and applying the print format of calibration report lines.
#include "chartengine/ReportFormat.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <locale.h>

namespace {

enum class Kind { Text, Decimal, Integer };
// Conversions take the arguments strictly in this order, so this table, kDefault and the switch in
// Line must change together. A wrong entry would let Parse accept a conversion whose type differs
// from the value Line passes to snprintf.
constexpr Kind kArguments[] = {Kind::Text,    Kind::Text,    Kind::Decimal, Kind::Decimal, Kind::Decimal,
                               Kind::Integer, Kind::Integer, Kind::Integer, Kind::Decimal, Kind::Text};
constexpr std::size_t kArgumentCount = sizeof(kArguments) / sizeof(kArguments[0]);
constexpr int kMaxWidth = 64;

// Only the bare conversion letter is matched: "%ld" and "%*d" are refused because 'l' and '*' fit
// no kind.
bool Fits(char conversion, Kind kind)
{
    switch (kind) {
    case Kind::Text:
        return conversion == 's';
    case Kind::Decimal:
        return std::strchr("fFeEgG", conversion) != nullptr;
    case Kind::Integer:
        return conversion == 'd' || conversion == 'i';
    }
    return false;
}

// Numbers are written with a decimal point whatever the process locale says.
locale_t ClassicLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// The conversion must have passed Parse, since snprintf cannot check the type of the value itself.
template <class T> std::string Print(const std::string& conversion, T value)
{
    // uselocale affects the calling thread alone, so other threads keep their locale; the previous
    // one has to be put back before returning.
    const locale_t previous = uselocale(ClassicLocale());
    char buffer[160];
    const int n = std::snprintf(buffer, sizeof buffer, conversion.c_str(), value);
    uselocale(previous);
    // snprintf returns the length the full text would have had. For a 300-character token it
    // returns 300, and the minimum cuts the copy to the 159 characters really in the buffer.
    return n < 0 ? std::string()
                 : std::string(buffer, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1));
}

} // namespace

ReportFormat::ReportFormat(const std::string& format)
{
    if (!Parse(format)) {
        usesDefault_ = true;
        Parse(kDefault);
    }
}

// Cuts the format into pieces of literal text plus one conversion. "A %s|%5s%%" becomes {"A ",
// "%s"}, {"|", "%5s"} and the tail {"%", ""}.
bool ReportFormat::Parse(const std::string& format)
{
    // Clearing first drops what a refused format left behind when the constructor parses the
    // default after it.
    pieces_.clear();
    Piece current;
    std::size_t argument = 0;
    std::size_t i = 0;
    while (i < format.size()) {
        if (format[i] != '%') {
            current.literal += format[i++];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            current.literal += '%';
            i += 2;
            continue;
        }
        std::size_t j = i + 1;
        while (j < format.size() && std::strchr("-+ 0#", format[j]))
            ++j;
        int width = 0;
        while (j < format.size() && format[j] >= '0' && format[j] <= '9')
            width = width * 10 + (format[j++] - '0');
        int precision = 0;
        if (j < format.size() && format[j] == '.') {
            ++j;
            while (j < format.size() && format[j] >= '0' && format[j] <= '9')
                precision = precision * 10 + (format[j++] - '0');
        }
        // The argument count is tested before the table is indexed, so an eleventh conversion is
        // refused without reading past the end. A format ending in a lone '%' stops at the first
        // test. Fewer than ten conversions are accepted.
        if (j >= format.size() || argument >= kArgumentCount || width > kMaxWidth || precision > kMaxWidth ||
            !Fits(format[j], kArguments[argument]))
            return false;
        current.conversion = format.substr(i, j + 1 - i);
        pieces_.push_back(std::move(current));
        current = Piece();
        ++argument;
        i = j + 1;
    }
    if (format.empty())
        return false;
    // The tail is pushed even without text; its empty conversion tells Line to consume no argument
    // for it.
    pieces_.push_back(std::move(current));
    return true;
}

std::string ReportFormat::Line(const tagCOLOURTABLE& e, const std::string& marker) const
{
    std::string line;
    std::size_t argument = 0;
    for (const Piece& piece : pieces_) {
        line += piece.literal;
        if (piece.conversion.empty())
            continue;
        // Counts conversions, not pieces, keeping the cases in step with kArguments.
        switch (argument++) {
        case 0:
            line += Print(piece.conversion, e.token.c_str());
            break;
        case 1:
            line += Print(piece.conversion, e.name.c_str());
            break;
        case 2:
            line += Print(piece.conversion, e.x);
            break;
        case 3:
            line += Print(piece.conversion, e.y);
            break;
        case 4:
            line += Print(piece.conversion, e.L);
            break;
        case 5:
            line += Print(piece.conversion, static_cast<int>(e.R));
            break;
        case 6:
            line += Print(piece.conversion, static_cast<int>(e.G));
            break;
        case 7:
            line += Print(piece.conversion, static_cast<int>(e.B));
            break;
        case 8:
            line += Print(piece.conversion, e.difference);
            break;
        default:
            line += Print(piece.conversion, marker.c_str());
            break;
        }
    }
    return line;
}
