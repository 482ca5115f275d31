/*
 * Frames an element's content with its start and end tags, leaving the content to derived classes.
 */
#include "xmlbinding/RoutingElement.h"

namespace SWRouting {

void Element::write(xmlBBuffer& b, const char* startTag, const char* endTag, int) const
{
    if (parentNamed_ && startTag && endTag) {
        // The passed start tag lacks its closing bracket, added next; the passed end tag is
        // complete.
        b.putText(startTag);
        b.putChar('>');
        writeContent(b);
        b.putText(endTag);
        return;
    }
    b.putChar('<');
    b.putText(name_);
    b.putChar('>');
    writeContent(b);
    b.putText("</");
    b.putText(name_);
    b.putChar('>');
}

void Element::parseBody(xmlBContext& c)
{
    parseContent(c);
    // A parent-named element without a closing tag ends with its default name.
    c.requireEnd(parentNamed_ && !closingTag_.empty() ? closingTag_.c_str() : name_);
}

} // namespace SWRouting
