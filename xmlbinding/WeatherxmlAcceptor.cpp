#include "xmlbinding/WeatherxmlAcceptor.h"

namespace {

// Parses the root whose start tag was just read; everything before its tag becomes the prolog text.
template <typename T> T* rootAfterTag(xmlBContext& c, T* root)
{
    const int start = c.tagStart();
    root = xmlParseElement(root, c);
    if (root && start > 0)
        root->setXmlHeader(std::string(c.textData(), static_cast<std::size_t>(start)));
    return root;
}

template <typename T> T* parseRoot(xmlBContext& c, const char* tag, T* root)
{
    if (!c.requireTag(tag)) {
        delete root;
        return nullptr;
    }
    return rootAfterTag(c, root);
}

} // namespace

WeatherxmlAcceptor_& WeatherxmlAcceptor_::instance()
{
    static WeatherxmlAcceptor_ acceptor;
    return acceptor;
}

Weather_Sub_Main* WeatherxmlAcceptor_::parseWeather_Sub_Main(xmlBContext& c) const
{
    return parseRoot(c, "Saved_Weather_Download_Subscription", factory_.createWeather_Sub_Main());
}

Weather_File_Info* WeatherxmlAcceptor_::parseWeather_File_Info(xmlBContext& c) const
{
    return parseRoot(c, "Weather_File_Info", factory_.createWeather_File_Info());
}

Weather_Req_Main* WeatherxmlAcceptor_::parseWeather_Req_Main(xmlBContext& c) const
{
    return parseRoot(c, "DCAM_Requests", factory_.createWeather_Req_Main());
}

Weather_Req_Main_New* WeatherxmlAcceptor_::parseWeather_Req_Main_New(xmlBContext& c) const
{
    return parseRoot(c, "DataCenter_Requests", factory_.createWeather_Req_Main_New());
}

Weather_Sub_Req_Main* WeatherxmlAcceptor_::parseWeather_Sub_Req_Main(xmlBContext& c) const
{
    return parseRoot(c, "Subscription", factory_.createWeather_Sub_Req_Main());
}

Weather_Cfg_Main* WeatherxmlAcceptor_::parseWeather_Cfg_Main(xmlBContext& c) const
{
    return parseRoot(c, "Saved_Configuration", factory_.createWeather_Cfg_Main());
}

xmlBBase* WeatherxmlAcceptor_::parseAnyRoot(xmlBContext& c) const
{
    if (c.matchTag("Saved_Weather_Download_Subscription"))
        return rootAfterTag(c, factory_.createWeather_Sub_Main());
    if (c.matchTag("Weather_File_Info"))
        return rootAfterTag(c, factory_.createWeather_File_Info());
    if (c.matchTag("DCAM_Requests"))
        return rootAfterTag(c, factory_.createWeather_Req_Main());
    if (c.matchTag("DataCenter_Requests"))
        return rootAfterTag(c, factory_.createWeather_Req_Main_New());
    if (c.matchTag("Subscription"))
        return rootAfterTag(c, factory_.createWeather_Sub_Req_Main());
    if (c.matchTag("Saved_Configuration"))
        return rootAfterTag(c, factory_.createWeather_Cfg_Main());
    if (!c.hasError())
        c.setError("Other character expected (161)");
    return nullptr;
}
