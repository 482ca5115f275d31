// Element classes of the data-centre transport configuration: a generic tree of fields (with their
// items) and groups of fields and further groups.
#pragma once

#include "xmlbinding/WeatherxmlRoot.h"
#include "xmlbinding/XmlAttributeTable.h"

// A leaf of the tree: it has attributes and no child elements, hence no parseContent or
// writeContent of its own. The class names itself as the template argument of its base and
// supplies the matching table through the static attributes().
class Weather_Cfg_Item : public xmlBAttributeElement<Weather_Cfg_Item> {
public:
    // The last argument is true for this childless element and false for field and group, which
    // have child content.
    Weather_Cfg_Item() : xmlBAttributeElement(7820, "item", "item", true) {}
    static xmlBAttributes<Weather_Cfg_Item> attributes();
    xmlBBase* deepClone(xmlBBase* target) const override;
    void setID(std::optional<std::string> v) { ID = std::move(v); }
    void setCaption(std::optional<std::string> v) { caption = std::move(v); }
    void setValue(std::optional<std::string> v) { value = std::move(v); }

    // An empty optional means no value, which differs from a value that is an empty string. The
    // members are public because the attribute table in the source file takes pointers to them.
    std::optional<std::string> ID, caption, value;
};

// Has attributes as well as child elements, so besides the attribute table it overrides the two
// content methods, which deal with the items.
class Weather_Cfg_Field : public xmlBAttributeElement<Weather_Cfg_Field> {
public:
    Weather_Cfg_Field() : xmlBAttributeElement(7821, "field", "field", false) {}
    static xmlBAttributes<Weather_Cfg_Field> attributes();
    xmlBBase* deepClone(xmlBBase* target) const override;
    void parseContent(xmlBContext& context) override;
    void writeContent(xmlBBuffer& buffer) const override;

    void addItem(Weather_Cfg_Item* e) { items_.add(this, e); }
    int getItemCount() const { return items_.count(); }
    void setID(std::optional<std::string> v) { ID = std::move(v); }
    void setCaption(std::optional<std::string> v) { caption = std::move(v); }
    void setType(std::optional<std::string> v) { type = std::move(v); }
    void setMask(std::optional<std::string> v) { mask = std::move(v); }
    void setValue(std::optional<std::string> v) { value = std::move(v); }

    std::optional<std::string> ID, caption, type, mask, value;

private:
    // Kept private, unlike the attributes, so that additions go through addItem, which also tells
    // the list which field the item belongs to.
    xmlBList<Weather_Cfg_Item> items_;
};

// Declared ahead because the types refer to each other: the container holds a list of groups, and
// a group is itself a container.
class Weather_Cfg_Group;

// Fields, then groups: the content of the root and of every group.
template <typename Base> class Weather_Cfg_Container : public Base {
public:
    using Base::Base;

    void addField(Weather_Cfg_Field* e) { fields_.add(this, e); }
    int getFieldCount() const { return fields_.count(); }
    Weather_Cfg_Field* getFieldAt(int i) const { return fields_.at(i); }
    void addGroup(Weather_Cfg_Group* e) { groups_.add(this, e); }
    int getGroupCount() const { return groups_.count(); }
    Weather_Cfg_Group* getGroupAt(int i) const { return groups_.at(i); }

protected:
    // One field or more; groups are required only at the root.
    void parseFieldsAndGroups(xmlBContext& context, bool groupRequired);
    // The order is part of the format: parseFieldsAndGroups looks for the fields first, so putting
    // groups first would not read back.
    void writeFieldsAndGroups(xmlBBuffer& buffer) const
    {
        fields_.writeAll(buffer);
        groups_.writeAll(buffer);
    }
    // The target is the same instantiation of the template, which is what gives access to its
    // private lists. The copies are attached to the target and not to this object.
    void cloneFieldsAndGroups(Weather_Cfg_Container& target) const
    {
        fields_.cloneTo(&target, target.fields_);
        groups_.cloneTo(&target, target.groups_);
    }

private:
    // Derived classes cannot reach the lists directly; they use the protected helpers above, which
    // keeps the order of fields and groups in one place.
    xmlBList<Weather_Cfg_Field> fields_;
    xmlBList<Weather_Cfg_Group> groups_;
};

// The recursive part of the tree: its inherited list of groups can hold more groups, to any depth.
// It picks the attribute element as the container's base, whereas the root picks WeatherxmlRoot.
class Weather_Cfg_Group : public Weather_Cfg_Container<xmlBAttributeElement<Weather_Cfg_Group>> {
public:
    // The arguments go through the constructors that the container inherits from its base, so
    // their number and meaning depend on the template argument.
    Weather_Cfg_Group() : Weather_Cfg_Container(7819, "group", "group", false) {}
    static xmlBAttributes<Weather_Cfg_Group> attributes();
    xmlBBase* deepClone(xmlBBase* target) const override;
    void parseContent(xmlBContext& context) override;
    void writeContent(xmlBBuffer& buffer) const override;

    void setID(std::optional<std::string> v) { ID = std::move(v); }
    void setCaption(std::optional<std::string> v) { caption = std::move(v); }
    void setFilter(std::optional<std::string> v) { filter = std::move(v); }

    std::optional<std::string> ID, caption, filter;
};

// Top of the configuration document. It adds no data of its own to the container and differs from
// a group in parsing, where at least one group is demanded as well as a field.
class Weather_Cfg_Main : public Weather_Cfg_Container<WeatherxmlRoot> {
public:
    Weather_Cfg_Main() : Weather_Cfg_Container(7822, "Saved_Configuration") {}
    xmlBBase* deepClone(xmlBBase* target) const override;
    void parseContent(xmlBContext& context) override;
    void writeContent(xmlBBuffer& buffer) const override;
};
