#include "xmlbinding/WeatherRequestNew.h"

#include "xmlbinding/WeatherxmlFactory.h"

// ---- Product

void Weather_Req_Product::write(xmlBBuffer& b, const char*, const char*, int) const
{
    b.putText("<Product");
    writeXmlAttribute(b, "Period", Period);
    writeXmlAttribute(b, "TimeStep", TimeStep);
    writeXmlAttribute(b, "id", id);
    b.putChar('>');
    writeContent(b);
    b.putText("</Product>");
}

void Weather_Req_Product::writeContent(xmlBBuffer& b) const
{
    if (coverage_)
        coverage_->write(b, nullptr, nullptr, 0);
    objects_.writeAll(b);
}

xmlBBase* Weather_Req_Product::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<Weather_Req_Product>(target, "Weather_Req_Product");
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

void Weather_Req_Product::parseBody(xmlBContext& c)
{
    xmlBAttributeReader a(c, "Weather_Req_Product");
    a.integer("Period", Period, true);
    a.integer("TimeStep", TimeStep, true);
    a.integer("id", id, true);
    if (!a.finish())
        return;
    parseContent(c);
    c.requireEnd("Product");
}

void Weather_Req_Product::parseContent(xmlBContext& c)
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

void Weather_Req_SentRequest_New::write(xmlBBuffer& b, const char*, const char*, int) const
{
    b.putText("<SentRequest");
    writeXmlAttribute(b, "Type", Type);
    writeXmlAttribute(b, "SendTime", SendTime);
    writeXmlAttribute(b, "id", id);
    if (PercentagePresent)
        writeXmlAttribute(b, "Percentage", Percentage);
    if (Error)
        writeXmlAttribute(b, "Error", Error);
    if (StatePresent)
        writeXmlAttribute(b, "State", State);
    if (ScheduledTimePresent)
        writeXmlAttribute(b, "ScheduledTime", ScheduledTime);
    if (StartDatePresent)
        writeXmlAttribute(b, "StartDate", StartDate);
    if (RequestIDPresent)
        writeXmlAttribute(b, "RequestID", RequestID);
    if (HistoricalDatePresent)
        writeXmlAttribute(b, "HistoricalDate", HistoricalDate);
    if (FormatPresent)
        writeXmlAttribute(b, "Format", Format);
    b.putChar('>');
    writeContent(b);
    b.putText("</SentRequest>");
}

void Weather_Req_SentRequest_New::writeContent(xmlBBuffer& b) const
{
    products_.writeAll(b);
}

xmlBBase* Weather_Req_SentRequest_New::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<Weather_Req_SentRequest_New>(target, "Weather_Req_SentRequest_New");
    if (!t)
        return nullptr;
    for (int i = 0; i < getProductCount(); ++i)
        t->addProduct(xmlCloneChild(getProductAt(i)));
    t->Type = Type;
    t->id = id;
    t->SendTime = SendTime;
    t->Percentage = Percentage;
    t->Error = Error;
    t->State = State;
    t->ScheduledTime = ScheduledTime;
    t->StartDate = StartDate;
    t->RequestID = RequestID;
    t->HistoricalDate = HistoricalDate;
    t->Format = Format;
    t->PercentagePresent = PercentagePresent;
    t->StatePresent = StatePresent;
    t->StartDatePresent = StartDatePresent;
    t->ScheduledTimePresent = ScheduledTimePresent;
    t->RequestIDPresent = RequestIDPresent;
    t->HistoricalDatePresent = HistoricalDatePresent;
    t->FormatPresent = FormatPresent;
    return t;
}

void Weather_Req_SentRequest_New::parseBody(xmlBContext& c)
{
    xmlBAttributeReader a(c, "SentRequest_New");
    a.text("Type", Type, true);
    a.text("SendTime", SendTime, true);
    a.text("id", id, true);
    a.integer("Percentage", Percentage, false, &PercentagePresent);
    a.text("Error", Error, false);
    a.integer("State", State, false, &StatePresent);
    a.text("ScheduledTime", ScheduledTime, false, &ScheduledTimePresent);
    a.text("StartDate", StartDate, false, &StartDatePresent);
    a.integer("RequestID", RequestID, false, &RequestIDPresent);
    a.text("HistoricalDate", HistoricalDate, false, &HistoricalDatePresent);
    a.text("Format", Format, false, &FormatPresent);
    if (!a.finish())
        return;
    parseContent(c);
    c.requireEnd("SentRequest");
}

void Weather_Req_SentRequest_New::parseContent(xmlBContext& c)
{
    while (c.matchTag("Product"))
        addProduct(xmlParseElement(weatherFactory().createWeather_Req_Product(), c));
}

// ---- Admin

namespace {

const char* const adminTexts[] = {"SystemId", "OSName", "OSVersion", "SWName", "SWVersion", "Protocol"};

// One simple text element whose start tag was just read; its attributes are ignored.
void readTextElement(xmlBContext& c, const char* tag, std::optional<std::string>& value)
{
    value = c.readCharData();
    c.requireEnd(tag);
}

void writeTextElement(xmlBBuffer& b, const char* tag, const std::optional<std::string>& value)
{
    b.putChar('<');
    b.putText(tag);
    b.putChar('>');
    if (value)
        writeXmlEscaped(b, *value);
    b.putText("</");
    b.putText(tag);
    b.putChar('>');
}

} // namespace

void Weather_Req_Admin::write(xmlBBuffer& b, const char*, const char*, int) const
{
    b.putText("<Admin>");
    writeContent(b);
    b.putText("</Admin>");
}

void Weather_Req_Admin::writeContent(xmlBBuffer& b) const
{
    const std::optional<std::string>* texts[] = {&SystemId, &OSName,    &OSVersion,
                                                 &SWName,   &SWVersion, &Protocol};
    for (int i = 0; i < 6; ++i)
        writeTextElement(b, adminTexts[i], *texts[i]);
    if (AttachmentMaxSize != 0)
        writeTextElement(b, "AttachmentMaxSize", std::to_string(AttachmentMaxSize));
    if (CreatedDate)
        writeTextElement(b, "CreatedDate", CreatedDate);
}

xmlBBase* Weather_Req_Admin::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<Weather_Req_Admin>(target, "Weather_Req_Admin");
    if (!t)
        return nullptr;
    t->SystemId = SystemId, t->OSName = OSName, t->OSVersion = OSVersion;
    t->SWName = SWName, t->SWVersion = SWVersion, t->Protocol = Protocol;
    t->AttachmentMaxSize = AttachmentMaxSize;
    t->CreatedDate = CreatedDate;
    return t;
}

void Weather_Req_Admin::parseBody(xmlBContext& c)
{
    parseContent(c);
    c.requireEnd("Admin");
}

void Weather_Req_Admin::parseContent(xmlBContext& c)
{
    std::optional<std::string>* texts[] = {&SystemId, &OSName, &OSVersion, &SWName, &SWVersion, &Protocol};
    for (int i = 0; i < 6; ++i) {
        if (!c.requireTag(adminTexts[i]))
            return;
        readTextElement(c, adminTexts[i], *texts[i]);
    }
    if (c.matchTag("AttachmentMaxSize")) {
        std::optional<std::string> text;
        readTextElement(c, "AttachmentMaxSize", text);
        if (text && !c.hasError()) {
            const std::size_t first = text->find_first_not_of(" \t\r\n");
            const std::size_t last = text->find_last_not_of(" \t\r\n");
            const std::string number =
                first == std::string::npos ? "" : text->substr(first, last - first + 1);
            std::size_t consumed;
            AttachmentMaxSize = xmlReadInt(number, consumed);
            if (consumed != number.size())
                c.setError("String expected: </AttachmentMaxSize>\n");
        }
    }
    if (c.matchTag("CreatedDate"))
        readTextElement(c, "CreatedDate", CreatedDate);
}

// ---- root

void Weather_Req_Main_New::write(xmlBBuffer& b, const char*, const char*, int) const
{
    if (xmlHeader)
        b.putText(*xmlHeader);
    b.putText("<DataCenter_Requests");
    if (xmlnsXsi)
        writeXmlAttribute(b, "xmlns:xsi", xmlnsXsi);
    if (noNamespaceSchemaLocation)
        writeXmlAttribute(b, "xsi:noNamespaceSchemaLocation", noNamespaceSchemaLocation);
    b.putChar('>');
    writeContent(b);
    b.putText("</DataCenter_Requests>");
}

void Weather_Req_Main_New::writeContent(xmlBBuffer& b) const
{
    if (AdminPresent && admin_)
        admin_->write(b, nullptr, nullptr, 0);
    requests_.writeAll(b);
}

xmlBBase* Weather_Req_Main_New::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<Weather_Req_Main_New>(target, "Weather_Req_Main_New");
    if (!t)
        return nullptr;
    if (admin_)
        t->setAdmin(xmlCloneChild(admin_.get()));
    for (int i = 0; i < getSentRequestCount(); ++i)
        t->addSentRequest(xmlCloneChild(getSentRequestAt(i)));
    t->xmlnsXsi = xmlnsXsi;
    t->noNamespaceSchemaLocation = noNamespaceSchemaLocation;
    t->xmlHeader = xmlHeader;
    t->AdminPresent = AdminPresent;
    return t;
}

void Weather_Req_Main_New::parseBody(xmlBContext& c)
{
    xmlBAttributeReader a(c, "DataCenter_Requests");
    a.text("xmlns:xsi", xmlnsXsi, false);
    a.text("xsi:noNamespaceSchemaLocation", noNamespaceSchemaLocation, false);
    if (!a.finish())
        return;
    parseContent(c);
    c.requireEnd("DataCenter_Requests");
}

void Weather_Req_Main_New::parseContent(xmlBContext& c)
{
    const WeatherxmlFactory& f = weatherFactory();
    if (c.matchTag("Admin")) {
        AdminPresent = 1;
        setAdmin(xmlParseElement(f.createWeather_Req_Admin(), c));
        addChild(admin_.get());
    }
    while (c.matchTag("SentRequest"))
        addSentRequest(xmlParseElement(f.createWeather_Req_SentRequest_New(), c));
    xmlRequireRepetition(c, getSentRequestCount());
}
