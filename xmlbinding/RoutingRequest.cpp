#include "xmlbinding/RoutingRequest.h"

#include "xmlbinding/RoutingValues.h"
#include "xmlbinding/SWRoutingAcceptor.h"

namespace SWRouting {

namespace {

bool isSet(double v)
{
    return v != 0 && v == v;
}

} // namespace

// ---- VesselPosition

void VesselPosition::write(xmlBBuffer& b, const char*, const char*, int) const
{
    b.putText("<VesselPosition>");
    writeContent(b);
    b.putText("</VesselPosition>");
}

void VesselPosition::writeContent(xmlBBuffer& b) const
{
    writeNumberValue(b, "X", X);
    writeNumberValue(b, "Y", Y);
    writeNumberValue(b, "Z", Z);
}

xmlBBase* VesselPosition::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<VesselPosition>(target, "VesselPosition");
    if (t)
        t->X = X, t->Y = Y, t->Z = Z;
    return t;
}

void VesselPosition::parseBody(xmlBContext& c)
{
    parseContent(c);
    c.requireEnd("VesselPosition");
}

void VesselPosition::parseContent(xmlBContext& c)
{
    for (auto [tag, v] : {std::pair{"X", &X}, std::pair{"Y", &Y}, std::pair{"Z", &Z}})
        if (c.requireTag(tag))
            readNumberValue(c, tag, *v);
}

// ---- criteria

void DynStabCriteria::write(xmlBBuffer& b, const char* startTag, const char* endTag, int) const
{
    if (!startTag || !endTag)
        startTag = "<DynStabCriteria", endTag = "</DynStabCriteria>";
    b.putText(startTag);
    b.putChar('>');
    writeContent(b);
    b.putText(endTag);
}

void DynStabCriteria::writeContent(xmlBBuffer& b) const
{
    if (isSet(WaveHeight))
        writeNumberValue(b, "WaveHeight", WaveHeight);
    if (isSet(WaveLength))
        writeNumberValue(b, "WaveLength", WaveLength);
}

xmlBBase* DynStabCriteria::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<DynStabCriteria>(target, "DynStabCriteria");
    if (t)
        t->WaveHeight = WaveHeight, t->WaveLength = WaveLength;
    return t;
}

void DynStabCriteria::parseBody(xmlBContext& c)
{
    parseContent(c);
    c.requireEnd(closingTag_.empty() ? "DynStabCriteria" : closingTag_.c_str());
}

void DynStabCriteria::parseContent(xmlBContext& c)
{
    if (c.matchTag("WaveHeight"))
        readNumberValue(c, "WaveHeight", WaveHeight);
    if (c.matchTag("WaveLength"))
        readNumberValue(c, "WaveLength", WaveLength);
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
    writeTextValue(b, "requestID", requestID);
    writeKeywordValue(b, "requestType", Keywords::RequestType, requestType);
    if (route_)
        route_->write(b, nullptr, nullptr, 0);
    if (basic_)
        basic_->write(b, nullptr, nullptr, 0);
    if (extended_)
        extended_->write(b, nullptr, nullptr, 0);
    if (evalPoints_.count() > 0) {
        b.putText("<evalPoints>");
        evalPoints_.writeAll(b);
        b.putText("</evalPoints>");
    }
    if (broach_)
        broach_->write(b, "<broachCrit", "</broachCrit>", 0);
    if (syncRoll_)
        syncRoll_->write(b, "<syncRollCrit", "</syncRollCrit>", 0);
    if (opt_)
        opt_->write(b, nullptr, nullptr, 0);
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
    if (route_)
        t->setRoute(xmlCloneChild(route_.get()));
    if (basic_)
        t->setBasicLoadingCondition(xmlCloneChild(basic_.get()));
    if (extended_)
        t->setExtendedLoadingCondition(xmlCloneChild(extended_.get()));
    for (int i = 0; i < evalPoints_.count(); ++i)
        t->addEvalPoint(xmlCloneChild(evalPoints_.at(i)));
    if (broach_)
        t->setBroachCrit(xmlCloneChild(broach_.get()));
    if (syncRoll_)
        t->setSyncRollCrit(xmlCloneChild(syncRoll_.get()));
    if (opt_)
        t->setOptSettings(xmlCloneChild(opt_.get()));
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
    if (c.matchTag("requestID"))
        readTextValue(c, "requestID", requestID);
    if (c.matchTag("requestType"))
        readKeywordValue(c, "requestType", Keywords::RequestType, requestType);
    if (!c.requireTag("route"))
        return;
    setRoute(acceptor.parseRouteElement(c));
    addChild(route_.get());
    if (c.matchTag("basicLoadingCondition")) {
        setBasicLoadingCondition(acceptor.parseBasicLoadingConditionElement(c));
        addChild(basic_.get());
    }
    if (c.matchTag("extendedLoadingCondition")) {
        setExtendedLoadingCondition(acceptor.parseExtendedLoadingConditionElement(c));
        addChild(extended_.get());
    }
    if (c.matchTag("evalPoints")) {
        while (c.matchTag("VesselPosition"))
            addEvalPoint(xmlParseElement(acceptor.factory().createVesselPosition(), c));
        c.requireEnd("evalPoints");
    }
    if (c.matchTag("broachCrit")) {
        setBroachCrit(acceptor.parseDynStabCriteriaElement(c, "broachCrit"));
        addChild(broach_.get());
    }
    if (c.matchTag("syncRollCrit")) {
        setSyncRollCrit(acceptor.parseDynStabCriteriaElement(c, "syncRollCrit"));
        addChild(syncRoll_.get());
    }
    if (c.matchTag("optSettings")) {
        setOptSettings(acceptor.parseOptimizerSettingsElement(c));
        addChild(opt_.get());
    }
}

} // namespace SWRouting
