/*
 * Reads and writes single keyword and boolean elements, and parses content whose members come in
 * any order. The readers expect the start tag to be consumed and take the end tag themselves,
 * which lets parsePermutation match a tag and hand over to the member's read function.
 */
#include "xmlbinding/RoutingValues.h"

namespace SWRouting {

void readKeywordValue(xmlBContext& c, const char* tag, Keywords table, int& code)
{
    if (c.openContent()) {
        c.skipMisc();
        // Code 0 means no keyword was found, so the caller's value is replaced only by a real
        // code.
        if (const int v = readKeyword(table, c); v != 0 && !c.hasError())
            code = v;
    }
    // A text that is no keyword stands before the end tag.
    c.requireEnd(tag);
}

void readBooleanValue(xmlBContext& c, const char* tag, int& value)
{
    if (c.openContent()) {
        c.skipMisc();
        if (c.getPos() < c.textLength() && c.current() != '<')
            value = readBoolean(c);
    }
    c.requireEnd(tag);
}

void writeKeywordValue(xmlBBuffer& b, const char* tag, Keywords table, int code)
{
    xmlWriteValue(b, tag, keywordName(table, code));
}

void writeBooleanValue(xmlBBuffer& b, const char* tag, int value)
{
    // Takes a plain boolean, not a Boolean keyword code: code 1, which means false, would be
    // written as TRUE.
    xmlWriteValue(b, tag, value ? "TRUE" : "FALSE");
}

void parsePermutation(xmlBContext& c, std::span<const PermutationMember> members)
{
    std::vector<bool> seen(members.size());
    while (!c.hasError()) {
        const std::string name = c.nextStartName();
        std::size_t i = 0;
        while (i < members.size() && name != members[i].tag)
            ++i;
        if (i == members.size())
            break;
        if (seen[i])
            return c.setError(std::string("Duplicate element in permutation: <") + members[i].tag);
        seen[i] = true;
        c.matchTag(members[i].tag);
        members[i].read(c);
    }
    // The first missing member sets the error and ends the loop, so only that one is named.
    for (std::size_t i = 0; i < members.size() && !c.hasError(); ++i)
        if (members[i].mandatory && !seen[i])
            c.setError(std::string("Missing mandatory element in permutation: <") + members[i].tag + " [0]");
}

} // namespace SWRouting
