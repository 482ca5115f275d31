#include "xmlbinding/WeatherRequestNew.h"

#include "xmlbinding/WeatherxmlFactory.h"

// ---- Product

xmlBBase* Weather_Req_Product::deepClone(xmlBBase* target) const
{
    return cloneInto(xmlCloneTarget<Weather_Req_Product>(target, "Weather_Req_Product"));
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
    products_.cloneTo(t, t->products_);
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
    products_.readEach(this, c, "Product", [] { return weatherFactory().createWeather_Req_Product(); });
}

// ---- Admin

namespace {

const char* const adminTexts[] = {"SystemId", "OSName", "OSVersion", "SWName", "SWVersion", "Protocol"};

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
        xmlWriteTextValue(b, adminTexts[i], *texts[i]);
    if (AttachmentMaxSize != 0)
        xmlWriteIntValue(b, "AttachmentMaxSize", AttachmentMaxSize);
    xmlWriteOptionalText(b, "CreatedDate", CreatedDate);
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
    for (int i = 0; i < 6; ++i)
        xmlReadRequiredText(c, adminTexts[i], *texts[i]);
    if (c.matchTag("AttachmentMaxSize"))
        xmlReadIntValue(c, "AttachmentMaxSize", AttachmentMaxSize);
    xmlReadOptionalText(c, "CreatedDate", CreatedDate);
}

// ---- root

void Weather_Req_Main_New::write(xmlBBuffer& b, const char*, const char*, int) const
{
    writeRootStart(b, "DataCenter_Requests");
    b.putChar('>');
    writeContent(b);
    b.putText("</DataCenter_Requests>");
}

void Weather_Req_Main_New::writeContent(xmlBBuffer& b) const
{
    if (AdminPresent)
        admin_.write(b);
    requests_.writeAll(b);
}

xmlBBase* Weather_Req_Main_New::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<Weather_Req_Main_New>(target, "Weather_Req_Main_New");
    if (!t)
        return nullptr;
    admin_.cloneTo([t](Weather_Req_Admin* a) { t->setAdmin(a); });
    requests_.cloneTo(t, t->requests_);
    copyRootTo(*t);
    t->AdminPresent = AdminPresent;
    return t;
}

void Weather_Req_Main_New::parseBody(xmlBContext& c)
{
    xmlBAttributeReader a(c, "DataCenter_Requests");
    readSchemaAttributes(a);
    if (!a.finish())
        return;
    parseContent(c);
    c.requireEnd("DataCenter_Requests");
}

void Weather_Req_Main_New::parseContent(xmlBContext& c)
{
    const WeatherxmlFactory& f = weatherFactory();
    if (admin_.read(this, c, "Admin", xmlBOccurs::Optional, [&f] { return f.createWeather_Req_Admin(); }))
        AdminPresent = 1;
    requests_.readEach(this, c, "SentRequest", [&f] { return f.createWeather_Req_SentRequest_New(); });
    xmlRequireRepetition(c, getSentRequestCount());
}
