// The shape the routing classes share: an element written and read under its own name,
// or, when its parent names it, under the tags the parent passes (its default name when none are).
#pragma once

#include "xmlbinding/XmlBindingRuntime.h"

namespace SWRouting {

class Element : public xmlBBase {
public:
    void write(xmlBBuffer& buffer, const char* startTag, const char* endTag, int level) const override;
    void parseBody(xmlBContext& context) override;
    // The name whose end tag closes the element being parsed; only a parent-named class takes it.
    void setClosingTag(std::string tag) { closingTag_ = std::move(tag); }

protected:
    Element(int typeId, const char* name, bool parentNamed = false)
        : xmlBBase(typeId), name_(name), parentNamed_(parentNamed)
    {
    }

private:
    const char* name_;
    bool parentNamed_;
    std::string closingTag_;
};

} // namespace SWRouting
