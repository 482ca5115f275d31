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
