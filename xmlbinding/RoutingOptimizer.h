// Optimizer settings of a weather-routing request, with the explicit costs the optimizer weighs.
#pragma once

#include "xmlbinding/RoutingElement.h"

namespace SWRouting {

class OptimizerExplicitCosts : public TableElement<OptimizerExplicitCosts> {
public:
    OptimizerExplicitCosts() : TableElement(7808, "Costs", "OptimizerExplicitCosts") {}
    static ChildRows<OptimizerExplicitCosts> children();

    double DayCost = 0, EarlyArrivalCost = 0, GasCost = 0, HSDOCost = 0, HSFOCost = 0, LSDOCost = 0,
           LSFOCost = 0, LateArrivalCost = 0;
};

class OptimizerSettings : public TableElement<OptimizerSettings> {
public:
    OptimizerSettings() : TableElement(7807, "optSettings", "OptimizerSettings") {}
    static ChildRows<OptimizerSettings> children();

    // The pointer goes straight to costs_, without this object as parent, unlike the add methods
    // of elements that hold lists.
    void setCosts(OptimizerExplicitCosts* c) { costs_.reset(c); }
    OptimizerExplicitCosts* getCosts() const { return costs_.get(); }
    void setTargetArrivalTime(std::optional<std::string> v) { TargetArrivalTime = std::move(v); }

    int Accuracy = 0; // keyword codes, 0 not set
    double DynamicsWaveHeightTriggerLevel = 0;
    int GeographicSpread = 0;
    // A truth value and not a keyword code: in the Boolean keyword table false is 1, and 0 is no
    // keyword.
    int IsNaturalBoilOffFree = 0;
    double MaxSeaTempConstraint = 0;
    double MaxSpeed = 0;
    double MaxWaveHeightConstraint = 0;
    double MinSeaTempConstraint = 0;
    double MinSpeed = 0;
    // Runs from 1 to 4 in table order, so 3 is LowestFuelConsumption.
    int Priority = 0;
    // Kept as text, neither checked nor converted in this class; an empty optional means no time
    // is set.
    std::optional<std::string> TargetArrivalTime;

private:
    xmlBChild<OptimizerExplicitCosts> costs_;
};

} // namespace SWRouting
