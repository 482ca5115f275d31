/*
 * Turns the text held by a context into the objects of one weather document. The named parsers
 * create their root first and pass it to parseRoot, which demands the matching tag. parseAnyRoot
 * reads letters until a single root name remains and creates the element only then. Both ways meet
 * in rootAfterTag, where the root parses its own body and receives the text that stood before its
 * tag.
 */
#include "xmlbinding/WeatherxmlAcceptor.h"

namespace {

// Parses the root whose start tag was just read; everything before its tag becomes the prolog text.
template <typename T> T* rootAfterTag(xmlBContext& c, T* root)
{
    // Fetched before the body is parsed, because the start tag of each child overwrites the stored
    // position.
    const int start = c.tagStart();
    root = xmlParseElement(root, c);
    // A root tag at offset 0 has nothing before it and leaves the header unset; with a prolog of
    // 21 characters start is 21 and exactly those are kept.
    if (root && start > 0)
        root->setXmlHeader(std::string(c.textData(), static_cast<std::size_t>(start)));
    return root;
}

// The weather binding's numbers for a bad entity reference.
void useWeatherEntities(xmlBContext& c)
{
    c.setEntityMessages("Other character expected (145)", "Other character expected (146)");
}

template <typename T> T* parseRoot(xmlBContext& c, const char* tag, T* root)
{
    useWeatherEntities(c);
    if (!c.requireTag(tag)) {
        // The root was created before its tag was checked and nothing else holds it yet, so it is
        // freed here.
        delete root;
        return nullptr;
    }
    return rootAfterTag(c, root);
}

} // namespace

WeatherxmlAcceptor_& WeatherxmlAcceptor_::instance()
{
    // Built on the first call; the language guarantees that concurrent first calls build it once.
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
    // The root is told by its first letters, each consumed as it decides.
    useWeatherEntities(c);
    c.skipMisc();
    if (c.hasError())
        return nullptr;
    // Taken before '<' is consumed, so the prolog kept later ends right in front of the root tag.
    const int start = c.getPos();
    const auto take = [&c] {
        c.advance();
        c.eofCheck();
    };
    const auto fail = [&c](const char* message) {
        c.setError(message);
        return nullptr;
    };
    const auto rest = [&c](const char* text) {
        if (!c.matchText(text))
            c.setError(std::string("String expected: ") + text + "\n");
        return !c.hasError();
    };
    // The element arrives already created even when the rest of its name did not match, so this is
    // where it is deleted on an error. That is why most callers can ignore the result of rest.
    const auto root = [&c, start](auto* element) -> xmlBBase* {
        if (c.hasError()) {
            delete element;
            return nullptr;
        }
        c.readStartTagRest(start);
        return rootAfterTag(c, element);
    };
    if (c.current() != '<')
        return fail("Other character expected (162)");
    take();
    switch (c.current()) {
    case 'D':
        take();
        if (c.current() == 'C') {
            take();
            rest("AM_Requests");
            return root(factory_.createWeather_Req_Main());
        }
        if (c.current() == 'a') {
            take();
            rest("taCenter_Requests");
            return root(factory_.createWeather_Req_Main_New());
        }
        return fail("Other character expected (160)");
    case 'S':
        take();
        if (c.current() == 'a') {
            take();
            // Checked on the spot, because the next letter still has to decide between two roots.
            // For the subscription the pieces are 'S', 'a', "ved_", 'W' and then the remainder.
            if (!rest("ved_"))
                return nullptr;
            if (c.current() == 'C') {
                take();
                rest("onfiguration");
                return root(factory_.createWeather_Cfg_Main());
            }
            if (c.current() == 'W') {
                take();
                rest("eather_Download_Subscription");
                return root(factory_.createWeather_Sub_Main());
            }
            return fail("Other character expected (155)");
        }
        if (c.current() == 'u') {
            take();
            rest("bscription");
            return root(factory_.createWeather_Sub_Req_Main());
        }
        return fail("Other character expected (156)");
    case 'W':
        take();
        rest("eather_File_Info");
        return root(factory_.createWeather_File_Info());
    default:
        return fail("Other character expected (161)");
    }
}
