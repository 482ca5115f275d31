// An element's attributes described once, as rows of name, member and use, and walked by one reader, one
// writer and one copier. Rows stand in document order.
#pragma once

#include "xmlbinding/XmlBindingRuntime.h"

#include <span>
#include <type_traits>
#include <variant>

enum class xmlBUse { Required, Optional };

template <typename T> struct xmlBAttribute {
    // A char is a fixed value the attribute must have; it is written as it stands.
    using Member = std::variant<std::optional<std::string> T::*, int T::*, double T::*, char>;

    const char* name;
    Member member;
    xmlBUse use = xmlBUse::Required;
    // Set when an optional attribute was read; the attribute is then written exactly while it is set.
    // Without one, an optional text is written when there is one and an optional number when not 0.
    int T::*present = nullptr;
};

// The rows as a parameter: the element's type alone names T.
template <typename T> using xmlBAttributes = std::type_identity_t<std::span<const xmlBAttribute<T>>>;

// Reads the rows' attributes of the start tag just consumed: the required ones first, then the optional
// ones, each in row order. False when the start tag failed.
template <typename T> bool xmlReadAttributes(xmlBAttributeReader& reader, T& element, xmlBAttributes<T> rows)
{
    for (const xmlBUse use : {xmlBUse::Required, xmlBUse::Optional}) {
        for (const xmlBAttribute<T>& row : rows) {
            if (row.use != use)
                continue;
            const bool required = use == xmlBUse::Required;
            int* present = row.present ? &(element.*row.present) : nullptr;
            std::visit(
                [&](auto member) {
                    using M = decltype(member);
                    if constexpr (std::is_same_v<M, char>)
                        reader.fixed(row.name, member);
                    else if constexpr (std::is_same_v<M, int T::*>)
                        reader.integer(row.name, element.*member, required, present);
                    else if constexpr (std::is_same_v<M, double T::*>)
                        reader.real(row.name, element.*member, required, present);
                    else
                        reader.text(row.name, element.*member, required, present);
                },
                row.member);
        }
    }
    return reader.finish();
}

template <typename T>
bool xmlReadAttributes(xmlBContext& context, const char* schemaName, T& element, xmlBAttributes<T> rows)
{
    xmlBAttributeReader reader(context, schemaName);
    return xmlReadAttributes(reader, element, rows);
}

template <typename T> void xmlWriteAttributes(xmlBBuffer& buffer, const T& element, xmlBAttributes<T> rows)
{
    for (const xmlBAttribute<T>& row : rows) {
        std::visit(
            [&](auto member) {
                using M = decltype(member);
                if constexpr (std::is_same_v<M, char>) {
                    writeXmlAttribute(buffer, row.name, std::string(1, member));
                } else {
                    const auto& value = element.*member;
                    bool written = row.use == xmlBUse::Required;
                    if (!written && row.present)
                        written = element.*row.present != 0;
                    else if (!written)
                        written = static_cast<bool>(value);
                    if (written)
                        writeXmlAttribute(buffer, row.name, value);
                }
            },
            row.member);
    }
}

// "<tag" and the rows' attributes; the caller closes the tag.
template <typename T>
void xmlWriteStartTag(xmlBBuffer& buffer, const char* tag, const T& element, xmlBAttributes<T> rows)
{
    buffer.putChar('<');
    buffer.putText(tag);
    xmlWriteAttributes(buffer, element, rows);
}

// Copies the rows' members and presence flags.
template <typename T> void xmlCopyAttributes(const T& from, T& to, xmlBAttributes<T> rows)
{
    for (const xmlBAttribute<T>& row : rows) {
        std::visit(
            [&](auto member) {
                if constexpr (!std::is_same_v<decltype(member), char>)
                    to.*member = from.*member;
            },
            row.member);
        if (row.present)
            to.*row.present = from.*row.present;
    }
}

// A deep clone's target with the rows' members copied; the caller copies the children.
template <typename T>
T* xmlCloneAttributes(xmlBBase* target, const char* className, const T& from, xmlBAttributes<T> rows)
{
    T* t = xmlCloneTarget<T>(target, className);
    if (t)
        xmlCopyAttributes(from, *t, rows);
    return t;
}

// <tag ...>content</tag>.
template <typename T>
void xmlWriteElement(xmlBBuffer& buffer, const char* tag, const T& element, xmlBAttributes<T> rows)
{
    xmlWriteStartTag(buffer, tag, element, rows);
    buffer.putChar('>');
    element.writeContent(buffer);
    buffer.putText("</");
    buffer.putText(tag);
    buffer.putChar('>');
}

// The attributes, then the content when the start tag was good, then the end tag.
template <typename T>
void xmlParseElementBody(xmlBContext& context, const char* tag, const char* schemaName, T& element,
                         xmlBAttributes<T> rows)
{
    if (!xmlReadAttributes(context, schemaName, element, rows))
        return;
    element.parseContent(context);
    context.requireEnd(tag);
}

// An element described by T's attribute rows, T::attributes(): <tag .../> when it holds only them, else
// <tag ...>content</tag>. schemaName names it in the message about a missing attribute.
template <typename T> class xmlBAttributeElement : public xmlBBase {
public:
    void write(xmlBBuffer& buffer, const char*, const char*, int) const override
    {
        if (!empty_)
            return xmlWriteElement(buffer, tag_, self(), T::attributes());
        xmlWriteStartTag(buffer, tag_, self(), T::attributes());
        buffer.putText("/>");
    }
    // An element of attributes only reads no content: its parseContent does nothing.
    void parseBody(xmlBContext& context) override
    {
        xmlParseElementBody(context, tag_, schema_, static_cast<T&>(*this), T::attributes());
    }

protected:
    xmlBAttributeElement(int typeId, const char* tag, const char* schemaName, bool empty)
        : xmlBBase(typeId), tag_(tag), schema_(schemaName), empty_(empty)
    {
    }

private:
    const T& self() const { return static_cast<const T&>(*this); }

    const char* tag_;
    const char* schema_;
    bool empty_;
};
