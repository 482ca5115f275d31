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

struct WeatherRequest {
    std::vector<WeatherRequestProduct> products;
    void Clear() { products.clear(); }
    // Written aside and renamed; false when the file cannot be written.
    bool SaveToFile(const QString& path) const;
    // False for a missing or unreadable file (the request is then empty).
    bool LoadFromFile(const QString& path);
};

// The cyclone product "Include Cyclones" adds.
WeatherRequestProduct CycloneProduct();
constexpr int kCycloneProductId = 10;

// The subscription file; null when it is missing or cannot be read.
std::unique_ptr<Weather_Sub_Main> LoadWeatherSubscription(const QString& path);

// "Subscription\Subscription.xml" and "DCAM\PrevRequest.xml" in the weather folder.
QString SubscriptionFile();
QString PreviousRequestFile();
