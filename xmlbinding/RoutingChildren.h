// Reading and writing the kinds of child the response-side routing classes have: optional own-named
// and parent-named element children, wrapped lists and mandatory numbers.
#pragma once

#include "xmlbinding/RoutingValues.h"
#include "xmlbinding/SWRoutingAcceptor.h"

namespace SWRouting {

template <typename T> T* createElement()
{
    return SWRoutingAcceptor_::instance().factory().create<T>();
}

template <typename T> void readChild(xmlBChild<T>& child, xmlBBase* owner, xmlBContext& c, const char* tag)
{
    child.read(owner, c, tag, xmlBOccurs::Optional, [] { return createElement<T>(); });
}

// A child that its parent names: read closed by its tag, written under it.
template <typename T>
void readNamedChild(xmlBChild<T>& child, xmlBBase* owner, xmlBContext& c, const char* tag)
{
    child.read(owner, c, tag, xmlBOccurs::Optional,
               [tag] { return withClosingTag(createElement<T>(), tag); });
}

template <typename T> void writeNamedChild(xmlBBuffer& b, const xmlBChild<T>& child, const char* tag)
{
    if (!child)
        return;
    const std::string name(tag);
    child.write(b, ("<" + name).c_str(), ("</" + name + ">").c_str());
}

// A wrapper element holding items; a wrapper without items makes no list and is not written back.
template <typename T>
void readWrappedList(xmlBList<T>& list, xmlBBase* owner, xmlBContext& c, const char* wrapper,
                     const char* item)
{
    if (!c.matchTag(wrapper))
        return;
    list.readEach(owner, c, item, [] { return createElement<T>(); });
    c.requireEnd(wrapper);
}

template <typename T> void writeWrappedList(xmlBBuffer& b, const xmlBList<T>& list, const char* wrapper)
{
    if (list.count() == 0)
        return;
    b.putChar('<');
    b.putText(wrapper);
    b.putChar('>');
    list.writeAll(b);
    b.putText("</");
    b.putText(wrapper);
    b.putChar('>');
}

} // namespace SWRouting
