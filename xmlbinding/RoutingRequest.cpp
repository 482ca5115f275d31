#include "xmlbinding/RoutingRequest.h"

#include "xmlbinding/RoutingChildren.h"

namespace SWRouting {

namespace {

bool isSetRoutingRequest(double v)
{
    return v != 0 && v == v;
}

} // namespace

// ---- VesselPosition

void VesselPosition::writeContent(xmlBBuffer& b) const
{
    xmlWriteNumberValue(b, "X", X);
    xmlWriteNumberValue(b, "Y", Y);
    xmlWriteNumberValue(b, "Z", Z);
}

xmlBBase* VesselPosition::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<VesselPosition>(target, "VesselPosition");
    if (t)
        t->X = X, t->Y = Y, t->Z = Z;
    return t;
}

void VesselPosition::parseContent(xmlBContext& c)
{
    for (auto [tag, v] : {std::pair{"X", &X}, std::pair{"Y", &Y}, std::pair{"Z", &Z}})
        if (c.requireTag(tag))
            xmlReadNumberValue(c, tag, *v);
}

// ---- criteria

void DynStabCriteria::writeContent(xmlBBuffer& b) const
{
    if (isSetRoutingRequest(WaveHeight))
        xmlWriteNumberValue(b, "WaveHeight", WaveHeight);
    if (isSetRoutingRequest(WaveLength))
        xmlWriteNumberValue(b, "WaveLength", WaveLength);
}

xmlBBase* DynStabCriteria::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<DynStabCriteria>(target, "DynStabCriteria");
    if (t)
        t->WaveHeight = WaveHeight, t->WaveLength = WaveLength;
    return t;
}

void DynStabCriteria::parseContent(xmlBContext& c)
{
    if (c.matchTag("WaveHeight"))
        xmlReadNumberValue(c, "WaveHeight", WaveHeight);
    if (c.matchTag("WaveLength"))
        xmlReadNumberValue(c, "WaveLength", WaveLength);
}

// ---- Request

void Request::write(xmlBBuffer& b, const char*, const char*, int) const
{
    if (xmlHeader)
        b.putText(*xmlHeader);
    b.putText("<Request");
    if (xmlnsXsi)
        writeXmlAttribute(b, "xmlns:xsi", xmlnsXsi);
    b.putChar('>');
    writeContent(b);
    b.putText("</Request>");
}

void Request::writeContent(xmlBBuffer& b) const
{
    xmlWriteTextValue(b, "requestID", requestID);
    writeKeywordValue(b, "requestType", Keywords::RequestType, requestType);
    route_.write(b);
    basic_.write(b);
    extended_.write(b);
    writeWrappedList(b, evalPoints_, "evalPoints");
    broach_.write(b, "<broachCrit", "</broachCrit>");
    syncRoll_.write(b, "<syncRollCrit", "</syncRollCrit>");
    opt_.write(b);
}

xmlBBase* Request::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<Request>(target, "Request");
    if (!t)
        return nullptr;
    t->xmlHeader = xmlHeader;
    t->xmlnsXsi = xmlnsXsi;
    t->requestID = requestID;
    t->requestType = requestType;
    route_.cloneTo([t](Route* e) { t->setRoute(e); });
    basic_.cloneTo([t](BasicLoadingCondition* e) { t->setBasicLoadingCondition(e); });
    extended_.cloneTo([t](ExtendedLoadingCondition* e) { t->setExtendedLoadingCondition(e); });
    evalPoints_.cloneTo(t, t->evalPoints_);
    broach_.cloneTo([t](DynStabCriteria* e) { t->setBroachCrit(e); });
    syncRoll_.cloneTo([t](DynStabCriteria* e) { t->setSyncRollCrit(e); });
    opt_.cloneTo([t](OptimizerSettings* e) { t->setOptSettings(e); });
    return t;
}

void Request::parseBody(xmlBContext& c)
{
    xmlBAttributeReader a(c, "Request");
    a.text("xmlns:xsi", xmlnsXsi, false);
    if (!a.finish())
        return;
    parseContent(c);
    c.requireEnd("Request");
}

void Request::parseContent(xmlBContext& c)
{
    const SWRoutingAcceptor_& acceptor = SWRoutingAcceptor_::instance();
    const SWRoutingFactory& f = acceptor.factory();
    // The identification comes first and must be there, though either may be empty.
    xmlReadRequiredText(c, "requestID", requestID);
    if (c.requireTag("requestType"))
        readKeywordValue(c, "requestType", Keywords::RequestType, requestType);
    if (!route_.read(this, c, "route", xmlBOccurs::Required, [&f] { return f.createRoute(); }))
        return;
    basic_.read(this, c, "basicLoadingCondition", xmlBOccurs::Optional,
                [&f] { return f.createBasicLoadingCondition(); });
    extended_.read(this, c, "extendedLoadingCondition", xmlBOccurs::Optional,
                   [&f] { return f.createExtendedLoadingCondition(); });
    readWrappedList(evalPoints_, this, c, "evalPoints", "VesselPosition");
    broach_.read(this, c, "broachCrit", xmlBOccurs::Optional,
                 [&f] { return withClosingTag(f.createDynStabCriteria(), "broachCrit"); });
    syncRoll_.read(this, c, "syncRollCrit", xmlBOccurs::Optional,
                   [&f] { return withClosingTag(f.createDynStabCriteria(), "syncRollCrit"); });
    opt_.read(this, c, "optSettings", xmlBOccurs::Optional, [&f] { return f.createOptimizerSettings(); });
}

} // namespace SWRouting
