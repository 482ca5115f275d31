// Fuzz target: the XML parser of the subscription request state on arbitrary text.
#include "XmlRootFuzz.h"
#include "xmlbinding/WeatherxmlAcceptor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzXmlRoot(data, size, [](xmlBContext& c) {
        return WeatherxmlAcceptor_::instance().parseWeather_Sub_Req_Main(c);
    });
}
