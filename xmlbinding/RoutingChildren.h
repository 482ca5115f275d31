// The element children of the routing classes as table members: own-named and parent-named children
// and wrapped lists, each made by the routing factory when read.
#pragma once

#include "xmlbinding/RoutingChildTable.h"
#include "xmlbinding/SWRoutingAcceptor.h"

namespace SWRouting {

template <typename T> T* createElement()
{
    return SWRoutingAcceptor_::instance().factory().create<T>();
}

// A child that its parent names, its start tag consumed: read closed by its tag.
template <typename T>
void parseNamedChild(xmlBChild<T>& child, xmlBBase* owner, xmlBContext& c, const char* tag)
{
    child.parse(owner, c, [tag] { return withClosingTag(createElement<T>(), tag); });
}

template <typename T>
void readNamedChild(xmlBChild<T>& child, xmlBBase* owner, xmlBContext& c, const char* tag)
{
    if (c.matchTag(tag))
        parseNamedChild(child, owner, c, tag);
}

template <typename T> void writeNamedChild(xmlBBuffer& b, const xmlBChild<T>& child, const char* tag)
{
    if (!child)
        return;
    const std::string name(tag);
    child.write(b, ("<" + name).c_str(), ("</" + name + ">").c_str());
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

// The owner and item class of a child or list member.
template <typename M> struct ChildSlot;
template <typename O, typename C> struct ChildSlot<xmlBChild<C> O::*> {
    using Owner = O;
    using Item = C;
};
template <typename O, typename C> struct ChildSlot<xmlBList<C> O::*> {
    using Owner = O;
    using Item = C;
};

template <auto M> using SlotOwner = typename ChildSlot<decltype(M)>::Owner;
template <auto M> using SlotItem = typename ChildSlot<decltype(M)>::Item;

// A child under its own name.
template <auto M, typename T = SlotOwner<M>> constexpr ElementMember<T> element()
{
    return {[](T& owner, xmlBContext& c, const char*, const char*) {
                (owner.*M).parse(&owner, c, [] { return createElement<SlotItem<M>>(); });
            },
            [](const T& owner, xmlBBuffer& b, const char*) { (owner.*M).write(b); },
            [](const T& from, T& to) { (from.*M).cloneTo(to.*M); }};
}

// A child its parent names: read closed by the row's tag, written under it.
template <auto M, typename T = SlotOwner<M>> constexpr ElementMember<T> namedElement()
{
    return {[](T& owner, xmlBContext& c, const char* tag, const char*) {
                parseNamedChild(owner.*M, &owner, c, tag);
            },
            [](const T& owner, xmlBBuffer& b, const char* tag) { writeNamedChild(b, owner.*M, tag); },
            [](const T& from, T& to) { (from.*M).cloneTo(to.*M); }};
}

// A wrapper element, the row's tag, holding items; a wrapper without items makes no list and is not
// written back.
template <auto M, typename T = SlotOwner<M>> constexpr ElementMember<T> wrappedList(const char* item)
{
    return {[](T& owner, xmlBContext& c, const char* tag, const char* itemTag) {
                (owner.*M).readEach(&owner, c, itemTag, [] { return createElement<SlotItem<M>>(); });
                c.requireEnd(tag);
            },
            [](const T& owner, xmlBBuffer& b, const char* tag) { writeWrappedList(b, owner.*M, tag); },
            [](const T& from, T& to) { (from.*M).cloneTo(&to, to.*M); }, item};
}

} // namespace SWRouting
