// The newer form of the weather request documents (chart kits from 405 on): root DataCenter_Requests,
// written under the name DCAM_Requests, a SentRequest with a Type and dates as texts, Product children.
#include "weather/WeatherRequestFiles.h"

#include "common/DayCountDate.h"
#include "senc/SdkVersions.h"
#include "weather/WeatherTime.h"
#include "weather/WeatherXmlParse.h"
#include "xmlbinding/WeatherRequestNew.h"
#include "xmlbinding/WeatherxmlAcceptor.h"

#include <cstdio>

namespace {

// Names UTF-16, the encoding of the stored document, although the text is put together here in
// 8-bit strings. ParseNewerDocument drops this declaration again before it parses.
constexpr const char* kPrologWeatherRequestNewer =
    "<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"no\"?>";

// The search resumes behind the inserted text, so a replacement that itself contains the searched
// text is not replaced again. The searched text must not be empty, as an empty one matches at once
// everywhere and the loop would not end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// A field of the date text by position (from 1), or the fallback when it is not a whole number.
int Field(const std::string& text, size_t first, size_t length, int fallback)
{
    // Taken outside the try: substr throws when the position lies past the end, so the caller has
    // to check the length of the text first.
    const std::string part = text.substr(first - 1, length);
    size_t used = 0;
    try {
        const int value = std::stoi(part, &used);
        // stoi stops at the first character that is no digit, so the count of used characters is
        // compared: "5Z" uses one of two and gives the fallback.
        return used == part.size() ? value : fallback;
    } catch (...) {
        return fallback;
    }
}

// Text for an optional date attribute, nothing when the date is unset. The negated comparison also
// sends NaN to nothing, along with -1.0 and earlier days.
std::optional<std::string> DateAttribute(double date)
{
    if (!(date > -1.0))
        return std::nullopt;
    std::string text = RequestDateTimeText(date);
    return text.empty() ? std::nullopt : std::optional<std::string>(text);
}

// Both the flag and the text are needed; with either missing the date becomes -1.0, the mark for
// unset used throughout the record.
double DateOf(const std::optional<std::string>& text, int present)
{
    return present && text ? ParseRequestDateTime(*text) : -1.0;
}

} // namespace

// Runs whenever a WeatherRequest is constructed, Clear() included, so a record takes the format
// that fits the chart kit version at that moment.
std::string DefaultRequestFormat()
{
    return sdkVersions.ChartKitVersion >= kDatabaseChartKitVersion ? "cm93v3" : "grib";
}

std::string RequestDateTimeText(double date)
{
    DateTimeParts p;
    if (!DecodeDayCountDate(date, p))
        return {};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", p.year, p.month, p.day, p.hour, p.minute,
                  p.second);
    return text;
}

double ParseRequestDateTime(const std::string& text)
{
    // 19 characters reach to the end of the seconds in "2009-03-15T14:05:09"; the closing Z may be
    // missing, and the separators are not looked at.
    if (text.size() < 19)
        return -1.0;
    DateTimeParts p;
    // An unreadable field is replaced on its own and the others stand: "2009-xx-15T14:05:09Z"
    // reads as 15 December 2009. With all six unreadable the result is 31 December 1899, 23:59:58,
    // just under day count 2.
    p.year = Field(text, 1, 4, 1899);
    p.month = Field(text, 6, 2, 12);
    p.day = Field(text, 9, 2, 31);
    p.hour = Field(text, 12, 2, 23);
    p.minute = Field(text, 15, 2, 59);
    p.second = Field(text, 18, 2, 58);
    double date = -1.0;
    return EncodeDayCountDate(p, date) ? date : -1.0;
}

std::string NewerDocumentText(const Weather_Req_Main_New& root)
{
    xmlBStringBuffer buffer;
    root.write(buffer, nullptr, nullptr, 0);
    std::string written = kPrologWeatherRequestNewer + std::string(buffer.data());
    // The binding writes the root under its own name, so opening and closing tags are renamed in
    // the finished text; ParseNewerDocument does the reverse.
    ReplaceAll(written, "DataCenter_Requests", "DCAM_Requests");
    return xmlBreakLinesAfterTags(written);
}

std::unique_ptr<Weather_Req_Main_New> ParseNewerDocument(const std::string& text)
{
    std::string body = text;
    if (const size_t prolog = body.find("?>"); body.rfind("<?xml", 0) == 0 && prolog != std::string::npos)
        body.erase(0, prolog + 2);
    ReplaceAll(body, "DCAM_Requests", "DataCenter_Requests");
    // Blank text is turned away before the parser sees it.
    if (body.find_first_not_of(" \r\n\t") == std::string::npos)
        return nullptr;
    std::unique_ptr<Weather_Req_Main_New> root =
        ParseWeatherXml(body, &WeatherxmlAcceptor_::parseWeather_Req_Main_New);
    // Callers rely on this check: after a non-null result they use getSentRequestAt(0) without
    // testing it.
    if (!root || root->getSentRequestCount() < 1 || !root->getSentRequestAt(0))
        return nullptr;
    return root;
}

// The id and send time are references into the caller's record, so values made here stay there and
// a second save repeats the same identity. Comparing with exactly -1.0 works because that mark is
// assigned, not calculated.
Weather_Req_SentRequest_New* AddNewerSentRequest(Weather_Req_Main_New& root, std::string& id, double& sendTime,
                                                 int state, int percentage, const std::string& error,
                                                 double startDate, double scheduledTime, const std::string& format)
{
    if (id.empty())
        id = NewRequestId();
    if (sendTime == -1.0)
        sendTime = WeatherUtcNow();
    auto* request = new Weather_Req_SentRequest_New;
    // Attached to the root at once and not deleted here; the caller goes on filling it through the
    // returned pointer while the root is alive.
    root.addSentRequest(request);
    request->setType(std::string("Weather"));
    if (!format.empty())
        request->setFormat(format);
    // Optional attributes carry a flag beside the value, and the two must be set together, as the
    // loader goes by the flag. A percentage of 0 counts as present, -1 as absent.
    request->FormatPresent = !format.empty();
    request->State = state;
    request->StatePresent = state > -1;
    request->Percentage = percentage;
    request->PercentagePresent = percentage > -1;
    if (!error.empty())
        request->setError(error);
    request->setStartDate(DateAttribute(startDate));
    request->StartDatePresent = request->StartDate.has_value();
    request->setScheduledTime(DateAttribute(scheduledTime));
    request->ScheduledTimePresent = request->ScheduledTime.has_value();
    request->setId(id);
    request->setSendTime(RequestDateTimeText(sendTime));
    return request;
}

// The text is assigned last, so on false the caller's string is unchanged, though the record may
// already have gained an id and a send time.
bool WeatherRequest::SaveToXmlNewer(std::string& text)
{
    try {
        Weather_Req_Main_New root;
        Weather_Req_SentRequest_New* request = AddNewerSentRequest(root, id, SendTime, State, Percentage, Error,
                                                                   StartDate, ScheduledTime, Format);
        request->RequestID = RequestID;
        request->RequestIDPresent = RequestID > -1;
        request->setHistoricalDate(DateAttribute(HistoricalDate));
        request->HistoricalDatePresent = request->HistoricalDate.has_value();
        for (const WeatherRequestProduct& p : products) {
            auto* product = new Weather_Req_Product;
            FillRequestProduct(*product, p);
            request->addProduct(product);
        }
        text = NewerDocumentText(root);
        return true;
    } catch (...) {
        return false;
    }
}

bool WeatherRequest::LoadFromXmlNewer(const std::string& text)
{
    Loaded = false;
    // Resets the whole record first, so attributes the document lacks keep their defaults, and a
    // document that is not recognised leaves an empty request.
    Clear();
    try {
        const std::unique_ptr<Weather_Req_Main_New> root = ParseNewerDocument(text);
        if (!root)
            return false;
        const Weather_Req_SentRequest_New* r = root->getSentRequestAt(0);
        id = r->id.value_or(std::string());
        // The send time has no flag; a missing text gives -1.0, which makes the next save stamp a
        // new time.
        SendTime = DateOf(r->SendTime, 1);
        if (r->PercentagePresent)
            Percentage = r->Percentage;
        if (r->RequestIDPresent)
            RequestID = r->RequestID;
        if (r->StatePresent)
            State = r->State;
        if (r->Error)
            Error = *r->Error;
        if (r->FormatPresent && r->Format)
            Format = *r->Format;
        StartDate = DateOf(r->StartDate, r->StartDatePresent);
        ScheduledTime = DateOf(r->ScheduledTime, r->ScheduledTimePresent);
        HistoricalDate = DateOf(r->HistoricalDate, r->HistoricalDatePresent);
        for (int i = 0; i < r->getProductCount(); ++i)
            products.push_back(RequestProductOf(*r->getProductAt(i)));
        Loaded = true;
        return true;
    } catch (...) {
        // An exception can come after some fields were filled, so the half-read record is emptied.
        Clear();
        return false;
    }
}
