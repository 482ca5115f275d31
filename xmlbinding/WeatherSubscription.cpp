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

void Weather_Sub_Period::write(xmlBBuffer& b, const char*, const char*, int) const
{
    b.putText("<Period");
    writeXmlAttribute(b, "Value", Value);
    b.putText("/>");
}

xmlBBase* Weather_Sub_Period::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<Weather_Sub_Period>(target, "Weather_Sub_Period");
    if (t)
        t->Value = Value;
    return t;
}

void Weather_Sub_Period::parseBody(xmlBContext& c)
{
    xmlBAttributeReader a(c, "Period");
    a.integer("Value", Value, true);
    if (a.finish())
        c.requireEnd("Period");
}

void Weather_Sub_TimeStep::write(xmlBBuffer& b, const char*, const char*, int) const
{
    b.putText("<TimeStep");
    writeXmlAttribute(b, "Value", Value);
    b.putText("/>");
}

xmlBBase* Weather_Sub_TimeStep::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<Weather_Sub_TimeStep>(target, "Weather_Sub_TimeStep");
    if (t)
        t->Value = Value;
    return t;
}

void Weather_Sub_TimeStep::parseBody(xmlBContext& c)
{
    xmlBAttributeReader a(c, "TimeStep");
    a.integer("Value", Value, true);
    if (a.finish())
        c.requireEnd("TimeStep");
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
    if (coverage_)
        coverage_->write(b, nullptr, nullptr, 0);
    objects_.writeAll(b);
    timeSteps_.writeAll(b);
    periods_.writeAll(b);
}

xmlBBase* Weather_Sub_Product::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<Weather_Sub_Product>(target, "Weather_Sub_Product");
    if (!t)
        return nullptr;
    for (int i = 0; i < getObjectCount(); ++i)
        t->addObject(xmlCloneChild(getObjectAt(i)));
    for (int i = 0; i < getTimeStepCount(); ++i)
        t->addTimeStep(xmlCloneChild(getTimeStepAt(i)));
    for (int i = 0; i < getPeriodCount(); ++i)
        t->addPeriod(xmlCloneChild(getPeriodAt(i)));
    t->Description = Description;
    t->Name = Name;
    t->Valid = Valid;
    t->id = id;
    if (coverage_)
        t->setCoverage(xmlCloneChild(coverage_.get()));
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
    if (!c.requireTag("Coverage"))
        return;
    setCoverage(xmlParseElement(f.createWeather_Sub_Coverage(), c));
    addChild(coverage_.get());
    while (c.matchTag("Object"))
        addObject(xmlParseElement(f.createWeather_Sub_Object(), c));
    xmlRequireRepetition(c, getObjectCount());
    while (c.matchTag("TimeStep"))
        addTimeStep(xmlParseElement(f.createWeather_Sub_TimeStep(), c));
    xmlRequireRepetition(c, getTimeStepCount());
    while (c.matchTag("Period"))
        addPeriod(xmlParseElement(f.createWeather_Sub_Period(), c));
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
    for (int i = 0; i < getProductCount(); ++i)
        t->addProduct(xmlCloneChild(getProductAt(i)));
    return t;
}

void Weather_Sub::parseBody(xmlBContext& c)
{
    parseContent(c);
    c.requireEnd("Weather_Subscription");
}

void Weather_Sub::parseContent(xmlBContext& c)
{
    while (c.matchTag("Product"))
        addProduct(xmlParseElement(weatherFactory().createWeather_Sub_Product(), c));
    xmlRequireRepetition(c, getProductCount());
}

// ---- root

void Weather_Sub_Main::write(xmlBBuffer& b, const char*, const char*, int) const
{
    if (xmlHeader)
        b.putText(*xmlHeader);
    b.putText("<Saved_Weather_Download_Subscription");
    if (xmlnsXsi)
        writeXmlAttribute(b, "xmlns:xsi", xmlnsXsi);
    if (noNamespaceSchemaLocation)
        writeXmlAttribute(b, "xsi:noNamespaceSchemaLocation", noNamespaceSchemaLocation);
    b.putChar('>');
    writeContent(b);
    b.putText("</Saved_Weather_Download_Subscription>");
}

void Weather_Sub_Main::writeContent(xmlBBuffer& b) const
{
    if (subscription_)
        subscription_->write(b, nullptr, nullptr, 0);
}

xmlBBase* Weather_Sub_Main::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<Weather_Sub_Main>(target, "Weather_Sub_Main");
    if (!t)
        return nullptr;
    if (subscription_)
        t->setWeatherSubscription(xmlCloneChild(subscription_.get()));
    t->xmlnsXsi = xmlnsXsi;
    t->noNamespaceSchemaLocation = noNamespaceSchemaLocation;
    t->xmlHeader = xmlHeader;
    return t;
}

void Weather_Sub_Main::parseBody(xmlBContext& c)
{
    xmlBAttributeReader a(c, "Saved_Weather_Download_Subscription");
    a.text("xmlns:xsi", xmlnsXsi, false);
    a.text("xsi:noNamespaceSchemaLocation", noNamespaceSchemaLocation, false);
    if (!a.finish())
        return;
    parseContent(c);
    c.requireEnd("Saved_Weather_Download_Subscription");
}

void Weather_Sub_Main::parseContent(xmlBContext& c)
{
    if (!c.requireTag("Weather_Subscription"))
        return;
    setWeatherSubscription(xmlParseElement(weatherFactory().createWeather_Sub(), c));
    addChild(subscription_.get());
}
