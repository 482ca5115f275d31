#include "xmlbinding/RoutingLoading.h"

#include "xmlbinding/RoutingChildren.h"

namespace SWRouting {

namespace {

// A value counts as set when it compares unequal to zero (so not a number is left out too).
bool isSet(double v)
{
    return v != 0 && v == v;
}

void optionalNumber(xmlBContext& c, const char* tag, double& v)
{
    if (c.matchTag(tag))
        xmlReadNumberValue(c, tag, v);
}

void requiredNumber(xmlBContext& c, const char* tag, double& v)
{
    if (c.requireTag(tag))
        xmlReadNumberValue(c, tag, v);
}

void writeIfSet(xmlBBuffer& b, const char* tag, double v)
{
    if (isSet(v))
        xmlWriteNumberValue(b, tag, v);
}

} // namespace

// ---- basicLoadingCondition

void BasicLoadingCondition::writeContent(xmlBBuffer& b) const
{
    xmlWriteNumberValue(b, "Displacement", Displacement);
    xmlWriteNumberValue(b, "Lcg", Lcg);
    xmlWriteNumberValue(b, "MeanDraught", MeanDraught);
    if (NoOfContainersInStackPresent && isSet(NoOfContainersInStack))
        xmlWriteNumberValue(b, "NoOfContainersInStack", NoOfContainersInStack);
    xmlWriteNumberValue(b, "TPI", TPI);
    xmlWriteNumberValue(b, "Trim", Trim);
}

xmlBBase* BasicLoadingCondition::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<BasicLoadingCondition>(target, "BasicLoadingCondition");
    if (!t)
        return nullptr;
    t->Displacement = Displacement, t->Lcg = Lcg, t->MeanDraught = MeanDraught;
    t->NoOfContainersInStack = NoOfContainersInStack, t->TPI = TPI, t->Trim = Trim;
    t->NoOfContainersInStackPresent = NoOfContainersInStackPresent;
    return t;
}

void BasicLoadingCondition::parseContent(xmlBContext& c)
{
    auto number = [](const char* tag, double& v) {
        return [tag, &v](xmlBContext& c) { xmlReadNumberValue(c, tag, v); };
    };
    const PermutationMember members[] = {
        {"Displacement", true, number("Displacement", Displacement)},
        {"Lcg", true, number("Lcg", Lcg)},
        {"MeanDraught", true, number("MeanDraught", MeanDraught)},
        {"NoOfContainersInStack", false,
         [this](xmlBContext& c) {
             // An empty element leaves the flag as it was.
             if (xmlReadNumberValue(c, "NoOfContainersInStack", NoOfContainersInStack))
                 NoOfContainersInStackPresent = 1;
         }},
        {"TPI", true, number("TPI", TPI)},
        {"Trim", true, number("Trim", Trim)},
    };
    parsePermutation(c, members);
}

// ---- LngTankFill

void LngTankFill::writeContent(xmlBBuffer& b) const
{
    xmlWriteNumberValue(b, "LngFillLevel", LngFillLevel);
    if (TankId)
        xmlWriteTextValue(b, "TankId", TankId);
}

xmlBBase* LngTankFill::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<LngTankFill>(target, "LngTankFill");
    if (t)
        t->LngFillLevel = LngFillLevel, t->TankId = TankId;
    return t;
}

void LngTankFill::parseContent(xmlBContext& c)
{
    requiredNumber(c, "LngFillLevel", LngFillLevel);
    if (c.matchTag("TankId"))
        xmlReadTextValue(c, "TankId", TankId);
}

// ---- SectionWeight

void SectionWeight::writeContent(xmlBBuffer& b) const
{
    xmlWriteNumberValue(b, "R", R);
    xmlWriteNumberValue(b, "RelWeight", RelWeight);
    xmlWriteNumberValue(b, "VCG", VCG);
    xmlWriteNumberValue(b, "X", X);
}

xmlBBase* SectionWeight::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<SectionWeight>(target, "SectionWeight");
    if (t)
        t->R = R, t->RelWeight = RelWeight, t->VCG = VCG, t->X = X;
    return t;
}

void SectionWeight::parseContent(xmlBContext& c)
{
    requiredNumber(c, "R", R);
    requiredNumber(c, "RelWeight", RelWeight);
    requiredNumber(c, "VCG", VCG);
    requiredNumber(c, "X", X);
}

// ---- extendedLoadingCondition

void ExtendedLoadingCondition::writeContent(xmlBBuffer& b) const
{
    writeIfSet(b, "GM", GM);
    writeIfSet(b, "GMFreeSurfaceCorr", GMFreeSurfaceCorr);
    writeIfSet(b, "List", List);
    writeWrappedList(b, fills_, "LngTankFillLevels");
    writeIfSet(b, "MeanDraught", MeanDraught);
    writeIfSet(b, "NoOfContainersInStack", NoOfContainersInStack);
    writeIfSet(b, "Trim", Trim);
    writeIfSet(b, "VCG", VCG);
    writeWrappedList(b, weights_, "WeightDistribution");
}

xmlBBase* ExtendedLoadingCondition::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<ExtendedLoadingCondition>(target, "ExtendedLoadingCondition");
    if (!t)
        return nullptr;
    fills_.cloneTo(t, t->fills_);
    weights_.cloneTo(t, t->weights_);
    t->GM = GM, t->GMFreeSurfaceCorr = GMFreeSurfaceCorr, t->List = List, t->MeanDraught = MeanDraught;
    t->NoOfContainersInStack = NoOfContainersInStack, t->Trim = Trim, t->VCG = VCG;
    return t;
}

void ExtendedLoadingCondition::parseContent(xmlBContext& c)
{
    optionalNumber(c, "GM", GM);
    optionalNumber(c, "GMFreeSurfaceCorr", GMFreeSurfaceCorr);
    optionalNumber(c, "List", List);
    readWrappedList(fills_, this, c, "LngTankFillLevels", "LngTankFill");
    optionalNumber(c, "MeanDraught", MeanDraught);
    optionalNumber(c, "NoOfContainersInStack", NoOfContainersInStack);
    optionalNumber(c, "Trim", Trim);
    optionalNumber(c, "VCG", VCG);
    readWrappedList(weights_, this, c, "WeightDistribution", "SectionWeight");
}

} // namespace SWRouting
