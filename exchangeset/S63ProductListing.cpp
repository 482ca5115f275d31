// Reading PRODUCTS.TXT: a four-line header, then comma-separated cell lines.
#include "exchangeset/S63ProductListing.h"

#include "common/DayCountDate.h"
#include "common/StrTok.h"
#include "exchangeset/S63Results.h"

#include <fstream>
#include <stdexcept>

namespace {

// FromLine and Read both return this code, and ResultText finds its message by the same number, so
// the two must stay equal.
constexpr int kInvalidProducts = -59;

// Gives the number only when the whole text is one: "12" yields 12, while "12a" stops after two of
// three characters and yields the fallback. Empty text and values too large for an int yield it
// too, so the fallback a caller passes decides whether bad text is rejected later or accepted.
int DecimalS63ProductListing(const std::string& text, int fallback)
{
    if (text.empty())
        return fallback;
    std::size_t used = 0;
    try {
        const int value = std::stoi(text, &used, 10);
        return used == text.size() ? value : fallback;
    } catch (...) {
        return fallback;
    }
}

bool IsSectionLine(const std::string& line)
{
    return line == ":ENC" || line == ":ECS";
}

} // namespace

bool S63_ProductEntry::IsValid() const
{
    // Blanks are trimmed from a copy, so "GB " counts as two characters here while Key() still
    // uses the stored code. The empty product that Get returns for an unknown key fails on its
    // empty code.
    std::string code = dataServerCode;
    while (!code.empty() && code.back() == ' ')
        code.pop_back();
    while (!code.empty() && code.front() == ' ')
        code.erase(0, 1);
    return code.size() == 2 && !cellName.empty() && edition >= 0 && updateNumber >= 0;
}

// Members are filled as the checks pass, so a failure leaves the entry half written; Read then
// drops it.
int S63_ProductEntry::FromLine(const std::string& line, const std::string& code, bool rewriteSecondMedium)
{
    try {
        if (line.size() <= 64)
            return kInvalidProducts;
        dataServerCode = code;
        std::vector<char> buffer(line.begin(), line.end());
        buffer.push_back(0);
        CStrTok tok;
        // Empty columns must count as fields, or the fixed positions 0 to 4 and 34 used below
        // would shift.
        tok.keepEmpty = true;
        std::vector<std::string> fields;
        // Once 35 fields are held no further token is requested, so the rest of the line stays in
        // the tokenizer for the replacement loop.
        for (char* t = tok.SetText(buffer.data(), ","); t; t = fields.size() < 35 ? tok.NextToken(",") : nullptr)
            fields.emplace_back(t);
        if (fields.size() < 35)
            return kInvalidProducts;
        std::string name = fields[0];
        if (name.size() < 5)
            return kInvalidProducts;
        for (std::size_t at; (at = name.find(".000")) != std::string::npos;)
            name.erase(at, 4);
        cellName = name;
        if (fields[1].size() != 8)
            return kInvalidProducts;
        issueDateText = fields[1];
        if (fields[2].empty())
            return kInvalidProducts;
        // Text that is no whole number becomes -1 and rejects the line; for the update number
        // below it becomes 0 and is accepted.
        edition = DecimalS63ProductListing(fields[2], -1);
        if (edition < 0 && edition != -2)
            return kInvalidProducts;
        updateDateText = fields[3];
        updateNumber = DecimalS63ProductListing(fields[4], 0);
        location = fields[34];
        // "M2;B3" becomes "M1;B3". The loop ends because the new text never contains "M2;" again.
        if (rewriteSecondMedium)
            for (std::size_t at; (at = location.find("M2;")) != std::string::npos;)
                location.replace(at, 3, "M1;");
        // The rest of the line: replacement cells, cut at "," or ";".
        replacements.clear();
        // keepEmpty is still on, so neighbouring separators give empty tokens, which are skipped.
        for (char* t = tok.NextToken(",;"); t; t = tok.NextToken(",;"))
            if (*t)
                replacements.emplace_back(t);
        return 0;
    } catch (...) {
        return s63::kException;
    }
}

// The product map is not emptied first: reading a second file adds to it and overwrites equal
// keys. A header error returns before any cell line is read.
int S63_ProductListing::Read(const std::string& path, const std::string& code, bool rewriteSecondMedium)
{
    if (path.empty())
        return s63::kInvalidArgument;
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return kInvalidProducts;
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            // Binary mode keeps the carriage return of Windows line ends, which would break the
            // exact comparisons of header and section lines.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line);
        }
        if (lines.size() < 4)
            return kInvalidProducts;
        const std::string& date = lines[0];
        if (date.size() < 20 || date.compare(0, 6, ":DATE ") != 0)
            return kInvalidProducts;
        // Fixed columns: year at 6 to 9, month at 10, day at 12, hour at 15, minute at 18, hence
        // the minimum length of 20. An unreadable hour or minute becomes 0 and passes, but an
        // unreadable year, month or day fails the check below.
        const int year = DecimalS63ProductListing(date.substr(6, 4), 0),
                  month = DecimalS63ProductListing(date.substr(10, 2), 0),
                  day = DecimalS63ProductListing(date.substr(12, 2), 0),
                  hour = DecimalS63ProductListing(date.substr(15, 2), 0),
                  minute = DecimalS63ProductListing(date.substr(18, 2), 0);
        if (year == 0 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 ||
            hour < 0 || minute < 0)
            return kInvalidProducts;
        DateTimeParts parts;
        parts.year = year, parts.month = month, parts.day = day, parts.hour = hour, parts.minute = minute;
        parts.second = parts.millisecond = 0;
        // The range check lets day 31 through for every month; a date the encoder refuses gives
        // -3, not -59.
        if (!EncodeDayCountDate(parts, listingDate))
            return s63::kException;
        const std::string& version = lines[1];
        if (version.size() < 10 || version.compare(0, 9, ":VERSION ") != 0)
            return kInvalidProducts;
        if (const int v = DecimalS63ProductListing(version.substr(9), -1); v != 1 && v != 2)
            return kInvalidProducts;
        if (lines[2] == ":CONTENT FULL")
            fullContent = true;
        else if (lines[2] == ":CONTENT PARTIAL")
            fullContent = false;
        else
            return kInvalidProducts;
        if (!IsSectionLine(lines[3]))
            return kInvalidProducts;
        int result = 0;
        for (std::size_t i = 4; i < lines.size(); ++i) {
            if (IsSectionLine(lines[i]))
                continue;
            S63_ProductEntry product;
            // A bad line doesn't stop the reading: its code is remembered, a later bad line
            // replaces it, and good lines are still stored. An empty line counts as bad, being too
            // short for a cell.
            if (const int rc = product.FromLine(lines[i], code, rewriteSecondMedium); rc < 0) {
                result = rc;
                continue;
            }
            products[product.Key()] = product;
        }
        return result;
    } catch (...) {
        return s63::kException;
    }
}

S63_ProductEntry S63_ProductListing::Get(const std::string& key) const
{
    const auto found = products.find(key);
    return found == products.end() ? S63_ProductEntry() : found->second;
}
