// One section of an ini file, read and written in the value forms of the program's ini files, and the
// helpers that turn the settings record's fixed fields and flag rows into key values.
#pragma once

#include "platform/vcl/IniFile.h"
#include "platform/win/IniDocument.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <type_traits>

namespace inisection {

// The key with its number appended ("port_baud_" 3: "port_baud_3").
std::string Numbered(const char* key, int n);

// The text into a fixed field, cut to the field (or to limit characters) and padded with zeros.
template <std::size_t N> void CopyText(char (&field)[N], const std::string& text, std::size_t limit = N - 1)
{
    const std::size_t n = std::min({text.size(), N - 1, limit});
    std::memcpy(field, text.data(), n);
    std::memset(field + n, 0, N - n);
}

template <std::size_t N> std::string FieldText(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}

// One character a flag: "1" on, "0" off.
std::string FlagsText(const bool* flags, int count);
// "1" switches a flag on, any other character off; flags past the end of the text keep their state.
void TextToFlags(const std::string& text, bool* flags, int count);

// "yyyy-mm-dd hh:mm:ss"; a date out of the calendar's range as a number.
std::string DateText(double date);
// A date-time in the form DateText writes; any other text gives the default.
double TextDate(const std::string& text, double def);

// Reads the keys of one section with the file's value forms.
class Section {
public:
    Section(const IniFile& ini, const char* name) : ini_(ini), name_(name) {}
    bool Has(const std::string& key) const { return ini_.ValueExists(name_, key); }
    int Int(const std::string& key, int def) const { return ini_.ReadInteger(name_, key, def); }
    bool Bool(const std::string& key, bool def) const { return ini_.ReadBool(name_, key, def); }
    double Float(const std::string& key, double def) const { return ini_.ReadFloat(name_, key, def); }
    std::string Text(const std::string& key, const std::string& def) const
    {
        return ini_.ReadString(name_, key, def);
    }
    double Date(const std::string& key, double def) const
    {
        return Has(key) ? TextDate(Text(key, ""), def) : def;
    }
    // A value read with the current one as the default. Takes and gives the value by copy: the settings
    // record is packed, and a reference to one of its fields would be misaligned.
    template <typename T> T Get(const std::string& key, T current) const
    {
        if constexpr (std::is_same_v<T, bool>)
            return Bool(key, current);
        else
            return static_cast<T>(Int(key, static_cast<int>(current)));
    }
    void Flags(const std::string& key, bool* flags, int count) const
    {
        TextToFlags(Text(key, FlagsText(flags, count)), flags, count);
    }

private:
    const IniFile& ini_;
    const char* name_;
};

// Writes the keys of one section into the document of the file, in the value forms of IniFile.
class Writer {
public:
    Writer(IniDocument& ini, const char* name) : ini_(ini), name_(name) {}
    void Int(const std::string& key, int value) { ini_.SetValue(name_, key, std::to_string(value)); }
    void Bool(const std::string& key, bool value) { ini_.SetValue(name_, key, value ? "1" : "0"); }
    void Float(const std::string& key, double value)
    {
        ini_.SetValue(name_, key, IniFile::FloatToText(value));
    }
    // Line breaks become blanks: a value stays on its line.
    void Text(const std::string& key, std::string value)
    {
        for (char& c : value) {
            if (c == '\r' || c == '\n')
                c = ' ';
        }
        ini_.SetValue(name_, key, value);
    }
    void Date(const std::string& key, double value) { ini_.SetValue(name_, key, DateText(value)); }

private:
    IniDocument& ini_;
    const char* name_;
};

} // namespace inisection
