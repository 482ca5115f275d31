// The subscription catalogue: what the ship's weather subscription offers, read from the saved
// Subscription.xml that the data centre delivered. The download manager holds one; the weather window
// lists, shows and estimates from it, and the information writer copies names and parameters from it.
#pragma once

#include "weatherdl/WeatherSub_Object.h"

#include <QString>

#include <map>
#include <string>
#include <vector>

class Weather_Sub_Main;

struct WeatherSub_Product {
    std::string Name;
    std::string Description;
    double Valid = 0; // end of the subscription, days since 30 December 1899 to the whole second
    int id = 0;
    std::string CoverageName;
    double Area = 0; // largest request area, square degrees
    std::string GUID;
    double North = 0, South = 0, West = 0, East = 0;
    double width = 0, height = 0;
    int history_days = 0;
    std::map<int, WeatherSub_Object> Objects; // by parameter id
    std::vector<int> TimeSteps;               // hours, as the file lists them
    std::vector<int> Periods;                 // days, as the file lists them
};

class WeatherSub {
public:
    std::map<int, WeatherSub_Product> Products;
    std::vector<int> ProductOrder; // display order: every product id once
    bool Loaded = false;

    // A missing file changes nothing; an unreadable one leaves the products but not Loaded; a broken
    // document empties the catalogue. True when the file was read and parsed.
    bool LoadFromFile(const QString& path);
    // Fills the catalogue from a parsed document (what LoadFromFile does after reading).
    bool LoadFromDocument(const Weather_Sub_Main& document);
    // The product of that id; null when the subscription does not hold it.
    const WeatherSub_Product* Find(int id) const;
};
