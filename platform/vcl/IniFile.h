// Ini files with the class library's semantics: every call opens the file, reads or rewrites it, closes it.
#pragma once

#include <QString>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Raised when a write cannot be made, as the class library raises on a failed write.
class IniFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Texts are 8-bit (Windows-1252) as they stand in the file. Section and key names compare without regard to
// ASCII case; the first section of a name and the first line of a key count. Values read back without
// leading and trailing blanks and without one pair of surrounding double or single quotes. A missing or
// unreadable file reads as empty. Writes rewrite the file aside and rename it, keep every other line as it
// was, end lines with CRLF, and raise IniFileError when the file cannot be written (the folder must exist).
class IniFile {
public:
    explicit IniFile(QString fileName) : fileName_(std::move(fileName)) {}
    const QString& FileName() const { return fileName_; }

    std::string ReadString(std::string_view section, std::string_view ident, std::string_view def) const;
    // Decimal, "0x"/"$" hexadecimal (32 bits, two's complement); the default for anything else.
    int ReadInteger(std::string_view section, std::string_view ident, int def) const;
    // An integer; 0 is false, any other integer true; the default for anything else.
    bool ReadBool(std::string_view section, std::string_view ident, bool def) const;
    // A decimal number with '.' and an optional exponent; the default for anything else.
    double ReadFloat(std::string_view section, std::string_view ident, double def) const;

    // Line breaks in a value become blanks. A key that is empty or holds '=' or a line break, or starts with
    // '[' or ';', and a section name with a line break, raise IniFileError.
    void WriteString(std::string_view section, std::string_view ident, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view ident, int value);
    void WriteBool(std::string_view section, std::string_view ident, bool value); // "1" / "0"
    // Fifteen significant digits, shortest form: "0.1", "100", "1E20", "1.5E-7".
    void WriteFloat(std::string_view section, std::string_view ident, double value);

    // As in the class library, a section exists when it holds at least one key.
    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view ident) const;
    // The key names of the section, each once, in file order.
    std::vector<std::string> ReadSection(std::string_view section) const;
    // The section names, each once, in file order.
    std::vector<std::string> ReadSections() const;
    // "key=value" for each key of the section, values read as ReadString reads them.
    std::vector<std::string> ReadSectionValues(std::string_view section) const;

    // Removes every section of the name; raises IniFileError when the file cannot be written.
    void EraseSection(std::string_view section);
    // Removes the key; a failure to write is ignored, as in the class library.
    void DeleteKey(std::string_view section, std::string_view ident);
    // Every write is already in the file.
    void UpdateFile() {}

    // The text a value line gives: blanks trimmed, one pair of surrounding quotes removed.
    static std::string CleanValue(std::string_view raw);
    // The texts WriteFloat writes and ReadFloat reads.
    static std::string FloatToText(double value);

private:
    QString fileName_;
};

using TIniFile = IniFile;
