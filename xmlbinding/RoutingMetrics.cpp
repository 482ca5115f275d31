/*
 * Copies, reads and writes the response's values at three levels: items, arrays of items and
 * metrics. Items and arrays do each step by hand, while metrics only supply a table of children. A
 * metric's Advice is a list of arrays and each array a list of items, so a double in it lies under
 * Advice, ArrayOfDouble and double.
 */
#include "xmlbinding/RoutingMetrics.h"

#include "xmlbinding/RoutingChildren.h"

namespace SWRouting {

// ---- items

xmlBBase* sw_double::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<sw_double>(target, "sw_double");
    // The target can be null; then nothing is copied and null is returned.
    if (t)
        t->value = value;
    return t;
}

void sw_double::parseBody(xmlBContext& c)
{
    // The element is a simple value: its text, then its end tag.
    xmlReadNumberValue(c, "double", value);
}

void sw_double::writeContent(xmlBBuffer& b) const
{
    writeXmlDouble(b, value);
}

xmlBBase* boolean_element::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<boolean_element>(target, "boolean_element");
    if (t)
        t->value = value;
    return t;
}

void boolean_element::parseBody(xmlBContext& c)
{
    readBooleanValue(c, "boolean", value);
}

void boolean_element::writeContent(xmlBBuffer& b) const
{
    // Any value but 0 counts as true, so 2 is written as TRUE, in capitals, unlike the words of
    // the Boolean keyword table.
    b.putText(value ? "TRUE" : "FALSE");
}

// ---- arrays

xmlBBase* ArrayOfDoubleType::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<ArrayOfDoubleType>(target, "ArrayOfDoubleType");
    if (t)
        doubleItems_.cloneTo(t, t->doubleItems_);
    return t;
}

void ArrayOfDoubleType::parseContent(xmlBContext& c)
{
    // This name and the one sw_double is constructed with must agree, or written items could not
    // be read back.
    doubleItems_.readEach(this, c, "double", [] { return createElement<sw_double>(); });
}

void ArrayOfDoubleType::writeContent(xmlBBuffer& b) const
{
    doubleItems_.writeAll(b);
}

xmlBBase* ArrayOfBooleanType::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<ArrayOfBooleanType>(target, "ArrayOfBooleanType");
    if (t)
        booleanItems_.cloneTo(t, t->booleanItems_);
    return t;
}

void ArrayOfBooleanType::parseContent(xmlBContext& c)
{
    booleanItems_.readEach(this, c, "boolean", [] { return createElement<boolean_element>(); });
}

void ArrayOfBooleanType::writeContent(xmlBBuffer& b) const
{
    booleanItems_.writeAll(b);
}

// ---- metrics

ChildRows<DoubleMetric> DoubleMetric::children()
{
    using M = DoubleMetric;
    static constexpr ChildRow<M> rows[] = {
        {"Advice", wrappedList<&M::Advice_>("ArrayOfDouble"), xmlBOccurs::Optional}, {"Value", &M::Value}};
    return rows;
}

ChildRows<BoolMetric> BoolMetric::children()
{
    using M = BoolMetric;
    // Value is an int, so boolean() is what marks it as a truth value and not a number.
    static constexpr ChildRow<M> rows[] = {
        {"Advice", wrappedList<&M::Advice_>("ArrayOfBoolean"), xmlBOccurs::Optional},
        {"Value", boolean(&M::Value)}};
    return rows;
}

} // namespace SWRouting
