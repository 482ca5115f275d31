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
struct WeatherRequest {
    std::vector<WeatherRequestProduct> products;
    std::string id; // "{GUID}" made on first writing
    double SendTime = -1.0, StartDate = -1.0, ScheduledTime = -1.0;
    int Percentage = -1, RequestID = -1, State = -1;
    std::string Error;
    bool Loaded = false;
    void Clear() { *this = WeatherRequest(); }
    // The request document; gives the record an id and a send time when it has none.
    bool SaveToXml(std::string& text);
    // Reads a request document or an answer; products are replaced. False for anything else.
    bool LoadFromXml(const std::string& text);
    // Written aside and renamed; false when the file cannot be written.
    bool SaveToFile(const QString& path);
    // False for a missing or unreadable file (the request is then empty).
    bool LoadFromFile(const QString& path);
};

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
