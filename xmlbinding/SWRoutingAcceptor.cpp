#include "xmlbinding/SWRoutingAcceptor.h"

namespace SWRouting {

namespace {

// An enumeration root: its start tag, then the keyword and end tag. No prolog is kept.
template <typename T> T* parseKeywordRoot(xmlBContext& c)
{
    T* e = new (std::nothrow) T;
    if (e && !c.requireTag(e->tag())) {
        delete e;
        return nullptr;
    }
    return xmlParseElement(e, c);
}

} // namespace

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

Nillable_Value* SWRoutingAcceptor_::parseNillable_ValueElement(xmlBContext& c,
                                                               const std::string& closingTag) const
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

Response* SWRoutingAcceptor_::parseResponse(xmlBContext& c) const
{
    if (!c.requireTag("Response"))
        return nullptr;
    return xmlParseElement(factory_.createResponse(), c);
}

Ticket* SWRoutingAcceptor_::parseTicket(xmlBContext& c) const
{
    // The ticket keeps no prolog text.
    if (!c.requireTag("Ticket"))
        return nullptr;
    return xmlParseElement(factory_.createTicket(), c);
}

LegTypeEnum* SWRoutingAcceptor_::parseLegTypeEnum(xmlBContext& c) const
{
    return parseKeywordRoot<LegTypeEnum>(c);
}

WaypointTypeEnum* SWRoutingAcceptor_::parseWaypointTypeEnum(xmlBContext& c) const
{
    return parseKeywordRoot<WaypointTypeEnum>(c);
}

CalculationStatusEnum* SWRoutingAcceptor_::parseCalculationStatusEnum(xmlBContext& c) const
{
    return parseKeywordRoot<CalculationStatusEnum>(c);
}

OptimizerAccuracyEnum* SWRoutingAcceptor_::parseOptimizerAccuracyEnum(xmlBContext& c) const
{
    return parseKeywordRoot<OptimizerAccuracyEnum>(c);
}

OptimizerGeographicSpreadEnum* SWRoutingAcceptor_::parseOptimizerGeographicSpreadEnum(xmlBContext& c) const
{
    return parseKeywordRoot<OptimizerGeographicSpreadEnum>(c);
}

OptimizerPriorityEnum* SWRoutingAcceptor_::parseOptimizerPriorityEnum(xmlBContext& c) const
{
    return parseKeywordRoot<OptimizerPriorityEnum>(c);
}

RequestTypeEnum* SWRoutingAcceptor_::parseRequestTypeEnum(xmlBContext& c) const
{
    return parseKeywordRoot<RequestTypeEnum>(c);
}

xmlBBase* SWRoutingAcceptor_::parseAnyRoot(xmlBContext& c) const
{
    const std::string name = c.nextStartName();
    if (c.hasError())
        return nullptr;
    if (name == "Request")
        return parseRequest(c);
    if (name == "Response")
        return parseResponse(c);
    if (name == "Ticket")
        return parseTicket(c);
    if (name == "LegTypeEnum")
        return parseLegTypeEnum(c);
    if (name == "WaypointTypeEnum")
        return parseWaypointTypeEnum(c);
    if (name == "CalculationStatusEnum")
        return parseCalculationStatusEnum(c);
    if (name == "OptimizerAccuracyEnum")
        return parseOptimizerAccuracyEnum(c);
    if (name == "OptimizerGeographicSpreadEnum")
        return parseOptimizerGeographicSpreadEnum(c);
    if (name == "OptimizerPriorityEnum")
        return parseOptimizerPriorityEnum(c);
    if (name == "RequestTypeEnum")
        return parseRequestTypeEnum(c);
    c.setError("Other character expected (196)");
    return nullptr;
}

Route* SWRoutingAcceptor_::parseRoute(xmlBContext& c) const
{
    if (!c.requireTag("route"))
        return nullptr;
    return parseRouteElement(c);
}

} // namespace SWRouting
