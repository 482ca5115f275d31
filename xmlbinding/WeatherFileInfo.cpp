/*
 * Reads, writes and deep-copies a root element that has attributes of its own, one coverage and a
 * list of objects. A single table serves all three tasks for the attributes. Parsing runs from the
 * schema attributes through the table's attributes and the children to the end tag, and writing
 * puts out the coverage before the objects in the same order.
 */
#include "xmlbinding/WeatherFileInfo.h"

#include "xmlbinding/WeatherxmlFactory.h"
#include "xmlbinding/XmlAttributeTable.h"

namespace {

using FileInfo = Weather_File_Info;
const xmlBAttribute<FileInfo> fileInfoAttributes[] = {
    {"FileName", &FileInfo::FileName},   {"SendTime", &FileInfo::SendTime},
    {"StartDate", &FileInfo::StartDate}, {"Description", &FileInfo::Description},
    {"Name", &FileInfo::Name},           {"Period", &FileInfo::Period},
    {"TimeStep", &FileInfo::TimeStep}};

} // namespace

void Weather_File_Info::write(xmlBBuffer& b, const char*, const char*, int) const
{
    writeRootStart(b, "Weather_File_Info");
    xmlWriteAttributes(b, *this, fileInfoAttributes);
    // The start tag is still open after writeRootStart so that the attributes can be added; it has
    // to be closed before the first child.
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
    auto* t = xmlCloneAttributes(target, "Weather_File_Info", *this, fileInfoAttributes);
    if (!t)
        return nullptr;
    coverage_.cloneTo([t](Weather_Req_Coverage* v) { t->setCoverage(v); });
    objects_.cloneTo(t, t->objects_);
    copyRootTo(*t);
    return t;
}

void Weather_File_Info::parseBody(xmlBContext& c)
{
    xmlBAttributeReader a(c, "Weather_File_Info");
    readSchemaAttributes(a);
    // When the attributes cannot be read, parsing stops here and neither the children nor the end
    // tag are looked at.
    if (!xmlReadAttributes(a, *this, fileInfoAttributes))
        return;
    parseContent(c);
    c.requireEnd("Weather_File_Info");
}

void Weather_File_Info::parseContent(xmlBContext& c)
{
    const WeatherxmlFactory& f = weatherFactory();
    // Objects are read only after the required coverage has been. Their number is not checked, so
    // a coverage with no objects is accepted.
    if (coverage_.read(this, c, "Coverage", xmlBOccurs::Required,
                       [&f] { return f.createWeather_Req_Coverage(); }))
        objects_.readEach(this, c, "Object", [&f] { return f.createWeather_Sub_Object(); });
}
