/*
 * Reads, writes and deep-copies a request document whose root holds an optional Admin block
 * followed by one or more requests, each with a list of products. Requests take their attributes
 * from a static table, and products reuse the parsing, writing and cloning of the shared product
 * base. Admin has no attributes: its values are child elements handled in a fixed order. Presence
 * flags, not the values, decide whether Admin and most optional attributes are written, so code
 * that sets a value must set its flag as well.
 */
#include "xmlbinding/WeatherRequestNew.h"

#include "xmlbinding/WeatherxmlFactory.h"

namespace {

using NewRequest = Weather_Req_SentRequest_New;
// Even the optional strings have a flag here, apart from Error. A Format that holds text while
// FormatPresent is 0 is therefore not written.
const xmlBAttribute<NewRequest> newRequestAttributes[] = {
    {"Type", &NewRequest::Type},
    {"SendTime", &NewRequest::SendTime},
    {"id", &NewRequest::id},
    {"Percentage", &NewRequest::Percentage, xmlBUse::Optional, &NewRequest::PercentagePresent},
    {"Error", &NewRequest::Error, xmlBUse::Optional},
    {"State", &NewRequest::State, xmlBUse::Optional, &NewRequest::StatePresent},
    {"ScheduledTime", &NewRequest::ScheduledTime, xmlBUse::Optional, &NewRequest::ScheduledTimePresent},
    {"StartDate", &NewRequest::StartDate, xmlBUse::Optional, &NewRequest::StartDatePresent},
    {"RequestID", &NewRequest::RequestID, xmlBUse::Optional, &NewRequest::RequestIDPresent},
    {"HistoricalDate", &NewRequest::HistoricalDate, xmlBUse::Optional, &NewRequest::HistoricalDatePresent},
    {"Format", &NewRequest::Format, xmlBUse::Optional, &NewRequest::FormatPresent}};

} // namespace

// ---- Product

xmlBBase* Weather_Req_Product::deepClone(xmlBBase* target) const
{
    // Creates the target as this concrete class; the contents are copied by the shared base.
    return cloneInto(xmlCloneTarget<Weather_Req_Product>(target, "Weather_Req_Product"));
}

// ---- SentRequest

xmlBAttributes<Weather_Req_SentRequest_New> Weather_Req_SentRequest_New::attributes()
{
    return newRequestAttributes;
}

void Weather_Req_SentRequest_New::writeContent(xmlBBuffer& b) const
{
    products_.writeAll(b);
}

xmlBBase* Weather_Req_SentRequest_New::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneAttributes(target, "Weather_Req_SentRequest_New", *this, newRequestAttributes);
    if (t)
        products_.cloneTo(t, t->products_);
    return t;
}

void Weather_Req_SentRequest_New::parseContent(xmlBContext& c)
{
    // The number of products is not checked, so a request without products is accepted here,
    // whereas the older request demands at least one.
    products_.readEach(this, c, "Product", [] { return weatherFactory().createWeather_Req_Product(); });
}

// ---- Admin

namespace {

// Used for both writing and reading, so the order of the names is the order of the elements in the
// document. The loops pair each name by index with a member.
const char* const adminTexts[] = {"SystemId", "OSName", "OSVersion", "SWName", "SWVersion", "Protocol"};

} // namespace

void Weather_Req_Admin::write(xmlBBuffer& b, const char*, const char*, int) const
{
    b.putText("<Admin>");
    writeContent(b);
    b.putText("</Admin>");
}

void Weather_Req_Admin::writeContent(xmlBBuffer& b) const
{
    // Must match adminTexts entry by entry: index 3, for example, is SWName in both. A new text
    // needs a place in both arrays, in the array of parseContent and in the loop limits of 6.
    const std::optional<std::string>* texts[] = {&SystemId, &OSName,    &OSVersion,
                                                 &SWName,   &SWVersion, &Protocol};
    for (int i = 0; i < 6; ++i)
        xmlWriteTextValue(b, adminTexts[i], *texts[i]);
    // The value itself serves as the presence mark, so 0 produces no element, even if 0 was read
    // from a document.
    if (AttachmentMaxSize != 0)
        xmlWriteIntValue(b, "AttachmentMaxSize", AttachmentMaxSize);
    xmlWriteOptionalText(b, "CreatedDate", CreatedDate);
}

xmlBBase* Weather_Req_Admin::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<Weather_Req_Admin>(target, "Weather_Req_Admin");
    if (!t)
        return nullptr;
    // With no attribute table for this class, the members are copied one by one; a new member has
    // to be added here by hand.
    t->SystemId = SystemId, t->OSName = OSName, t->OSVersion = OSVersion;
    t->SWName = SWName, t->SWVersion = SWVersion, t->Protocol = Protocol;
    t->AttachmentMaxSize = AttachmentMaxSize;
    t->CreatedDate = CreatedDate;
    return t;
}

void Weather_Req_Admin::parseBody(xmlBContext& c)
{
    // There are no attributes to read, so parsing goes directly to the child elements and then to
    // the end tag.
    parseContent(c);
    c.requireEnd("Admin");
}

void Weather_Req_Admin::parseContent(xmlBContext& c)
{
    std::optional<std::string>* texts[] = {&SystemId, &OSName, &OSVersion, &SWName, &SWVersion, &Protocol};
    // The six texts are required and expected in this order; the two elements after them may be
    // missing.
    for (int i = 0; i < 6; ++i)
        xmlReadRequiredText(c, adminTexts[i], *texts[i]);
    // Looks for the tag first because the element is optional. If it is missing the member keeps
    // its value, which is 0 in a new object.
    if (c.matchTag("AttachmentMaxSize"))
        xmlReadIntValue(c, "AttachmentMaxSize", AttachmentMaxSize);
    xmlReadOptionalText(c, "CreatedDate", CreatedDate);
}

// ---- root

void Weather_Req_Main_New::writeContent(xmlBBuffer& b) const
{
    // The flag decides, not the pointer, so a block can be kept in the object and still be left
    // out of the document.
    if (AdminPresent)
        admin_.write(b);
    requests_.writeAll(b);
}

xmlBBase* Weather_Req_Main_New::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<Weather_Req_Main_New>(target, "Weather_Req_Main_New");
    if (!t)
        return nullptr;
    admin_.cloneTo([t](Weather_Req_Admin* a) { t->setAdmin(a); });
    requests_.cloneTo(t, t->requests_);
    copyRootTo(*t);
    // setAdmin does not touch the flag, so it is copied separately; otherwise the clone would hold
    // the block but never write it.
    t->AdminPresent = AdminPresent;
    return t;
}

void Weather_Req_Main_New::parseContent(xmlBContext& c)
{
    const WeatherxmlFactory& f = weatherFactory();
    // The flag is set when the block was really read, so that a parsed document writes its Admin
    // again.
    if (admin_.read(this, c, "Admin", xmlBOccurs::Optional, [&f] { return f.createWeather_Req_Admin(); }))
        AdminPresent = 1;
    requests_.readEach(this, c, "SentRequest", [&f] { return f.createWeather_Req_SentRequest_New(); });
    xmlRequireRepetition(c, getSentRequestCount());
}
