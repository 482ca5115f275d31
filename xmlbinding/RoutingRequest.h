// The weather-routing request: its identification, the route, the loading conditions, the points whose
// motions are evaluated, the dynamic-stability criteria and the optimizer settings.
#pragma once

#include "xmlbinding/RoutingLoading.h"
#include "xmlbinding/RoutingOptimizer.h"
#include "xmlbinding/RoutingRoute.h"

namespace SWRouting {

class VesselPosition : public TableElement<VesselPosition> {
public:
    VesselPosition() : TableElement(7812, "VesselPosition", "VesselPosition") {}
    static ChildRows<VesselPosition> children();

    double X = 0, Y = 0, Z = 0;
};

// Written and read under the tag its parent gives (broachCrit, syncRollCrit); DynStabCriteria by default.
class DynStabCriteria : public TableElement<DynStabCriteria> {
public:
    DynStabCriteria() : TableElement(7813, "DynStabCriteria", "DynStabCriteria", true) {}
    static ChildRows<DynStabCriteria> children();

    double WaveHeight = 0, WaveLength = 0;
};

class Request : public xmlBBase {
public:
    Request() : xmlBBase(7831) {}
    void write(xmlBBuffer& buffer, const char* startTag, const char* endTag, int level) const override;
    xmlBBase* deepClone(xmlBBase* target) const override;
    void parseBody(xmlBContext& context) override;
    void parseContent(xmlBContext& context) override;
    void writeContent(xmlBBuffer& buffer) const override;
    // The identification comes first and must be there, though either may be empty.
    static ChildRows<Request> children();

    void setXmlHeader(std::optional<std::string> v) { xmlHeader = std::move(v); }
    void setXmlnsXsi(std::optional<std::string> v) { xmlnsXsi = std::move(v); }
    void setRequestID(std::optional<std::string> v) { requestID = std::move(v); }
    // The setters take the element and do not link it into the child list.
    void setRoute(Route* r) { route_.reset(r); }
    Route* getRoute() const { return route_.get(); }
    void setBasicLoadingCondition(BasicLoadingCondition* e) { basic_.reset(e); }
    BasicLoadingCondition* getBasicLoadingCondition() const { return basic_.get(); }
    void setExtendedLoadingCondition(ExtendedLoadingCondition* e) { extended_.reset(e); }
    ExtendedLoadingCondition* getExtendedLoadingCondition() const { return extended_.get(); }
    void setBroachCrit(DynStabCriteria* e) { broach_.reset(e); }
    DynStabCriteria* getBroachCrit() const { return broach_.get(); }
    void setSyncRollCrit(DynStabCriteria* e) { syncRoll_.reset(e); }
    DynStabCriteria* getSyncRollCrit() const { return syncRoll_.get(); }
    void setOptSettings(OptimizerSettings* e) { opt_.reset(e); }
    OptimizerSettings* getOptSettings() const { return opt_.get(); }
    void addEvalPoint(VesselPosition* p) { evalPoints_.add(this, p); }
    int getEvalPointCount() const { return evalPoints_.count(); }
    VesselPosition* getEvalPointAt(int i) const { return evalPoints_.at(i); }

    std::optional<std::string> xmlHeader; // written verbatim before the root tag
    std::optional<std::string> xmlnsXsi;
    std::optional<std::string> requestID;
    int requestType = 0; // request type keyword code, 0 not set

private:
    xmlBChild<Route> route_;
    xmlBChild<BasicLoadingCondition> basic_;
    xmlBChild<ExtendedLoadingCondition> extended_;
    xmlBList<VesselPosition> evalPoints_;
    xmlBChild<DynStabCriteria> broach_;
    xmlBChild<DynStabCriteria> syncRoll_;
    xmlBChild<OptimizerSettings> opt_;
};

} // namespace SWRouting
