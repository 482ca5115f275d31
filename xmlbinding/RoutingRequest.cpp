/*
 * Reads, writes and copies the request, the root element, and lists the children of its smaller
 * parts. What lies between the root tags goes through children(), one table shared by reading,
 * writing and copying. The root tag, its attribute and the text before it are no children and are
 * handled by hand. Reading takes the attribute first, then the content and last the end tag.
 */
#include "xmlbinding/RoutingRequest.h"

#include "xmlbinding/RoutingChildren.h"

namespace SWRouting {

// ---- VesselPosition

ChildRows<VesselPosition> VesselPosition::children()
{
    using P = VesselPosition;
    static constexpr ChildRow<P> rows[] = {{"X", &P::X}, {"Y", &P::Y}, {"Z", &P::Z}};
    return rows;
}

// ---- criteria

ChildRows<DynStabCriteria> DynStabCriteria::children()
{
    using D = DynStabCriteria;
    static constexpr ChildRow<D> rows[] = {{"WaveHeight", &D::WaveHeight, xmlBOccurs::Optional},
                                           {"WaveLength", &D::WaveLength, xmlBOccurs::Optional}};
    return rows;
}

// ---- Request

ChildRows<Request> Request::children()
{
    using R = Request;
    constexpr xmlBOccurs optional = xmlBOccurs::Optional;
    // broachCrit and syncRollCrit share one class, so namedElement is used and the tag comes from
    // the row, not the class.
    static constexpr ChildRow<R> rows[] = {
        {"requestID", &R::requestID},
        {"requestType", keyword(&R::requestType, Keywords::RequestType)},
        {"route", element<&R::route_>()},
        {"basicLoadingCondition", element<&R::basic_>(), optional},
        {"extendedLoadingCondition", element<&R::extended_>(), optional},
        {"evalPoints", wrappedList<&R::evalPoints_>("VesselPosition"), optional},
        {"broachCrit", namedElement<&R::broach_>(), optional},
        {"syncRollCrit", namedElement<&R::syncRoll_>(), optional},
        {"optSettings", element<&R::opt_>(), optional},
    };
    return rows;
}

// The tags and level passed in are ignored: the root is written as Request whatever the caller
// gives.
void Request::write(xmlBBuffer& b, const char*, const char*, int) const
{
    if (xmlHeader)
        b.putText(*xmlHeader);
    b.putText("<Request");
    if (xmlnsXsi)
        writeXmlAttribute(b, "xmlns:xsi", xmlnsXsi);
    b.putChar('>');
    writeContent(b);
    b.putText("</Request>");
}

void Request::writeContent(xmlBBuffer& b) const
{
    writeChildren(b, *this, children());
}

xmlBBase* Request::deepClone(xmlBBase* target) const
{
    // cloneChildren works from the table, so members outside it must be copied here, or a clone
    // would lose them.
    auto* t = cloneChildren(target, "Request", *this, children());
    if (t)
        t->xmlHeader = xmlHeader, t->xmlnsXsi = xmlnsXsi;
    return t;
}

void Request::parseBody(xmlBContext& c)
{
    xmlBAttributeReader a(c, "Request");
    a.text("xmlns:xsi", xmlnsXsi, false);
    if (!a.finish())
        return;
    parseContent(c);
    c.requireEnd("Request");
}

void Request::parseContent(xmlBContext& c)
{
    readChildren(*this, c, children());
}

} // namespace SWRouting
