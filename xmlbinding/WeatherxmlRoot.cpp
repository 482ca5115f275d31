#include "xmlbinding/WeatherxmlRoot.h"

void WeatherxmlRoot::writeRootStart(xmlBBuffer& b, const char* name) const
{
    writeProlog(b);
    b.putChar('<');
    b.putText(name);
    writeSchemaAttributes(b);
}

void WeatherxmlRoot::writeRoot(xmlBBuffer& b, const char* name) const
{
    writeRootStart(b, name);
    b.putChar('>');
    writeContent(b);
    b.putText("</");
    b.putText(name);
    b.putChar('>');
}

void WeatherxmlRoot::parseRoot(xmlBContext& c, const char* name)
{
    xmlBAttributeReader a(c, name);
    readSchemaAttributes(a);
    if (!a.finish())
        return;
    parseContent(c);
    c.requireEnd(name);
}

void WeatherxmlRoot::writeProlog(xmlBBuffer& b) const
{
    if (xmlHeader)
        b.putText(*xmlHeader);
}

void WeatherxmlRoot::writeSchemaAttributes(xmlBBuffer& b) const
{
    if (xmlnsXsi)
        writeXmlAttribute(b, "xmlns:xsi", xmlnsXsi);
    if (noNamespaceSchemaLocation)
        writeXmlAttribute(b, "xsi:noNamespaceSchemaLocation", noNamespaceSchemaLocation);
}

void WeatherxmlRoot::readSchemaAttributes(xmlBAttributeReader& a)
{
    a.text("xmlns:xsi", xmlnsXsi, false);
    a.text("xsi:noNamespaceSchemaLocation", noNamespaceSchemaLocation, false);
}

void WeatherxmlRoot::copyRootTo(WeatherxmlRoot& t) const
{
    t.xmlnsXsi = xmlnsXsi;
    t.noNamespaceSchemaLocation = noNamespaceSchemaLocation;
    t.xmlHeader = xmlHeader;
}
