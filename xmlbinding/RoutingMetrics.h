// Value holders of the routing response: the double and boolean items, arrays of them, and the metrics
// (a value with advice: a list of arrays of values) that the leg dynamics elements are made of.
#pragma once

#include "xmlbinding/RoutingElement.h"

namespace SWRouting {

class sw_double : public Element {
public:
    sw_double() : Element(7841, "double") {}
    xmlBBase* deepClone(xmlBBase* target) const override;
    void parseBody(xmlBContext& context) override;
    void writeContent(xmlBBuffer& buffer) const override;

    double value = 0;
};

class boolean_element : public Element {
public:
    boolean_element() : Element(7840, "boolean") {}
    xmlBBase* deepClone(xmlBBase* target) const override;
    void parseBody(xmlBContext& context) override;
    void writeContent(xmlBBuffer& buffer) const override;

    int value = 0; // 0 false, anything else true
};

class ArrayOfDoubleType : public Element {
public:
    ArrayOfDoubleType() : Element(7819, "ArrayOfDouble") {}
    xmlBBase* deepClone(xmlBBase* target) const override;
    void parseContent(xmlBContext& context) override;
    void writeContent(xmlBBuffer& buffer) const override;

    void addDouble(sw_double* d) { doubleItems_.add(this, d); }
    int getDoubleCount() const { return doubleItems_.count(); }
    sw_double* getDoubleAt(int i) const { return doubleItems_.at(i); }

private:
    xmlBList<sw_double> doubleItems_;
};

class ArrayOfBooleanType : public Element {
public:
    ArrayOfBooleanType() : Element(7822, "ArrayOfBoolean") {}
    xmlBBase* deepClone(xmlBBase* target) const override;
    void parseContent(xmlBContext& context) override;
    void writeContent(xmlBBuffer& buffer) const override;

    void addBoolean(boolean_element* b) { booleanItems_.add(this, b); }
    int getBooleanCount() const { return booleanItems_.count(); }
    boolean_element* getBooleanAt(int i) const { return booleanItems_.at(i); }

private:
    xmlBList<boolean_element> booleanItems_;
};

// Named by its parent (Longitudinal, LossOfStabIndex, Amplitude, ...); DoubleMetric by default.
class DoubleMetric : public TableElement<DoubleMetric> {
public:
    DoubleMetric() : TableElement(7818, "DoubleMetric", "DoubleMetric", true) {}
    static ChildRows<DoubleMetric> children();

    void addAdvice(ArrayOfDoubleType* a) { Advice_.add(this, a); }
    int getAdviceCount() const { return Advice_.count(); }
    ArrayOfDoubleType* getAdviceAt(int i) const { return Advice_.at(i); }

    double Value = 0;

private:
    xmlBList<ArrayOfDoubleType> Advice_;
};

// Named by its parent (SurfAndBroach, SyncRolling); BoolMetric by default.
class BoolMetric : public TableElement<BoolMetric> {
public:
    BoolMetric() : TableElement(7821, "BoolMetric", "BoolMetric", true) {}
    static ChildRows<BoolMetric> children();

    void addAdvice(ArrayOfBooleanType* a) { Advice_.add(this, a); }
    int getAdviceCount() const { return Advice_.count(); }
    ArrayOfBooleanType* getAdviceAt(int i) const { return Advice_.at(i); }

    int Value = 0;

private:
    xmlBList<ArrayOfBooleanType> Advice_;
};

} // namespace SWRouting
