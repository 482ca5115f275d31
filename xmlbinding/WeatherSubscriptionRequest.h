// The older subscription request: one childless element carrying the request's state at the data centre.
#pragma once

#include "xmlbinding/XmlBindingRuntime.h"

class Weather_Sub_Req_Main : public xmlBBase {
public:
    Weather_Sub_Req_Main() : xmlBBase(7818) {}
    void write(xmlBBuffer& buffer, const char* startTag, const char* endTag, int level) const override;
    xmlBBase* deepClone(xmlBBase* target) const override;
    void parseBody(xmlBContext& context) override;

    void setError(std::optional<std::string> v) { Error = std::move(v); }
    void setXmlnsXsi(std::optional<std::string> v) { xmlnsXsi = std::move(v); }
    void setNoNamespaceSchemaLocation(std::optional<std::string> v)
    {
        noNamespaceSchemaLocation = std::move(v);
    }
    void setXmlHeader(std::optional<std::string> v) { xmlHeader = std::move(v); }

    int DCAM_State = 0;
    int Percentage = 0;
    std::optional<std::string> Error;
    std::optional<std::string> xmlnsXsi;
    std::optional<std::string> noNamespaceSchemaLocation;
    std::optional<std::string> xmlHeader;
    int DCAM_StatePresent = 0;
    int PercentagePresent = 0;
};
