// Loading conditions of a weather-routing request: the basic one (members in any order) and the
// extended one with the weight distribution over hull sections and the LNG tank fill levels.
#pragma once

#include "xmlbinding/RoutingElement.h"

namespace SWRouting {

class BasicLoadingCondition : public TableElement<BasicLoadingCondition> {
public:
    BasicLoadingCondition()
        : TableElement(7804, "basicLoadingCondition", "BasicLoadingCondition", false, ChildOrder::Any)
    {
    }
    static ChildRows<BasicLoadingCondition> children();

    double Displacement = 0;
    double Lcg = 0;
    double MeanDraught = 0;
    double NoOfContainersInStack = 0;
    double TPI = 0;
    double Trim = 0;
    // Flag that children() pairs with NoOfContainersInStack; a double of 0 cannot show by itself
    // whether the element was given.
    int NoOfContainersInStackPresent = 0;
};

class LngTankFill : public TableElement<LngTankFill> {
public:
    LngTankFill() : TableElement(7810, "LngTankFill", "LngTankFill") {}
    static ChildRows<LngTankFill> children();
    void setTankId(std::optional<std::string> v) { TankId = std::move(v); }

    double LngFillLevel = 0;
    // An empty optional means no TankId, which is different from a TankId with empty text.
    std::optional<std::string> TankId;
};

class SectionWeight : public TableElement<SectionWeight> {
public:
    SectionWeight() : TableElement(7811, "SectionWeight", "SectionWeight") {}
    static ChildRows<SectionWeight> children();

    double R = 0, RelWeight = 0, VCG = 0, X = 0;
};

// Unlike the basic condition, it does not ask for ChildOrder::Any and has no flag members, and all
// its children are optional.
class ExtendedLoadingCondition : public TableElement<ExtendedLoadingCondition> {
public:
    ExtendedLoadingCondition() : TableElement(7809, "extendedLoadingCondition", "ExtendedLoadingCondition") {}
    static ChildRows<ExtendedLoadingCondition> children();

    // The list is given the owning element along with the item, so items go in through this method
    // and not through the private list.
    void addLngTankFill(LngTankFill* e) { fills_.add(this, e); }
    int getLngTankFillCount() const { return fills_.count(); }
    LngTankFill* getLngTankFillAt(int i) const { return fills_.at(i); }
    void addSectionWeight(SectionWeight* e) { weights_.add(this, e); }
    int getSectionWeightCount() const { return weights_.count(); }
    SectionWeight* getSectionWeightAt(int i) const { return weights_.at(i); }

    // Each starts at 0, so the member alone does not tell an absent element from one that held 0.
    double GM = 0, GMFreeSurfaceCorr = 0, List = 0, MeanDraught = 0, NoOfContainersInStack = 0, Trim = 0,
           VCG = 0;

private:
    // Private, yet children() can bind it as &E::fills_, being a member of the class.
    xmlBList<LngTankFill> fills_;
    xmlBList<SectionWeight> weights_;
};

} // namespace SWRouting
