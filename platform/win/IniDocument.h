// The text of a Windows ini file as sections of lines, edited in place so untouched lines keep their bytes.
#pragma once

#include "platform/sys/TrimBlanks.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Names compare without regard to ASCII case. The first section of a name is the one that counts, and
// within it the first line of a key. Lines that are neither headers nor "key=value" (blank lines,
// ';' comments, stray text) are kept as they are.
class IniDocument {
public:
    struct Line {
        std::string raw;   // the line as read or as last written, without its line end
        std::string key;   // trimmed; empty for lines that are not entries
        std::string value; // everything after the first '=', untrimmed
        bool IsEntry() const { return !key.empty(); }
    };
    struct Section {
        std::string name; // trimmed text between '[' and the last ']'
        std::string headerRaw;
        std::vector<Line> lines;
    };

    // An entry line "key=value" as SetValue writes it.
    static Line MakeEntry(std::string_view key, std::string_view value);

    static IniDocument Parse(std::string_view bytes);
    // CRLF line ends, as the files are Windows files.
    std::string Serialize() const;

    bool Empty() const { return preamble_.empty() && sections_.empty(); }
    const std::vector<Section>& Sections() const { return sections_; }

    // Distinct section names in file order.
    std::vector<std::string> SectionNames() const;
    const Section* FindSection(std::string_view name) const;
    Section* FindSection(std::string_view name);
    // The entries of the first section of that name, one per key (its first line), in file order.
    std::vector<const Line*> Entries(std::string_view section) const;
    // The raw value of the key, or null.
    const std::string* FindValue(std::string_view section, std::string_view key) const;

    // Appends a section (even when one of the name exists) and returns it.
    Section& AddSection(std::string_view name);
    // Sets the key's first line in the first section of the name, or appends the key after the section's
    // last entry, adding the section at the end of the file when there is none. `value` is written as given.
    void SetValue(std::string_view section, std::string_view key, std::string_view value);
    // Removes every line of the key from the first section of the name; true when one was there.
    bool DeleteKey(std::string_view section, std::string_view key);
    // Removes every section of the name with its lines; true when one was there.
    bool EraseSection(std::string_view name);

private:
    bool bom_ = false;           // a UTF-8 byte order mark before the first line, written back
    std::vector<Line> preamble_; // lines before the first section
    std::vector<Section> sections_;
};

bool EqualsNoCase(std::string_view a, std::string_view b);

// Bounds of what is read as an ini file: a larger file, or one with a longer line, is refused whole (it reads
// as empty, is never rewritten, and the refusal is logged and given by IniRefusal).
constexpr std::size_t kMaxIniFileBytes = 8u << 20;
constexpr std::size_t kMaxIniLineBytes = 64u << 10;

enum class IniLoad { Ok, Missing, Failed };
// The document of a file; a missing file gives an empty document; an unreadable or refused one gives an
// empty document and Failed.
IniDocument LoadIniDocument(const QString& path, IniLoad* status = nullptr);
// The same document, shared: each file is read and parsed once and kept until it changes on disk or
// EditIniFile writes it, so many reads of one file cost one parse.
std::shared_ptr<const IniDocument> SharedIniDocument(const QString& path, IniLoad* status = nullptr);
// Why the file was refused at its last load ("line 12 is longer than 65536 bytes"), or empty.
std::string IniRefusal(const QString& path);

// Sections every file of that name (any folder, any letter case) holds once its program has written it, each
// line ended. A file that is empty, or ends inside a line and lacks one of them, was cut short and is refused.
// Set by the file's owner before it is read.
void RequireIniSections(const QString& fileName, std::vector<std::string> sections);

// Told once of each refusal as the file is read (path and reason), from the reading thread and with the
// ini files' lock held: it may only note the refusal. Empty: nobody is told.
using IniRefusalReporter = std::function<void(const QString& path, const std::string& reason)>;
void SetIniRefusalReporter(IniRefusalReporter reporter);

// Reads the file, lets `edit` change the document and, when it returns true, writes the file aside and
// renames it. Edits of ini files are serialised within the process, so concurrent edits of one file do not
// lose each other's changes. False when the file exists but cannot be read, or cannot be written; nothing
// is written then.
bool EditIniFile(const QString& path, const std::function<bool(IniDocument&)>& edit);
