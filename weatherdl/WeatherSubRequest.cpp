/*
 * Stores and restores the pending subscription request in one of two XML forms, chosen by the
 * chart kit version. The newer form is a sent-request record that also carries the id and the
 * dates; the older one holds state, percentage and error text. The file methods move the text to
 * and from disk around SaveToXml and LoadFromXml. In memory, -1 stands for a state, percentage or
 * date that is not set.
 */
#include "weatherdl/WeatherSubRequest.h"

#include "senc/SdkVersions.h"
#include "weatherdl/WeatherFileList.h"
#include "weather/WeatherRequestFiles.h"
#include "weather/WeatherXmlParse.h"
#include "weatherdl/WeatherDLFiles.h"
#include "xmlbinding/WeatherRequestNew.h"
#include "xmlbinding/WeatherSubscriptionRequest.h"
#include "xmlbinding/WeatherxmlAcceptor.h"

#include <QFileInfo>

#include <memory>

bool WeatherSubRequest::SaveToXml(std::string& text)
{
    if (sdkVersions.ChartKitVersion >= kNewerDocumentVersion) {
        try {
            // The subscription names its family only with weather databases.
            Weather_Req_Main_New root;
            AddNewerSentRequest(root, id, SendTime, State, Percentage, Error, StartDate, ScheduledTime,
                                sdkVersions.ChartKitVersion >= kDatabaseChartKitVersion
                                    ? DefaultRequestFormat()
                                    : std::string());
            text = NewerDocumentText(root);
            return true;
        } catch (...) {
            return false;
        }
    }
    // The older form: one empty element after the prolog and its own line feed, no other line break.
    Weather_Sub_Req_Main root;
    root.setXmlnsXsi(std::string("http://www.w3.org/2001/XMLSchema-instance"));
    root.setNoNamespaceSchemaLocation(std::string("SubscriptionRequest.xsd"));
    root.setXmlHeader(std::string("<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"no\"?>\n"));
    root.DCAM_State = State;
    // Since -1 means not set, a state of 0 is still marked as present, and so is a percentage of 0
    // below.
    root.DCAM_StatePresent = State > -1;
    root.Percentage = Percentage;
    root.PercentagePresent = Percentage > -1;
    if (!Error.empty())
        root.setError(Error);
    xmlBStringBuffer buffer;
    root.write(buffer, nullptr, nullptr, 0);
    text = buffer.data();
    return true;
}

bool WeatherSubRequest::LoadFromXml(const std::string& text)
{
    Loaded = false;
    if (sdkVersions.ChartKitVersion >= kNewerDocumentVersion) {
        try {
            const std::unique_ptr<Weather_Req_Main_New> root = ParseNewerDocument(text);
            if (!root)
                return false;
            // The first sent request is the one read; further ones in the document are ignored.
            const Weather_Req_SentRequest_New* r = root->getSentRequestAt(0);
            // An absent state, percentage or error is reset here, so none is left over from an
            // earlier load. The older form further down keeps the previous value instead.
            State = r->StatePresent ? r->State : -1;
            Percentage = r->PercentagePresent ? r->Percentage : -1;
            Error = r->Error.value_or(std::string());
            id = r->id.value_or(std::string());
            SendTime = ParseRequestDateTime(r->SendTime.value_or(std::string()));
            StartDate = r->StartDatePresent && r->StartDate ? ParseRequestDateTime(*r->StartDate) : -1.0;
            ScheduledTime =
                r->ScheduledTimePresent && r->ScheduledTime ? ParseRequestDateTime(*r->ScheduledTime) : -1.0;
            Loaded = true;
            return true;
        } catch (...) {
            return false;
        }
    }
    std::string body = text;
    // The prolog is cut through its closing mark, which is two characters long: a mark found at
    // position 19 means that 21 characters go. Text that does not start with a prolog stays whole.
    if (const size_t prolog = body.find("?>"); body.rfind("<?xml", 0) == 0 && prolog != std::string::npos)
        body.erase(0, prolog + 2);
    // A prolog followed by nothing but white space is an empty document and fails before it
    // reaches the parser.
    if (body.find_first_not_of(" \r\n\t") == std::string::npos)
        return false;
    const std::unique_ptr<Weather_Sub_Req_Main> root =
        ParseWeatherXml(body, &WeatherxmlAcceptor_::parseWeather_Sub_Req_Main);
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
    // A missing or unreadable file stops before LoadFromXml, so Loaded keeps its earlier value;
    // the return value tells whether this load worked.
    return QFileInfo::exists(path) && LoadTextFile(path, text) && LoadFromXml(text);
}

bool WeatherSubRequest::SaveToFile(const QString& path)
{
    std::string text;
    // The file is written just when the text could be built, so a failed conversion leaves an
    // existing file alone.
    return SaveToXml(text) && SaveTextFileUtf16(path, text);
}
