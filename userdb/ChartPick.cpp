// The chart pick report.
#include "userdb/ChartPick.h"

#include "chartengine/MapView.h"
#include "common/GeoTexts.h"
#include "engine/IGeoDatabase.h"
#include "engine/IGeoObject.h"
#include "platform/com/SafeArray.h"
#include "platform/geodesy/cmgbase.h"
#include "settings/TranslatedMessage.h"

#include <cmath>
#include <cstring>

ChartPickState ChartPick;

namespace {

std::string PickCaption(const GeoPoint& at)
{
    char lat[kGeoTextSize], lon[kGeoTextSize];
    FormatLatLon(TenThousandthMinutes(at.lat), lat, false);
    FormatLatLon(TenThousandthMinutes(at.lon), lon, true);
    return LanguageText("CM93Inspector", 6, "Cursor pick report at  ") + lat + "   " + lon;
}

} // namespace

bool PickChartObjects(MapView* view, const GeoPoint& position, ChartPickReport* report, Variant* records)
{
    // Cleared before any return, so a failed pick does not leave the caller with older records.
    if (records)
        records->Clear();
    report->position = position;
    report->caption = PickCaption(position);
    report->objects.clear();
    if (!view)
        return false;
    Variant picked;
    IUnknown* holder = nullptr;
    const bool found = view->GetObjectsAt(position, kChartPickTolerance, &picked, &holder);
    if (holder)
        holder->Release();
    if (!found || picked.vt != (VT_ARRAY | VT_UI1) || !picked.parray)
        return false;
    // One record per object: the database pointer holding one reference, then the identifier.
    constexpr std::size_t kRecord = sizeof(IGeoDatabase*) + sizeof(GUID);
    const std::vector<std::uint8_t>& bytes = picked.parray->data;
    // With 8-byte pointers a record takes 8 + 16 = 24 bytes, so 50 bytes give two records and the
    // last two bytes are ignored.
    for (std::size_t offset = 0; offset + kRecord <= bytes.size(); offset += kRecord) {
        IGeoDatabase* database = nullptr;
        PickedChartObject object;
        std::memcpy(&database, bytes.data() + offset, sizeof database);
        std::memcpy(&object.id, bytes.data() + offset + sizeof database, sizeof(GUID));
        // The pointer is borrowed from the record and not released here. An object without a
        // database, or one that cannot be fetched, stays in the list with class code 0.
        if (database) {
            RefPtr<IGeoObject> chartObject;
            if (SUCCEEDED(database->GetObject(object.id, chartObject.Put())) && chartObject)
                chartObject->GetClassCode(&object.classCode);
        }
        report->objects.push_back(object);
    }
    // The database references go to the caller with the array or are given up here. `bytes` refers
    // into this array, so the loop has to be finished first.
    if (records)
        *records = std::move(picked);
    else
        ReleasePickedRecords(&picked);
    return !report->objects.empty();
}
