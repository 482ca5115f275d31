// The ship's motions and loads on one leg of an evaluated route (its LegDynamics element): accelerations,
// advice courses and speeds, dynamic stability, heel angles, girder bending moments, LNG tank sloshing,
// relative motions and rigid-body motions.
#pragma once

#include "xmlbinding/RoutingMetrics.h"

#include <span>
#include <vector>

namespace SWRouting {

// Up to three metrics for one Position. They share a class, so each takes its tag from its row in
// children() and not from its own type.
class Acceleration : public TableElement<Acceleration> {
public:
    Acceleration() : TableElement(7817, "Acceleration", "Acceleration") {}
    static ChildRows<Acceleration> children();

    // The setters take the metric and do not link it into the child list.
    void setLongitudinal(DoubleMetric* m) { Longitudinal_.reset(m); }
    DoubleMetric* getLongitudinal() const { return Longitudinal_.get(); }
    void setTransverse(DoubleMetric* m) { Transverse_.reset(m); }
    DoubleMetric* getTransverse() const { return Transverse_.get(); }
    void setVertical(DoubleMetric* m) { Vertical_.reset(m); }
    DoubleMetric* getVertical() const { return Vertical_.get(); }

    // Read and written directly by its row, which has no presence flag: 0 is just the starting
    // value and does not mark the number as absent.
    double Position = 0;

private:
    // All three are optional in the row table, so code that uses a getter's result has to allow
    // for a metric that was neither read nor set.
    xmlBChild<DoubleMetric> Longitudinal_, Transverse_, Vertical_;
};

// Two numeric indices and two yes-or-no metrics, each optional and independent of the others.
class DynamicStability : public TableElement<DynamicStability> {
public:
    // The two strings differ on purpose: DynamicStabilities is the element's tag, while
    // DynamicStability only names the class in the message about a failed allocation.
    DynamicStability() : TableElement(7820, "DynamicStabilities", "DynamicStability") {}
    static ChildRows<DynamicStability> children();

    void setLossOfStabIndex(DoubleMetric* m) { LossOfStabIndex_.reset(m); }
    DoubleMetric* getLossOfStabIndex() const { return LossOfStabIndex_.get(); }
    void setParamRollIndex(DoubleMetric* m) { ParamRollIndex_.reset(m); }
    DoubleMetric* getParamRollIndex() const { return ParamRollIndex_.get(); }
    void setSurfAndBroach(BoolMetric* m) { SurfAndBroach_.reset(m); }
    BoolMetric* getSurfAndBroach() const { return SurfAndBroach_.get(); }
    void setSyncRolling(BoolMetric* m) { SyncRolling_.reset(m); }
    BoolMetric* getSyncRolling() const { return SyncRolling_.get(); }

private:
    // The declared item type is what the row helpers use to create a child, so moving a member
    // between these two lines changes the class that is read.
    xmlBChild<DoubleMetric> LossOfStabIndex_, ParamRollIndex_;
    xmlBChild<BoolMetric> SurfAndBroach_, SyncRolling_;
};

// An optional Amplitude metric, then a required number under its own tag.
class AmplitudeAt : public Element {
public:
    // Reads in the same order as writeContent writes; change the two together or written documents
    // no longer read back.
    void parseContent(xmlBContext& context) override;
    void writeContent(xmlBBuffer& buffer) const override;

    // Takes the metric and does not link it into the child list.
    void setAmplitude(DoubleMetric* m) { Amplitude_.reset(m); }
    DoubleMetric* getAmplitude() const { return Amplitude_.get(); }

protected:
    // number is the derived class's member that numberTag names.
    AmplitudeAt(int typeId, const char* name, bool parentNamed, const char* numberTag, double& number)
        : Element(typeId, name, parentNamed), numberTag_(numberTag), number_(number)
    {
    }
    // Copies the amplitude and the number for both derived classes; a null target gives a null
    // result.
    xmlBBase* cloneInto(AmplitudeAt* target) const;

private:
    // Only the pointer is kept, so the text must outlive the object; the derived classes pass
    // string literals.
    const char* numberTag_;
    // Refers to a member of the same object, Position or Coordinate, which lets the base read,
    // write and copy a number the derived class exposes under its own name. A reference member
    // also rules out implicit copy assignment, so copies go through cloneInto.
    double& number_;
    xmlBChild<DoubleMetric> Amplitude_;
};

// Always read and written under its own name, because it passes false for parentNamed.
class EffectiveHeelAngle : public AmplitudeAt {
public:
    // Position is handed over before its own initialiser has run. That is allowed because the base
    // constructor only binds the reference; it must not read the value there.
    EffectiveHeelAngle() : AmplitudeAt(7823, "EffectiveHeelAngle", false, "Position", Position) {}
    xmlBBase* deepClone(xmlBBase* target) const override;

    // Filled by AmplitudeAt::parseContent through number_, so it needs no parsing code here.
    double Position = 0;
};

// Named by its parent (MaxMoment, the BendingMoment items of Moments); BendingMoment by default.
class BendingMoment : public AmplitudeAt {
public:
    // With parentNamed true, a moment read as MaxMoment expects the MaxMoment end tag. An item of
    // Moments has an empty closing tag and so ends with the default name given here.
    BendingMoment() : AmplitudeAt(7825, "BendingMoment", true, "Coordinate", Coordinate) {}
    xmlBBase* deepClone(xmlBBase* target) const override;

    double Coordinate = 0;
};

// The largest moment beside the list of moments. The two are stored separately: adding a moment
// does not update MaxMoment, and nothing here checks that it matches the list.
class GirderBendingMoment : public TableElement<GirderBendingMoment> {
public:
    GirderBendingMoment() : TableElement(7824, "GirderVerticalBendingMoments", "GirderBendingMoment") {}
    static ChildRows<GirderBendingMoment> children();

    void setMaxMoment(BendingMoment* m) { MaxMoment_.reset(m); }
    BendingMoment* getMaxMoment() const { return MaxMoment_.get(); }
    // Passes this object as the owner along with the item, unlike setMaxMoment, whose reset
    // receives the child alone.
    void addMoment(BendingMoment* m) { Moments_.add(this, m); }
    int getMomentCount() const { return Moments_.count(); }
    BendingMoment* getMomentAt(int i) const { return Moments_.at(i); }

private:
    xmlBChild<BendingMoment> MaxMoment_;
    xmlBList<BendingMoment> Moments_;
};

// Sloshing indices for one tank; its element name is also the item tag that the LngTankSloshings
// list in Dynamics looks for.
class LngTankSloshing : public TableElement<LngTankSloshing> {
public:
    LngTankSloshing() : TableElement(7826, "LngTankSloshing", "LngTankSloshing") {}
    static ChildRows<LngTankSloshing> children();

    void setLongitudinalIndex(DoubleMetric* m) { LongitudinalIndex_.reset(m); }
    DoubleMetric* getLongitudinalIndex() const { return LongitudinalIndex_.get(); }
    void setTransverseIndex(DoubleMetric* m) { TransverseIndex_.reset(m); }
    DoubleMetric* getTransverseIndex() const { return TransverseIndex_.get(); }
    void setTankId(std::optional<std::string> v) { TankId = std::move(v); }

    // Without a value there is no tank identifier, which is a different state from an identifier
    // holding an empty string. Passing std::nullopt to setTankId clears it.
    std::optional<std::string> TankId;

private:
    xmlBChild<DoubleMetric> LongitudinalIndex_, TransverseIndex_;
};

// Metrics kept under fixed names, each optional, in the document in table order.
class MetricSet : public Element {
public:
    void parseContent(xmlBContext& context) override;
    void writeContent(xmlBBuffer& buffer) const override;
    // The index must be from 0 to one less than the number of names. It is not checked, and a
    // negative value turns into a very large one in the cast.
    DoubleMetric* getMetric(int i) const { return metrics_[static_cast<std::size_t>(i)].get(); }
    void setMetric(int i, DoubleMetric* m) { metrics_[static_cast<std::size_t>(i)].reset(m); }

protected:
    // The span does not copy the names, so the array must outlive the object. The vector gets one
    // empty slot per name here and is not resized afterwards, which keeps slot i and name i
    // paired.
    MetricSet(int typeId, const char* name, std::span<const char* const> names)
        : Element(typeId, name), names_(names), metrics_(names.size())
    {
    }
    // Copies slot by slot over this object's names, so the target needs at least as many slots;
    // each deepClone ensures it by asking for a target of its own class.
    xmlBBase* cloneInto(MetricSet* target) const;

private:
    std::span<const char* const> names_;
    std::vector<xmlBChild<DoubleMetric>> metrics_;
};

// Gives names to the three slots of a MetricSet. The numbers used below are positions in the
// relativeMotions array, not independent codes.
class RelativeMotion : public MetricSet {
public:
    // Defined in the source file because the name array is local to it.
    RelativeMotion();
    xmlBBase* deepClone(xmlBBase* target) const override;

    DoubleMetric* getBottomSlamming() const { return getMetric(0); }
    DoubleMetric* getGreenWater() const { return getMetric(1); }
    DoubleMetric* getPropEmergence() const { return getMetric(2); }
    void setBottomSlamming(DoubleMetric* m) { setMetric(0, m); }
    void setGreenWater(DoubleMetric* m) { setMetric(1, m); }
    void setPropEmergence(DoubleMetric* m) { setMetric(2, m); }
};

// Six slots in alphabetical order of their tags, Heave at 0 through Yaw at 5. A motion inserted in
// the middle would shift the indices of those after it.
class BodyMotion : public MetricSet {
public:
    BodyMotion();
    xmlBBase* deepClone(xmlBBase* target) const override;

    DoubleMetric* getHeave() const { return getMetric(0); }
    DoubleMetric* getPitch() const { return getMetric(1); }
    DoubleMetric* getRoll() const { return getMetric(2); }
    DoubleMetric* getSurge() const { return getMetric(3); }
    DoubleMetric* getSway() const { return getMetric(4); }
    DoubleMetric* getYaw() const { return getMetric(5); }
    void setHeave(DoubleMetric* m) { setMetric(0, m); }
    void setPitch(DoubleMetric* m) { setMetric(1, m); }
    void setRoll(DoubleMetric* m) { setMetric(2, m); }
    void setSurge(DoubleMetric* m) { setMetric(3, m); }
    void setSway(DoubleMetric* m) { setMetric(4, m); }
    void setYaw(DoubleMetric* m) { setMetric(5, m); }
};

// Gathers a leg's motion and load results under the LegDynamics element. Single children are
// replaced through the setters and repeated ones appended through the add methods; every row is
// optional, so an instance with nothing set is valid.
class Dynamics : public TableElement<Dynamics> {
public:
    Dynamics() : TableElement(7816, "LegDynamics", "Dynamics") {}
    static ChildRows<Dynamics> children();

    void setDynamicStabilities(DynamicStability* e) { DynamicStabilities_.reset(e); }
    DynamicStability* getDynamicStabilities() const { return DynamicStabilities_.get(); }
    void setGirderVerticalBendingMoments(GirderBendingMoment* e) { GirderVerticalBendingMoments_.reset(e); }
    GirderBendingMoment* getGirderVerticalBendingMoments() const
    {
        return GirderVerticalBendingMoments_.get();
    }
    void setRelativeMotions(RelativeMotion* e) { RelativeMotions_.reset(e); }
    RelativeMotion* getRelativeMotions() const { return RelativeMotions_.get(); }
    void setRigidBodyMotions(BodyMotion* e) { RigidBodyMotions_.reset(e); }
    BodyMotion* getRigidBodyMotions() const { return RigidBodyMotions_.get(); }

    void addAcceleration(Acceleration* e) { Accelerations_.add(this, e); }
    int getAccelerationCount() const { return Accelerations_.count(); }
    Acceleration* getAccelerationAt(int i) const { return Accelerations_.at(i); }
    void addAdviceCourse(sw_double* e) { AdviceCourses_.add(this, e); }
    int getAdviceCourseCount() const { return AdviceCourses_.count(); }
    sw_double* getAdviceCourseAt(int i) const { return AdviceCourses_.at(i); }
    void addAdviceSpeed(sw_double* e) { AdviceSpeeds_.add(this, e); }
    int getAdviceSpeedCount() const { return AdviceSpeeds_.count(); }
    sw_double* getAdviceSpeedAt(int i) const { return AdviceSpeeds_.at(i); }
    void addEffectiveHeelAngle(EffectiveHeelAngle* e) { EffectiveHeelAngles_.add(this, e); }
    int getEffectiveHeelAngleCount() const { return EffectiveHeelAngles_.count(); }
    EffectiveHeelAngle* getEffectiveHeelAngleAt(int i) const { return EffectiveHeelAngles_.at(i); }
    void addLngTankSloshing(LngTankSloshing* e) { LngTankSloshings_.add(this, e); }
    int getLngTankSloshingCount() const { return LngTankSloshings_.count(); }
    LngTankSloshing* getLngTankSloshingAt(int i) const { return LngTankSloshings_.at(i); }

private:
    // These four are read and written under the names their own constructors give.
    xmlBChild<DynamicStability> DynamicStabilities_;
    xmlBChild<GirderBendingMoment> GirderVerticalBendingMoments_;
    xmlBChild<RelativeMotion> RelativeMotions_;
    xmlBChild<BodyMotion> RigidBodyMotions_;
    // Each list has its own wrapper element, and a list without items leaves that wrapper out when
    // written.
    xmlBList<Acceleration> Accelerations_;
    // Courses and speeds are separate lists of double items. Nothing pairs them by index or keeps
    // their counts equal, so check both counts before walking them together.
    xmlBList<sw_double> AdviceCourses_;
    xmlBList<sw_double> AdviceSpeeds_;
    xmlBList<EffectiveHeelAngle> EffectiveHeelAngles_;
    xmlBList<LngTankSloshing> LngTankSloshings_;
};

} // namespace SWRouting
