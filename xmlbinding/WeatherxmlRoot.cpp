/*
 * Writes and reads the frame that weather document roots share, and leaves what lies between the
 * root tags to the virtual writeContent and parseContent.
 */
#include "xmlbinding/WeatherxmlRoot.h"

void WeatherxmlRoot::writeRootStart(xmlBBuffer& b, const char* name) const
{
    writeProlog(b);
    b.putChar('<');
    b.putText(name);
    writeSchemaAttributes(b);
}

// The tags and the level passed in are ignored; the name given to the constructor serves both root
// tags.
void WeatherxmlRoot::write(xmlBBuffer& b, const char*, const char*, int) const
{
    writeRootStart(b, name_);
    b.putChar('>');
    writeContent(b);
    b.putText("</");
    b.putText(name_);
    b.putChar('>');
}

void WeatherxmlRoot::parseBody(xmlBContext& c)
{
    xmlBAttributeReader a(c, name_);
    readSchemaAttributes(a);
    // A failed start tag has already set the error, so neither content nor end tag is tried.
    if (!a.finish())
        return;
    parseContent(c);
    c.requireEnd(name_);
}

void WeatherxmlRoot::writeProlog(xmlBBuffer& b) const
{
    if (xmlHeader)
        b.putText(*xmlHeader);
}

void WeatherxmlRoot::writeSchemaAttributes(xmlBBuffer& b) const
{
    // A value that is set but empty is still written; only an unset one is left out.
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
