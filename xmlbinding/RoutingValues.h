// Simple child elements of the routing classes: a text, a number or a keyword between a start and an
// end tag, and the permutation content whose members may come in any order.
#pragma once

#include "xmlbinding/RoutingKeywords.h"
#include "xmlbinding/XmlBindingRuntime.h"

#include <functional>
#include <span>

namespace SWRouting {

// Each reads the value after its start tag was consumed, then the end tag. An empty element leaves the
// value as it was; a value that is not a keyword fails at the end tag. Texts and numbers are read and
// written by the runtime's simple child element helpers.
void readKeywordValue(xmlBContext& c, const char* tag, Keywords table, int& code);
void readBooleanValue(xmlBContext& c, const char* tag, int& value);

void writeKeywordValue(xmlBBuffer& b, const char* tag, Keywords table, int code);
// TRUE or FALSE.
void writeBooleanValue(xmlBBuffer& b, const char* tag, int value);

// A parent-named element made ready to parse under the tag its parent gives.
template <typename T> T* withClosingTag(T* element, const char* tag)
{
    if (element)
        element->setClosingTag(tag);
    return element;
}

struct PermutationMember {
    const char* tag;
    bool mandatory;
    std::function<void(xmlBContext&)> read; // after the start tag was consumed
};

// Members in any order, each at most once; an element that is no member ends the content. The mandatory
// members are then tested in the given order.
void parsePermutation(xmlBContext& c, std::span<const PermutationMember> members);

} // namespace SWRouting
