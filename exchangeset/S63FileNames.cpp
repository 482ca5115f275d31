// Names of cell, signature and AIO files.
#include "exchangeset/S63FileNames.h"

#include <cctype>

namespace s63names {

// Turns chart file names into related names and classifies them, all by plain text tests on fixed
// positions. Both file-name predicates first require the numbered shape checked by NumberedName.
// The two name conversions share MapThird with their letter tables swapped, so each undoes the
// other. The functions keep no state and can be called in any order.
int LeadingNumber(const std::string& text, int fallback)
{
    std::size_t i = 0;
    long long value = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && value < 1000000000)
        value = value * 10 + (text[i++] - '0');
    return i == 0 ? fallback : static_cast<int>(value);
}

int WholeNumber(const std::string& text)
{
    // Nine digits are the limit because 999999999 still fits an int, so std::stoi cannot overflow
    // here.
    if (text.empty() || text.size() > 9)
        return -1;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return -1;
    return std::stoi(text);
}

std::string Trimmed(const std::string& text)
{
    std::size_t first = 0, last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= ' ')
        ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ')
        --last;
    return text.substr(first, last - first);
}

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace s63names

namespace {

// At least 12 characters, "." fourth from the end and a numeric extension.
bool NumberedName(const std::string& name)
{
    // The length test comes first: it makes both the index from the end and the callers' look at
    // name[2] valid.
    return name.size() >= 12 && name[name.size() - 4] == '.' &&
           s63names::WholeNumber(name.substr(name.size() - 3)) >= 0;
}

std::string MapThird(const std::string& name, const char* from, const char* to)
{
    if (name.size() != 8)
        return {};
    std::string out = name;
    // The tables pair up by position, so "1" becomes "I" and "8" becomes "P". A third character
    // not in the table, such as "7", leaves the name unchanged.
    for (int i = 0; from[i]; ++i)
        if (out[2] == from[i]) {
            out[2] = to[i];
            break;
        }
    return out;
}

} // namespace

bool IsSignatureFileName(const std::string& name)
{
    if (!NumberedName(name))
        return false;
    const std::string letters = "IJKLMNPQ";
    return letters.find(name[2]) != std::string::npos;
}

bool IsAIOFileName(const std::string& name)
{
    if (!NumberedName(name))
        return false;
    return name.compare(2, 2, "80") == 0 || name[2] == 'P' || name[2] == 'Q';
}

std::string CellToSignatureName(const std::string& name)
{
    return MapThird(name, "12345689", "IJKLMNPQ");
}

std::string SignatureToCellName(const std::string& name)
{
    return MapThird(name, "IJKLMNPQ", "12345689");
}

std::string PadCrcText(const std::string& text, std::size_t width)
{
    // An empty text stays empty instead of turning into zeros; "1A2B" with width 8 becomes
    // "00001A2B".
    if (text.empty() || text.size() >= width)
        return text;
    return std::string(width - text.size(), '0') + text;
}
