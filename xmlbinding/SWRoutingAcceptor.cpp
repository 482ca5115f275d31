#include "xmlbinding/SWRoutingAcceptor.h"

namespace SWRouting {

SWRoutingAcceptor_& SWRoutingAcceptor_::instance()
{
    static SWRoutingAcceptor_ acceptor;
    return acceptor;
}

Route* SWRoutingAcceptor_::parseRouteElement(xmlBContext& c) const
{
    return xmlParseElement(factory_.createRoute(), c);
}

Waypoint* SWRoutingAcceptor_::parseWaypointElement(xmlBContext& c) const
{
    return xmlParseElement(factory_.createWaypoint(), c);
}

Nillable_Value* SWRoutingAcceptor_::parseNillable_ValueElement(xmlBContext& c, const std::string& closingTag) const
{
    Nillable_Value* v = factory_.createNillable_Value();
    if (v)
        v->setClosingTag(closingTag);
    return xmlParseElement(v, c);
}

BasicLoadingCondition* SWRoutingAcceptor_::parseBasicLoadingConditionElement(xmlBContext& c) const
{
    return xmlParseElement(factory_.createBasicLoadingCondition(), c);
}

ExtendedLoadingCondition* SWRoutingAcceptor_::parseExtendedLoadingConditionElement(xmlBContext& c) const
{
    return xmlParseElement(factory_.createExtendedLoadingCondition(), c);
}

OptimizerSettings* SWRoutingAcceptor_::parseOptimizerSettingsElement(xmlBContext& c) const
{
    return xmlParseElement(factory_.createOptimizerSettings(), c);
}

DynStabCriteria* SWRoutingAcceptor_::parseDynStabCriteriaElement(xmlBContext& c,
                                                                 const std::string& closingTag) const
{
    DynStabCriteria* e = factory_.createDynStabCriteria();
    if (e)
        e->setClosingTag(closingTag);
    return xmlParseElement(e, c);
}

Request* SWRoutingAcceptor_::parseRequest(xmlBContext& c) const
{
    if (!c.requireTag("Request"))
        return nullptr;
    const int start = c.tagStart();
    Request* r = xmlParseElement(factory_.createRequest(), c);
    if (r && start > 0)
        r->setXmlHeader(std::string(c.textData(), static_cast<std::size_t>(start)));
    return r;
}

Ticket* SWRoutingAcceptor_::parseTicket(xmlBContext& c) const
{
    // The ticket keeps no prolog text.
    if (!c.requireTag("Ticket"))
        return nullptr;
    return xmlParseElement(factory_.createTicket(), c);
}

Route* SWRoutingAcceptor_::parseRoute(xmlBContext& c) const
{
    if (!c.requireTag("route"))
        return nullptr;
    return parseRouteElement(c);
}

} // namespace SWRouting
