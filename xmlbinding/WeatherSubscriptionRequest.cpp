/*
 * Writes, copies and parses a request element without children, so a single attribute table drives
 * all three and the root class adds prolog and schema attributes.
 */
#include "xmlbinding/WeatherSubscriptionRequest.h"

#include "xmlbinding/XmlAttributeTable.h"

namespace {

using SubRequest = Weather_Sub_Req_Main;
// The two numbers have presence flags, so a Percentage of 0 that was read is written back; Error
// has none and is written whenever it holds a text.
const xmlBAttribute<SubRequest> subRequestAttributes[] = {
    {"DCAM_State", &SubRequest::DCAM_State, xmlBUse::Optional, &SubRequest::DCAM_StatePresent},
    {"Percentage", &SubRequest::Percentage, xmlBUse::Optional, &SubRequest::PercentagePresent},
    {"Error", &SubRequest::Error, xmlBUse::Optional}};

} // namespace

void Weather_Sub_Req_Main::write(xmlBBuffer& b, const char*, const char*, int) const
{
    writeProlog(b);
    b.putText("<Subscription");
    xmlWriteAttributes(b, *this, subRequestAttributes);
    writeSchemaAttributes(b);
    b.putText("/>");
}

xmlBBase* Weather_Sub_Req_Main::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneAttributes(target, "Weather_Sub_Req_Main", *this, subRequestAttributes);
    if (t)
        copyRootTo(*t);
    return t;
}

void Weather_Sub_Req_Main::parseBody(xmlBContext& c)
{
    xmlBAttributeReader a(c, "Subscription");
    readSchemaAttributes(a);
    if (xmlReadAttributes(a, *this, subRequestAttributes))
        c.requireEnd("Subscription");
}
