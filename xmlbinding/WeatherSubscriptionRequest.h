// The older subscription request: one childless element carrying the request's state at the data centre.
#pragma once

#include "xmlbinding/WeatherxmlRoot.h"

class Weather_Sub_Req_Main : public WeatherxmlRoot {
public:
    Weather_Sub_Req_Main() : WeatherxmlRoot(7818, "Subscription") {}
    void write(xmlBBuffer& buffer, const char* startTag, const char* endTag, int level) const override;
    xmlBBase* deepClone(xmlBBase* target) const override;
    void parseBody(xmlBContext& context) override;

    void setError(std::optional<std::string> v) { Error = std::move(v); }

    int DCAM_State = 0;
    int Percentage = 0;
    std::optional<std::string> Error;
    int DCAM_StatePresent = 0;
    int PercentagePresent = 0;
};
