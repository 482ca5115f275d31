// The weather-routing binding's acceptor: one per process, owning the factory; element parsers for the
// routing classes built so far.
#pragma once

#include "xmlbinding/RoutingEnums.h"
#include "xmlbinding/RoutingLoading.h"
#include "xmlbinding/RoutingOptimizer.h"
#include "xmlbinding/RoutingRequest.h"
#include "xmlbinding/RoutingRoute.h"
#include "xmlbinding/RoutingTicket.h"

namespace SWRouting {

class SWRoutingFactory {
public:
    Route* createRoute(void* unused = nullptr) const { return new (std::nothrow) Route; }
    Waypoint* createWaypoint(void* unused = nullptr) const { return new (std::nothrow) Waypoint; }
    Nillable_Value* createNillable_Value(void* unused = nullptr) const
    {
        return new (std::nothrow) Nillable_Value;
    }
    BasicLoadingCondition* createBasicLoadingCondition(void* unused = nullptr) const
    {
        return new (std::nothrow) BasicLoadingCondition;
    }
    ExtendedLoadingCondition* createExtendedLoadingCondition(void* unused = nullptr) const
    {
        return new (std::nothrow) ExtendedLoadingCondition;
    }
    LngTankFill* createLngTankFill(void* unused = nullptr) const { return new (std::nothrow) LngTankFill; }
    SectionWeight* createSectionWeight(void* unused = nullptr) const
    {
        return new (std::nothrow) SectionWeight;
    }
    Ticket* createTicket(void* unused = nullptr) const { return new (std::nothrow) Ticket; }
    TicketStatus* createTicketStatus(void* unused = nullptr) const { return new (std::nothrow) TicketStatus; }
    VesselPosition* createVesselPosition(void* unused = nullptr) const
    {
        return new (std::nothrow) VesselPosition;
    }
    DynStabCriteria* createDynStabCriteria(void* unused = nullptr) const
    {
        return new (std::nothrow) DynStabCriteria;
    }
    Request* createRequest(void* unused = nullptr) const { return new (std::nothrow) Request; }
    OptimizerSettings* createOptimizerSettings(void* unused = nullptr) const
    {
        return new (std::nothrow) OptimizerSettings;
    }
    OptimizerExplicitCosts* createOptimizerExplicitCosts(void* unused = nullptr) const
    {
        return new (std::nothrow) OptimizerExplicitCosts;
    }
};

class SWRoutingAcceptor_ {
public:
    static SWRoutingAcceptor_& instance();
    const SWRoutingFactory& factory() const { return factory_; }

    // The start tag has been consumed; each returns the element, or null with the error in the context.
    Route* parseRouteElement(xmlBContext& context) const;
    Waypoint* parseWaypointElement(xmlBContext& context) const;
    // closingTag names the element that ends it (such as Time); empty for Nillable_Value.
    Nillable_Value* parseNillable_ValueElement(xmlBContext& context, const std::string& closingTag) const;
    BasicLoadingCondition* parseBasicLoadingConditionElement(xmlBContext& context) const;
    ExtendedLoadingCondition* parseExtendedLoadingConditionElement(xmlBContext& context) const;
    OptimizerSettings* parseOptimizerSettingsElement(xmlBContext& context) const;
    // closingTag names the element that ends it (broachCrit, syncRollCrit); empty for its own.
    DynStabCriteria* parseDynStabCriteriaElement(xmlBContext& context, const std::string& closingTag) const;
    // Document parser of a request; the text before the root tag becomes the request's prolog.
    Request* parseRequest(xmlBContext& context) const;
    // Document parser of a ticket: the root, owned by the caller, or null with the error in the context.
    Ticket* parseTicket(xmlBContext& context) const;
    // Document parsers of the enumeration roots.
    LegTypeEnum* parseLegTypeEnum(xmlBContext& context) const;
    WaypointTypeEnum* parseWaypointTypeEnum(xmlBContext& context) const;
    CalculationStatusEnum* parseCalculationStatusEnum(xmlBContext& context) const;
    OptimizerAccuracyEnum* parseOptimizerAccuracyEnum(xmlBContext& context) const;
    OptimizerGeographicSpreadEnum* parseOptimizerGeographicSpreadEnum(xmlBContext& context) const;
    OptimizerPriorityEnum* parseOptimizerPriorityEnum(xmlBContext& context) const;
    RequestTypeEnum* parseRequestTypeEnum(xmlBContext& context) const;
    // Any of the roots built here (request, ticket, enumerations); its type identifier tells its class.
    xmlBBase* parseAnyRoot(xmlBContext& context) const;
    // A text whose root is a route element.
    Route* parseRoute(xmlBContext& context) const;

    // Element text, read and written as the generated classes do.
    static std::optional<std::string> readCharData(xmlBContext& context, int maximumLength,
                                                   int whiteSpaceMode)
    {
        return xmlReadCharData(context, maximumLength, whiteSpaceMode);
    }
    static void writeEscaped(xmlBBuffer& buffer, const std::string& text) { writeXmlEscaped(buffer, text); }

private:
    SWRoutingAcceptor_() = default;
    SWRoutingFactory factory_;
};

} // namespace SWRouting
