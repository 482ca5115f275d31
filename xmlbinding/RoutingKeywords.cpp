/*
 * Converts between the fixed words of the weather-routing XML and integer codes, and reads
 * booleans in several spellings. Reading goes through a KeywordScan on the caller's context: the
 * current letter picks a word, take() consumes it and the rest is matched as text. Words that
 * share a beginning have their own readers, called from readKeyword. The codes stand as literals
 * in the readers and must agree with the word order in table(), which keywordName uses for the way
 * back.
 */
#include "xmlbinding/RoutingKeywords.h"

#include <array>
#include <initializer_list>
#include <span>
#include <tuple>

namespace SWRouting {

namespace {

// Code n is the entry at index n - 1, so moving or inserting a word shifts codes that the readers
// hold as literals: "GC" at index 1 is code 2. The arrays are static because the span only refers
// to them.
std::span<const char* const> table(Keywords k)
{
    static const char* const legType[] = {"RL", "GC", "Transit"};
    static const char* const waypointType[] = {"User", "Opt", "Perf", "Stop"};
    static const char* const calculationStatus[] = {"Idle", "Running", "CompletedWithSuccess",
                                                    "CompletedWithError"};
    static const char* const accuracy[] = {"High", "Normal", "Low"};
    static const char* const spread[] = {"Wide", "Normal", "Narrow"};
    static const char* const priority[] = {"FixedTargetArrivalTime", "ShortestSailingTime",
                                           "LowestFuelConsumption", "LowestTotalCost"};
    static const char* const requestType[] = {"EvaluateRoute", "EvaluateRouteWithDynamics", "OptimizeRoute",
                                              "OptimizeRouteWithDynamics"};
    static const char* const boolean[] = {"false", "true"};
    switch (k) {
    case Keywords::LegType:
        return legType;
    case Keywords::WaypointType:
        return waypointType;
    case Keywords::CalculationStatus:
        return calculationStatus;
    case Keywords::OptimizerAccuracy:
        return accuracy;
    case Keywords::OptimizerGeographicSpread:
        return spread;
    case Keywords::OptimizerPriority:
        return priority;
    case Keywords::RequestType:
        return requestType;
    case Keywords::Boolean:
        return boolean;
    }
    return {};
}

} // namespace

namespace {

// One keyword read letter by letter from the context: take() consumes the letter decided on; quiet()
// matches a rest that gives 0 when it does not follow; loud() matches a rest whose absence is an error
// while the code still stands.
struct KeywordScan {
    xmlBContext& c;
    void take() const
    {
        c.advance();
        c.eofCheck();
    }
    bool quiet(const char* rest) const { return c.matchText(rest); }
    bool loud(const char* rest) const
    {
        if (!c.matchText(rest))
            c.setError(std::string("String expected: ") + rest + "\n");
        return true;
    }
    int fail(const char* message) const
    {
        c.setError(message);
        return 0;
    }
    // A first letter, then a quiet rest.
    int word(char first, const char* rest, int code) const
    {
        // -1 means another first letter with nothing consumed, so the next word can be tried; 0
        // means the letter was taken but the rest did not follow.
        if (c.current() != static_cast<unsigned char>(first))
            return -1;
        take();
        return quiet(rest) ? code : 0;
    }
};

// The first word whose initial fits settles the result, even when its rest is wrong, so the words
// of one list need different initials. 0 covers both a wrong rest and no fitting initial.
int firstOf(const KeywordScan& s, std::initializer_list<std::tuple<char, const char*, int>> words)
{
    for (const auto& [first, rest, code] : words)
        if (const int v = s.word(first, rest, code); v >= 0)
            return v;
    return 0;
}

int readRequestType(const KeywordScan& s)
{
    // Each plain word is followed in the table by its WithDynamics form, hence code + 1:
    // "OptimizeRouteWithDynamics" first gives 3, then W and "ithDynamics" make it 4.
    int code = firstOf(s, {{'E', "valuateRoute", 1}, {'O', "ptimizeRoute", 3}});
    if (code == 0 || s.c.current() != 'W')
        return code;
    s.take();
    return s.quiet("ithDynamics") ? code + 1 : code;
}

int readCalculationStatus(const KeywordScan& s)
{
    // Neither word listed begins with C, so on a C firstOf consumes nothing and gives 0, and the
    // Completed words are read below.
    if (const int v = firstOf(s, {{'I', "dle", 1}, {'R', "unning", 2}}); v > 0 || s.c.current() != 'C')
        return v;
    s.take();
    if (!s.quiet("ompletedWith"))
        return 0;
    if (s.c.current() == 'S')
        return s.take(), s.loud("uccess"), 3;
    if (s.c.current() == 'E')
        return s.take(), s.loud("rror"), 4;
    return s.fail("Other character expected (113)");
}

int readGeographicSpread(const KeywordScan& s)
{
    if (s.c.current() != 'N')
        return firstOf(s, {{'W', "ide", 1}});
    // Normal and Narrow part only at the second letter, so N is taken before choosing: "Narrow"
    // goes N, a, "rrow" and gives 3.
    s.take();
    if (s.c.current() == 'o')
        return s.take(), s.loud("rmal"), 2;
    if (s.c.current() == 'a')
        return s.take(), s.loud("rrow"), 3;
    return s.fail("Other character expected (121)");
}

int readPriority(const KeywordScan& s)
{
    if (s.c.current() != 'L')
        return firstOf(s, {{'F', "ixedTargetArrivalTime", 1}, {'S', "hortestSailingTime", 2}});
    s.take();
    // A wrong stem quietly gives 0, but after a full "Lowest" any letter other than F or T is an
    // error.
    if (!s.quiet("owest"))
        return 0;
    if (s.c.current() == 'F')
        return s.take(), s.loud("uelConsumption"), 3;
    if (s.c.current() == 'T')
        return s.take(), s.loud("otalCost"), 4;
    return s.fail("Other character expected (126)");
}

} // namespace

int readKeyword(Keywords k, xmlBContext& c)
{
    const KeywordScan s{c};
    switch (k) {
    case Keywords::LegType:
        if (c.current() == 'R' || c.current() == 'G') {
            // Both values depend on the first letter, so they are fixed before take() moves the
            // context on.
            const char second = c.current() == 'R' ? 'L' : 'C';
            const int code = c.current() == 'R' ? 1 : 2;
            s.take();
            if (c.current() != static_cast<unsigned char>(second))
                return 0;
            s.take();
            return code;
        }
        return firstOf(s, {{'T', "ransit", 3}});
    case Keywords::WaypointType:
        return firstOf(s, {{'U', "ser", 1}, {'O', "pt", 2}, {'P', "erf", 3}, {'S', "top", 4}});
    case Keywords::CalculationStatus:
        return readCalculationStatus(s);
    case Keywords::OptimizerAccuracy:
        return firstOf(s, {{'H', "igh", 1}, {'N', "ormal", 2}, {'L', "ow", 3}});
    case Keywords::OptimizerGeographicSpread:
        return readGeographicSpread(s);
    case Keywords::OptimizerPriority:
        return readPriority(s);
    case Keywords::RequestType:
        return readRequestType(s);
    case Keywords::Boolean:
        return firstOf(s, {{'f', "alse", 1}, {'t', "rue", 2}});
    }
    return 0;
}

const char* keywordName(Keywords k, int code)
{
    const auto names = table(k);
    // Code 0 and codes past the table give the empty text. For OptimizerAccuracy, code 3 still
    // passes, as the table has 3 words, and names[2] is "Low".
    return code >= 1 && code <= static_cast<int>(names.size()) ? names[static_cast<std::size_t>(code - 1)]
                                                               : "";
}

int readBoolean(xmlBContext& c)
{
    const KeywordScan s{c};
    // A missing rest sets an error, but the caller still returns its value, so the result counts
    // only together with hasError().
    const auto letters = [&c](std::initializer_list<char> rest) {
        std::string text;
        for (char l : rest)
            text += l;
        if (!c.matchText(text.c_str()))
            c.setError("String expected: " + text + "\n");
    };
    const auto optional = [&s, &c](char l) {
        if (c.current() == static_cast<unsigned char>(l))
            s.take();
    };
    const int first = c.current();
    if (first != '0' && first != '1' && first != 't' && first != 'T' && first != 'f' && first != 'F' &&
        first != 'y' && first != 'Y' && first != 'n' && first != 'N' && first != 'o' && first != 'O')
        return s.fail("Other character expected (170)");
    s.take();
    switch (first) {
    case '0':
        return 0;
    case '1':
        return 1;
    case 't':
        letters({'r', 'u', 'e'});
        return 1;
    case 'T':
        // The second letter fixes the case of the remainder: "TRUE" and "True" pass, while "TRue"
        // takes T and R and then fails on "UE".
        if (c.current() == 'R')
            return s.take(), letters({'U', 'E'}), 1;
        if (c.current() == 'r')
            return s.take(), letters({'u', 'e'}), 1;
        return s.fail("Other character expected (155)");
    case 'f':
        s.loud("alse");
        return 0;
    case 'F':
        if (c.current() == 'A')
            return s.take(), letters({'L', 'S', 'E'}), 0;
        if (c.current() == 'a')
            return s.take(), letters({'l', 's', 'e'}), 0;
        s.fail("Other character expected (167)");
        return 0;
    case 'y':
    case 'Y': {
        const bool lower = first == 'y';
        // Short forms count too: y, ye and yes all give 1, if the later letters have the case of
        // the first. A letter that does not fit stays unread.
        if (c.current() == (lower ? 'e' : 'E')) {
            s.take();
            optional(lower ? 's' : 'S');
        }
        return 1;
    }
    case 'n':
        optional('o');
        return 0;
    case 'N':
        optional('O');
        return 0;
    default: {
        // 'o' or 'O': on or off.
        const bool lower = first == 'o';
        if (c.current() == 'n' || (!lower && c.current() == 'N'))
            return s.take(), 1;
        // Both f's must be the same letter: "OFF" takes F, finds F again and takes it, while "OFf"
        // sets an error and still returns 0.
        for (const char* f = lower ? "f" : "Ff"; *f; ++f) {
            if (c.current() != static_cast<unsigned char>(*f))
                continue;
            s.take();
            if (c.current() != static_cast<unsigned char>(*f))
                c.setError(std::string("Char expected: ") + *f + "\n");
            else
                s.take();
            return 0;
        }
        return s.fail(lower ? "Other character expected (146)" : "Other character expected (161)");
    }
    }
}

int readBooleanAt(xmlBContext& c, int start, int length, bool& valid)
{
    const int here = c.getPos();
    c.setPos(start);
    const int value = readBoolean(c);
    // Stopping short is invalid too: "truex" with length 5 ends at start + 4. An error already in
    // the context before the call also makes valid false.
    valid = !c.hasError() && c.getPos() == start + length;
    c.setPos(here);
    return value;
}

} // namespace SWRouting
