// The shape the routing classes share: an element written and read under its own name,
// or, when its parent names it, under the tags the parent passes (its default name when none are).
#pragma once

#include "xmlbinding/RoutingChildTable.h"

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

enum class ChildOrder { Rows, Any };

// An element whose content is T's child rows, T::children(): read in row order or in any order, written
// and deep-copied by the rows. className names T in the message about a failed allocation.
template <typename T> class TableElement : public Element {
public:
    xmlBBase* deepClone(xmlBBase* target) const override
    {
        return cloneChildren(target, className_, self(), T::children());
    }
    void parseContent(xmlBContext& context) override
    {
        if (order_ == ChildOrder::Any)
            readChildrenInAnyOrder(static_cast<T&>(*this), context, T::children());
        else
            readChildren(static_cast<T&>(*this), context, T::children());
    }
    void writeContent(xmlBBuffer& buffer) const override { writeChildren(buffer, self(), T::children()); }

protected:
    TableElement(int typeId, const char* name, const char* className, bool parentNamed = false,
                 ChildOrder order = ChildOrder::Rows)
        : Element(typeId, name, parentNamed), className_(className), order_(order)
    {
    }

private:
    const T& self() const { return static_cast<const T&>(*this); }

    const char* className_;
    ChildOrder order_;
};

} // namespace SWRouting
