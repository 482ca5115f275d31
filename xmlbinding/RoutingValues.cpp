#include "xmlbinding/RoutingValues.h"

namespace SWRouting {

namespace {

std::string trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

void failAtEnd(xmlBContext& c, const char* tag)
{
    c.setError(std::string("String expected: </") + tag + ">\n");
}

// The element's trimmed text, or nothing for an empty element; the end tag is read too.
std::optional<std::string> valueText(xmlBContext& c, const char* tag)
{
    const std::optional<std::string> text = c.readCharData();
    if (c.hasError() || !text)
        return c.requireEnd(tag), std::nullopt;
    return trimmed(*text);
}

void open(xmlBBuffer& b, const char* tag)
{
    b.putChar('<');
    b.putText(tag);
    b.putChar('>');
}

void close(xmlBBuffer& b, const char* tag)
{
    b.putText("</");
    b.putText(tag);
    b.putChar('>');
}

} // namespace

void readTextValue(xmlBContext& c, const char* tag, std::optional<std::string>& value)
{
    // Text keeps its blanks.
    if (std::optional<std::string> text = c.readCharData())
        value = std::move(text);
    c.requireEnd(tag);
}

bool readNumberValue(xmlBContext& c, const char* tag, double& value)
{
    const std::optional<std::string> text = valueText(c, tag);
    if (!text)
        return false;
    std::size_t consumed;
    const double v = xmlReadDouble(*text, consumed);
    if (text->empty() || consumed != text->size()) {
        failAtEnd(c, tag);
        return false;
    }
    value = v;
    c.requireEnd(tag);
    return !c.hasError();
}

void readIntValue(xmlBContext& c, const char* tag, int& value)
{
    const std::optional<std::string> text = valueText(c, tag);
    if (!text)
        return;
    std::size_t consumed;
    const int v = xmlReadInt(*text, consumed);
    if (text->empty() || consumed != text->size())
        return failAtEnd(c, tag);
    value = v;
    c.requireEnd(tag);
}

void readKeywordValue(xmlBContext& c, const char* tag, Keywords table, int& code)
{
    const std::optional<std::string> text = valueText(c, tag);
    if (!text)
        return;
    const int v = keywordCode(table, *text);
    if (v == 0)
        return failAtEnd(c, tag);
    code = v;
    c.requireEnd(tag);
}

void readBooleanValue(xmlBContext& c, const char* tag, int& value)
{
    const std::optional<std::string> text = valueText(c, tag);
    if (!text)
        return;
    bool valid;
    const int v = readBooleanText(*text, valid);
    if (!valid)
        return c.setError("Other character expected (170)");
    value = v;
    c.requireEnd(tag);
}

void writeTextValue(xmlBBuffer& b, const char* tag, const std::optional<std::string>& value)
{
    open(b, tag);
    if (value)
        writeXmlEscaped(b, *value);
    close(b, tag);
}

void writeNumberValue(xmlBBuffer& b, const char* tag, double value)
{
    open(b, tag);
    writeXmlDouble(b, value);
    close(b, tag);
}

void writeIntValue(xmlBBuffer& b, const char* tag, int value)
{
    open(b, tag);
    b.putText(std::to_string(value));
    close(b, tag);
}

void writeKeywordValue(xmlBBuffer& b, const char* tag, Keywords table, int code)
{
    open(b, tag);
    b.putText(keywordName(table, code));
    close(b, tag);
}

void writeBooleanValue(xmlBBuffer& b, const char* tag, int value)
{
    open(b, tag);
    b.putText(value ? "true" : "false");
    close(b, tag);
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
    for (std::size_t i = 0; i < members.size() && !c.hasError(); ++i)
        if (members[i].mandatory && !seen[i])
            c.setError(std::string("Missing mandatory element in permutation: <") + members[i].tag + " [0]");
}

} // namespace SWRouting
