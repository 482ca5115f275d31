/*
 * Ties the optimizer settings and their costs to XML elements by tables of children. The settings
 * mix plain numbers and a text with keywords, a boolean and the nested Costs element, which has
 * its own table. Every setting is optional, while the cost rows state no occurrence and leave it
 * to the default.
 */
#include "xmlbinding/RoutingOptimizer.h"

#include "xmlbinding/RoutingChildren.h"

namespace SWRouting {

// ---- Costs

ChildRows<OptimizerExplicitCosts> OptimizerExplicitCosts::children()
{
    using C = OptimizerExplicitCosts;
    static constexpr ChildRow<C> rows[] = {
        {"DayCost", &C::DayCost},   {"EarlyArrivalCost", &C::EarlyArrivalCost},
        {"GasCost", &C::GasCost},   {"HSDOCost", &C::HSDOCost},
        {"HSFOCost", &C::HSFOCost}, {"LSDOCost", &C::LSDOCost},
        {"LSFOCost", &C::LSFOCost}, {"LateArrivalCost", &C::LateArrivalCost},
    };
    return rows;
}

// ---- optSettings

ChildRows<OptimizerSettings> OptimizerSettings::children()
{
    using S = OptimizerSettings;
    constexpr xmlBOccurs optional = xmlBOccurs::Optional;
    // Accuracy, GeographicSpread and Priority are all int, so the Keywords argument alone decides
    // what a code means: 1 is "High" for Accuracy but "Wide" for GeographicSpread.
    static constexpr ChildRow<S> rows[] = {
        {"Accuracy", keyword(&S::Accuracy, Keywords::OptimizerAccuracy), optional},
        {"Costs", element<&S::costs_>(), optional},
        {"DynamicsWaveHeightTriggerLevel", &S::DynamicsWaveHeightTriggerLevel, optional},
        {"GeographicSpread", keyword(&S::GeographicSpread, Keywords::OptimizerGeographicSpread), optional},
        {"IsNaturalBoilOffFree", boolean(&S::IsNaturalBoilOffFree), optional},
        {"MaxSeaTempConstraint", &S::MaxSeaTempConstraint, optional},
        {"MaxSpeed", &S::MaxSpeed, optional},
        {"MaxWaveHeightConstraint", &S::MaxWaveHeightConstraint, optional},
        {"MinSeaTempConstraint", &S::MinSeaTempConstraint, optional},
        {"MinSpeed", &S::MinSpeed, optional},
        {"Priority", keyword(&S::Priority, Keywords::OptimizerPriority), optional},
        {"TargetArrivalTime", &S::TargetArrivalTime, optional},
    };
    return rows;
}

} // namespace SWRouting
