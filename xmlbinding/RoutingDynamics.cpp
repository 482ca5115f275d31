#include "xmlbinding/RoutingDynamics.h"

#include "xmlbinding/RoutingChildren.h"

namespace SWRouting {

// ---- Acceleration

xmlBBase* Acceleration::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<Acceleration>(target, "Acceleration");
    if (!t)
        return nullptr;
    Longitudinal_.cloneTo(t->Longitudinal_);
    Transverse_.cloneTo(t->Transverse_);
    Vertical_.cloneTo(t->Vertical_);
    t->Position = Position;
    return t;
}

void Acceleration::parseContent(xmlBContext& c)
{
    readNamedChild(Longitudinal_, this, c, "Longitudinal");
    xmlReadRequiredNumber(c, "Position", Position);
    readNamedChild(Transverse_, this, c, "Transverse");
    readNamedChild(Vertical_, this, c, "Vertical");
}

void Acceleration::writeContent(xmlBBuffer& b) const
{
    writeNamedChild(b, Longitudinal_, "Longitudinal");
    xmlWriteNumberValue(b, "Position", Position);
    writeNamedChild(b, Transverse_, "Transverse");
    writeNamedChild(b, Vertical_, "Vertical");
}

// ---- DynamicStabilities

xmlBBase* DynamicStability::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<DynamicStability>(target, "DynamicStability");
    if (!t)
        return nullptr;
    LossOfStabIndex_.cloneTo(t->LossOfStabIndex_);
    ParamRollIndex_.cloneTo(t->ParamRollIndex_);
    SurfAndBroach_.cloneTo(t->SurfAndBroach_);
    SyncRolling_.cloneTo(t->SyncRolling_);
    return t;
}

void DynamicStability::parseContent(xmlBContext& c)
{
    readNamedChild(LossOfStabIndex_, this, c, "LossOfStabIndex");
    readNamedChild(ParamRollIndex_, this, c, "ParamRollIndex");
    readNamedChild(SurfAndBroach_, this, c, "SurfAndBroach");
    readNamedChild(SyncRolling_, this, c, "SyncRolling");
}

void DynamicStability::writeContent(xmlBBuffer& b) const
{
    writeNamedChild(b, LossOfStabIndex_, "LossOfStabIndex");
    writeNamedChild(b, ParamRollIndex_, "ParamRollIndex");
    writeNamedChild(b, SurfAndBroach_, "SurfAndBroach");
    writeNamedChild(b, SyncRolling_, "SyncRolling");
}

// ---- EffectiveHeelAngle and BendingMoment

void AmplitudeAt::parseContent(xmlBContext& c)
{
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

xmlBBase* GirderBendingMoment::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<GirderBendingMoment>(target, "GirderBendingMoment");
    if (!t)
        return nullptr;
    MaxMoment_.cloneTo(t->MaxMoment_);
    Moments_.cloneTo(t, t->Moments_);
    return t;
}

void GirderBendingMoment::parseContent(xmlBContext& c)
{
    readNamedChild(MaxMoment_, this, c, "MaxMoment");
    readWrappedList(Moments_, this, c, "Moments", "BendingMoment");
}

void GirderBendingMoment::writeContent(xmlBBuffer& b) const
{
    writeNamedChild(b, MaxMoment_, "MaxMoment");
    writeWrappedList(b, Moments_, "Moments");
}

// ---- LngTankSloshing

xmlBBase* LngTankSloshing::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<LngTankSloshing>(target, "LngTankSloshing");
    if (!t)
        return nullptr;
    LongitudinalIndex_.cloneTo(t->LongitudinalIndex_);
    TransverseIndex_.cloneTo(t->TransverseIndex_);
    if (TankId)
        t->TankId = TankId;
    return t;
}

void LngTankSloshing::parseContent(xmlBContext& c)
{
    readNamedChild(LongitudinalIndex_, this, c, "LongitudinalIndex");
    xmlReadOptionalText(c, "TankId", TankId);
    readNamedChild(TransverseIndex_, this, c, "TransverseIndex");
}

void LngTankSloshing::writeContent(xmlBBuffer& b) const
{
    writeNamedChild(b, LongitudinalIndex_, "LongitudinalIndex");
    xmlWriteOptionalText(b, "TankId", TankId);
    writeNamedChild(b, TransverseIndex_, "TransverseIndex");
}

// ---- RelativeMotions and RigidBodyMotions

void MetricSet::parseContent(xmlBContext& c)
{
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

xmlBBase* Dynamics::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<Dynamics>(target, "Dynamics");
    if (!t)
        return nullptr;
    DynamicStabilities_.cloneTo(t->DynamicStabilities_);
    GirderVerticalBendingMoments_.cloneTo(t->GirderVerticalBendingMoments_);
    RelativeMotions_.cloneTo(t->RelativeMotions_);
    RigidBodyMotions_.cloneTo(t->RigidBodyMotions_);
    Accelerations_.cloneTo(t, t->Accelerations_);
    AdviceCourses_.cloneTo(t, t->AdviceCourses_);
    AdviceSpeeds_.cloneTo(t, t->AdviceSpeeds_);
    EffectiveHeelAngles_.cloneTo(t, t->EffectiveHeelAngles_);
    LngTankSloshings_.cloneTo(t, t->LngTankSloshings_);
    return t;
}

void Dynamics::parseContent(xmlBContext& c)
{
    readWrappedList(Accelerations_, this, c, "Accelerations", "Acceleration");
    readWrappedList(AdviceCourses_, this, c, "AdviceCourses", "double");
    readWrappedList(AdviceSpeeds_, this, c, "AdviceSpeeds", "double");
    readChild(DynamicStabilities_, this, c, "DynamicStabilities");
    readWrappedList(EffectiveHeelAngles_, this, c, "EffectiveHeelAngles", "EffectiveHeelAngle");
    readChild(GirderVerticalBendingMoments_, this, c, "GirderVerticalBendingMoments");
    readWrappedList(LngTankSloshings_, this, c, "LngTankSloshings", "LngTankSloshing");
    readChild(RelativeMotions_, this, c, "RelativeMotions");
    readChild(RigidBodyMotions_, this, c, "RigidBodyMotions");
}

void Dynamics::writeContent(xmlBBuffer& b) const
{
    writeWrappedList(b, Accelerations_, "Accelerations");
    writeWrappedList(b, AdviceCourses_, "AdviceCourses");
    writeWrappedList(b, AdviceSpeeds_, "AdviceSpeeds");
    DynamicStabilities_.write(b);
    writeWrappedList(b, EffectiveHeelAngles_, "EffectiveHeelAngles");
    GirderVerticalBendingMoments_.write(b);
    writeWrappedList(b, LngTankSloshings_, "LngTankSloshings");
    RelativeMotions_.write(b);
    RigidBodyMotions_.write(b);
}

} // namespace SWRouting
