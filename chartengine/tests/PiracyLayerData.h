// A small piracy layer as a chart database carries it: incidents (class 58600) with their date, type,
// vessel and report, and one note object (class 58601), written as the database's layer 229.
#pragma once

#include "engine/store/ChartStore.h"
#include "engine/store/PointLayer.h"

#include <QDate>
#include <QString>

#include <cmath>
#include <string>
#include <vector>

namespace piracydata {

inline constexpr const char* kCell = "PIRACY";
inline constexpr const char* kNote = "Report every attack.|Keep watch at night.";

// Fields left at their defaults mean "not known": an invalid date, type 0 and empty texts are not
// written as attributes at all, rather than written as empty values.
struct Incident {
    double lon = 0.0, lat = 0.0;
    QDate date;
    int hour = 0, minute = 0;
    int type = 0; // attribute 58603; 0: none
    std::string vessel, vesselType, flag, reference, report;
};

// Counts days from 30 December 1899 and adds the time as a fraction of the 1440 minutes of a day:
// 1 January 1900 at 12:00 gives 2 + 720 / 1440 = 2.5. The date must be valid.
inline double OleDate(const QDate& d, int hour, int minute)
{
    return static_cast<double>(QDate(1899, 12, 30).daysTo(d)) + (hour * 60 + minute) / 1440.0;
}

// 90 degrees are 0x40000000 units, so 45 degrees give 0x20000000. Longitudes must stay below 180,
// which would give 2147483648, one more than a 32-bit integer holds.
inline GeoPoint Units(double lon, double lat)
{
    const double perDegree = 0x40000000 / 90.0;
    return {static_cast<std::int32_t>(std::lround(lon * perDegree)),
            static_cast<std::int32_t>(std::lround(lat * perDegree))};
}

// Takes the text as UTF-8, which is how QString::fromStdString reads it, and stores it as UTF-16.
inline Variant Text(const std::string& s)
{
    return Variant::Bstr(QString::fromStdString(s).toStdU16String());
}

// Writes the layer into the database folder; the number of objects written (incidents and the note).
inline int Write(ce::ChartStore& store, const std::vector<Incident>& incidents, double noteLon,
                 double noteLat, std::string* error)
{
    std::vector<ce::PointLayerObject> objects;
    for (const Incident& i : incidents) {
        ce::PointLayerObject o;
        o.objl = 58600;
        o.position = Units(i.lon, i.lat);
        if (i.date.isValid())
            o.attributes.push_back({86, Variant::Date(OleDate(i.date, i.hour, i.minute))});
        if (i.type)
            o.attributes.push_back({58603, Variant::I2(static_cast<std::int16_t>(i.type))});
        // The numbers 58600 and 58601 appear here as attribute codes, although the same numbers
        // also serve as object classes in this layer.
        const std::pair<std::int32_t, const std::string*> texts[] = {{58600, &i.vessel},
                                                                     {58601, &i.vesselType},
                                                                     {111, &i.flag},
                                                                     {58602, &i.reference},
                                                                     {102, &i.report}};
        for (const auto& [code, text] : texts)
            if (!text->empty())
                o.attributes.push_back({code, Text(*text)});
        objects.push_back(std::move(o));
    }
    ce::PointLayerObject note;
    note.objl = 58601;
    note.position = Units(noteLon, noteLat);
    // Uses attribute 102, the same one that carries an incident's report. The note comes last and
    // is written even when there are no incidents.
    note.attributes.push_back({102, Text(kNote)});
    objects.push_back(std::move(note));
    return ce::WritePointLayer(store, {kCell, 229, "Piracy Information", "Reported piracy incidents"},
                               objects, error);
}

} // namespace piracydata
