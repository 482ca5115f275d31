/*
 * Reads, writes and deep-copies a request document: the root holds one sent request, which holds
 * products, each with one coverage and a list of objects. Attributes are described by static
 * tables that attributes() returns and the cloning code reuses. Parsing descends level by level,
 * creating children through weatherFactory() and checking that the repeated ones occur. The
 * product code sits in a base class, so a concrete product adds little more than the creation of
 * its clone target.
 */
#include "xmlbinding/WeatherRequest.h"

#include "xmlbinding/WeatherxmlFactory.h"

namespace {

using ReqCoverage = Weather_Req_Coverage;
const xmlBAttribute<ReqCoverage> reqCoverageAttributes[] = {{"East", &ReqCoverage::East},
                                                            {"North", &ReqCoverage::North},
                                                            {"South", &ReqCoverage::South},
                                                            {"West", &ReqCoverage::West}};

const xmlBAttribute<Weather_Req_Object> reqObjectAttributes[] = {{"id", &Weather_Req_Object::id}};

using ReqProduct = Weather_Req_ProductBase;
// Belongs to the base class, so every kind of product derived from it has the same three
// attributes whatever its tag is.
const xmlBAttribute<ReqProduct> reqProductAttributes[] = {
    {"Period", &ReqProduct::Period}, {"TimeStep", &ReqProduct::TimeStep}, {"id", &ReqProduct::id}};

using SentRequest = Weather_Req_SentRequest;
// A number cannot show that it is missing, so each optional one is paired with a flag: Percentage
// 0 with PercentagePresent 1 is written as 0, and with PercentagePresent 0 it is left out. Error
// needs no flag because an optional string can be empty of a value.
const xmlBAttribute<SentRequest> sentRequestAttributes[] = {
    {"Percentage", &SentRequest::Percentage, xmlBUse::Optional, &SentRequest::PercentagePresent},
    {"RequestID", &SentRequest::RequestID, xmlBUse::Optional, &SentRequest::RequestIDPresent},
    {"Error", &SentRequest::Error, xmlBUse::Optional},
    {"DCAM_State", &SentRequest::DCAM_State, xmlBUse::Optional, &SentRequest::DCAM_StatePresent},
    {"SendTime", &SentRequest::SendTime},
    {"StartDate", &SentRequest::StartDate, xmlBUse::Optional, &SentRequest::StartDatePresent},
    {"ScheduledTime", &SentRequest::ScheduledTime, xmlBUse::Optional, &SentRequest::ScheduledTimePresent},
    {"id", &SentRequest::id}};

} // namespace

// ---- Coverage

xmlBAttributes<Weather_Req_Coverage> Weather_Req_Coverage::attributes()
{
    return reqCoverageAttributes;
}

xmlBBase* Weather_Req_Coverage::deepClone(xmlBBase* target) const
{
    return xmlCloneAttributes(target, "Weather_Req_Coverage", *this, reqCoverageAttributes);
}

// ---- Object

xmlBAttributes<Weather_Req_Object> Weather_Req_Object::attributes()
{
    return reqObjectAttributes;
}

xmlBBase* Weather_Req_Object::deepClone(xmlBBase* target) const
{
    return xmlCloneAttributes(target, "Weather_Req_Object", *this, reqObjectAttributes);
}

// ---- products

xmlBAttributes<Weather_Req_ProductBase> Weather_Req_ProductBase::attributes()
{
    return reqProductAttributes;
}

void Weather_Req_ProductBase::writeContent(xmlBBuffer& b) const
{
    coverage_.write(b);
    objects_.writeAll(b);
}

// The base cannot know which concrete class to create, so deepClone of the derived class obtains
// the target and passes it in. A null target is allowed and comes straight back.
Weather_Req_ProductBase* Weather_Req_ProductBase::cloneInto(Weather_Req_ProductBase* t) const
{
    if (!t)
        return nullptr;
    objects_.cloneTo(t, t->objects_);
    xmlCopyAttributes(*this, *t, reqProductAttributes);
    // The coverage is a single child, so its copy is handed over through setCoverage, while the
    // objects go from list to list.
    coverage_.cloneTo([t](Weather_Req_Coverage* c) { t->setCoverage(c); });
    return t;
}

void Weather_Req_ProductBase::parseContent(xmlBContext& c)
{
    const WeatherxmlFactory& f = weatherFactory();
    // Without a coverage the method returns at once, and the check on the number of objects is not
    // reached.
    if (!coverage_.read(this, c, "Coverage", xmlBOccurs::Required,
                        [&f] { return f.createWeather_Req_Coverage(); }))
        return;
    objects_.readEach(this, c, "Object", [&f] { return f.createWeather_Req_Object(); });
    // A product has to name at least one object; a coverage alone is not enough.
    xmlRequireRepetition(c, getObjectCount());
}

xmlBBase* Weather_Req_SentProduct::deepClone(xmlBBase* target) const
{
    // The target may come back null; cloneInto deals with that, so no test is needed here.
    return cloneInto(xmlCloneTarget<Weather_Req_SentProduct>(target, "Weather_Req_SentProduct"));
}

// ---- SentRequest

xmlBAttributes<Weather_Req_SentRequest> Weather_Req_SentRequest::attributes()
{
    return sentRequestAttributes;
}

void Weather_Req_SentRequest::writeContent(xmlBBuffer& b) const
{
    products_.writeAll(b);
}

xmlBBase* Weather_Req_SentRequest::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneAttributes(target, "Weather_Req_SentRequest", *this, sentRequestAttributes);
    // The attributes, presence flags included in the table, have been dealt with by now; the
    // products remain and need a target to go to.
    if (t)
        products_.cloneTo(t, t->products_);
    return t;
}

void Weather_Req_SentRequest::parseContent(xmlBContext& c)
{
    products_.readEach(this, c, "SentProduct",
                       [] { return weatherFactory().createWeather_Req_SentProduct(); });
    // A request without any SentProduct fails this check, as the count is then 0.
    xmlRequireRepetition(c, getSentProductCount());
}

// ---- root

void Weather_Req_Main::writeContent(xmlBBuffer& b) const
{
    request_.write(b);
}

xmlBBase* Weather_Req_Main::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<Weather_Req_Main>(target, "Weather_Req_Main");
    if (!t)
        return nullptr;
    // The lambda attaches the copied request to the clone, so the two roots do not share one
    // request object.
    request_.cloneTo([t](Weather_Req_SentRequest* r) { t->setSentRequest(r); });
    copyRootTo(*t);
    return t;
}

void Weather_Req_Main::parseContent(xmlBContext& c)
{
    // The result can be ignored because nothing is read after this child; the Required argument is
    // what demands it.
    request_.read(this, c, "SentRequest", xmlBOccurs::Required,
                  [] { return weatherFactory().createWeather_Req_SentRequest(); });
}
