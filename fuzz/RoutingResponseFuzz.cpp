// Fuzz target: the weather-routing response document parser on arbitrary text.
#include "XmlRootFuzz.h"
#include "xmlbinding/SWRoutingAcceptor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzXmlRoot(
        data, size, [](xmlBContext& c) { return SWRouting::SWRoutingAcceptor_::instance().parseResponse(c); });
}
