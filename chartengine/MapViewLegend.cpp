// The legend rows of the published picture: which chart datasets it drew, whether they are ENCs, and with
// the full rows what the engine's legend component says of each at the position.
#include "chartengine/DatasetFields.h"
#include "chartengine/DatasetInfo.h"
#include "chartengine/MapView.h"
#include "common/VariantDates.h"
#include "engine/IChartLegend.h"
#include "engine/IGeoDataSet.h"
#include "engine/IGeoInfo.h"
#include "engine/IGeoObject.h"
#include "engine/IGeoObjectIterator.h"
#include "platform/com/ClassRegistry.h"
#include "platform/geodesy/cmgbase.h"

#include <QString>

#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace {

// CoverageObjectOf accepts an object of this class or of the engine's class below, whichever the
// iterator hands out first.
constexpr std::int32_t kClassCoverage = 302;          // M_COVR
constexpr std::int32_t kClassEngineCoverage = 53355; // the engine's own coverage class
// The text builders below treat a number as present only while it is under this bound; the
// variation text also uses it to detect that all three of its inputs are absent.
constexpr double kNoValue = 100000000.0;

// Datasets in service: state 0, or 189 (in service with a pending update).
bool InService(const DatasetFields& f)
{
    return f.stateCode == 0 || f.stateCode == 189;
}

std::string Utf8MapViewLegend(const std::u16string& text)
{
    return QString::fromStdU16String(text).toStdString();
}

// The search resumes at the position just replaced. That cannot loop, because the lower-case
// replacement no longer matches the case-sensitive pattern: "Depth in Meters" becomes "Depth in
// metres" and the next find fails.
std::string Metres(std::string text)
{
    for (std::size_t at = text.find("Meters"); at != std::string::npos; at = text.find("Meters", at))
        text.replace(at, 6, "metres");
    return text;
}

// Returns -1.0 when the call fails or the parameter is not floating point, so an integer parameter
// also comes back as -1.0.
double ViewParam(MapView* view, int id)
{
    Variant v;
    if (FAILED(view->GetDisplayParam(id, &v)) || (v.vt != VT_R4 && v.vt != VT_R8))
        return -1.0;
    return v.ToDouble(-1.0);
}

// A property that cannot be read, or that has another type than VT_I4, leaves its field in the row
// as it was. For the missing update the stored value -1 means none, so 0 counts as present.
void ReadStatusProperties(IGeoDataSet* dataset, TMapLegendData* row)
{
    Variant status;
    if (SUCCEEDED(dataset->GetProperty(kDataSetPropertyStatus, &status)) && status.vt == VT_I4)
        row->statusBit2 = (status.lVal & kDataSetNewerEdition) != 0;
    Variant missing;
    if (SUCCEEDED(dataset->GetProperty(kDataSetPropertyMissingUpdate, &missing)) && missing.vt == VT_I4)
        row->hasProperty261 = missing.lVal != -1;
}

// Walks the dataset's objects one at a time and stops at the first coverage object whose
// identifier can be read. A null GUID means that none was found or that no iterator could be had.
GUID CoverageObjectOf(IGeoDataSet* dataset)
{
    RefPtr<IGeoObjectIterator> it;
    if (FAILED(dataset->GetObjectIterator(0, 1, it.Put())) || !it)
        return {};
    it->Reset();
    RefPtr<IGeoObject> object;
    ULONG fetched = 0;
    while (it->Next(1, object.Put(), &fetched) == S_OK && fetched == 1 && object) {
        std::int32_t code = 0;
        GUID id{};
        if (SUCCEEDED(object->GetClassCode(&code)) && (code == kClassCoverage || code == kClassEngineCoverage) &&
            SUCCEEDED(object->GetGuid(&id)))
            return id;
    }
    return {};
}

} // namespace

// Joins variation, year and yearly change with single spaces, the sign of each angle becoming its
// letter: -3.25, 2015 and 7 give "3.25°W 2015 (7'E)". A part that is absent is left empty but its
// separating space stays.
std::string LegendVariationText(double variation, std::int32_t year, double change)
{
    // With all three values absent the result is an empty string instead of the bare separators.
    if (variation > kNoValue && year > kNoValue && change > kNoValue)
        return {};
    std::string v;
    // Zero is handled apart because it lies neither east nor west and so gets no letter.
    if (variation == 0)
        v = "0.00°";
    else if (variation < kNoValue)
        v = QString::asprintf("%.2f°%c", std::fabs(variation), variation > 0 ? 'E' : 'W').toStdString();
    const std::string y = year != 0 && year < kNoValue ? std::to_string(year) : std::string();
    std::string c;
    if (change == 0)
        c = "(0')";
    else if (change < kNoValue)
        c = QString::asprintf("(%.f'%c)", std::fabs(change), change > 0 ? 'E' : 'W').toStdString();
    return v + " " + y + " " + c;
}

// 25 gives "± 25.0m". Zero, negative and absent values give an empty string, and so does NaN,
// since both comparisons fail for it.
std::string LegendAccuracyText(double metres)
{
    return metres > 0 && metres < kNoValue ? QString::asprintf("± %.1fm", metres).toStdString() : std::string();
}

// Fills one row from the legend component, which works on one dataset at a time. On false the row
// may be half filled, and GetLegendData drops it. Exceptions end here as false too, so trouble
// with one dataset does not cost the caller the rows of the others.
bool MapView::FillLegendRow(IChartLegend* legend, TMapLegendData* row, IGeoDataSet* dataset, const GUID& id,
                            const GeoPoint& position, bool onlyCurrent, bool single)
{
    if (!legend || !row || !dataset || !IsReady() || !pictureProjection_)
        return false;
    try {
        // This has to come before the reads below, which carry no dataset or position of their
        // own. Success codes other than S_OK are refused as well.
        if (legend->SetDataset(dataset, pictureProjection_.Get(), position.lon, position.lat) != S_OK)
            return false;
        // A failed read leaves the target untouched, so whatever the caller put in the row
        // beforehand survives.
        const auto text = [legend](std::int32_t item, std::string* out) {
            std::u16string t;
            if (SUCCEEDED(legend->GetText(item, &t)))
                *out = Utf8MapViewLegend(t);
        };
        // Converting an out-of-range double to an integer is undefined in C++, so NaN, infinities
        // and magnitudes from 2e9 up are dropped first; 2e9 lies below the 32-bit signed limit of
        // 2147483647. A dropped number leaves the row's earlier value, such as the compilation
        // scale taken from the dataset's fields.
        const auto number = [legend](std::int32_t item, auto* out) {
            double d = 0.0;
            if (SUCCEEDED(legend->GetNumber(item, &d)) && std::isfinite(d) && std::fabs(d) < 2e9)
                *out = static_cast<std::remove_pointer_t<decltype(out)>>(d);
        };
        text(kLegendDepthUnits, &row->depthUnits);
        row->depthUnits = Metres(row->depthUnits);
        text(kLegendHeightUnits, &row->heightUnits);
        row->heightUnits = Metres(row->heightUnits);
        text(kLegendSoundingDatum, &row->soundingDatum);
        text(kLegendVerticalDatum, &row->verticalDatum);
        text(kLegendHorizontalDatum, &row->horizontalDatum);
        number(kLegendIssueDate, &row->editionDate);
        number(kLegendUpdateDate, &row->updateDate);
        number(kLegendEdition, &row->edition);
        number(kLegendUpdateNumber, &row->updateNumber);
        text(kLegendCellName, &row->cellName);
        text(kLegendCellTitle, &row->cellTitle);
        number(kLegendCompilationScale, &row->compilationScale);
        // A compilation scale area at the position overrides the dataset's general scale: with
        // 50000 for the dataset and 12500 here, the row shows 12500. Zero means there is no such
        // area, and the general scale stays.
        if (row->atPosition) {
            const std::uint32_t here = GetCompilationScaleAt(&position);
            if (here != 0 && here != row->compilationScale)
                row->compilationScale = here;
        }
        const double scale = GetScale();
        row->displayedScale = std::isfinite(scale) && scale > 0 && scale < 2e9 ? static_cast<std::int32_t>(scale) : 0;
        text(kLegendExtraText, &row->extraText);
        if (row->atPosition) {
            // The note tells two positions apart by comparison with the view's centre; a position
            // that differs from it is labelled as own ship. A request for just the dataset at the
            // position gets no note.
            row->positionNote = onlyCurrent ? std::string() : position == centre ? "at centre" : "at own ship";
            text(kLegendQuality, &row->quality);
            double accuracy = 0.0;
            row->positionAccuracy =
                SUCCEEDED(legend->GetNumber(kLegendPositionAccuracy, &accuracy)) ? LegendAccuracyText(accuracy) : "";
            double unused = 0, variation = 0, change = 0;
            std::int32_t year = 0;
            row->magneticVariation = SUCCEEDED(legend->GetMagneticVariation(&unused, &variation, &year, &change))
                                         ? LegendVariationText(variation, year, change)
                                         : std::string();
        }
        DatasetFields f;
        if (f.Read(dataset)) {
            row->productType = f.typeCode;
            row->usageBand = f.band;
            row->additional = f.additional;
        }
        // The walk through the dataset's objects is skipped when the caller says the row stands
        // alone; the identifier is then null.
        row->coverageObject = single ? GUID{} : CoverageObjectOf(dataset);
        // Stays at -1.0 unless the drawing recorded a floating-point contour for this dataset.
        // DBL_MAX is passed as the conversion default, so a failed conversion and a stored DBL_MAX
        // are both rejected by the same test. The lookup key is the database's IUnknown together
        // with the dataset identifier.
        row->displayedContour = -1.0;
        RefPtr<IGeoDatabase> database;
        RefPtr<IUnknown> unknown;
        Variant shown;
        if (drawContext_.info && SUCCEEDED(dataset->GetDatabase(database.Put())) && database &&
            SUCCEEDED(database->QueryInterface(IID_IUnknown, unknown.PutVoid())) &&
            SUCCEEDED(drawContext_.info->GetValue(unknown.Get(), id, kGeoInfoSafetyContour, &shown)) &&
            (shown.vt == VT_R4 || shown.vt == VT_R8) && shown.ToDouble(DBL_MAX) != DBL_MAX)
            row->displayedContour = shown.ToDouble(-1.0);
        ReadStatusProperties(dataset, row);
        return true;
    } catch (...) {
        return false;
    }
}

// The short form of a row, made without the legend component: the fields already read supply the
// base values, and the dataset's own update number and date replace them where present with the
// expected type.
bool MapView::FillLegendRowFromDataset(TMapLegendData* row, IGeoDataSet* dataset, const DatasetFields& f)
{
    if (!row || !dataset)
        return false;
    row->productType = f.typeCode;
    row->usageBand = f.band;
    row->additional = f.additional;
    row->cellName = f.fileName;
    row->edition = f.edition;
    row->updateNumber = f.update;
    row->editionDate = OleDayOfFileTime(f.issueTime);
    row->updateDate = OleDayOfFileTime(f.updateTime);
    Variant update;
    if (SUCCEEDED(dataset->GetProperty(kDataSetPropertyUpdateNumber, &update)) && update.vt == VT_UI4)
        row->updateNumber = static_cast<std::int32_t>(update.ulVal);
    Variant date;
    if (SUCCEEDED(dataset->GetProperty(kDataSetPropertyUpdateDate, &date)) && date.vt == VT_DATE)
        row->updateDate = VariantTimeToDate(date.date); // the day, as the edition date
    ReadStatusProperties(dataset, row);
    return true;
}

// Builds rows for the drawn datasets that are in service and can be opened. The result is false
// when no row was made, so an empty picture and a failure look the same to the caller. Without a
// position the view's centre is used.
bool MapView::GetLegendData(std::vector<TMapLegendData>* rows, const GeoPoint* position, bool full,
                            bool onlyAtPosition)
{
    IGeoInfo* info = drawContext_.info;
    if (!rows || !info)
        return false;
    rows->clear();
    const GeoPoint at = position ? *position : centre;
    // Read once here because these belong to the view and are the same for each row; they are not
    // asked for when the short form is wanted.
    const double safetyDepth = full ? ViewParam(this, 7) : -1.0;
    const double safetyContour = full ? ViewParam(this, 1) : -1.0;
    RefPtr<IGeoDatabase> atDatabase;
    GUID atId{};
    // Only the identifier is used afterwards. If nothing is found it stays null, no row is marked
    // as current, and a request limited to the position yields no rows.
    FindDatasetAt(nrm2deg(at.lon), nrm2deg(at.lat), atDatabase.Put(), &atId);
    // If the component cannot be created this stays null; FillLegendRow then refuses each dataset
    // and the full list comes out empty.
    RefPtr<IChartLegend> legend;
    if (full)
        CoCreateInstance(CLSID_ChartLegend, nullptr, 0, IChartLegend::iid, legend.PutVoid());
    const double scale = GetScale();
    const std::int32_t displayed =
        std::isfinite(scale) && scale > 0 && scale < 2e9 ? static_cast<std::int32_t>(scale) : 0;
    try {
        for (const TMapViewDatabase& entry : databases_) {
            const std::vector<GUID> drawn = DrawnDatasetIds(info, entry.database.Get());
            for (const GUID& id : drawn) {
                // The null test keeps a failed lookup from matching a null identifier among the
                // drawn ones.
                const bool current = !atId.IsNull() && id == atId;
                if (onlyAtPosition && !current)
                    continue;
                DatasetFields f;
                RefPtr<IGeoDataSet> dataset;
                if (!f.Read(entry.database.Get(), id) || !InService(f) ||
                    FAILED(entry.database->OpenDataSet(id, dataset.Put())) || !dataset)
                    continue;
                TMapLegendData row;
                row.databaseName = entry.name;
                row.isEnc = IsDatasetInfoChart(entry.database.Get(), id);
                row.atPosition = current;
                row.agency = f.agency;
                row.compilationScale = f.scale;
                row.displayedScale = displayed;
                bool filled = false;
                if (full) {
                    row.safetyDepth = safetyDepth;
                    row.safetyContour = safetyContour;
                    // The last argument marks a row that stands alone, either because this
                    // database drew one dataset or because just the one at the position is wanted.
                    filled = FillLegendRow(legend.Get(), &row, dataset.Get(), id, at, onlyAtPosition,
                                           drawn.size() == 1 || onlyAtPosition);
                } else {
                    filled = FillLegendRowFromDataset(&row, dataset.Get(), f);
                }
                if (!filled)
                    continue;
                if (row.cellName.empty())
                    row.cellName = CellNameOf(id);
                // The dataset at the position goes to the front, whichever database it came from;
                // the others keep the order in which they were drawn.
                if (current)
                    rows->insert(rows->begin(), row);
                else
                    rows->push_back(row);
            }
        }
    } catch (...) {
        // An exception discards the rows gathered so far, so the caller sees no partial list.
        rows->clear();
    }
    return !rows->empty();
}
