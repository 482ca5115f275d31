// The object types the mariner may add or change by a manual update: groups of chart object classes with
// the geometry kinds each allows and the attributes offered for editing, and the reading of an attribute
// value typed by the operator.
#pragma once

#include "platform/com/Variant.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace manualupdates {

enum GeometryKinds : std::uint8_t { kPoint = 1, kLine = 2, kArea = 4 };

struct ObjectType {
    const char* acronym;
    std::uint8_t kinds;
    std::vector<const char*> attributes; // acronyms, in the order offered
};

struct ObjectGroup {
    const char* caption;
    std::vector<ObjectType> types;
};

const std::vector<ObjectGroup>& ObjectGroups();
// The entry of a class; null for classes the mariner may not touch.
const ObjectType* TypeOfClass(std::int32_t objl);
// Attribute codes offered for a class: its own in catalogue order, then the update's source and
// information. Classes without an entry offer their name alone.
std::vector<std::int32_t> EditableAttributes(std::int32_t objl);

// The value of typed text for an attribute: integers for enumerations and integers, "1,3" for lists,
// numbers, dates as CCYYMMDD, otherwise text. Empty text gives VT_EMPTY (the attribute is taken away);
// nullopt for text that is not a value of the attribute.
std::optional<Variant> ValueFromText(std::int32_t attributeCode, const QString& text);
// The value as the operator types it (the inverse of ValueFromText).
QString EditText(const Variant& value);
// The value for display: enumerations with their meaning.
QString DisplayText(std::int32_t attributeCode, const Variant& value);

} // namespace manualupdates
