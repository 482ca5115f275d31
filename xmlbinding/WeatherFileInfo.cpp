#include "xmlbinding/WeatherFileInfo.h"

#include "xmlbinding/WeatherxmlFactory.h"

void Weather_File_Info::write(xmlBBuffer& b, const char*, const char*, int) const
{
    writeRootStart(b, "Weather_File_Info");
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
    coverage_.write(b);
    objects_.writeAll(b);
}

xmlBBase* Weather_File_Info::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<Weather_File_Info>(target, "Weather_File_Info");
    if (!t)
        return nullptr;
    coverage_.cloneTo([t](Weather_Req_Coverage* v) { t->setCoverage(v); });
    objects_.cloneTo(t, t->objects_);
    copyRootTo(*t);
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
    readSchemaAttributes(a);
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
    if (coverage_.read(this, c, "Coverage", xmlBOccurs::Required,
                       [&f] { return f.createWeather_Req_Coverage(); }))
        objects_.readEach(this, c, "Object", [&f] { return f.createWeather_Sub_Object(); });
}
