/*
 * Reads, writes and deep-copies a configuration tree in which fields hold items, and groups hold
 * fields and further groups. One static table per element ties XML attribute names to data
 * members; attributes() hands out that table and deepClone copies by it, so both agree on what an
 * element carries. The root and the groups share the container's child handling, which takes
 * fields before groups in parsing, writing and cloning. Children met while parsing are created
 * through weatherFactory().
 */
#include "xmlbinding/WeatherConfiguration.h"

#include "xmlbinding/WeatherxmlFactory.h"

namespace {

using CfgItem = Weather_Cfg_Item;
const xmlBAttribute<CfgItem> cfgItemAttributes[] = {
    {"ID", &CfgItem::ID}, {"caption", &CfgItem::caption}, {"value", &CfgItem::value}};

using CfgField = Weather_Cfg_Field;
// ID and caption are plain rows, while type, mask and value are marked Optional. A member added to
// the field class needs a row here too, because deepClone copies attributes by this table.
const xmlBAttribute<CfgField> cfgFieldAttributes[] = {{"ID", &CfgField::ID},
                                                      {"caption", &CfgField::caption},
                                                      {"type", &CfgField::type, xmlBUse::Optional},
                                                      {"mask", &CfgField::mask, xmlBUse::Optional},
                                                      {"value", &CfgField::value, xmlBUse::Optional}};

using CfgGroup = Weather_Cfg_Group;
const xmlBAttribute<CfgGroup> cfgGroupAttributes[] = {
    {"ID", &CfgGroup::ID}, {"caption", &CfgGroup::caption}, {"filter", &CfgGroup::filter}};

} // namespace

// Reads the run of fields, then the run of groups, the order in which writeFieldsAndGroups puts
// them out. With two fields and no group, a call with groupRequired false checks the count 2 and
// stops; with true it also submits the group count 0 to the repetition check.
template <typename Base>
void Weather_Cfg_Container<Base>::parseFieldsAndGroups(xmlBContext& c, bool groupRequired)
{
    const WeatherxmlFactory& f = weatherFactory();
    fields_.readEach(this, c, "field", [&f] { return f.createWeather_Cfg_Field(); });
    xmlRequireRepetition(c, getFieldCount());
    groups_.readEach(this, c, "group", [&f] { return f.createWeather_Cfg_Group(); });
    if (groupRequired)
        xmlRequireRepetition(c, getGroupCount());
}

// The body of parseFieldsAndGroups is in this source file, so each base in use is instantiated
// here. A container over another base, parsed from a different source file, would not link without
// a line of its own.
template class Weather_Cfg_Container<xmlBAttributeElement<Weather_Cfg_Group>>;
template class Weather_Cfg_Container<WeatherxmlRoot>;

// ---- item

xmlBAttributes<Weather_Cfg_Item> Weather_Cfg_Item::attributes()
{
    return cfgItemAttributes;
}

xmlBBase* Weather_Cfg_Item::deepClone(xmlBBase* target) const
{
    return xmlCloneAttributes(target, "Weather_Cfg_Item", *this, cfgItemAttributes);
}

// ---- field

xmlBAttributes<Weather_Cfg_Field> Weather_Cfg_Field::attributes()
{
    return cfgFieldAttributes;
}

void Weather_Cfg_Field::writeContent(xmlBBuffer& b) const
{
    items_.writeAll(b);
}

xmlBBase* Weather_Cfg_Field::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneAttributes(target, "Weather_Cfg_Field", *this, cfgFieldAttributes);
    // A null result means there is no target to fill, so the items are skipped and the null goes
    // back to the caller.
    if (t)
        items_.cloneTo(t, t->items_);
    return t;
}

void Weather_Cfg_Field::parseContent(xmlBContext& c)
{
    // No repetition check follows, so a field without items is accepted; its value may stand in
    // the attribute instead.
    items_.readEach(this, c, "item", [] { return weatherFactory().createWeather_Cfg_Item(); });
}

// ---- group

xmlBAttributes<Weather_Cfg_Group> Weather_Cfg_Group::attributes()
{
    return cfgGroupAttributes;
}

void Weather_Cfg_Group::writeContent(xmlBBuffer& b) const
{
    writeFieldsAndGroups(b);
}

xmlBBase* Weather_Cfg_Group::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneAttributes(target, "Weather_Cfg_Group", *this, cfgGroupAttributes);
    if (t)
        cloneFieldsAndGroups(*t);
    return t;
}

void Weather_Cfg_Group::parseContent(xmlBContext& c)
{
    // Groups must stay optional at this level: if every group had to hold another one, no finite
    // document could satisfy the rule.
    parseFieldsAndGroups(c, false);
}

// ---- root

void Weather_Cfg_Main::writeContent(xmlBBuffer& b) const
{
    writeFieldsAndGroups(b);
}

xmlBBase* Weather_Cfg_Main::deepClone(xmlBBase* target) const
{
    // The root has no attribute table, so its target comes from xmlCloneTarget and not from
    // xmlCloneAttributes.
    auto* t = xmlCloneTarget<Weather_Cfg_Main>(target, "Weather_Cfg_Main");
    if (!t)
        return nullptr;
    cloneFieldsAndGroups(*t);
    // The container's clone covers the two child lists; what the WeatherxmlRoot part holds needs
    // this separate step.
    copyRootTo(*t);
    return t;
}

void Weather_Cfg_Main::parseContent(xmlBContext& c)
{
    parseFieldsAndGroups(c, true);
}
