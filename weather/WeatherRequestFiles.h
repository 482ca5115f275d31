// The weather download's documents as the request set-up page reads and writes them: the subscription the
// data centre granted, and data requests (UTF-16 XML) that the download client sends.
#pragma once

#include <QString>

#include <memory>
#include <string>
#include <vector>

class Weather_Sub_Main;

// One requested product: days, hours between fields, the area in degrees and the weather objects.
struct WeatherRequestProduct {
    int Period = 0, TimeStep = 0, id = 0;
    double North = 0, South = 0, West = 0, East = 0;
    std::vector<int> objects;
    friend bool operator==(const WeatherRequestProduct&, const WeatherRequestProduct&) = default;
};

// A data request as sent, or the data centre's answer to it: the answer carries the request's id with
// its progress (Percentage up to 100), state and error text. Dates count days since 30 December 1899.
// The product family a request asks for: "grib", or "cm93v3" with weather databases.
std::string DefaultRequestFormat();

// Two document forms: the older one below chart kit 405, the newer one (dates as texts, a Type and a
// Format) from 405 on; the chart kit version chooses at every call.
struct WeatherRequest {
    std::vector<WeatherRequestProduct> products;
    std::string id; // "{GUID}" made on first writing
    double SendTime = -1.0, StartDate = -1.0, ScheduledTime = -1.0, HistoricalDate = -1.0;
    std::string Format = DefaultRequestFormat();
    int Percentage = -1, RequestID = -1, State = -1;
    std::string Error;
    bool Loaded = false;
    void Clear() { *this = WeatherRequest(); }
    // The request document; gives the record an id and a send time when it has none.
    bool SaveToXml(std::string& text);
    // Reads a request document or an answer; products are replaced. False for anything else.
    bool LoadFromXml(const std::string& text);
    bool SaveToXmlNewer(std::string& text);
    bool LoadFromXmlNewer(const std::string& text);
    // Written aside and renamed; false when the file cannot be written.
    bool SaveToFile(const QString& path);
    // False for a missing or unreadable file (the request is then empty).
    bool LoadFromFile(const QString& path);
};

// Date texts of the newer documents, "2009-03-15T14:05:09Z", written as stored (no zone conversion).
std::string RequestDateTimeText(double date);
// Fields read by position; a text too short or an impossible date gives -1.0.
double ParseRequestDateTime(const std::string& text);
// A new request identifier: an upper-case GUID in braces.
std::string NewRequestId();

class Weather_Req_Main_New;
class Weather_Req_SentRequest_New;
class Weather_Req_ProductBase;
// A product of either document form, and back.
void FillRequestProduct(Weather_Req_ProductBase& out, const WeatherRequestProduct& p);
WeatherRequestProduct RequestProductOf(const Weather_Req_ProductBase& p);
// The newer document's one SentRequest with what data and subscription requests share; an empty id and an
// unset send time are made (the send time as UTC now).
Weather_Req_SentRequest_New* AddNewerSentRequest(Weather_Req_Main_New& root, std::string& id, double& sendTime,
                                                 int state, int percentage, const std::string& error,
                                                 double startDate, double scheduledTime, const std::string& format);
// The newer document's text: its root is named DCAM_Requests, a line break after every element.
std::string NewerDocumentText(const Weather_Req_Main_New& root);
// Parses a newer document (root DCAM_Requests or DataCenter_Requests); null when it is not one.
std::unique_ptr<Weather_Req_Main_New> ParseNewerDocument(const std::string& text);
constexpr int kNewerDocumentVersion = 405;
// From this chart kit version on, weather data may come as database folders and loads as a forecast.
constexpr int kDatabaseChartKitVersion = 500;

// The cyclone product "Include Cyclones" adds.
WeatherRequestProduct CycloneProduct();
constexpr int kCycloneProductId = 10;

// A subscription document's text; null when it is not one.
std::unique_ptr<Weather_Sub_Main> ParseWeatherSubscription(const std::string& text);
// A weather document's text (UTF-16 or 8-bit on disk, UTF-8 here); empty when it cannot be read.
std::string ReadWeatherDocument(const QString& path);

// "Subscription\Subscription.xml" and "DCAM\PrevRequest.xml" in the weather folder.
QString SubscriptionFile();
QString PreviousRequestFile();
