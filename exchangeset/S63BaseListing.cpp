// BASE media entries and lists: register lines, STATUS.LST lines, load, save and the missing-base test.
#include "exchangeset/S63BaseListing.h"

#include "common/DayCountDate.h"
#include "common/StrTok.h"
#include "exchangeset/S63FileNames.h"
#include "exchangeset/S63Results.h"
#include "platform/win/AtomicFile.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace {

// Decimal value of a text, or `fallback` when it is not a whole number.
int ToInt(const std::string& text, int fallback)
{
    // Needed because strtol leaves `end` at the terminator for an empty text too, which would pass
    // below as the number 0.
    if (text.empty())
        return fallback;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    return *end == 0 ? static_cast<int>(value) : fallback;
}

// yyyymmdd: false when out of bounds; throws for an impossible calendar date inside them.
bool ParseDate(const std::string& text, double& date)
{
    if (text.size() != 8)
        return false;
    const int year = ToInt(text.substr(0, 4), 0);
    const int month = ToInt(text.substr(4, 2), 0);
    const int day = ToInt(text.substr(6, 2), 0);
    // The day is held only against 31, so "20230230" passes here and is caught by the encoding
    // below. It then throws, and the parsers report an exception instead of their own format code.
    if (year == 0 || month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    if (!EncodeDayCountDate(year, month, day, date))
        throw std::invalid_argument("impossible date");
    return true;
}

// Makes a writable, zero-terminated copy for the tokenizer. The callers hold it in a local
// variable for as long as they read fields.
std::vector<char> Buffer(const std::string& line)
{
    std::vector<char> buffer(line.begin(), line.end());
    buffer.push_back(0);
    return buffer;
}

} // namespace

// Builds the map key, such as "GBB03" for server "GB", kind "B", number 3. Week and date are left
// out, so a newer issue of the same medium replaces the older one. Entries that cannot form a key
// share the placeholder.
std::string S63_BaseEntry::Key() const
{
    if (dataServerCode.size() < 2 || kind.size() != 1 || number < 0 || number > 99)
        return "??B00";
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02d", number);
    return dataServerCode.substr(0, 2) + kind + digits;
}

bool S63_BaseEntry::IsValid() const
{
    return s63names::Trimmed(dataServerCode).size() == 2 && s63names::Trimmed(week).size() >= 7 &&
           number > 0 && (kind == "B" || kind == "M");
}

// A date that cannot be decoded gives an empty line, which SaveToFile leaves out.
std::string S63_BaseEntry::ToLine() const
{
    DateTimeParts parts;
    if (!DecodeDayCountDate(date, parts))
        return {};
    char day[16];
    std::snprintf(day, sizeof day, "%04d%02d%02d", parts.year, parts.month, parts.day);
    return dataServerCode + "," + week + "," + day + "," + kind + "," + std::to_string(number);
}

// Reads the form ToLine writes. Fields are stored as they are parsed, so after a failure the entry
// is partly filled and must be discarded.
int S63_BaseEntry::FromLine(const std::string& line)
{
    try {
        // The shortest line has 2 + 7 + 8 + 1 + 1 characters in its fields and 4 commas, 23 in
        // all.
        if (line.size() < 23)
            return s63::kInvalidArgument;
        auto buffer = Buffer(line);
        CStrTok tok;
        // An empty field has to arrive as a token so that it can be refused; if it were skipped,
        // the later fields would move up one place.
        tok.keepEmpty = true;
        const char* field = tok.SetText(buffer.data(), ",");
        if (!field || std::string(field).size() != 2)
            return -57;
        dataServerCode = field;
        field = tok.NextToken(",");
        if (!field || !*field || std::string(field).size() > 10)
            return -57;
        week = field;
        field = tok.NextToken(",");
        if (!field || !ParseDate(field, date))
            return -57;
        field = tok.NextToken(",");
        if (!field || (std::string(field) != "B" && std::string(field) != "M"))
            return -57;
        kind = field;
        field = tok.NextToken(",");
        if (!field || (number = ToInt(field, -1)) == -1)
            return -57;
        return 0;
    } catch (...) {
        return s63::kException;
    }
}

// The field order differs from the register line: kind and number come first in one field, so
// "B12" gives kind "B" and number 12, followed by server code, week, description and date.
int S63_BaseEntry::FromStatusLine(const std::string& line)
{
    try {
        if (line.size() < 25)
            return s63::kInvalidArgument;
        auto buffer = Buffer(line);
        CStrTok tok;
        tok.keepEmpty = true;
        const char* field = tok.SetText(buffer.data(), ",");
        if (!field || std::string(field).size() < 2)
            return -58;
        kind = std::string(field, 1);
        number = ToInt(field + 1, -1);
        if ((kind != "B" && kind != "M") || number <= 0)
            return -58;
        field = tok.NextToken(",");
        if (!field || std::string(field).size() != 2)
            return -58;
        dataServerCode = field;
        field = tok.NextToken(",");
        if (!field || !*field || std::string(field).size() > 10)
            return -58;
        week = field;
        // FindMissing compares weeks as text, so the underscore form is brought to the hyphen form
        // here.
        for (char& c : week)
            if (c == '_')
                c = '-';
        field = tok.NextToken(",'");
        if (!field)
            return -58;
        description = s63names::Trimmed(field);
        // An empty token or a lone comma means that the description is quoted. It is then read up
        // to the next quote, which keeps commas inside the quotes as part of the text.
        if (description.empty() || description == ",") {
            field = tok.NextToken("'");
            if (!field)
                return -58;
            description = s63names::Trimmed(field);
        }
        field = tok.NextToken(",'");
        if (!field)
            return -58;
        std::string dateText = field;
        // After a closing quote the separating comma can show up in the same way, and the date is
        // then the next field.
        if (dateText.empty() || dateText == ",") {
            field = tok.NextToken(",");
            if (!field)
                return -58;
            dateText = field;
        }
        if (!ParseDate(dateText, date))
            return -58;
        return 0;
    } catch (...) {
        return s63::kException;
    }
}

// `statusRead` must go with the entries, or FindMissing would treat an emptied list as one read
// from a medium.
void S63_BaseListing::Erase()
{
    entries.clear();
    statusRead = false;
}

// The old entries are dropped before the file is opened, and the first bad line ends the load with
// the entries before it kept. On a negative result the content is therefore incomplete. For a
// repeated key the last line wins.
int S63_BaseListing::LoadFromFile(const std::string& path)
{
    try {
        std::error_code ec;
        if (path.empty() || !std::filesystem::is_regular_file(path, ec))
            return s63::kInvalidArgument;
        Erase();
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return -57;
        std::string line;
        while (std::getline(in, line)) {
            // The stream is binary, so the carriage return that SaveToFile writes is still at the
            // end of the line.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            S63_BaseEntry entry;
            if (const int rc = entry.FromLine(line); rc < 0)
                return rc;
            entries[entry.Key()] = entry;
        }
        return 0;
    } catch (...) {
        return s63::kException;
    }
}

int S63_BaseListing::SaveToFile(const std::string& path) const
{
    try {
        std::string text;
        for (const auto& [key, entry] : entries) {
            const std::string line = entry.ToLine();
            if (!line.empty())
                text += line + "\r\n";
        }
        // The whole text is built first and handed over in one write, so an error while formatting
        // leaves the existing file untouched.
        return WriteFileAtomically(QString::fromStdString(path), text) ? 0 : -57;
    } catch (...) {
        return s63::kException;
    }
}

// Reads the list of base media an update medium relies on. A missing file gives `kSkipped`, a
// malformed one -58. `statusRead` is set only at the very end, so entries left by a failed read
// are ignored by FindMissing.
int S63_BaseListing::ReadStatusList(const std::string& path)
{
    try {
        if (path.empty())
            return s63::kInvalidArgument;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec))
            return s63::kSkipped;
        Erase();
        std::ifstream in(path, std::ios::binary);
        std::string line;
        if (!std::getline(in, line))
            return -58;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The header has fixed columns, not separators. The bounds test matters because substr
        // throws when the start lies beyond the end of a short line.
        const auto column = [&line](std::size_t from, std::size_t count) {
            return from < line.size() ? s63names::Trimmed(line.substr(from, count)) : std::string();
        };
        const std::string type = s63names::Upper(column(12, 10));
        // Requires a two-character code, at least seven characters in the next column and "UPDATE"
        // in the type, in upper or lower case.
        if (s63names::Trimmed(line).size() < 30 || column(0, 2).size() != 2 || column(2, 10).size() < 7 ||
            type.find("UPDATE") == std::string::npos)
            return -58;
        bool lastGood = true;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            S63_BaseEntry entry;
            // One unreadable line, even a blank one, rejects the whole list, since a partial list
            // would hide required media.
            if (entry.FromStatusLine(line) != 0) {
                lastGood = false;
                break;
            }
            entries[entry.Key()] = entry;
        }
        if (entries.empty() || !lastGood)
            return -58;
        statusRead = true;
        return 0;
    } catch (...) {
        return s63::kException;
    }
}

// Returns a copy; an unknown key gives a default entry, not an error.
S63_BaseEntry S63_BaseListing::Get(const std::string& key) const
{
    const auto it = entries.find(key);
    return it == entries.end() ? S63_BaseEntry{} : it->second;
}

bool S63_BaseListing::Put(const S63_BaseEntry& entry)
{
    if (!entry.IsValid())
        return false;
    entries[entry.Key()] = entry;
    return true;
}

// Compares this list of held media with the `required` status list and collects the descriptions
// of those to be loaded first. Returns true when nothing is missing, and also when no status list
// was read, as there is then nothing to require.
bool S63_BaseListing::FindMissing(const S63_BaseListing& required, std::vector<std::string>& missing,
                                  const std::set<std::string>& wanted) const
{
    missing.clear();
    if (!required.statusRead || required.entries.empty())
        return true;
    for (const auto& [key, need] : required.entries) {
        const auto it = entries.find(need.Key());
        // A held medium counts as outdated only if its date is earlier and its week differs; an
        // earlier date with the same week is accepted.
        const bool absent =
            it == entries.end() || (it->second.date < need.date && it->second.week != need.week);
        // `wanted` holds kind and unpadded number without the server code, so "B3" and not
        // "GBB03". Absent media outside this set are not reported.
        if (absent && wanted.count(need.kind + std::to_string(need.number)))
            missing.push_back(need.description);
    }
    return missing.empty();
}
