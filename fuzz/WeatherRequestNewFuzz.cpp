// Fuzz target: the XML parser of the newer weather request on arbitrary text, and the request record
// read from it.
#include "XmlRootFuzz.h"
#include "weather/WeatherRequestFiles.h"
#include "xmlbinding/WeatherxmlAcceptor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzXmlRoot(data, size, [](xmlBContext& c) { return WeatherxmlAcceptor_::instance().parseWeather_Req_Main_New(c); });
    const std::string text(reinterpret_cast<const char*>(data), size);
    WeatherRequest request;
    if (request.LoadFromXmlNewer(text)) {
        std::string again;
        if (!request.SaveToXmlNewer(again))
            std::abort();
    }
    ParseRequestDateTime(text);
    return 0;
}
