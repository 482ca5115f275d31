/*
 * Turns the subscription document into a catalogue of products and an order for showing them.
 * LoadFromFile reads and parses the file and passes the result to LoadFromDocument, which converts
 * the products with ProductOf and then builds ProductOrder from the ids it kept. A product without
 * a valid end date or without a coverage is left out while the others load. Loaded becomes true at
 * the very end, also when the subscription yields no products.
 */
#include "weatherdl/WeatherSub.h"

#include "common/DayCountDate.h"
#include "senc/SdkVersions.h"
#include "weather/WeatherRequestFiles.h"
#include "weatherdl/WeatherFileInfo.h"
#include "xmlbinding/WeatherSubscription.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// From this chart kit version on the coverage's size and the product's history are taken from the file.
constexpr int kCoverageSizeVersion = 405;
// Parameters the data centre lists but that cannot be ordered.
constexpr int kHiddenObjectIds[] = {16, 17};
// The models in the order the request page offers them; others follow by id.
constexpr int kPreferredOrder[] = {9, 1, 5, 12, 7, 8, 11, 13, 14, 6, 10};

// The date to the whole second; false when it lies outside the calendar.
bool WholeSecondDate(double value, double& out)
{
    DateTimeParts parts;
    if (!DecodeDayCountDate(value, parts))
        return false;
    parts.millisecond = 0;
    return EncodeDayCountDate(parts, out);
}

bool ProductOf(const Weather_Sub_Product& element, WeatherSub_Product& p)
{
    p.Name = element.Name.value_or(std::string());
    p.Description = element.Description.value_or(std::string());
    p.id = element.id;
    if (!WholeSecondDate(element.Valid, p.Valid))
        return false;
    const Weather_Sub_Coverage* c = element.getCoverage();
    if (!c)
        return false;
    p.CoverageName = c->Name.value_or(std::string());
    p.Area = c->Area;
    p.GUID = c->GUID.value_or(std::string());
    p.North = c->North;
    p.South = c->South;
    // North and South both 0 count as not given and become the band from 80 to -80. A pair such as
    // 0 and -30 is kept, and West and East are tested separately in the same way.
    if (p.North == 0 && p.South == 0) {
        p.North = 80;
        p.South = -80;
    }
    p.West = c->West;
    p.East = c->East;
    if (p.West == 0 && p.East == 0) {
        p.East = 180;
        p.West = -180;
    }
    // With older chart kits these three keep their default of 0.
    if (sdkVersions.ChartKitVersion >= kCoverageSizeVersion) {
        p.width = c->width;
        p.height = c->height;
        p.history_days = element.history_days;
    }
    for (int k = 0; k < element.getObjectCount(); ++k) {
        try {
            const Weather_Sub_Object* o = element.getObjectAt(k);
            if (!o || std::find(std::begin(kHiddenObjectIds), std::end(kHiddenObjectIds), o->id) !=
                          std::end(kHiddenObjectIds))
                continue;
            // The map is keyed by id, so a parameter listed twice keeps its last form.
            p.Objects[o->id] = SubObjectOf(*o);
        } catch (const std::bad_alloc&) {
            // One parameter that cannot be kept does not end the load.
        }
    }
    for (int k = 0; k < element.getTimeStepCount(); ++k)
        p.TimeSteps.push_back(element.getTimeStepAt(k)->Value);
    for (int k = 0; k < element.getPeriodCount(); ++k)
        p.Periods.push_back(element.getPeriodAt(k)->Value);
    return true;
}

} // namespace

bool WeatherSub::LoadFromFile(const QString& path)
{
    if (!QFileInfo::exists(path))
        return false;
    Loaded = false;
    try {
        const std::string text = ReadWeatherDocument(path);
        if (text.empty())
            return false;
        Products.clear();
        ProductOrder.clear();
        const std::unique_ptr<Weather_Sub_Main> document = ParseWeatherSubscription(text);
        return document && LoadFromDocument(*document);
    } catch (...) {
        return false;
    }
}

bool WeatherSub::LoadFromDocument(const Weather_Sub_Main& document)
{
    Loaded = false;
    // Cleared here too, because this method can be called without LoadFromFile and must not mix
    // two catalogues.
    Products.clear();
    ProductOrder.clear();
    const Weather_Sub* sub = document.getWeatherSubscription();
    if (!sub)
        return false;
    for (int i = 0; i < sub->getProductCount(); ++i) {
        const Weather_Sub_Product* element = sub->getProductAt(i);
        if (!element)
            continue;
        try {
            WeatherSub_Product p;
            // A repeated id replaces the earlier product. std::move is just a cast, so p.id can
            // still be read as the key.
            if (ProductOf(*element, p))
                Products[p.id] = std::move(p);
        } catch (const std::bad_alloc&) {
            // The product is dropped; the others load.
        }
    }
    // Products 1, 3 and 9 give the order 9, 1, 3: the preferred ids come first, then the rest in
    // ascending order, as the map holds them.
    for (int id : kPreferredOrder)
        if (Products.count(id))
            ProductOrder.push_back(id);
    // Equal sizes mean that the preferred ids already covered the whole map.
    if (ProductOrder.size() < Products.size())
        for (const auto& entry : Products)
            if (std::find(ProductOrder.begin(), ProductOrder.end(), entry.first) == ProductOrder.end())
                ProductOrder.push_back(entry.first);
    Loaded = true;
    return true;
}

const WeatherSub_Product* WeatherSub::Find(int id) const
{
    const auto it = Products.find(id);
    // The pointer leads into Products and must not be kept across a load, which clears the map.
    return it == Products.end() ? nullptr : &it->second;
}
