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

// ---- products

void Weather_Req_ProductBase::write(xmlBBuffer& b, const char*, const char*, int) const
{
    b.putChar('<');
    b.putText(tag_);
    writeXmlAttribute(b, "Period", Period);
    writeXmlAttribute(b, "TimeStep", TimeStep);
    writeXmlAttribute(b, "id", id);
    b.putChar('>');
    writeContent(b);
    b.putText("</");
    b.putText(tag_);
    b.putChar('>');
}

void Weather_Req_ProductBase::writeContent(xmlBBuffer& b) const
{
    coverage_.write(b);
    objects_.writeAll(b);
}

Weather_Req_ProductBase* Weather_Req_ProductBase::cloneInto(Weather_Req_ProductBase* t) const
{
    if (!t)
        return nullptr;
    objects_.cloneTo(t, t->objects_);
    t->Period = Period;
    t->TimeStep = TimeStep;
    t->id = id;
    coverage_.cloneTo([t](Weather_Req_Coverage* c) { t->setCoverage(c); });
    return t;
}

void Weather_Req_ProductBase::parseBody(xmlBContext& c)
{
    xmlBAttributeReader a(c, schema_);
    a.integer("Period", Period, true);
    a.integer("TimeStep", TimeStep, true);
    a.integer("id", id, true);
    if (!a.finish())
        return;
    parseContent(c);
    c.requireEnd(tag_);
}

void Weather_Req_ProductBase::parseContent(xmlBContext& c)
{
    const WeatherxmlFactory& f = weatherFactory();
    if (!coverage_.read(this, c, "Coverage", xmlBOccurs::Required,
                        [&f] { return f.createWeather_Req_Coverage(); }))
        return;
    objects_.readEach(this, c, "Object", [&f] { return f.createWeather_Req_Object(); });
    xmlRequireRepetition(c, getObjectCount());
}

xmlBBase* Weather_Req_SentProduct::deepClone(xmlBBase* target) const
{
    return cloneInto(xmlCloneTarget<Weather_Req_SentProduct>(target, "Weather_Req_SentProduct"));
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
    products_.cloneTo(t, t->products_);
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
    products_.readEach(this, c, "SentProduct",
                       [] { return weatherFactory().createWeather_Req_SentProduct(); });
    xmlRequireRepetition(c, getSentProductCount());
}

// ---- root

void Weather_Req_Main::write(xmlBBuffer& b, const char*, const char*, int) const
{
    writeRootStart(b, "DCAM_Requests");
    b.putChar('>');
    writeContent(b);
    b.putText("</DCAM_Requests>");
}

void Weather_Req_Main::writeContent(xmlBBuffer& b) const
{
    request_.write(b);
}

xmlBBase* Weather_Req_Main::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<Weather_Req_Main>(target, "Weather_Req_Main");
    if (!t)
        return nullptr;
    request_.cloneTo([t](Weather_Req_SentRequest* r) { t->setSentRequest(r); });
    copyRootTo(*t);
    return t;
}

void Weather_Req_Main::parseBody(xmlBContext& c)
{
    xmlBAttributeReader a(c, "DCAM_Requests");
    readSchemaAttributes(a);
    if (!a.finish())
        return;
    parseContent(c);
    c.requireEnd("DCAM_Requests");
}

void Weather_Req_Main::parseContent(xmlBContext& c)
{
    request_.read(this, c, "SentRequest", xmlBOccurs::Required,
                  [] { return weatherFactory().createWeather_Req_SentRequest(); });
}
