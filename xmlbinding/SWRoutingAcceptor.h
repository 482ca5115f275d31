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
    static std::optional<std::string> readCharData(xmlBContext& context, int maximumLength, char delimiter,
                                                   int whiteSpaceMode)
    {
        return xmlReadCharData(context, maximumLength, whiteSpaceMode, delimiter);
    }
    // The keyword readers and names of the enumerations (codes from 1, 0 for none).
    static int readLegTypeEnum(xmlBContext& context) { return readKeyword(Keywords::LegType, context); }
    static int readWaypointTypeEnum(xmlBContext& context)
    {
        return readKeyword(Keywords::WaypointType, context);
    }
    static int readCalculationStatusEnum(xmlBContext& context)
    {
        return readKeyword(Keywords::CalculationStatus, context);
    }
    static int readOptimizerAccuracyEnum(xmlBContext& context)
    {
        return readKeyword(Keywords::OptimizerAccuracy, context);
    }
    static int readOptimizerGeographicSpreadEnum(xmlBContext& context)
    {
        return readKeyword(Keywords::OptimizerGeographicSpread, context);
    }
    static int readOptimizerPriorityEnum(xmlBContext& context)
    {
        return readKeyword(Keywords::OptimizerPriority, context);
    }
    static int readRequestTypeEnum(xmlBContext& context)
    {
        return readKeyword(Keywords::RequestType, context);
    }
    static int readBooleanKeyword(xmlBContext& context) { return readKeyword(Keywords::Boolean, context); }
    static const char* nameOfLegTypeEnum(int code) { return keywordName(Keywords::LegType, code); }
    static const char* nameOfWaypointTypeEnum(int code) { return keywordName(Keywords::WaypointType, code); }
    static const char* nameOfCalculationStatusEnum(int code)
    {
        return keywordName(Keywords::CalculationStatus, code);
    }
    static const char* nameOfOptimizerAccuracyEnum(int code)
    {
        return keywordName(Keywords::OptimizerAccuracy, code);
    }
    static const char* nameOfOptimizerGeographicSpreadEnum(int code)
    {
        return keywordName(Keywords::OptimizerGeographicSpread, code);
    }
    static const char* nameOfOptimizerPriorityEnum(int code)
    {
        return keywordName(Keywords::OptimizerPriority, code);
    }
    static const char* nameOfRequestTypeEnum(int code) { return keywordName(Keywords::RequestType, code); }
    static const char* nameOfBooleanKeyword(int code) { return keywordName(Keywords::Boolean, code); }
    // Behind '&': the five markup entities and "&nbsp;" (a blank); anything else is refused.
    static char readEntity(xmlBContext& context) { return xmlReadEntity(context); }
    static void writeEscaped(xmlBBuffer& buffer, const std::string& text) { writeXmlEscaped(buffer, text); }

private:
    SWRoutingAcceptor_() = default;
    // The request whose start-tag name was consumed, with the text before it as its prolog.
    Request* parseRequestAfterTag(xmlBContext& context) const;
    SWRoutingFactory factory_;
};

} // namespace SWRouting
