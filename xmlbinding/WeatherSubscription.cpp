/*
 * Reads, writes and deep-copies a subscription document: the root holds one Weather_Subscription
 * element, which holds products. A product consists of one coverage followed by runs of objects,
 * time steps and periods, in that order for both parsing and writing. Elements with attributes
 * describe them in static tables, used by attributes() and by cloning. Period and TimeStep share
 * one table and one copying routine, as they differ in class and not in data. Children are created
 * through weatherFactory() while parsing.
 */
#include "xmlbinding/WeatherSubscription.h"

#include "xmlbinding/WeatherxmlFactory.h"

namespace {

using SubCoverage = Weather_Sub_Coverage;
// Area and Name are the rows not marked Optional. The four edges may be missing here, in contrast
// to the coverage of a request, where their rows have no such mark.
const xmlBAttribute<SubCoverage> subCoverageAttributes[] = {
    {"Area", &SubCoverage::Area},
    {"Name", &SubCoverage::Name},
    {"GUID", &SubCoverage::GUID, xmlBUse::Optional},
    {"East", &SubCoverage::East, xmlBUse::Optional},
    {"North", &SubCoverage::North, xmlBUse::Optional},
    {"South", &SubCoverage::South, xmlBUse::Optional},
    {"West", &SubCoverage::West, xmlBUse::Optional},
    {"width", &SubCoverage::width, xmlBUse::Optional},
    {"height", &SubCoverage::height, xmlBUse::Optional}};

using SubObject = Weather_Sub_Object;
const xmlBAttribute<SubObject> subObjectAttributes[] = {{"Description", &SubObject::Description},
                                                        {"HeaderWeight", &SubObject::HeaderWeight},
                                                        {"Name", &SubObject::Name},
                                                        {"Weight", &SubObject::Weight},
                                                        {"id", &SubObject::id}};

// One table for both Period and TimeStep, whose single attribute is Value.
const xmlBAttribute<Weather_Sub_ValueElement> subValueAttributes[] = {
    {"Value", &Weather_Sub_ValueElement::Value}};

using SubProduct = Weather_Sub_Product;
// The Scheduled row gives a fixed character, '1', in place of a member pointer, so no member of
// the product backs this attribute. history_days is the one optional row.
const xmlBAttribute<SubProduct> subProductAttributes[] = {
    {"Description", &SubProduct::Description},
    {"Name", &SubProduct::Name},
    {"Scheduled", '1'},
    {"Valid", &SubProduct::Valid},
    {"id", &SubProduct::id},
    {"history_days", &SubProduct::history_days, xmlBUse::Optional}};

} // namespace

// ---- Coverage

xmlBAttributes<Weather_Sub_Coverage> Weather_Sub_Coverage::attributes()
{
    return subCoverageAttributes;
}

xmlBBase* Weather_Sub_Coverage::deepClone(xmlBBase* target) const
{
    return xmlCloneAttributes(target, "Weather_Sub_Coverage", *this, subCoverageAttributes);
}

// ---- Object

xmlBAttributes<Weather_Sub_Object> Weather_Sub_Object::attributes()
{
    return subObjectAttributes;
}

xmlBBase* Weather_Sub_Object::deepClone(xmlBBase* target) const
{
    return xmlCloneAttributes(target, "Weather_Sub_Object", *this, subObjectAttributes);
}

// ---- Period and TimeStep

xmlBAttributes<Weather_Sub_ValueElement> Weather_Sub_ValueElement::attributes()
{
    return subValueAttributes;
}

// Copies the shared attribute into a target that the derived class has created. A null target is
// passed back untouched, which lets both callers skip the test.
xmlBBase* Weather_Sub_ValueElement::cloneInto(Weather_Sub_ValueElement* t) const
{
    if (t)
        xmlCopyAttributes(*this, *t, subValueAttributes);
    return t;
}

xmlBBase* Weather_Sub_Period::deepClone(xmlBBase* target) const
{
    // The period creates a target of its own class, so the clone keeps its type even though the
    // copying is shared with the time step.
    return cloneInto(xmlCloneTarget<Weather_Sub_Period>(target, "Weather_Sub_Period"));
}

xmlBBase* Weather_Sub_TimeStep::deepClone(xmlBBase* target) const
{
    return cloneInto(xmlCloneTarget<Weather_Sub_TimeStep>(target, "Weather_Sub_TimeStep"));
}

// ---- Product

xmlBAttributes<Weather_Sub_Product> Weather_Sub_Product::attributes()
{
    return subProductAttributes;
}

// The order coverage, objects, time steps, periods is the one parseContent expects. Swapping two
// lines here without changing the parser would give documents that do not read back.
void Weather_Sub_Product::writeContent(xmlBBuffer& b) const
{
    coverage_.write(b);
    objects_.writeAll(b);
    timeSteps_.writeAll(b);
    periods_.writeAll(b);
}

xmlBBase* Weather_Sub_Product::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneAttributes(target, "Weather_Sub_Product", *this, subProductAttributes);
    if (!t)
        return nullptr;
    // The order of these steps need not follow the document, since each one fills a separate
    // member of the clone; the written order comes from writeContent.
    objects_.cloneTo(t, t->objects_);
    timeSteps_.cloneTo(t, t->timeSteps_);
    periods_.cloneTo(t, t->periods_);
    // The coverage is a single child and not a list, so its copy is attached through the setter.
    coverage_.cloneTo([t](Weather_Sub_Coverage* v) { t->setCoverage(v); });
    return t;
}

void Weather_Sub_Product::parseContent(xmlBContext& c)
{
    const WeatherxmlFactory& f = weatherFactory();
    // A failed coverage ends the method, so the three lists are not read and their counts are not
    // checked.
    if (!coverage_.read(this, c, "Coverage", xmlBOccurs::Required,
                        [&f] { return f.createWeather_Sub_Coverage(); }))
        return;
    objects_.readEach(this, c, "Object", [&f] { return f.createWeather_Sub_Object(); });
    // Each run is checked right after it is read. A product with objects and time steps but no
    // period passes the first two checks and gives 0 to the last.
    xmlRequireRepetition(c, getObjectCount());
    timeSteps_.readEach(this, c, "TimeStep", [&f] { return f.createWeather_Sub_TimeStep(); });
    xmlRequireRepetition(c, getTimeStepCount());
    periods_.readEach(this, c, "Period", [&f] { return f.createWeather_Sub_Period(); });
    xmlRequireRepetition(c, getPeriodCount());
}

// ---- Weather_Subscription

void Weather_Sub::write(xmlBBuffer& b, const char*, const char*, int) const
{
    // This element has no attributes, so its tags are fixed text and the tag arguments of the
    // method are not used.
    b.putText("<Weather_Subscription>");
    writeContent(b);
    b.putText("</Weather_Subscription>");
}

void Weather_Sub::writeContent(xmlBBuffer& b) const
{
    products_.writeAll(b);
}

xmlBBase* Weather_Sub::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<Weather_Sub>(target, "Weather_Sub");
    if (!t)
        return nullptr;
    // The products are the whole state copied here; there is no attribute table to go through.
    products_.cloneTo(t, t->products_);
    return t;
}

void Weather_Sub::parseBody(xmlBContext& c)
{
    // Begins with the children, as there are no attributes to read, and then insists on the
    // matching end tag.
    parseContent(c);
    c.requireEnd("Weather_Subscription");
}

void Weather_Sub::parseContent(xmlBContext& c)
{
    products_.readEach(this, c, "Product", [] { return weatherFactory().createWeather_Sub_Product(); });
    // An empty subscription is not accepted: at least one product has to follow.
    xmlRequireRepetition(c, getProductCount());
}

// ---- root

void Weather_Sub_Main::writeContent(xmlBBuffer& b) const
{
    subscription_.write(b);
}

xmlBBase* Weather_Sub_Main::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<Weather_Sub_Main>(target, "Weather_Sub_Main");
    if (!t)
        return nullptr;
    // Gives the clone its own copy of the subscription, attached through the same setter that
    // other code uses.
    subscription_.cloneTo([t](Weather_Sub* s) { t->setWeatherSubscription(s); });
    copyRootTo(*t);
    return t;
}

void Weather_Sub_Main::parseContent(xmlBContext& c)
{
    // The single child is required, and since nothing follows it the result of the read is not
    // examined.
    subscription_.read(this, c, "Weather_Subscription", xmlBOccurs::Required,
                       [] { return weatherFactory().createWeather_Sub(); });
}
