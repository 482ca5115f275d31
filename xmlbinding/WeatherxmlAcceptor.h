// The weather binding's acceptor: one per process, owning the factory; its document parsers read one
// root each, parseAnyRoot whichever of them the text holds.
#pragma once

#include "xmlbinding/WeatherConfiguration.h"
#include "xmlbinding/WeatherFileInfo.h"
#include "xmlbinding/WeatherRequest.h"
#include "xmlbinding/WeatherRequestNew.h"
#include "xmlbinding/WeatherSubscription.h"
#include "xmlbinding/WeatherSubscriptionRequest.h"
#include "xmlbinding/WeatherxmlFactory.h"

class WeatherxmlAcceptor_ {
public:
    static WeatherxmlAcceptor_& instance();
    const WeatherxmlFactory& factory() const { return factory_; }

    // Each returns the root, owned by the caller, or null with the error in the context.
    Weather_Sub_Main* parseWeather_Sub_Main(xmlBContext& context) const;
    Weather_File_Info* parseWeather_File_Info(xmlBContext& context) const;
    Weather_Req_Main* parseWeather_Req_Main(xmlBContext& context) const;
    Weather_Req_Main_New* parseWeather_Req_Main_New(xmlBContext& context) const;
    Weather_Sub_Req_Main* parseWeather_Sub_Req_Main(xmlBContext& context) const;
    Weather_Cfg_Main* parseWeather_Cfg_Main(xmlBContext& context) const;
    // Any known root; its type identifier tells its class.
    xmlBBase* parseAnyRoot(xmlBContext& context) const;

    // Element text, read and written as the generated classes do.
    static std::optional<std::string> readCharData(xmlBContext& context, int maximumLength, char delimiter,
                                                   int whiteSpaceMode)
    {
        return xmlReadCharData(context, maximumLength, whiteSpaceMode, delimiter);
    }
    // Behind '&': the five markup entities and "&nbsp;" (a blank); anything else is refused.
    static char readEntity(xmlBContext& context) { return xmlReadEntity(context); }
    static void writeEscaped(xmlBBuffer& buffer, const std::string& text) { writeXmlEscaped(buffer, text); }

private:
    WeatherxmlAcceptor_() = default;
    WeatherxmlFactory factory_;
};
