// The weather-routing binding's acceptor: one per process, owning the factory, with the document
// parsers of the request, the response, the ticket, the route and the enumeration roots.
#pragma once

#include "xmlbinding/RoutingEnums.h"
#include "xmlbinding/RoutingLoading.h"
#include "xmlbinding/RoutingOptimizer.h"
#include "xmlbinding/RoutingRequest.h"
#include "xmlbinding/RoutingResponse.h"
#include "xmlbinding/RoutingRoute.h"
#include "xmlbinding/RoutingTicket.h"

namespace SWRouting {

class SWRoutingFactory {
public:
    // Any element class, empty; the named operations below are the factory's interface.
    template <typename T> T* create(void* unused = nullptr) const { return new (std::nothrow) T; }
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
    EvaluatedRoute* createEvaluatedRoute(void* unused = nullptr) const
    {
        return create<EvaluatedRoute>(unused);
    }
    PerformanceWaypoint* createPerformanceWaypoint(void* unused = nullptr) const
    {
        return create<PerformanceWaypoint>(unused);
    }
    Dynamics* createDynamics(void* unused = nullptr) const { return create<Dynamics>(unused); }
    Acceleration* createAcceleration(void* unused = nullptr) const { return create<Acceleration>(unused); }
    DoubleMetric* createDoubleMetric(void* unused = nullptr) const { return create<DoubleMetric>(unused); }
    ArrayOfDoubleType* createArrayOfDoubleType(void* unused = nullptr) const
    {
        return create<ArrayOfDoubleType>(unused);
    }
    DynamicStability* createDynamicStability(void* unused = nullptr) const
    {
        return create<DynamicStability>(unused);
    }
    BoolMetric* createBoolMetric(void* unused = nullptr) const { return create<BoolMetric>(unused); }
    ArrayOfBooleanType* createArrayOfBooleanType(void* unused = nullptr) const
    {
        return create<ArrayOfBooleanType>(unused);
    }
    EffectiveHeelAngle* createEffectiveHeelAngle(void* unused = nullptr) const
    {
        return create<EffectiveHeelAngle>(unused);
    }
    GirderBendingMoment* createGirderBendingMoment(void* unused = nullptr) const
    {
        return create<GirderBendingMoment>(unused);
    }
    BendingMoment* createBendingMoment(void* unused = nullptr) const { return create<BendingMoment>(unused); }
    LngTankSloshing* createLngTankSloshing(void* unused = nullptr) const
    {
        return create<LngTankSloshing>(unused);
    }
    RelativeMotion* createRelativeMotion(void* unused = nullptr) const
    {
        return create<RelativeMotion>(unused);
    }
    BodyMotion* createBodyMotion(void* unused = nullptr) const { return create<BodyMotion>(unused); }
    Performance* createPerformance(void* unused = nullptr) const { return create<Performance>(unused); }
    Weather* createWeather(void* unused = nullptr) const { return create<Weather>(unused); }
    Response* createResponse(void* unused = nullptr) const { return create<Response>(unused); }
    LegTypeEnum* createLegTypeEnum(void* unused = nullptr) const { return create<LegTypeEnum>(unused); }
    WaypointTypeEnum* createWaypointTypeEnum(void* unused = nullptr) const
    {
        return create<WaypointTypeEnum>(unused);
    }
    CalculationStatusEnum* createCalculationStatusEnum(void* unused = nullptr) const
    {
        return create<CalculationStatusEnum>(unused);
    }
    OptimizerAccuracyEnum* createOptimizerAccuracyEnum(void* unused = nullptr) const
    {
        return create<OptimizerAccuracyEnum>(unused);
    }
    OptimizerGeographicSpreadEnum* createOptimizerGeographicSpreadEnum(void* unused = nullptr) const
    {
        return create<OptimizerGeographicSpreadEnum>(unused);
    }
    OptimizerPriorityEnum* createOptimizerPriorityEnum(void* unused = nullptr) const
    {
        return create<OptimizerPriorityEnum>(unused);
    }
    RequestTypeEnum* createRequestTypeEnum(void* unused = nullptr) const
    {
        return create<RequestTypeEnum>(unused);
    }
    boolean_element* createboolean_element(void* unused = nullptr) const
    {
        return create<boolean_element>(unused);
    }
    sw_double* createsw_double(void* unused = nullptr) const { return create<sw_double>(unused); }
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
    // Document parser of a response: the root, owned by the caller, or null with the error in the
    // context. The text before the root tag is dropped.
    Response* parseResponse(xmlBContext& context) const;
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
    // Any of the roots (request, response, ticket, enumerations); its type identifier tells its class.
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
