#include "xmlbinding/WeatherSubscriptionRequest.h"

void Weather_Sub_Req_Main::write(xmlBBuffer& b, const char*, const char*, int) const
{
    writeProlog(b);
    b.putText("<Subscription");
    if (DCAM_StatePresent)
        writeXmlAttribute(b, "DCAM_State", DCAM_State);
    if (PercentagePresent)
        writeXmlAttribute(b, "Percentage", Percentage);
    if (Error)
        writeXmlAttribute(b, "Error", Error);
    writeSchemaAttributes(b);
    b.putText("/>");
}

xmlBBase* Weather_Sub_Req_Main::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<Weather_Sub_Req_Main>(target, "Weather_Sub_Req_Main");
    if (!t)
        return nullptr;
    t->DCAM_State = DCAM_State;
    t->Percentage = Percentage;
    t->Error = Error;
    copyRootTo(*t);
    t->DCAM_StatePresent = DCAM_StatePresent;
    t->PercentagePresent = PercentagePresent;
    return t;
}

void Weather_Sub_Req_Main::parseBody(xmlBContext& c)
{
    xmlBAttributeReader a(c, "Subscription");
    a.integer("DCAM_State", DCAM_State, false, &DCAM_StatePresent);
    a.integer("Percentage", Percentage, false, &PercentagePresent);
    a.text("Error", Error, false);
    readSchemaAttributes(a);
    if (a.finish())
        c.requireEnd("Subscription");
}
