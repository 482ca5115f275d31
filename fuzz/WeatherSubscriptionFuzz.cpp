// Fuzz target: the XML parser of the saved weather subscription on arbitrary text, and the catalogue
// built from what it accepts.
#include "XmlRootFuzz.h"
#include "weather/WeatherXmlParse.h"
#include "weatherdl/WeatherSub.h"
#include "xmlbinding/WeatherSubscription.h"
#include "xmlbinding/WeatherxmlAcceptor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzXmlRoot(data, size, [](xmlBContext& c) { return WeatherxmlAcceptor_::instance().parseWeather_Sub_Main(c); });
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::unique_ptr<Weather_Sub_Main> root =
        ParseWeatherXml(text, &WeatherxmlAcceptor_::parseWeather_Sub_Main);
    WeatherSub catalogue;
    if (root && catalogue.LoadFromDocument(*root) && catalogue.ProductOrder.size() != catalogue.Products.size())
        std::abort();
    return 0;
}
