// Reading colour lists from palette files.
#include "chartengine/PaletteFile.h"

#include "chartengine/MapManager.h"

#include "common/StrTok.h"
#include "platform/vcl/IniFile.h"

#include <cctype>
#include <cstdlib>
#include <optional>

namespace {

constexpr std::size_t kSchemeBufferSize = 4096;

// A whole decimal number, blanks around it allowed.
std::optional<long> DecimalField(const std::string& text)
{
    std::size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t'))
        ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t'))
        --e;
    std::size_t i = b;
    if (i < e && (text[i] == '-' || text[i] == '+'))
        ++i;
    // An empty field, blanks alone or a lone sign is no number.
    if (i == e)
        return std::nullopt;
    long value = 0;
    for (; i < e; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
        if (value > 1000000000L)
            value %= 256; // keeps the value small; only its remainder by 256 counts
    }
    // The sign is looked up again at the first non-blank character, which exists because an empty
    // field has already returned.
    return text[b] == '-' ? -value : value;
}

} // namespace

std::uint32_t ParsePaletteColorToken(const std::string& token)
{
    if (token.size() >= 4 && std::toupper(static_cast<unsigned char>(token[0])) == 'R' &&
        std::toupper(static_cast<unsigned char>(token[1])) == 'G' &&
        std::toupper(static_cast<unsigned char>(token[2])) == 'B' && token[3] == '(') {
        // The numbers lie between "RGB(" and the last character.
        const std::string inner = token.size() > 5 ? token.substr(4, token.size() - 5) : std::string();
        // A part stays unset when its field is missing or malformed, which is how "RGB(10,20)"
        // ends up black.
        std::optional<long> parts[3];
        std::size_t pos = 0;
        for (int k = 0; k < 3; ++k) {
            if (pos > inner.size())
                break;
            // The third number also ends at a comma, a bracket or a carriage return, so anything
            // after it is ignored.
            const char* stops = k < 2 ? "," : ",)\r";
            const std::size_t end = inner.find_first_of(stops, pos);
            parts[k] =
                DecimalField(inner.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
            // Without a separator the position goes past the end, and the next round stops. A
            // separator at the very end leaves an empty field instead, which DecimalField refuses.
            pos = end == std::string::npos ? inner.size() + 1 : end + 1;
        }
        if (!parts[0] || !parts[1] || !parts[2])
            return 0;
        // Numbers outside 0..255 wrap rather than clamp: 300 becomes 44 and -1 becomes 255.
        const auto byte = [](long v) {
            return static_cast<std::uint32_t>(static_cast<unsigned long>(v) & 0xFF);
        };
        // Red goes in the low byte: RGB(1,2,3) gives 0x030201.
        return byte(*parts[0]) + 256u * byte(*parts[1]) + 65536u * byte(*parts[2]);
    }
    // Reading stops at the first character that is not a hexadecimal digit; an optional 0x prefix
    // is accepted.
    return static_cast<std::uint32_t>(std::strtoul(token.c_str(), nullptr, 16));
}

int ReadIniPaletteColors(int scheme, const std::string& section, std::vector<tagCMColorEntry>& colors,
                         int* startIndex, const QString& file)
{
    if (scheme < 0 || scheme >= kColorSchemeCount || file.isEmpty())
        return 0;
    const IniFile ini(file);
    // "Colors" serves only as a switch here. The number of colours comes from the list itself, so
    // a value of 16 with three tokens adds three.
    if (ini.ReadInteger(section, "Colors", 0) == 0)
        return 0;
    const int start = ini.ReadInteger(section, "StartIndex", 0);
    // Written before the list is read, so a caller can receive a start index together with a
    // return value of 0.
    if (startIndex)
        *startIndex = start;
    std::string list = ini.ReadString(section, kColorSchemeNames[scheme], "");
    // At most 4095 characters of the list are used.
    if (list.size() > kSchemeBufferSize - 1)
        list.resize(kSchemeBufferSize - 1);
    if (list.empty())
        return 0;

    CStrTok tokenizer;
    for (char* token = tokenizer.SetText(list.data(), ";"); token; token = tokenizer.NextToken(";"))
        colors.push_back({ParsePaletteColorToken(token), 0});
    tokenizer.Reset();
    // Counts the entries the caller already had in the vector as well as the new ones.
    return static_cast<int>(colors.size());
}
