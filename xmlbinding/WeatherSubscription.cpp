#include "xmlbinding/WeatherSubscription.h"

#include "xmlbinding/WeatherxmlFactory.h"

// ---- Coverage

void Weather_Sub_Coverage::write(xmlBBuffer& b, const char*, const char*, int) const
{
    b.putText("<Coverage");
    writeXmlAttribute(b, "Area", Area);
    writeXmlAttribute(b, "Name", Name);
    if (GUID)
        writeXmlAttribute(b, "GUID", GUID);
    const std::pair<const char*, double> optional[] = {{"East", East}, {"North", North}, {"South", South},
                                                       {"West", West}, {"width", width}, {"height", height}};
    for (const auto& [name, value] : optional)
        if (value != 0)
            writeXmlAttribute(b, name, value);
    b.putText("/>");
}

xmlBBase* Weather_Sub_Coverage::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<Weather_Sub_Coverage>(target, "Weather_Sub_Coverage");
    if (!t)
        return nullptr;
    t->Area = Area;
    t->Name = Name;
    t->GUID = GUID;
    t->East = East, t->North = North, t->South = South, t->West = West, t->width = width, t->height = height;
    return t;
}

void Weather_Sub_Coverage::parseBody(xmlBContext& c)
{
    xmlBAttributeReader a(c, "Sub_Coverage");
    a.real("Area", Area, true);
    a.text("Name", Name, true);
    a.text("GUID", GUID, false);
    a.real("East", East, false);
    a.real("North", North, false);
    a.real("South", South, false);
    a.real("West", West, false);
    a.real("width", width, false);
    a.real("height", height, false);
    if (a.finish())
        c.requireEnd("Coverage");
}

// ---- Object

void Weather_Sub_Object::write(xmlBBuffer& b, const char*, const char*, int) const
{
    b.putText("<Object");
    writeXmlAttribute(b, "Description", Description);
    writeXmlAttribute(b, "HeaderWeight", HeaderWeight);
    writeXmlAttribute(b, "Name", Name);
    writeXmlAttribute(b, "Weight", Weight);
    writeXmlAttribute(b, "id", id);
    b.putText("/>");
}

xmlBBase* Weather_Sub_Object::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<Weather_Sub_Object>(target, "Weather_Sub_Object");
    if (!t)
        return nullptr;
    t->Description = Description;
    t->HeaderWeight = HeaderWeight;
    t->Name = Name;
    t->Weight = Weight;
    t->id = id;
    return t;
}

void Weather_Sub_Object::parseBody(xmlBContext& c)
{
    xmlBAttributeReader a(c, "Sub_Object");
    a.text("Description", Description, true);
    a.real("HeaderWeight", HeaderWeight, true);
    a.text("Name", Name, true);
    a.real("Weight", Weight, true);
    a.integer("id", id, true);
    if (a.finish())
        c.requireEnd("Object");
}

// ---- Period and TimeStep

void Weather_Sub_ValueElement::write(xmlBBuffer& b, const char*, const char*, int) const
{
    b.putChar('<');
    b.putText(tag_);
    writeXmlAttribute(b, "Value", Value);
    b.putText("/>");
}

xmlBBase* Weather_Sub_ValueElement::cloneInto(Weather_Sub_ValueElement* t) const
{
    if (t)
        t->Value = Value;
    return t;
}

void Weather_Sub_ValueElement::parseBody(xmlBContext& c)
{
    xmlBAttributeReader a(c, tag_);
    a.integer("Value", Value, true);
    if (a.finish())
        c.requireEnd(tag_);
}

xmlBBase* Weather_Sub_Period::deepClone(xmlBBase* target) const
{
    return cloneInto(xmlCloneTarget<Weather_Sub_Period>(target, "Weather_Sub_Period"));
}

xmlBBase* Weather_Sub_TimeStep::deepClone(xmlBBase* target) const
{
    return cloneInto(xmlCloneTarget<Weather_Sub_TimeStep>(target, "Weather_Sub_TimeStep"));
}

// ---- Product

void Weather_Sub_Product::write(xmlBBuffer& b, const char*, const char*, int) const
{
    b.putText("<Product");
    writeXmlAttribute(b, "Description", Description);
    writeXmlAttribute(b, "Name", Name);
    writeXmlAttribute(b, "Scheduled", std::string("1"));
    writeXmlAttribute(b, "Valid", Valid);
    writeXmlAttribute(b, "id", id);
    if (history_days != 0)
        writeXmlAttribute(b, "history_days", history_days);
    b.putChar('>');
    writeContent(b);
    b.putText("</Product>");
}

void Weather_Sub_Product::writeContent(xmlBBuffer& b) const
{
    coverage_.write(b);
    objects_.writeAll(b);
    timeSteps_.writeAll(b);
    periods_.writeAll(b);
}

xmlBBase* Weather_Sub_Product::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<Weather_Sub_Product>(target, "Weather_Sub_Product");
    if (!t)
        return nullptr;
    objects_.cloneTo(t, t->objects_);
    timeSteps_.cloneTo(t, t->timeSteps_);
    periods_.cloneTo(t, t->periods_);
    t->Description = Description;
    t->Name = Name;
    t->Valid = Valid;
    t->id = id;
    coverage_.cloneTo([t](Weather_Sub_Coverage* v) { t->setCoverage(v); });
    t->history_days = history_days;
    return t;
}

void Weather_Sub_Product::parseBody(xmlBContext& c)
{
    xmlBAttributeReader a(c, "Product");
    a.text("Description", Description, true);
    a.text("Name", Name, true);
    a.fixed("Scheduled", '1');
    a.real("Valid", Valid, true);
    a.integer("id", id, true);
    a.integer("history_days", history_days, false);
    if (!a.finish())
        return;
    parseContent(c);
    c.requireEnd("Product");
}

void Weather_Sub_Product::parseContent(xmlBContext& c)
{
    const WeatherxmlFactory& f = weatherFactory();
    if (!coverage_.read(this, c, "Coverage", xmlBOccurs::Required,
                        [&f] { return f.createWeather_Sub_Coverage(); }))
        return;
    objects_.readEach(this, c, "Object", [&f] { return f.createWeather_Sub_Object(); });
    xmlRequireRepetition(c, getObjectCount());
    timeSteps_.readEach(this, c, "TimeStep", [&f] { return f.createWeather_Sub_TimeStep(); });
    xmlRequireRepetition(c, getTimeStepCount());
    periods_.readEach(this, c, "Period", [&f] { return f.createWeather_Sub_Period(); });
    xmlRequireRepetition(c, getPeriodCount());
}

// ---- Weather_Subscription

void Weather_Sub::write(xmlBBuffer& b, const char*, const char*, int) const
{
    b.putText("<Weather_Subscription>");
    writeContent(b);
    b.putText("</Weather_Subscription>");
}

void Weather_Sub::writeContent(xmlBBuffer& b) const
{
    products_.writeAll(b);
}

xmlBBase* Weather_Sub::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<Weather_Sub>(target, "Weather_Sub");
    if (!t)
        return nullptr;
    products_.cloneTo(t, t->products_);
    return t;
}

void Weather_Sub::parseBody(xmlBContext& c)
{
    parseContent(c);
    c.requireEnd("Weather_Subscription");
}

void Weather_Sub::parseContent(xmlBContext& c)
{
    products_.readEach(this, c, "Product", [] { return weatherFactory().createWeather_Sub_Product(); });
    xmlRequireRepetition(c, getProductCount());
}

// ---- root

void Weather_Sub_Main::write(xmlBBuffer& b, const char*, const char*, int) const
{
    writeRootStart(b, "Saved_Weather_Download_Subscription");
    b.putChar('>');
    writeContent(b);
    b.putText("</Saved_Weather_Download_Subscription>");
}

void Weather_Sub_Main::writeContent(xmlBBuffer& b) const
{
    subscription_.write(b);
}

xmlBBase* Weather_Sub_Main::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<Weather_Sub_Main>(target, "Weather_Sub_Main");
    if (!t)
        return nullptr;
    subscription_.cloneTo([t](Weather_Sub* s) { t->setWeatherSubscription(s); });
    copyRootTo(*t);
    return t;
}

void Weather_Sub_Main::parseBody(xmlBContext& c)
{
    xmlBAttributeReader a(c, "Saved_Weather_Download_Subscription");
    readSchemaAttributes(a);
    if (!a.finish())
        return;
    parseContent(c);
    c.requireEnd("Saved_Weather_Download_Subscription");
}

void Weather_Sub_Main::parseContent(xmlBContext& c)
{
    subscription_.read(this, c, "Weather_Subscription", xmlBOccurs::Required,
                       [] { return weatherFactory().createWeather_Sub(); });
}
