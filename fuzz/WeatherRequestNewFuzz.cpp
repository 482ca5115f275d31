// Fuzz target: the XML parser of the newer weather request on arbitrary text.
#include "XmlRootFuzz.h"
#include "xmlbinding/WeatherxmlAcceptor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzXmlRoot(data, size, [](xmlBContext& c) {
        return WeatherxmlAcceptor_::instance().parseWeather_Req_Main_New(c);
    });
}
