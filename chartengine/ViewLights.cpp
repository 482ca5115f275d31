// The lights around the view: the LIGHTS objects the chart draws there, read into the display records the
// overlays flash and draw sector legs from, with their names and descriptions.
#include "chartengine/ViewLights.h"

#include "chartengine/MapView.h"
#include "chartengine/MapViewingGroup.h"
#include "chartengine/ZoneDangerObjects.h"
#include "common/cText.h"
#include "engine/IGeoAttribute.h"
#include "engine/IGeoDatabase.h"
#include "engine/IGeoObject.h"
#include "platform/com/SafeArray.h"
#include "platform/geodesy/GeoCover.h"
#include "platform/geodesy/cmgbase.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::int32_t kClassLights = 75;
constexpr std::int32_t kLightsViewingGroup = 27070;
constexpr std::int32_t kAttrCATLIT = 37, kAttrCOLOUR = 75, kAttrHEIGHT = 95, kAttrLITCHR = 107,
                       kAttrOBJNAM = 116, kAttrSECTR1 = 136, kAttrSECTR2 = 137, kAttrSIGGRP = 141,
                       kAttrSIGPER = 142, kAttrSTATUS = 149, kAttrVALNMR = 178;
// Caps the names and the display records separately. The working list may grow to twice this, so
// that lights inside the visible area still find room after the first 750.
constexpr std::size_t kMaxLights = 750;
constexpr int kMaxExamined = 10000;

// Gives true only when the attribute exists, its value can be read and that value is not empty.
// The readers below return their own missing value on false and do not look at the variant.
bool ReadValue(IGeoObject* object, std::int32_t code, Variant* value)
{
    RefPtr<IGeoAttribute> attribute;
    return SUCCEEDED(object->GetAttribute(code, attribute.Put())) && attribute &&
           SUCCEEDED(attribute->GetValue(value)) && !value->IsEmpty();
}

// An absent attribute, an array, a string and a non-finite number all come back as kLightMissing,
// so callers have one marker to test.
double ReadDouble(IGeoObject* object, std::int32_t code)
{
    Variant v;
    if (!ReadValue(object, code, &v) || v.IsArray() || v.vt == VT_BSTR)
        return kLightMissing;
    const double d = v.ToDouble(kLightMissing);
    return std::isfinite(d) ? d : kLightMissing;
}

std::string ReadText(IGeoObject* object, std::int32_t code)
{
    Variant v;
    if (!ReadValue(object, code, &v) || v.vt != VT_BSTR)
        return {};
    return cText::AnsiOf(v.bstrVal);
}

// The codes of a list attribute (a single enumeration counts as a list of one).
std::vector<int> ReadList(IGeoObject* object, std::int32_t code)
{
    std::vector<int> out;
    Variant v;
    if (!ReadValue(object, code, &v))
        return out;
    if (v.vt == (VT_ARRAY | VT_I2) && v.parray) {
        // The array's bytes are taken two at a time and copied out with memcpy, which needs no
        // alignment. An odd last byte is ignored: 5 bytes give two codes.
        const std::vector<std::uint8_t>& data = v.parray->data;
        for (std::size_t at = 0; at + 2 <= data.size(); at += 2) {
            std::int16_t item = 0;
            std::memcpy(&item, data.data() + at, 2);
            out.push_back(item);
        }
    } else if (!v.IsArray() && v.vt != VT_BSTR) {
        out.push_back(static_cast<int>(v.ToInt64(0)));
    }
    return out;
}

// Reads four bytes in the machine's byte order. A null array or a word that would run past the end
// gives 0: with 28 bytes, offset 24 is read and offset 28 gives 0.
std::int32_t DescriptionWord(const SAFEARRAY* bytes, std::size_t offset)
{
    std::int32_t v = 0;
    if (bytes && offset + 4 <= bytes->data.size())
        std::memcpy(&v, bytes->data.data() + offset, 4);
    return v;
}

// Position of a point object from its geometry description; false for other geometries.
bool PointOf(IGeoObject* object, GeoPoint* at)
{
    SAFEARRAY* description = nullptr;
    // Only S_OK counts here; another success code such as S_FALSE is treated as having no
    // geometry.
    if (object->GetGeometryDescription(&description) != S_OK || !description)
        return false;
    const bool point = DescriptionWord(description, 4) == 1;
    if (point)
        *at = {DescriptionWord(description, 24), DescriptionWord(description, 28)};
    // The description belongs to this function once it is returned, so it is destroyed for points
    // and other geometries alike.
    SafeArrayDestroy(description);
    return point;
}

bool InsideRect(const GeoRect& r, const GeoPoint& p)
{
    GeoRect rect = r;
    GeoPoint point = p;
    return cross__GeoPoint_GeoRect(&point, &rect);
}

} // namespace

// Works in two stages: the search fills a working list of sectors and the two name lists, then the
// sectors are filtered into display. Display stays empty until the search has succeeded, but the
// name lists may be partly filled when it fails, so use the results only on true.
bool GetViewLights(MapView* view, std::vector<TMapLightDisplay>* display, std::vector<std::string>* names,
                   std::vector<GeoPoint>* namePositions, float factor)
{
    if (!view || !view->Window() || !display || !names || !namePositions)
        return false;
    // Emptied before the remaining checks, so that an early false leaves nothing from an earlier
    // call.
    display->clear();
    names->clear();
    namePositions->clear();
    TMapViewingGroup tree;
    if (!view->ViewingGroupObject(1) || !view->GetViewingGroups(&tree) ||
        !tree.IsOn(kLightsViewingGroup, false))
        return false;
    TRect client;
    if (!view->ClientRect(&client))
        return false;
    // The search area: the window, stretched along the diagonal towards the own ship when asked.
    GeoRect visible{};
    // Stays false when the factor is 1 or the visible rectangle cannot be had; every light then
    // counts as inside.
    bool markInside = false;
    TPoint a{client.left, client.bottom}, b{client.right, client.top};
    if (factor != 1.0f) {
        markInside = view->GetVisibleRect(&visible);
        if (view->HasOwnShip()) {
            double distance = 0.0, bearing = 0.0;
            const GeoPoint ship = view->OwnShipPosition();
            const GeoPoint middle = view->centre;
            InvPosComputation(&middle, &ship, &distance, &bearing, 0);
            double deg = rad2deg(bearing);
            // The sector test below needs 0 to 360 degrees: a bearing of -30 becomes 330.
            if (deg < 0)
                deg += 360.0;
            // Picks the window diagonal that lies nearer the ship's bearing from the centre.
            // Bearings such as 45 or 225 keep bottom left to top right; 120 or 300 switch to
            // bottom right to top left.
            if (!((deg >= 0 && deg < 90) || (deg >= 180 && deg < 270))) {
                a = {client.right, client.bottom};
                b = {client.left, client.top};
            }
            GeoPoint ga, gb;
            if (view->PointToGeo(&a, &ga) && view->PointToGeo(&b, &gb)) {
                double length = 0.0, azimuth = 0.0;
                InvPosComputation(&ga, &gb, &length, &azimuth, 0);
                // Half of the extra length goes to each end. With factor 3 and a length of 10,
                // grow is (30 - 10) / 2 = 10, making 30 in all. A factor below 1 gives a negative
                // value and leaves the window corners as they are.
                const double grow = (factor * length - length) / 2.0;
                if (std::isfinite(grow) && grow > 0.0) {
                    GeoPoint na, nb;
                    // The first end moves backwards along the diagonal (azimuth plus half a turn)
                    // and the second forwards, so the area grows both ways.
                    DirPosComputation(&ga, &na, azimuth + M_PI, grow, 0);
                    DirPosComputation(&gb, &nb, azimuth, grow, 0);
                    TPoint pa, pb;
                    // Both ends are replaced together or not at all; if either cannot be
                    // converted, the unstretched corners remain.
                    if (view->GeoToPoint(&na, &pa) && view->GeoToPoint(&nb, &pb)) {
                        a = pa;
                        b = pb;
                    }
                }
            }
        }
    }
    GeoPoint cornerA, cornerB;
    if (!view->PointToGeo(&a, &cornerA) || !view->PointToGeo(&b, &cornerB))
        return false;

    std::vector<TMapLightSector> sectors;
    try {
        int examined = 0;
        GeoPoint lastLabel{0, 0};
        // Called for each object found. It returns true to go on, also for objects it skips, and
        // false once the work limit is reached.
        const auto take = [&](IGeoObject* found) {
            const RefPtr<IGeoObject> object(found);
            Variant status;
            // Objects with either of the two low status bits set are passed over before the
            // counter, so they use up none of the limit. If the status cannot be read, the object
            // is kept.
            if (SUCCEEDED(object->GetProperty(0, &status)) &&
                (static_cast<std::uint32_t>(status.ToInt64(0)) & 3u))
                return true;
            // Bounded work: 10,001 objects, 1,500 working records.
            if (++examined > kMaxExamined + 1 || sectors.size() >= 2 * kMaxLights)
                return false;
            std::int32_t code = 0;
            if (FAILED(object->GetClassCode(&code)) || code != kClassLights)
                return true;
            TMapLightSector light;
            GeoPoint at{0, 0};
            const bool point = PointOf(object.Get(), &at);
            light.lon = at.lon;
            light.lat = at.lat;
            // When inside is being marked, a light without a point position counts as outside.
            light.inside = !markInside || (point && InsideRect(visible, at));
            TPoint screen;
            if (point && view->GeoToPoint(&at, &screen)) {
                light.screenX = screen.x;
                light.screenY = screen.y;
            }
            if (namePositions->size() < kMaxLights && at.lon != lastLabel.lon && at.lat != lastLabel.lat) {
                std::string name = ReadText(object.Get(), kAttrOBJNAM);
                // A light without a name of its own takes the name of its master object, if it has
                // one.
                if (name.empty()) {
                    RefPtr<IGeoObject> master;
                    if (SUCCEEDED(object->GetMaster(master.Put())) && master)
                        name = ReadText(master.Get(), kAttrOBJNAM);
                }
                lastLabel = at;
                if (light.inside) {
                    // Position and name are added together, so equal indices belong together. A
                    // light with no name found adds an empty string.
                    namePositions->push_back(at);
                    names->push_back(name);
                }
            }
            std::uint16_t flags = 0;
            const std::vector<int> colours = ReadList(object.Get(), kAttrCOLOUR);
            // Each listed colour adds its flag, while light.colour holds a single code: 9 and 10
            // become 5, and 0 leaves it unchanged. A list of 3 and 1 sets both flags but ends with
            // colour 5, because several colours override the last one below.
            for (int c : colours) {
                flags |= LightColourFlag(c);
                if (c != 0)
                    light.colour = c == 9 || c == 10 ? 5 : c;
            }
            if (colours.size() > 1)
                light.colour = 5;
            Variant litchr;
            std::int32_t character = kLightMissingCode;
            if (ReadValue(object.Get(), kAttrLITCHR, &litchr) && !litchr.IsArray() && litchr.vt != VT_BSTR)
                character = static_cast<std::int32_t>(litchr.ToInt64(kLightMissingCode));
            light.character = character;
            const std::vector<int> categories = ReadList(object.Get(), kAttrCATLIT);
            // Only the first category makes a flood light; an 8 further down the list does not.
            // The local character keeps the attribute's value, which the description uses.
            if (!categories.empty() && categories.front() == 8)
                light.character = kFloodLight;
            for (int c : categories)
                flags |= c == 1 ? kLightDirectional : c == 5 ? kLightAero : c == 7 ? kLightFogDetector : 0;
            light.sector1 = ReadDouble(object.Get(), kAttrSECTR1);
            light.sector2 = ReadDouble(object.Get(), kAttrSECTR2);
            light.period = ReadDouble(object.Get(), kAttrSIGPER);
            light.range = ReadDouble(object.Get(), kAttrVALNMR);
            light.height = ReadDouble(object.Get(), kAttrHEIGHT);
            const std::string group = ReadText(object.Get(), kAttrSIGGRP);
            light.group = SignalGroupNumber(group);
            for (int s : ReadList(object.Get(), kAttrSTATUS))
                flags |= s == 2    ? kLightOccasional
                         : s == 7  ? kLightTemporary
                         : s == 8  ? kLightPrivate
                         : s == 11 ? kLightExtinguished
                         : s == 17 ? kLightUnwatched
                                   : 0;
            const std::string text =
                BuildLightDescription(character, group, light.period, light.height, light.range, flags);
            std::strncpy(light.description, text.c_str(), sizeof light.description - 1);
            // The first 750 records are kept wherever they lie; after that only lights inside the
            // visible area are added.
            if (sectors.size() < kMaxLights || light.inside)
                sectors.push_back(light);
            return true;
        };
        if (FAILED(view->VisibleObjectsBetween(cornerA, cornerB, 3, "<MapView->GetLights>", take)))
            return false;
    } catch (...) {
        return false;
    }
    for (const TMapLightSector& light : sectors) {
        if (display->size() >= kMaxLights)
            break;
        // Once 750 records were gathered, lights outside are dropped here too. With 800 records,
        // 300 of them inside, at most those 300 are shown; with 700 records, the outside ones are
        // shown as well.
        if ((sectors.size() < kMaxLights || light.inside) && light.character != kFloodLight)
            display->push_back(MakeLightDisplay(light));
    }
    // Too many to show.
    if (display->size() == kMaxLights)
        display->clear();
    // A full list may have been cut short, so it is given up whole: 749 names are kept, 750 give
    // none. The positions go with them to keep the two lists matched.
    if (names->size() == kMaxLights) {
        names->clear();
        namePositions->clear();
    }
    return true;
}
