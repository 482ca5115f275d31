// Reading the fields of a received alert sentence.
#include "alerts/AlertSentenceFields.h"

#include <algorithm>

std::vector<std::string> SplitSentenceFields(std::string_view line)
{
    // The cut comes before the split, so the last field does not carry the checksum.
    const std::size_t star = line.find('*');
    if (star != std::string_view::npos)
        line = line.substr(0, star);
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        // Empty fields are kept, so positions stay fixed: "A,,B" gives three fields, a trailing
        // comma adds an empty one, and an empty line gives one empty field.
        fields.emplace_back(line.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    return fields;
}

bool ReadWholeNumber(const std::string& field, int& value)
{
    if (field.empty()) {
        value = 0;
        return true;
    }
    const bool negative = field[0] == '-';
    const std::size_t digits = field.size() - (negative ? 1 : 0);
    // Nine digits at most keep the sum within an int, the largest being 999999999. A lone minus is
    // refused too, and on failure value stays unchanged.
    if (digits == 0 || digits > 9)
        return false;
    int v = 0;
    for (std::size_t i = negative ? 1 : 0; i < field.size(); ++i) {
        if (field[i] < '0' || field[i] > '9')
            return false;
        v = v * 10 + (field[i] - '0');
    }
    value = negative ? -v : v;
    return true;
}

bool ReadLetter(const std::string& field, char& letter)
{
    if (field.size() > 1)
        return false;
    letter = field.empty() ? '\0' : field[0];
    return true;
}

std::string BlankSeparatedSentence(std::string_view line)
{
    std::string out;
    // Field 0 is never empty once filled with "0", so a blank precedes each later field. "A,,B
    // C*5F" becomes "A 0 B_C".
    for (std::string field : SplitSentenceFields(line)) {
        if (field.empty())
            field.assign(1, '0');
        std::replace(field.begin(), field.end(), ' ', '_');
        if (!out.empty())
            out += ' ';
        out += field;
    }
    return out;
}
