#include "xmlbinding/WeatherConfiguration.h"

#include "xmlbinding/WeatherxmlFactory.h"

namespace {

// Fields, then groups: the content of the root and of every group.
template <typename Owner> void parseFieldsAndGroups(Owner& owner, xmlBContext& c, bool groupRequired)
{
    const WeatherxmlFactory& f = weatherFactory();
    while (c.matchTag("field"))
        owner.addField(xmlParseElement(f.createWeather_Cfg_Field(), c));
    xmlRequireRepetition(c, owner.getFieldCount());
    while (c.matchTag("group"))
        owner.addGroup(xmlParseElement(f.createWeather_Cfg_Group(), c));
    if (groupRequired)
        xmlRequireRepetition(c, owner.getGroupCount());
}

template <typename Owner> void writeFieldsAndGroups(const Owner& owner, xmlBBuffer& b)
{
    for (int i = 0; i < owner.getFieldCount(); ++i)
        writeXmlElementChain(owner.getFieldAt(i), b, nullptr, nullptr, 0);
    for (int i = 0; i < owner.getGroupCount(); ++i)
        writeXmlElementChain(owner.getGroupAt(i), b, nullptr, nullptr, 0);
}

template <typename Owner> void cloneFieldsAndGroups(const Owner& from, Owner& to)
{
    for (int i = 0; i < from.getFieldCount(); ++i)
        to.addField(xmlCloneChild(from.getFieldAt(i)));
    for (int i = 0; i < from.getGroupCount(); ++i)
        to.addGroup(xmlCloneChild(from.getGroupAt(i)));
}

} // namespace

// ---- item

void Weather_Cfg_Item::write(xmlBBuffer& b, const char*, const char*, int) const
{
    b.putText("<item");
    writeXmlAttribute(b, "ID", ID);
    writeXmlAttribute(b, "caption", caption);
    writeXmlAttribute(b, "value", value);
    b.putText("/>");
}

xmlBBase* Weather_Cfg_Item::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<Weather_Cfg_Item>(target, "Weather_Cfg_Item");
    if (t)
        t->ID = ID, t->caption = caption, t->value = value;
    return t;
}

void Weather_Cfg_Item::parseBody(xmlBContext& c)
{
    xmlBAttributeReader a(c, "item");
    a.text("ID", ID, true);
    a.text("caption", caption, true);
    a.text("value", value, true);
    if (a.finish())
        c.requireEnd("item");
}

// ---- field

void Weather_Cfg_Field::write(xmlBBuffer& b, const char*, const char*, int) const
{
    b.putText("<field");
    writeXmlAttribute(b, "ID", ID);
    writeXmlAttribute(b, "caption", caption);
    if (type)
        writeXmlAttribute(b, "type", type);
    if (mask)
        writeXmlAttribute(b, "mask", mask);
    if (value)
        writeXmlAttribute(b, "value", value);
    b.putChar('>');
    writeContent(b);
    b.putText("</field>");
}

void Weather_Cfg_Field::writeContent(xmlBBuffer& b) const
{
    items_.writeAll(b);
}

xmlBBase* Weather_Cfg_Field::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<Weather_Cfg_Field>(target, "Weather_Cfg_Field");
    if (!t)
        return nullptr;
    for (int i = 0; i < items_.count(); ++i)
        t->addItem(xmlCloneChild(items_.at(i)));
    t->ID = ID, t->caption = caption, t->type = type, t->mask = mask, t->value = value;
    return t;
}

void Weather_Cfg_Field::parseBody(xmlBContext& c)
{
    xmlBAttributeReader a(c, "field");
    a.text("ID", ID, true);
    a.text("caption", caption, true);
    a.text("type", type, false);
    a.text("mask", mask, false);
    a.text("value", value, false);
    if (!a.finish())
        return;
    parseContent(c);
    c.requireEnd("field");
}

void Weather_Cfg_Field::parseContent(xmlBContext& c)
{
    while (c.matchTag("item"))
        addItem(xmlParseElement(weatherFactory().createWeather_Cfg_Item(), c));
}

// ---- group

void Weather_Cfg_Group::write(xmlBBuffer& b, const char*, const char*, int) const
{
    b.putText("<group");
    writeXmlAttribute(b, "ID", ID);
    writeXmlAttribute(b, "caption", caption);
    writeXmlAttribute(b, "filter", filter);
    b.putChar('>');
    writeContent(b);
    b.putText("</group>");
}

void Weather_Cfg_Group::writeContent(xmlBBuffer& b) const
{
    writeFieldsAndGroups(*this, b);
}

xmlBBase* Weather_Cfg_Group::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<Weather_Cfg_Group>(target, "Weather_Cfg_Group");
    if (!t)
        return nullptr;
    cloneFieldsAndGroups(*this, *t);
    t->ID = ID, t->caption = caption, t->filter = filter;
    return t;
}

void Weather_Cfg_Group::parseBody(xmlBContext& c)
{
    xmlBAttributeReader a(c, "group");
    a.text("ID", ID, true);
    a.text("caption", caption, true);
    a.text("filter", filter, true);
    if (!a.finish())
        return;
    parseContent(c);
    c.requireEnd("group");
}

void Weather_Cfg_Group::parseContent(xmlBContext& c)
{
    parseFieldsAndGroups(*this, c, false);
}

// ---- root

void Weather_Cfg_Main::write(xmlBBuffer& b, const char*, const char*, int) const
{
    if (xmlHeader)
        b.putText(*xmlHeader);
    b.putText("<Saved_Configuration");
    if (xmlnsXsi)
        writeXmlAttribute(b, "xmlns:xsi", xmlnsXsi);
    if (noNamespaceSchemaLocation)
        writeXmlAttribute(b, "xsi:noNamespaceSchemaLocation", noNamespaceSchemaLocation);
    b.putChar('>');
    writeContent(b);
    b.putText("</Saved_Configuration>");
}

void Weather_Cfg_Main::writeContent(xmlBBuffer& b) const
{
    writeFieldsAndGroups(*this, b);
}

xmlBBase* Weather_Cfg_Main::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<Weather_Cfg_Main>(target, "Weather_Cfg_Main");
    if (!t)
        return nullptr;
    cloneFieldsAndGroups(*this, *t);
    t->xmlnsXsi = xmlnsXsi;
    t->noNamespaceSchemaLocation = noNamespaceSchemaLocation;
    t->xmlHeader = xmlHeader;
    return t;
}

void Weather_Cfg_Main::parseBody(xmlBContext& c)
{
    xmlBAttributeReader a(c, "Saved_Configuration");
    a.text("xmlns:xsi", xmlnsXsi, false);
    a.text("xsi:noNamespaceSchemaLocation", noNamespaceSchemaLocation, false);
    if (!a.finish())
        return;
    parseContent(c);
    c.requireEnd("Saved_Configuration");
}

void Weather_Cfg_Main::parseContent(xmlBContext& c)
{
    parseFieldsAndGroups(*this, c, true);
}
