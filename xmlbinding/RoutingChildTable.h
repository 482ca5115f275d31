// A routing element's children described once, as rows of tag, member and occurrence, and walked by one
// reader, one writer and one copier. Rows stand in document order.
#pragma once

#include "xmlbinding/RoutingValues.h"

#include <span>
#include <type_traits>
#include <variant>
#include <vector>

namespace SWRouting {

// An int member read and written as a whole number, a keyword of a table or a boolean.
template <typename T> struct CodeMember {
    enum Kind { Integer, Keyword, Boolean };
    int T::*member;
    Kind kind;
    Keywords table = Keywords::Boolean;
};

template <typename T> constexpr CodeMember<T> integer(int T::*member)
{
    return {member, CodeMember<T>::Integer};
}

template <typename T> constexpr CodeMember<T> keyword(int T::*member, Keywords table)
{
    return {member, CodeMember<T>::Keyword, table};
}

template <typename T> constexpr CodeMember<T> boolean(int T::*member)
{
    return {member, CodeMember<T>::Boolean};
}

// An element child or a wrapped list, as RoutingChildren.h makes them: read once its start tag was
// consumed, written, and deep-copied.
template <typename T> struct ElementMember {
    void (*read)(T& owner, xmlBContext& context, const char* tag, const char* item);
    void (*write)(const T& owner, xmlBBuffer& buffer, const char* tag);
    void (*copy)(const T& from, T& to);
    const char* item = nullptr; // a wrapped list's item tag
};

// When a number is written. By its occurrence: a required one always, an optional one while its flag is
// set or, without a flag, when given (not 0 and a number).
enum class Written { ByOccurrence, NotZero, ANumber, FlagAndGiven };

template <typename T> struct ChildRow {
    using Member =
        std::variant<double T::*, std::optional<std::string> T::*, CodeMember<T>, ElementMember<T>>;

    const char* tag;
    Member member;
    xmlBOccurs occurs = xmlBOccurs::Required;
    // Set when a number was read (an empty element leaves it as it was).
    int T::*present = nullptr;
    Written written = Written::ByOccurrence;
};

// The rows as a parameter: the element's type alone names T.
template <typename T> using ChildRows = std::type_identity_t<std::span<const ChildRow<T>>>;

// One child's value, its start tag consumed: the value, then the end tag.
template <typename T> void readChildRow(T& element, xmlBContext& c, const ChildRow<T>& row)
{
    std::visit(
        [&](auto member) {
            using M = decltype(member);
            if constexpr (std::is_same_v<M, double T::*>) {
                if (xmlReadNumberValue(c, row.tag, element.*member) && row.present)
                    element.*row.present = 1;
            } else if constexpr (std::is_same_v<M, CodeMember<T>>) {
                int& code = element.*member.member;
                if (member.kind == CodeMember<T>::Integer)
                    xmlReadIntValue(c, row.tag, code);
                else if (member.kind == CodeMember<T>::Keyword)
                    readKeywordValue(c, row.tag, member.table, code);
                else
                    readBooleanValue(c, row.tag, code);
            } else if constexpr (std::is_same_v<M, ElementMember<T>>) {
                member.read(element, c, row.tag, member.item);
            } else {
                xmlReadTextValue(c, row.tag, element.*member);
            }
        },
        row.member);
}

// The children in row order; a required one must come.
template <typename T> void readChildren(T& element, xmlBContext& c, ChildRows<T> rows)
{
    for (const ChildRow<T>& row : rows)
        if (xmlMatchChild(c, row.tag, row.occurs))
            readChildRow(element, c, row);
}

// The children in any order, each at most once; the required ones must all come.
template <typename T> void readChildrenInAnyOrder(T& element, xmlBContext& c, ChildRows<T> rows)
{
    std::vector<PermutationMember> members;
    for (const ChildRow<T>& row : rows)
        members.push_back({row.tag, row.occurs == xmlBOccurs::Required,
                           [&element, &row](xmlBContext& c) { readChildRow(element, c, row); }});
    parsePermutation(c, members);
}

template <typename T> bool isNumberWritten(const T& element, const ChildRow<T>& row, double value)
{
    const bool flag = row.present && element.*row.present;
    const bool given = value != 0 && value == value;
    switch (row.written) {
    case Written::NotZero:
        return value != 0;
    case Written::ANumber:
        return value == value;
    case Written::FlagAndGiven:
        return flag && given;
    case Written::ByOccurrence:
        break;
    }
    if (row.occurs == xmlBOccurs::Required)
        return true;
    return row.present ? flag : given;
}

// A required value is always written (an unset text or keyword empty); an optional one when set: a text
// that is there, a code not 0, a number as isNumberWritten says. An element or list is written when there.
template <typename T> void writeChildren(xmlBBuffer& b, const T& element, ChildRows<T> rows)
{
    for (const ChildRow<T>& row : rows) {
        const bool required = row.occurs == xmlBOccurs::Required;
        std::visit(
            [&](auto member) {
                using M = decltype(member);
                if constexpr (std::is_same_v<M, double T::*>) {
                    if (isNumberWritten(element, row, element.*member))
                        xmlWriteNumberValue(b, row.tag, element.*member);
                } else if constexpr (std::is_same_v<M, CodeMember<T>>) {
                    const int code = element.*member.member;
                    if (!required && code == 0)
                        return;
                    if (member.kind == CodeMember<T>::Integer)
                        xmlWriteIntValue(b, row.tag, code);
                    else if (member.kind == CodeMember<T>::Keyword)
                        writeKeywordValue(b, row.tag, member.table, code);
                    else
                        writeBooleanValue(b, row.tag, code);
                } else if constexpr (std::is_same_v<M, ElementMember<T>>) {
                    member.write(element, b, row.tag);
                } else if (required || element.*member) {
                    xmlWriteTextValue(b, row.tag, element.*member);
                }
            },
            row.member);
    }
}

// Copies the rows' values and flags, and deep copies of their elements and lists.
template <typename T> void copyChildren(const T& from, T& to, ChildRows<T> rows)
{
    for (const ChildRow<T>& row : rows) {
        std::visit(
            [&](auto member) {
                using M = decltype(member);
                if constexpr (std::is_same_v<M, CodeMember<T>>)
                    to.*member.member = from.*member.member;
                else if constexpr (std::is_same_v<M, ElementMember<T>>)
                    member.copy(from, to);
                else
                    to.*member = from.*member;
            },
            row.member);
        if (row.present)
            to.*row.present = from.*row.present;
    }
}

// A deep clone: the target with the rows copied.
template <typename T>
T* cloneChildren(xmlBBase* target, const char* className, const T& from, ChildRows<T> rows)
{
    T* t = xmlCloneTarget<T>(target, className);
    if (t)
        copyChildren(from, *t, rows);
    return t;
}

} // namespace SWRouting
