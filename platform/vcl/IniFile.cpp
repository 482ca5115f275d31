// Ini files with the class library's semantics.
#include "platform/vcl/IniFile.h"
#include "platform/sys/Hex.h"

#include "platform/win/Cp1252.h"
#include "platform/win/IniDocument.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

namespace {

// Parses the whole text or nothing: a stray character, a missing digit or a value that does not
// fit gives nullopt, which the readers turn into their default.
std::optional<int> ParseInteger(std::string_view s)
{
    bool hex = false;
    bool negative = false;
    // A sign is accepted before '$' but not before "0x": "-$10" gives -16, while "-0x10" goes to
    // the other branch and fails at the 'x'. A bare "0x" fails the same way.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        hex = true;
        s.remove_prefix(2);
    } else {
        if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
            negative = s[0] == '-';
            s.remove_prefix(1);
        }
        if (!s.empty() && s[0] == '$') {
            hex = true;
            s.remove_prefix(1);
        }
    }
    if (s.empty())
        return std::nullopt;
    std::uint64_t n = 0;
    for (char c : s) {
        const int d = hex ? HexDigitValue(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
        if (d < 0)
            return std::nullopt;
        n = n * (hex ? 16 : 10) + static_cast<std::uint64_t>(d);
        // Testing after each digit keeps n within 32 bits, so the next multiplication by 16 or 10
        // cannot overflow the 64-bit value.
        if (n > 0xFFFFFFFFull)
            return std::nullopt;
    }
    if (hex) {
        // Hexadecimal spells the 32 bits.
        const auto bits = static_cast<std::uint32_t>(n);
        // "$FFFFFFFF" gives -1. Negating as unsigned wraps without undefined behaviour, so "-$1"
        // gives -1 too.
        const auto value = static_cast<std::int32_t>(negative ? 0u - bits : bits);
        return value;
    }
    const std::int64_t value = negative ? -static_cast<std::int64_t>(n) : static_cast<std::int64_t>(n);
    // The loop lets decimals up to 4294967295 through, so the signed range is tested here:
    // "-2147483648" passes, "2147483648" does not.
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<double> ParseFloat(std::string_view s)
{
    // from_chars takes no leading '+', so one is removed here; a second one is refused below.
    if (!s.empty() && s[0] == '+')
        s.remove_prefix(1);
    if (s.empty() || s[0] == '+')
        return std::nullopt;
    double d = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), d, std::chars_format::general);
    // The number must use up the text, so "1.5x" is refused. from_chars also reads "INF" and
    // "NAN", so the finite test makes those texts from FloatToText read back as the default.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(d))
        return std::nullopt;
    return d;
}

bool HasLineBreak(std::string_view s)
{
    return s.find_first_of("\r\n") != std::string_view::npos;
}

void CheckNames(std::string_view section, std::string_view ident)
{
    // The key is judged without its outer blanks, so " ;a" is refused like ";a". The empty test
    // must stay ahead of the key[0] tests.
    const std::string_view key = TrimBlanks(ident);
    if (HasLineBreak(section) || key.empty() || HasLineBreak(key) ||
        key.find('=') != std::string_view::npos || key[0] == '[' || key[0] == ';')
        throw IniFileError("invalid ini section or key name");
}

} // namespace

std::string IniFile::CleanValue(std::string_view raw)
{
    std::string_view v = TrimBlanks(raw);
    // The length test keeps a lone quote from counting as both ends of a pair. Blanks inside the
    // quotes survive, because trimming is done before the quotes go.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}

std::string IniFile::FloatToText(double value)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";
    char buf[64];
    // Fifteen digits hide the binary rounding error, so 0.1 is not written with a long tail. The
    // longest result, with sign and three-digit exponent, is far shorter than the buffer.
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    std::string s(buf, r.ptr);
    const std::size_t e = s.find('e');
    if (e != std::string::npos) {
        // "1e+20" -> "1E20", "1.5e-07" -> "1.5E-7"
        std::string exponent = s.substr(e + 1);
        const bool negative = exponent[0] == '-';
        exponent.erase(0, exponent.find_first_not_of("+-"));
        // Drops leading zeros but keeps the last digit: "07" becomes "7". The minimum also covers
        // an exponent of zeros only, where the search finds nothing.
        exponent.erase(0, std::min(exponent.find_first_not_of('0'), exponent.size() - 1));
        s = s.substr(0, e) + "E" + (negative ? "-" : "") + exponent;
    }
    // Negative zero, and only that, arrives here as "-0".
    if (s == "-0")
        s = "0";
    return s;
}

std::string IniFile::ReadString(std::string_view section, std::string_view ident, std::string_view def) const
{
    const auto doc = SharedIniDocument(fileName_);
    // The pointer leads into the document, so doc is held until the value has been copied out.
    const std::string* raw = doc->FindValue(section, ident);
    return raw ? CleanValue(*raw) : std::string(def);
}

int IniFile::ReadInteger(std::string_view section, std::string_view ident, int def) const
{
    return ParseInteger(ReadString(section, ident, "")).value_or(def);
}

bool IniFile::ReadBool(std::string_view section, std::string_view ident, bool def) const
{
    // The default travels through ReadInteger as 1 or 0. A stored 2 therefore reads as true, while
    // a word such as "yes" is no integer and gives the default.
    return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

double IniFile::ReadFloat(std::string_view section, std::string_view ident, double def) const
{
    return ParseFloat(ReadString(section, ident, "")).value_or(def);
}

void IniFile::WriteString(std::string_view section, std::string_view ident, std::string_view value)
{
    CheckNames(section, ident);
    // A line break left in the value would end its line early and turn the rest into a line of its
    // own.
    std::string clean(value);
    for (char& c : clean) {
        if (c == '\r' || c == '\n')
            c = ' ';
    }
    const bool ok = EditIniFile(fileName_, [&](IniDocument& doc) {
        doc.SetValue(section, ident, clean);
        return true;
    });
    if (!ok)
        throw IniFileError("Unable to write to " + ToCp1252(fileName_));
}

void IniFile::WriteInteger(std::string_view section, std::string_view ident, int value)
{
    WriteString(section, ident, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view ident, bool value)
{
    WriteString(section, ident, value ? "1" : "0");
}

void IniFile::WriteFloat(std::string_view section, std::string_view ident, double value)
{
    WriteString(section, ident, FloatToText(value));
}

bool IniFile::SectionExists(std::string_view section) const
{
    return !ReadSection(section).empty();
}

bool IniFile::ValueExists(std::string_view section, std::string_view ident) const
{
    return SharedIniDocument(fileName_)->FindValue(section, ident) != nullptr;
}

std::vector<std::string> IniFile::ReadSection(std::string_view section) const
{
    const auto doc = SharedIniDocument(fileName_);
    std::vector<std::string> keys;
    for (const IniDocument::Line* line : doc->Entries(section))
        keys.push_back(line->key);
    return keys;
}

std::vector<std::string> IniFile::ReadSections() const
{
    return SharedIniDocument(fileName_)->SectionNames();
}

std::vector<std::string> IniFile::ReadSectionValues(std::string_view section) const
{
    const auto doc = SharedIniDocument(fileName_);
    std::vector<std::string> lines;
    // The stored value is still raw, with its blanks and quotes, so it is cleaned here to agree
    // with ReadString.
    for (const IniDocument::Line* line : doc->Entries(section))
        lines.push_back(line->key + "=" + CleanValue(line->value));
    return lines;
}

void IniFile::EraseSection(std::string_view section)
{
    const bool ok = EditIniFile(fileName_, [&](IniDocument& doc) { return doc.EraseSection(section); });
    if (!ok)
        throw IniFileError("Unable to write to " + ToCp1252(fileName_));
}

void IniFile::DeleteKey(std::string_view section, std::string_view ident)
{
    EditIniFile(fileName_, [&](IniDocument& doc) { return doc.DeleteKey(section, ident); });
}
