#include "weatherdl/WeatherSubRequest.h"

#include "weatherdl/WeatherDLFiles.h"
#include "xmlbinding/WeatherSubscriptionRequest.h"
#include "xmlbinding/WeatherxmlAcceptor.h"

#include <QFileInfo>

#include <memory>

bool WeatherSubRequest::SaveToXml(std::string& text) const
{
    Weather_Sub_Req_Main root;
    root.setXmlHeader(std::string("<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"no\"?>"));
    root.DCAM_State = State;
    root.DCAM_StatePresent = State > -1;
    root.Percentage = Percentage;
    root.PercentagePresent = Percentage > -1;
    if (!Error.empty())
        root.setError(Error);
    xmlBStringBuffer buffer;
    root.write(buffer, nullptr, nullptr, 0);
    text.clear();
    for (const char c : std::string(buffer.data())) {
        text += c;
        if (c == '>')
            text += "\r\n";
    }
    return true;
}

bool WeatherSubRequest::LoadFromXml(const std::string& text)
{
    Loaded = false;
    std::string body = text;
    if (const size_t prolog = body.find("?>"); body.rfind("<?xml", 0) == 0 && prolog != std::string::npos)
        body.erase(0, prolog + 2);
    if (body.find_first_not_of(" \r\n\t") == std::string::npos)
        return false;
    xmlBStringContext context;
    context.reset();
    context.appendText(body.c_str());
    std::unique_ptr<Weather_Sub_Req_Main> root(WeatherxmlAcceptor_::instance().parseWeather_Sub_Req_Main(context));
    if (!root)
        return false;
    if (root->DCAM_StatePresent)
        State = root->DCAM_State;
    if (root->PercentagePresent)
        Percentage = root->Percentage;
    if (root->Error)
        Error = *root->Error;
    Loaded = true;
    return true;
}

bool WeatherSubRequest::LoadFromFile(const QString& path)
{
    std::string text;
    return QFileInfo::exists(path) && LoadTextFile(path, text) && LoadFromXml(text);
}

bool WeatherSubRequest::SaveToFile(const QString& path) const
{
    std::string text;
    return SaveToXml(text) && SaveTextFileUtf16(path, text);
}
