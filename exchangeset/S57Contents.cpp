// Lines of the contents list and of the outdated list.
#include "exchangeset/S57Contents.h"

#include "common/DayCountDate.h"
#include "common/StrTok.h"
#include "exchangeset/S63FileNames.h"
#include "exchangeset/S63Results.h"

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

// Turns the semicolon-separated lines of two version lists into structs and back. Both Parse
// methods split with Fields and read counts through Number; the contents list also passes its
// dates through ListDate and DateText, which trade the text 18991231 for 1.0, the mark of an unset
// date. Parse fills the struct as it goes, so a failed call can leave some members already
// changed.
std::vector<std::string> Fields(const std::string& line)
{
    std::vector<char> buffer(line.begin(), line.end());
    buffer.push_back(0);
    CStrTok tok;
    // Empty fields must keep their place, because the callers pick fields by index.
    tok.keepEmpty = true;
    std::vector<std::string> fields;
    for (const char* field = tok.SetText(buffer.data(), ";"); field; field = tok.NextToken(";"))
        fields.emplace_back(field);
    return fields;
}

// Non-negative integer of a field; -1 when it is not one.
int Number(const std::vector<std::string>& fields, std::size_t index)
{
    if (index >= fields.size())
        return -1;
    const std::string& text = fields[index];
    const bool negative = !text.empty() && text[0] == '-';
    const int value = s63names::WholeNumber(negative ? text.substr(1) : text);
    // A minus sign is kept, so "-5" gives -5; callers must test for below zero, not for -1.
    return value < 0 ? -1 : negative ? -value : value;
}

// yyyymmdd: false when out of bounds, throws for an impossible calendar date.
bool ListDate(const std::string& text, double& date)
{
    if (text.size() != 8)
        return false;
    const int year = s63names::LeadingNumber(text.substr(0, 4), 0);
    const int month = s63names::LeadingNumber(text.substr(4, 2), 0);
    const int day = s63names::LeadingNumber(text.substr(6, 2), 0);
    if (year == 0 || month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    // 1.0 is also the default of both date members, so an unset date survives a write and a read.
    if (year == 1899 && month == 12 && day == 31) {
        date = 1.0; // a date that was never set
        return true;
    }
    if (!EncodeDayCountDate(year, month, day, date))
        throw std::invalid_argument("impossible date");
    return true;
}

std::string DateText(double date)
{
    DateTimeParts parts;
    // A date that cannot be decoded is written as unset too.
    if (date == 1.0 || !DecodeDayCountDate(date, parts))
        return "18991231";
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", parts.year, parts.month, parts.day);
    return text;
}

} // namespace

int S57_VerifyData::Parse(const std::string& line)
{
    try {
        if (line.size() < 20)
            return s63::kInvalidArgument;
        const auto fields = Fields(line);
        if (fields.empty() || fields[0].empty())
            return -64;
        cellName = fields[0];
        fileExtension = "000";
        // Number gives -1 for an index past the end, so a line with too few fields fails here
        // without touching them.
        if ((edition = Number(fields, 1)) < 0 || (updateNumber = Number(fields, 2)) < 0)
            return -64;
        // The size test comes first because ListDate is handed the fields directly; fields after
        // the seventh are ignored.
        if (fields.size() < 7 || !ListDate(fields[3], issueDate) || !ListDate(fields[4], updateDate))
            return -64;
        if ((baseEdition = Number(fields, 5)) < 0 || (baseUpdate = Number(fields, 6)) < 0)
            return -64;
        return 0;
    } catch (...) {
        return s63::kException;
    }
}

std::string S57_VerifyData::Format() const
{
    if (cellName.empty())
        return {};
    // Edition 2, update 5 gives a line like GB123456;2;5;20240115;20240310;2;0; with the base
    // edition and base update last.
    return cellName + ";" + std::to_string(edition) + ";" + std::to_string(updateNumber) + ";" +
           DateText(issueDate) + ";" + DateText(updateDate) + ";" + std::to_string(baseEdition) + ";" +
           std::to_string(baseUpdate) + ";";
}

int S57_OutdatedEntry::Parse(const std::string& line)
{
    try {
        if (line.size() < 10)
            return s63::kInvalidArgument;
        const auto fields = Fields(line);
        if (fields.size() < 6 || fields[0].empty() || fields[1].empty())
            return -65;
        dbName = fields[0];
        cellName = fields[1];
        edition = Number(fields, 2);
        updateNumber = Number(fields, 3);
        seenEdition = Number(fields, 4);
        seenUpdate = Number(fields, 5);
        // Checked together after all four are stored, so a rejected entry may hold -1 in some of
        // them.
        if (edition < 0 || updateNumber < 0 || seenEdition < 0 || seenUpdate < 0)
            return -65;
        return 0;
    } catch (...) {
        return s63::kException;
    }
}

std::string S57_OutdatedEntry::Format() const
{
    if (dbName.empty() || cellName.empty())
        return {};
    // DB1;GB123456;2;5;3;0; records edition 2 update 5 against a seen edition 3 update 0.
    return dbName + ";" + cellName + ";" + std::to_string(edition) + ";" + std::to_string(updateNumber) +
           ";" + std::to_string(seenEdition) + ";" + std::to_string(seenUpdate) + ";";
}
