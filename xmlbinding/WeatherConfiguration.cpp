#include "xmlbinding/WeatherConfiguration.h"

#include "xmlbinding/WeatherxmlFactory.h"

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

template class Weather_Cfg_Container<xmlBBase>;
template class Weather_Cfg_Container<WeatherxmlRoot>;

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
    items_.cloneTo(t, t->items_);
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
    items_.readEach(this, c, "item", [] { return weatherFactory().createWeather_Cfg_Item(); });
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
    writeFieldsAndGroups(b);
}

xmlBBase* Weather_Cfg_Group::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<Weather_Cfg_Group>(target, "Weather_Cfg_Group");
    if (!t)
        return nullptr;
    cloneFieldsAndGroups(*t);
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
    parseFieldsAndGroups(c, false);
}

// ---- root

void Weather_Cfg_Main::write(xmlBBuffer& b, const char*, const char*, int) const
{
    writeRootStart(b, "Saved_Configuration");
    b.putChar('>');
    writeContent(b);
    b.putText("</Saved_Configuration>");
}

void Weather_Cfg_Main::writeContent(xmlBBuffer& b) const
{
    writeFieldsAndGroups(b);
}

xmlBBase* Weather_Cfg_Main::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<Weather_Cfg_Main>(target, "Weather_Cfg_Main");
    if (!t)
        return nullptr;
    cloneFieldsAndGroups(*t);
    copyRootTo(*t);
    return t;
}

void Weather_Cfg_Main::parseBody(xmlBContext& c)
{
    xmlBAttributeReader a(c, "Saved_Configuration");
    readSchemaAttributes(a);
    if (!a.finish())
        return;
    parseContent(c);
    c.requireEnd("Saved_Configuration");
}

void Weather_Cfg_Main::parseContent(xmlBContext& c)
{
    parseFieldsAndGroups(c, true);
}
