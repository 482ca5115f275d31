#include "xmlbinding/RoutingMetrics.h"

#include "xmlbinding/RoutingChildren.h"

namespace SWRouting {

// ---- items

xmlBBase* sw_double::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<sw_double>(target, "sw_double");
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

xmlBBase* DoubleMetric::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<DoubleMetric>(target, "DoubleMetric");
    if (!t)
        return nullptr;
    Advice_.cloneTo(t, t->Advice_);
    t->Value = Value;
    return t;
}

void DoubleMetric::parseContent(xmlBContext& c)
{
    readWrappedList(Advice_, this, c, "Advice", "ArrayOfDouble");
    xmlReadRequiredNumber(c, "Value", Value);
}

void DoubleMetric::writeContent(xmlBBuffer& b) const
{
    writeWrappedList(b, Advice_, "Advice");
    xmlWriteNumberValue(b, "Value", Value);
}

xmlBBase* BoolMetric::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<BoolMetric>(target, "BoolMetric");
    if (!t)
        return nullptr;
    Advice_.cloneTo(t, t->Advice_);
    t->Value = Value;
    return t;
}

void BoolMetric::parseContent(xmlBContext& c)
{
    readWrappedList(Advice_, this, c, "Advice", "ArrayOfBoolean");
    if (c.requireTag("Value"))
        readBooleanValue(c, "Value", Value);
}

void BoolMetric::writeContent(xmlBBuffer& b) const
{
    writeWrappedList(b, Advice_, "Advice");
    writeBooleanValue(b, "Value", Value);
}

} // namespace SWRouting
