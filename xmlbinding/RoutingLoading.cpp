/*
 * Describes the loading conditions and their parts as tables that tie element names to members.
 * Plain numbers and texts are bound by member pointer. Tank fills and section weights sit under
 * wrapper elements and go to lists, whose items have tables of their own.
 */
#include "xmlbinding/RoutingLoading.h"

#include "xmlbinding/RoutingChildren.h"

namespace SWRouting {

// ---- basicLoadingCondition

ChildRows<BasicLoadingCondition> BasicLoadingCondition::children()
{
    using B = BasicLoadingCondition;
    // NoOfContainersInStack is the one optional row and the one with a flag member, which goes
    // together with its FlagAndGiven rule.
    static constexpr ChildRow<B> rows[] = {
        {"Displacement", &B::Displacement},
        {"Lcg", &B::Lcg},
        {"MeanDraught", &B::MeanDraught},
        {"NoOfContainersInStack", &B::NoOfContainersInStack, xmlBOccurs::Optional,
         &B::NoOfContainersInStackPresent, Written::FlagAndGiven},
        {"TPI", &B::TPI},
        {"Trim", &B::Trim},
    };
    return rows;
}

// ---- LngTankFill

ChildRows<LngTankFill> LngTankFill::children()
{
    static constexpr ChildRow<LngTankFill> rows[] = {{"LngFillLevel", &LngTankFill::LngFillLevel},
                                                     {"TankId", &LngTankFill::TankId, xmlBOccurs::Optional}};
    return rows;
}

// ---- SectionWeight

ChildRows<SectionWeight> SectionWeight::children()
{
    using S = SectionWeight;
    static constexpr ChildRow<S> rows[] = {
        {"R", &S::R}, {"RelWeight", &S::RelWeight}, {"VCG", &S::VCG}, {"X", &S::X}};
    return rows;
}

// ---- extendedLoadingCondition

ChildRows<ExtendedLoadingCondition> ExtendedLoadingCondition::children()
{
    using E = ExtendedLoadingCondition;
    constexpr xmlBOccurs optional = xmlBOccurs::Optional;
    // A wrappedList row names two levels: LngTankFillLevels is the wrapper, and LngTankFill the
    // element repeated in it, the same name its class is constructed with.
    static constexpr ChildRow<E> rows[] = {
        {"GM", &E::GM, optional},
        {"GMFreeSurfaceCorr", &E::GMFreeSurfaceCorr, optional},
        {"List", &E::List, optional},
        {"LngTankFillLevels", wrappedList<&E::fills_>("LngTankFill"), optional},
        {"MeanDraught", &E::MeanDraught, optional},
        {"NoOfContainersInStack", &E::NoOfContainersInStack, optional},
        {"Trim", &E::Trim, optional},
        {"VCG", &E::VCG, optional},
        {"WeightDistribution", wrappedList<&E::weights_>("SectionWeight"), optional},
    };
    return rows;
}

} // namespace SWRouting
