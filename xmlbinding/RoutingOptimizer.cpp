#include "xmlbinding/RoutingOptimizer.h"

#include "xmlbinding/RoutingChildren.h"

namespace SWRouting {

namespace {

struct CostMember {
    const char* tag;
    double OptimizerExplicitCosts::*value;
};

const CostMember costMembers[] = {
    {"DayCost", &OptimizerExplicitCosts::DayCost},
    {"EarlyArrivalCost", &OptimizerExplicitCosts::EarlyArrivalCost},
    {"GasCost", &OptimizerExplicitCosts::GasCost},
    {"HSDOCost", &OptimizerExplicitCosts::HSDOCost},
    {"HSFOCost", &OptimizerExplicitCosts::HSFOCost},
    {"LSDOCost", &OptimizerExplicitCosts::LSDOCost},
    {"LSFOCost", &OptimizerExplicitCosts::LSFOCost},
    {"LateArrivalCost", &OptimizerExplicitCosts::LateArrivalCost},
};

bool isGivenNumber(double v)
{
    return v != 0 && v == v;
}

} // namespace

// ---- Costs

void OptimizerExplicitCosts::writeContent(xmlBBuffer& b) const
{
    for (const CostMember& m : costMembers)
        xmlWriteNumberValue(b, m.tag, this->*m.value);
}

xmlBBase* OptimizerExplicitCosts::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<OptimizerExplicitCosts>(target, "OptimizerExplicitCosts");
    if (t)
        for (const CostMember& m : costMembers)
            t->*m.value = this->*m.value;
    return t;
}

void OptimizerExplicitCosts::parseContent(xmlBContext& c)
{
    for (const CostMember& m : costMembers)
        if (c.requireTag(m.tag))
            xmlReadNumberValue(c, m.tag, this->*m.value);
}

// ---- optSettings

void OptimizerSettings::writeContent(xmlBBuffer& b) const
{
    if (Accuracy)
        writeKeywordValue(b, "Accuracy", Keywords::OptimizerAccuracy, Accuracy);
    costs_.write(b);
    if (isGivenNumber(DynamicsWaveHeightTriggerLevel))
        xmlWriteNumberValue(b, "DynamicsWaveHeightTriggerLevel", DynamicsWaveHeightTriggerLevel);
    if (GeographicSpread)
        writeKeywordValue(b, "GeographicSpread", Keywords::OptimizerGeographicSpread, GeographicSpread);
    if (IsNaturalBoilOffFree) {
        b.putText("<IsNaturalBoilOffFree>TRUE</IsNaturalBoilOffFree>");
    }
    const std::pair<const char*, double> numbers[] = {{"MaxSeaTempConstraint", MaxSeaTempConstraint},
                                                      {"MaxSpeed", MaxSpeed},
                                                      {"MaxWaveHeightConstraint", MaxWaveHeightConstraint},
                                                      {"MinSeaTempConstraint", MinSeaTempConstraint},
                                                      {"MinSpeed", MinSpeed}};
    for (const auto& [tag, v] : numbers)
        if (isGivenNumber(v))
            xmlWriteNumberValue(b, tag, v);
    if (Priority)
        writeKeywordValue(b, "Priority", Keywords::OptimizerPriority, Priority);
    if (TargetArrivalTime)
        xmlWriteTextValue(b, "TargetArrivalTime", TargetArrivalTime);
}

xmlBBase* OptimizerSettings::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<OptimizerSettings>(target, "OptimizerSettings");
    if (!t)
        return nullptr;
    costs_.cloneTo(t->costs_);
    t->Accuracy = Accuracy, t->DynamicsWaveHeightTriggerLevel = DynamicsWaveHeightTriggerLevel;
    t->GeographicSpread = GeographicSpread, t->IsNaturalBoilOffFree = IsNaturalBoilOffFree;
    t->MaxSeaTempConstraint = MaxSeaTempConstraint, t->MaxSpeed = MaxSpeed;
    t->MaxWaveHeightConstraint = MaxWaveHeightConstraint, t->MinSeaTempConstraint = MinSeaTempConstraint;
    t->MinSpeed = MinSpeed, t->Priority = Priority;
    t->TargetArrivalTime = TargetArrivalTime;
    return t;
}

void OptimizerSettings::parseContent(xmlBContext& c)
{
    if (c.matchTag("Accuracy"))
        readKeywordValue(c, "Accuracy", Keywords::OptimizerAccuracy, Accuracy);
    readChild(costs_, this, c, "Costs");
    if (c.matchTag("DynamicsWaveHeightTriggerLevel"))
        xmlReadNumberValue(c, "DynamicsWaveHeightTriggerLevel", DynamicsWaveHeightTriggerLevel);
    if (c.matchTag("GeographicSpread"))
        readKeywordValue(c, "GeographicSpread", Keywords::OptimizerGeographicSpread, GeographicSpread);
    if (c.matchTag("IsNaturalBoilOffFree"))
        readBooleanValue(c, "IsNaturalBoilOffFree", IsNaturalBoilOffFree);
    double* numbers[] = {&MaxSeaTempConstraint, &MaxSpeed, &MaxWaveHeightConstraint, &MinSeaTempConstraint,
                         &MinSpeed};
    const char* tags[] = {"MaxSeaTempConstraint", "MaxSpeed", "MaxWaveHeightConstraint",
                          "MinSeaTempConstraint", "MinSpeed"};
    for (int i = 0; i < 5; ++i)
        if (c.matchTag(tags[i]))
            xmlReadNumberValue(c, tags[i], *numbers[i]);
    if (c.matchTag("Priority"))
        readKeywordValue(c, "Priority", Keywords::OptimizerPriority, Priority);
    if (c.matchTag("TargetArrivalTime"))
        xmlReadTextValue(c, "TargetArrivalTime", TargetArrivalTime);
}

} // namespace SWRouting
