/*
 * Ties the classes for a leg's motions and loads to their XML children. Classes built on
 * TableElement only supply a constant row table, which their base walks to parse, write and
 * deep-copy them. AmplitudeAt and MetricSet do those three jobs by hand: content is read and
 * written in one fixed order, and each deepClone settles the concrete target type before cloneInto
 * copies the members. Dynamics is the outermost element, and its table reaches the other classes
 * here directly or through lists.
 */
#include "xmlbinding/RoutingDynamics.h"

#include "xmlbinding/RoutingChildren.h"

namespace SWRouting {

// ---- Acceleration

ChildRows<Acceleration> Acceleration::children()
{
    using A = Acceleration;
    // Reading and writing both follow row order, because the constructor keeps ChildOrder::Rows.
    // Position, the one row not marked optional, therefore belongs between Longitudinal and
    // Transverse.
    static constexpr ChildRow<A> rows[] = {
        {"Longitudinal", namedElement<&A::Longitudinal_>(), xmlBOccurs::Optional},
        {"Position", &A::Position},
        {"Transverse", namedElement<&A::Transverse_>(), xmlBOccurs::Optional},
        {"Vertical", namedElement<&A::Vertical_>(), xmlBOccurs::Optional},
    };
    // Static storage keeps the rows alive after the return.
    return rows;
}

// ---- DynamicStabilities

ChildRows<DynamicStability> DynamicStability::children()
{
    using D = DynamicStability;
    constexpr xmlBOccurs optional = xmlBOccurs::Optional;
    // The member pointer decides the class created on reading: SurfAndBroach_ yields a BoolMetric,
    // ParamRollIndex_ a DoubleMetric.
    static constexpr ChildRow<D> rows[] = {
        {"LossOfStabIndex", namedElement<&D::LossOfStabIndex_>(), optional},
        {"ParamRollIndex", namedElement<&D::ParamRollIndex_>(), optional},
        {"SurfAndBroach", namedElement<&D::SurfAndBroach_>(), optional},
        {"SyncRolling", namedElement<&D::SyncRolling_>(), optional},
    };
    return rows;
}

// ---- EffectiveHeelAngle and BendingMoment

void AmplitudeAt::parseContent(xmlBContext& c)
{
    // Amplitude is tried once, ahead of the number; when its tag does not match, the child is left
    // alone and reading goes on with the number.
    readNamedChild(Amplitude_, this, c, "Amplitude");
    xmlReadRequiredNumber(c, numberTag_, number_);
}

void AmplitudeAt::writeContent(xmlBBuffer& b) const
{
    writeNamedChild(b, Amplitude_, "Amplitude");
    xmlWriteNumberValue(b, numberTag_, number_);
}

xmlBBase* AmplitudeAt::cloneInto(AmplitudeAt* t) const
{
    if (!t)
        return nullptr;
    Amplitude_.cloneTo(t->Amplitude_);
    // This assigns through the target's reference, so the value lands in the target's own Position
    // or Coordinate; nothing is rebound.
    t->number_ = number_;
    return t;
}

xmlBBase* EffectiveHeelAngle::deepClone(xmlBBase* target) const
{
    return cloneInto(xmlCloneTarget<EffectiveHeelAngle>(target, "EffectiveHeelAngle"));
}

xmlBBase* BendingMoment::deepClone(xmlBBase* target) const
{
    return cloneInto(xmlCloneTarget<BendingMoment>(target, "BendingMoment"));
}

// ---- GirderVerticalBendingMoments

ChildRows<GirderBendingMoment> GirderBendingMoment::children()
{
    using G = GirderBendingMoment;
    // One class serves both rows: MaxMoment is closed by the row's tag, while list items get no
    // closing tag and fall back to BendingMoment.
    static constexpr ChildRow<G> rows[] = {
        {"MaxMoment", namedElement<&G::MaxMoment_>(), xmlBOccurs::Optional},
        {"Moments", wrappedList<&G::Moments_>("BendingMoment"), xmlBOccurs::Optional},
    };
    return rows;
}

// ---- LngTankSloshing

ChildRows<LngTankSloshing> LngTankSloshing::children()
{
    using L = LngTankSloshing;
    constexpr xmlBOccurs optional = xmlBOccurs::Optional;
    static constexpr ChildRow<L> rows[] = {
        {"LongitudinalIndex", namedElement<&L::LongitudinalIndex_>(), optional},
        {"TankId", &L::TankId, optional},
        {"TransverseIndex", namedElement<&L::TransverseIndex_>(), optional},
    };
    return rows;
}

// ---- RelativeMotions and RigidBodyMotions

void MetricSet::parseContent(xmlBContext& c)
{
    // Slot i belongs to name i. With only Heave and Roll present, slots 0 and 2 are filled and
    // Pitch at 1 is passed over.
    for (std::size_t i = 0; i < names_.size(); ++i)
        readNamedChild(metrics_[i], this, c, names_[i]);
}

void MetricSet::writeContent(xmlBBuffer& b) const
{
    for (std::size_t i = 0; i < names_.size(); ++i)
        writeNamedChild(b, metrics_[i], names_[i]);
}

xmlBBase* MetricSet::cloneInto(MetricSet* t) const
{
    if (t)
        for (std::size_t i = 0; i < names_.size(); ++i)
            metrics_[i].cloneTo(t->metrics_[i]);
    return t;
}

namespace {

// Positions here are the indices hard-coded in the header's getters and setters, so reordering
// means changing both.
const char* const relativeMotions[] = {"BottomSlamming", "GreenWater", "PropEmergence"};
const char* const bodyMotions[] = {"Heave", "Pitch", "Roll", "Surge", "Sway", "Yaw"};

} // namespace

RelativeMotion::RelativeMotion() : MetricSet(7827, "RelativeMotions", relativeMotions) {}

xmlBBase* RelativeMotion::deepClone(xmlBBase* target) const
{
    return cloneInto(xmlCloneTarget<RelativeMotion>(target, "RelativeMotion"));
}

BodyMotion::BodyMotion() : MetricSet(7828, "RigidBodyMotions", bodyMotions) {}

xmlBBase* BodyMotion::deepClone(xmlBBase* target) const
{
    return cloneInto(xmlCloneTarget<BodyMotion>(target, "BodyMotion"));
}

// ---- LegDynamics

ChildRows<Dynamics> Dynamics::children()
{
    using D = Dynamics;
    constexpr xmlBOccurs optional = xmlBOccurs::Optional;
    // Rows made by element write the child under its own name, not the row's tag, so each tag must
    // equal the name given in that class's constructor.
    static constexpr ChildRow<D> rows[] = {
        {"Accelerations", wrappedList<&D::Accelerations_>("Acceleration"), optional},
        {"AdviceCourses", wrappedList<&D::AdviceCourses_>("double"), optional},
        {"AdviceSpeeds", wrappedList<&D::AdviceSpeeds_>("double"), optional},
        {"DynamicStabilities", element<&D::DynamicStabilities_>(), optional},
        {"EffectiveHeelAngles", wrappedList<&D::EffectiveHeelAngles_>("EffectiveHeelAngle"), optional},
        {"GirderVerticalBendingMoments", element<&D::GirderVerticalBendingMoments_>(), optional},
        {"LngTankSloshings", wrappedList<&D::LngTankSloshings_>("LngTankSloshing"), optional},
        {"RelativeMotions", element<&D::RelativeMotions_>(), optional},
        {"RigidBodyMotions", element<&D::RigidBodyMotions_>(), optional},
    };
    return rows;
}

} // namespace SWRouting
