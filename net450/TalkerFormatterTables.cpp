// The talker and formatter tables and the classifications built on their codes.
#include "net450/TalkerFormatterTables.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>

namespace {

// Turns a talker or formatter into its position in a fixed-width text table and sorts the
// resulting codes into replaceable ones and data categories. FindEntry searches the table as one
// string and divides the offset of the hit by the entry width: "?AP" at offset 3 of the talker
// table gives 3 / 3 + 1 = 2. The code lists hold such positions, so inserting a table entry shifts
// the codes behind it and the lists have to follow.
int FindEntry(const char* table, const char* key, int width)
{
    const char* hit = std::strstr(table, key);
    return hit ? static_cast<int>(hit - table) / width + 1 : 0;
}

} // namespace

int TalkerCode(char a, char b)
{
    const char key[] = {'?', a, b, '\0'};
    // A NUL would shorten the key and match just the beginning of an entry. '?' marks where
    // entries start, so it may not appear as a talker character.
    if (a == '\0' || b == '\0' || a == '?' || b == '?')
        return 0;
    return FindEntry(TalkerTable, key, 3);
}

int FormatterCode(char start, const char* formatter)
{
    if (!formatter || std::strlen(formatter) < 3)
        return 0;
    const char key[] = {start, '?', '?', formatter[0], formatter[1], formatter[2], '\0'};
    for (int i = 0; i < 3; ++i)
        if (formatter[i] == '?')
            return 0;
    if (start == '?')
        return 0;
    return FindEntry(FormatterTable, key, 6);
}

namespace {

// The codes of the replaceable formatters.
constexpr int kReplaceableFormatters[] = {20, 23, 26, 31, 33, 34, 35, 36, 37, 38, 39, 41, 42, 43, 58, 59, 60,
                                          64, 67, 68, 69, 70, 71, 73, 74, 79, 89, 92, 94, 95, 98, 99, 106};

// The formatters of each category; the others are of category 0.
struct FormatterCategoryCodes {
    int category;
    std::initializer_list<int> codes;
};

const FormatterCategoryCodes kFormatterCategories[] = {
    {1, {26, 31, 33, 34, 35, 36, 37, 38, 39, 40, 69, 98, 106}},
    {2, {42, 43, 71, 79}},
    {3, {89, 92, 94}},
    {4, {2, 3, 4, 6, 7, 12, 18, 50, 51, 52, 53, 54, 55, 77, 90, 91, 97}},
    {5, {64, 74, 80, 81, 84, 85}},
    {6, {19, 20, 23, 58, 59, 60, 95, 96}},
    {7, {27, 32, 66, 70, 72, 73, 82, 83, 103}},
    {8, {kProprietaryCode}},
    {9, {62, 63, 67, 68, 75, 102, 114}},
};

} // namespace

bool IsReplaceableFormatter(int code)
{
    return std::find(std::begin(kReplaceableFormatters), std::end(kReplaceableFormatters), code) !=
           std::end(kReplaceableFormatters);
}

int FormatterCategory(int code)
{
    for (const FormatterCategoryCodes& c : kFormatterCategories) {
        if (std::find(c.codes.begin(), c.codes.end(), code) != c.codes.end())
            return c.category;
    }
    // Codes in no list end here, kQueryCode among them.
    return 0;
}

const char* TransmissionGroupPortText(int port)
{
    static const char* const kTexts[] = {"60001", "60002", "60003", "60004", "60005", "60006",
                                         "60007", "60008", "60009", "60010", "60011", "60012",
                                         "60013", "60014", "60015", "60016"};
    // The index is the distance from 60001, so the texts must stay in port order without gaps.
    if (port >= 60001 && port <= 60016)
        return kTexts[port - 60001];
    return port == 999 ? "99999" : "00000";
}
