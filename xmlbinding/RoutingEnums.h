// Enumeration documents of the routing vocabulary: a root element holding one keyword.
#pragma once

#include "xmlbinding/RoutingKeywords.h"
#include "xmlbinding/XmlBindingRuntime.h"

namespace SWRouting {

// Does all the work for the enumeration elements; a derived class adds only its tag, its keyword
// table and a way to create itself. The value is held as a code, and the table translates it when
// reading and writing.
class KeywordElement : public xmlBBase {
public:
    KeywordElement(int typeId, const char* tag, Keywords table) : xmlBBase(typeId), tag_(tag), table_(table)
    {
    }
    void write(xmlBBuffer& buffer, const char* startTag, const char* endTag, int level) const override;
    xmlBBase* deepClone(xmlBBase* target) const override;
    void parseBody(xmlBContext& context) override;
    const char* tag() const { return tag_; }

    int value = 0; // keyword code, 0 not set

protected:
    // Lets deepClone create the right derived class. It returns null when allocation fails, which
    // deepClone reports, so overrides must not throw for that.
    virtual KeywordElement* createEmpty() const = 0;

private:
    // Kept as a pointer, not copied; the macro below passes a string literal.
    const char* tag_;
    Keywords table_;
};

// The class name is also turned into the XML tag, so renaming a class changes the document format.
#define SWROUTING_KEYWORD_ELEMENT(Name, Id, Table)                                                           \
    class Name : public KeywordElement {                                                                     \
    public:                                                                                                  \
        Name() : KeywordElement(Id, #Name, Keywords::Table) {}                                               \
                                                                                                             \
    protected:                                                                                               \
        KeywordElement* createEmpty() const override { return new (std::nothrow) Name; }                     \
    };

// This line defines class LegTypeEnum with type id 7833, tag LegTypeEnum and table
// Keywords::LegType.
SWROUTING_KEYWORD_ELEMENT(LegTypeEnum, 7833, LegType)
SWROUTING_KEYWORD_ELEMENT(WaypointTypeEnum, 7834, WaypointType)
SWROUTING_KEYWORD_ELEMENT(CalculationStatusEnum, 7835, CalculationStatus)
SWROUTING_KEYWORD_ELEMENT(OptimizerAccuracyEnum, 7836, OptimizerAccuracy)
SWROUTING_KEYWORD_ELEMENT(OptimizerGeographicSpreadEnum, 7837, OptimizerGeographicSpread)
SWROUTING_KEYWORD_ELEMENT(OptimizerPriorityEnum, 7838, OptimizerPriority)
SWROUTING_KEYWORD_ELEMENT(RequestTypeEnum, 7839, RequestType)

#undef SWROUTING_KEYWORD_ELEMENT

} // namespace SWRouting
