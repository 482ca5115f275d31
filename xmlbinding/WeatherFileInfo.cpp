#include "xmlbinding/WeatherFileInfo.h"

#include "xmlbinding/WeatherxmlFactory.h"

void Weather_File_Info::write(xmlBBuffer& b, const char*, const char*, int) const
{
    if (xmlHeader)
        b.putText(*xmlHeader);
    b.putText("<Weather_File_Info");
    if (xmlnsXsi)
        writeXmlAttribute(b, "xmlns:xsi", xmlnsXsi);
    if (noNamespaceSchemaLocation)
        writeXmlAttribute(b, "xsi:noNamespaceSchemaLocation", noNamespaceSchemaLocation);
    writeXmlAttribute(b, "FileName", FileName);
    writeXmlAttribute(b, "SendTime", SendTime);
    writeXmlAttribute(b, "StartDate", StartDate);
    writeXmlAttribute(b, "Description", Description);
    writeXmlAttribute(b, "Name", Name);
    writeXmlAttribute(b, "Period", Period);
    writeXmlAttribute(b, "TimeStep", TimeStep);
    b.putChar('>');
    writeContent(b);
    b.putText("</Weather_File_Info>");
}

void Weather_File_Info::writeContent(xmlBBuffer& b) const
{
    if (coverage_)
        coverage_->write(b, nullptr, nullptr, 0);
    objects_.writeAll(b);
}

xmlBBase* Weather_File_Info::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<Weather_File_Info>(target, "Weather_File_Info");
    if (!t)
        return nullptr;
    if (coverage_)
        t->setCoverage(xmlCloneChild(coverage_.get()));
    for (int i = 0; i < getObjectCount(); ++i)
        t->addObject(xmlCloneChild(getObjectAt(i)));
    t->xmlnsXsi = xmlnsXsi;
    t->noNamespaceSchemaLocation = noNamespaceSchemaLocation;
    t->xmlHeader = xmlHeader;
    t->FileName = FileName;
    t->SendTime = SendTime;
    t->StartDate = StartDate;
    t->Description = Description;
    t->Name = Name;
    t->Period = Period;
    t->TimeStep = TimeStep;
    return t;
}

void Weather_File_Info::parseBody(xmlBContext& c)
{
    xmlBAttributeReader a(c, "Weather_File_Info");
    a.text("xmlns:xsi", xmlnsXsi, false);
    a.text("xsi:noNamespaceSchemaLocation", noNamespaceSchemaLocation, false);
    a.text("FileName", FileName, true);
    a.real("SendTime", SendTime, true);
    a.real("StartDate", StartDate, true);
    a.text("Description", Description, true);
    a.text("Name", Name, true);
    a.integer("Period", Period, true);
    a.integer("TimeStep", TimeStep, true);
    if (!a.finish())
        return;
    parseContent(c);
    c.requireEnd("Weather_File_Info");
}

void Weather_File_Info::parseContent(xmlBContext& c)
{
    const WeatherxmlFactory& f = weatherFactory();
    if (!c.requireTag("Coverage"))
        return;
    setCoverage(xmlParseElement(f.createWeather_Req_Coverage(), c));
    addChild(coverage_.get());
    while (c.matchTag("Object"))
        addObject(xmlParseElement(f.createWeather_Sub_Object(), c));
}
