#include "xmlbinding/WeatherRequest.h"

#include "xmlbinding/WeatherxmlFactory.h"

// ---- Coverage

void Weather_Req_Coverage::write(xmlBBuffer& b, const char*, const char*, int) const
{
    b.putText("<Coverage");
    writeXmlAttribute(b, "East", East);
    writeXmlAttribute(b, "North", North);
    writeXmlAttribute(b, "South", South);
    writeXmlAttribute(b, "West", West);
    b.putText("/>");
}

xmlBBase* Weather_Req_Coverage::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<Weather_Req_Coverage>(target, "Weather_Req_Coverage");
    if (t)
        t->East = East, t->North = North, t->South = South, t->West = West;
    return t;
}

void Weather_Req_Coverage::parseBody(xmlBContext& c)
{
    xmlBAttributeReader a(c, "Req_Coverage");
    a.real("East", East, true);
    a.real("North", North, true);
    a.real("South", South, true);
    a.real("West", West, true);
    if (a.finish())
        c.requireEnd("Coverage");
}

// ---- Object

void Weather_Req_Object::write(xmlBBuffer& b, const char*, const char*, int) const
{
    b.putText("<Object");
    writeXmlAttribute(b, "id", id);
    b.putText("/>");
}

xmlBBase* Weather_Req_Object::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<Weather_Req_Object>(target, "Weather_Req_Object");
    if (t)
        t->id = id;
    return t;
}

void Weather_Req_Object::parseBody(xmlBContext& c)
{
    xmlBAttributeReader a(c, "Req_Object");
    a.integer("id", id, true);
    if (a.finish())
        c.requireEnd("Object");
}

// ---- SentProduct

void Weather_Req_SentProduct::write(xmlBBuffer& b, const char*, const char*, int) const
{
    b.putText("<SentProduct");
    writeXmlAttribute(b, "Period", Period);
    writeXmlAttribute(b, "TimeStep", TimeStep);
    writeXmlAttribute(b, "id", id);
    b.putChar('>');
    writeContent(b);
    b.putText("</SentProduct>");
}

void Weather_Req_SentProduct::writeContent(xmlBBuffer& b) const
{
    if (coverage_)
        coverage_->write(b, nullptr, nullptr, 0);
    objects_.writeAll(b);
}

xmlBBase* Weather_Req_SentProduct::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<Weather_Req_SentProduct>(target, "Weather_Req_SentProduct");
    if (!t)
        return nullptr;
    for (int i = 0; i < getObjectCount(); ++i)
        t->addObject(xmlCloneChild(getObjectAt(i)));
    t->Period = Period;
    t->TimeStep = TimeStep;
    t->id = id;
    if (coverage_)
        t->setCoverage(xmlCloneChild(coverage_.get()));
    return t;
}

void Weather_Req_SentProduct::parseBody(xmlBContext& c)
{
    xmlBAttributeReader a(c, "SentProduct");
    a.integer("Period", Period, true);
    a.integer("TimeStep", TimeStep, true);
    a.integer("id", id, true);
    if (!a.finish())
        return;
    parseContent(c);
    c.requireEnd("SentProduct");
}

void Weather_Req_SentProduct::parseContent(xmlBContext& c)
{
    const WeatherxmlFactory& f = weatherFactory();
    if (!c.requireTag("Coverage"))
        return;
    setCoverage(xmlParseElement(f.createWeather_Req_Coverage(), c));
    addChild(coverage_.get());
    while (c.matchTag("Object"))
        addObject(xmlParseElement(f.createWeather_Req_Object(), c));
    xmlRequireRepetition(c, getObjectCount());
}

// ---- SentRequest

void Weather_Req_SentRequest::write(xmlBBuffer& b, const char*, const char*, int) const
{
    b.putText("<SentRequest");
    if (PercentagePresent)
        writeXmlAttribute(b, "Percentage", Percentage);
    if (RequestIDPresent)
        writeXmlAttribute(b, "RequestID", RequestID);
    if (Error)
        writeXmlAttribute(b, "Error", Error);
    if (DCAM_StatePresent)
        writeXmlAttribute(b, "DCAM_State", DCAM_State);
    writeXmlAttribute(b, "SendTime", SendTime);
    if (StartDatePresent)
        writeXmlAttribute(b, "StartDate", StartDate);
    if (ScheduledTimePresent)
        writeXmlAttribute(b, "ScheduledTime", ScheduledTime);
    writeXmlAttribute(b, "id", id);
    b.putChar('>');
    writeContent(b);
    b.putText("</SentRequest>");
}

void Weather_Req_SentRequest::writeContent(xmlBBuffer& b) const
{
    products_.writeAll(b);
}

xmlBBase* Weather_Req_SentRequest::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<Weather_Req_SentRequest>(target, "Weather_Req_SentRequest");
    if (!t)
        return nullptr;
    for (int i = 0; i < getSentProductCount(); ++i)
        t->addSentProduct(xmlCloneChild(getSentProductAt(i)));
    t->Percentage = Percentage;
    t->RequestID = RequestID;
    t->Error = Error;
    t->DCAM_State = DCAM_State;
    t->SendTime = SendTime;
    t->StartDate = StartDate;
    t->ScheduledTime = ScheduledTime;
    t->id = id;
    t->PercentagePresent = PercentagePresent;
    t->RequestIDPresent = RequestIDPresent;
    t->DCAM_StatePresent = DCAM_StatePresent;
    t->StartDatePresent = StartDatePresent;
    t->ScheduledTimePresent = ScheduledTimePresent;
    return t;
}

void Weather_Req_SentRequest::parseBody(xmlBContext& c)
{
    xmlBAttributeReader a(c, "SentRequest");
    a.real("SendTime", SendTime, true);
    a.text("id", id, true);
    a.integer("Percentage", Percentage, false, &PercentagePresent);
    a.integer("RequestID", RequestID, false, &RequestIDPresent);
    a.text("Error", Error, false);
    a.integer("DCAM_State", DCAM_State, false, &DCAM_StatePresent);
    a.real("StartDate", StartDate, false, &StartDatePresent);
    a.real("ScheduledTime", ScheduledTime, false, &ScheduledTimePresent);
    if (!a.finish())
        return;
    parseContent(c);
    c.requireEnd("SentRequest");
}

void Weather_Req_SentRequest::parseContent(xmlBContext& c)
{
    while (c.matchTag("SentProduct"))
        addSentProduct(xmlParseElement(weatherFactory().createWeather_Req_SentProduct(), c));
    xmlRequireRepetition(c, getSentProductCount());
}

// ---- root

void Weather_Req_Main::write(xmlBBuffer& b, const char*, const char*, int) const
{
    if (xmlHeader)
        b.putText(*xmlHeader);
    b.putText("<DCAM_Requests");
    if (xmlnsXsi)
        writeXmlAttribute(b, "xmlns:xsi", xmlnsXsi);
    if (noNamespaceSchemaLocation)
        writeXmlAttribute(b, "xsi:noNamespaceSchemaLocation", noNamespaceSchemaLocation);
    b.putChar('>');
    writeContent(b);
    b.putText("</DCAM_Requests>");
}

void Weather_Req_Main::writeContent(xmlBBuffer& b) const
{
    if (request_)
        request_->write(b, nullptr, nullptr, 0);
}

xmlBBase* Weather_Req_Main::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<Weather_Req_Main>(target, "Weather_Req_Main");
    if (!t)
        return nullptr;
    if (request_)
        t->setSentRequest(xmlCloneChild(request_.get()));
    t->xmlnsXsi = xmlnsXsi;
    t->noNamespaceSchemaLocation = noNamespaceSchemaLocation;
    t->xmlHeader = xmlHeader;
    return t;
}

void Weather_Req_Main::parseBody(xmlBContext& c)
{
    xmlBAttributeReader a(c, "DCAM_Requests");
    a.text("xmlns:xsi", xmlnsXsi, false);
    a.text("xsi:noNamespaceSchemaLocation", noNamespaceSchemaLocation, false);
    if (!a.finish())
        return;
    parseContent(c);
    c.requireEnd("DCAM_Requests");
}

void Weather_Req_Main::parseContent(xmlBContext& c)
{
    if (!c.requireTag("SentRequest"))
        return;
    setSentRequest(xmlParseElement(weatherFactory().createWeather_Req_SentRequest(), c));
    addChild(request_.get());
}
