// Legend texts of a dataset: units and datums from the parameters kept at import, named by the object
// catalogue's value texts; quality, accuracy and magnetic variation from the cell's objects at the position.
#include "engine/core/ChartLegend.h"

#include "engine/IGeoDataSet.h"
#include "engine/IGeoDatabase.h"
#include "engine/core/ManualUpdate.h"
#include "engine/import/S57Dictionary.h"
#include "engine/store/DatasetRecord.h"

#include <QString>

#include <cmath>
#include <limits>

namespace ce {

namespace {

// Gives -1 for an acronym the dictionary does not know. AreaAt turns a negative code down, so an
// unknown class simply finds no area.
std::int32_t ClassCode(const char* acronym)
{
    const S57ClassInfo* c = S57Dictionary::Instance().ClassByAcronym(acronym);
    return c ? c->code : -1;
}

std::int32_t AttributeCode(const char* acronym)
{
    const S57AttributeInfo* a = S57Dictionary::Instance().AttributeByAcronym(acronym);
    return a ? a->code : -1;
}

// The catalogue's text of a coded value of the attribute; empty for 0 (not given) or an unknown value.
std::u16string ValueText(const char* attribute, std::int32_t value)
{
    if (value <= 0)
        return {};
    return QString::fromStdString(S57Dictionary::Instance().ValueText(AttributeCode(attribute), value))
        .toStdU16String();
}

// The pointer leads into the feature's own attribute map, so it is good only while the feature
// lives. An attribute stored as VT_EMPTY counts as absent, which lets callers test for null alone.
const Variant* Attribute(const RenderFeature& f, const char* acronym)
{
    const auto it = f.attributes.find(AttributeCode(acronym));
    return it == f.attributes.end() || it->second.vt == VT_EMPTY ? nullptr : &it->second;
}

// Missing, unreadable and non-finite values all come back as kLegendNoValue, so callers have one
// marker to test and never meet a NaN or an infinity.
double Number(const RenderFeature& f, const char* acronym)
{
    const Variant* v = Attribute(f, acronym);
    if (!v)
        return kLegendNoValue;
    // Text is trimmed and must parse as a whole with a decimal point: " 2.5 " gives 2.5, while
    // "2,5" gives no value.
    if (v->vt == VT_BSTR) {
        bool ok = false;
        const double d = QString::fromStdU16String(v->bstrVal).trimmed().toDouble(&ok);
        return ok && std::isfinite(d) ? d : kLegendNoValue;
    }
    const double d = v->ToDouble(kLegendNoValue);
    return std::isfinite(d) ? d : kLegendNoValue;
}

// Even-odd test over every ring of an area feature.
bool AreaContains(const RenderFeature& f, const GeoPoint& p)
{
    if (f.geometry != kGeoMetricsArea)
        return false;
    // One flag runs through all the rings, so a hole undoes its outer ring: a position inside both
    // is toggled twice and ends up outside.
    bool inside = false;
    for (const std::vector<GeoPoint>& ring : f.parts) {
        const std::size_t n = ring.size();
        // j trails i and starts at the last point, so the closing edge is tested even if the ring
        // does not repeat its first point. For an empty ring n - 1 wraps around, but the loop body
        // is not entered.
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            const GeoPoint& a = ring[i];
            const GeoPoint& b = ring[j];
            // An edge counts only when exactly one end lies above the position's latitude. This
            // counts a vertex shared by two rising edges once, and skips horizontal edges, whose
            // zero height would be the divisor below.
            if ((a.lat > p.lat) == (b.lat > p.lat))
                continue;
            // Longitude at which the edge crosses the position's latitude. From lon 0, lat 0 to
            // lon 10, lat 10, a position at lat 4 gives x = 4: lon 3 toggles the flag, lon 5 does
            // not.
            const double x = a.lon + static_cast<double>(p.lat - a.lat) * (b.lon - a.lon) / (b.lat - a.lat);
            if (p.lon < x)
                inside = !inside;
        }
    }
    return inside;
}

// The first object of the class whose area holds the position.
const RenderFeature* AreaAt(const CellData* cell, std::int32_t classCode, const GeoPoint& p)
{
    if (!cell || classCode < 0)
        return nullptr;
    // Where areas of the class overlap, the one that comes first in the cell wins.
    for (const RenderFeature& f : cell->features)
        if (f.objl == classCode && AreaContains(f, p))
            return &f;
    return nullptr;
}

} // namespace

HRESULT ChartLegend::SetDataset(IGeoDataSet* dataset, IGeoProjection*, std::int32_t lon, std::int32_t lat)
{
    // Everything of the previous dataset goes first, so a call that fails leaves the legend empty
    // instead of answering for the old dataset.
    state_.reset();
    entry_ = nullptr;
    parameters_.reset();
    cell_.reset();
    if (!dataset)
        return E_POINTER;
    try {
        RefPtr<IGeoDatabase> database;
        GUID key{};
        if (FAILED(dataset->GetDatabase(database.Put())) || FAILED(dataset->GetIdentifier(&key)))
            return E_FAIL;
        auto state = EngineStateOf(database.Get());
        const CatalogueEntry* entry = state && state->catalogue ? state->catalogue->Find(key) : nullptr;
        if (!entry)
            return E_INVALIDARG;
        // These two calls may throw, so they run before entry_ is set. The getters take a non-null
        // entry_ as the sign that a dataset is in place.
        parameters_ = state->store->ParametersOf(entry->row.id);
        cell_ = state->Cell(key);
        entry_ = entry;
        // Shared ownership moves in here; entry_ points into this state's catalogue and must not
        // be used after state_ is released.
        state_ = std::move(state);
        position_ = {lon, lat};
        return S_OK;
    } catch (...) {
        // Parameters already fetched may stay behind, but the getters return E_FAIL on a null
        // entry_ before they look at them.
        state_.reset();
        entry_ = nullptr;
        return E_UNEXPECTED;
    }
}

HRESULT ChartLegend::GetText(std::int32_t item, std::u16string* text)
{
    if (!text)
        return E_POINTER;
    text->clear();
    if (!entry_)
        return E_FAIL;
    // A dataset without kept parameters is answered from a default-constructed set, so the cases
    // below need no check of their own.
    const DatasetParameters p = parameters_.value_or(DatasetParameters{});
    switch (item) {
    case kLegendDepthUnits:
        *text = ValueText("DUNITS", p.depthUnits);
        return S_OK;
    case kLegendHeightUnits:
        *text = ValueText("HUNITS", p.heightUnits);
        return S_OK;
    case kLegendSoundingDatum:
        *text = ValueText("VERDAT", p.soundingDatum);
        return S_OK;
    case kLegendVerticalDatum:
        *text = ValueText("VERDAT", p.verticalDatum);
        return S_OK;
    case kLegendHorizontalDatum:
        *text = ValueText("HORDAT", p.horizontalDatum);
        return S_OK;
    // The cell name is shown as the file name of an S-57 base cell, with the extension .000
    // whatever updates have been applied.
    case kLegendCellName:
        *text = QString::fromStdString(entry_->row.cell + ".000").toStdU16String();
        return S_OK;
    case kLegendCellTitle:
        *text = QString::fromStdString(p.comment).toStdU16String();
        return S_OK;
    case kLegendExtraText:
        // An agency code the dictionary does not know leaves the text empty and still succeeds.
        if (const S57AgencyInfo* a = S57Dictionary::Instance().AgencyByCode(entry_->row.agency))
            *text = QString::fromStdString(a->name).toStdU16String();
        return S_OK;
    case kLegendQuality:
        // Without a quality area here, or without CATZOC on it, the text stays empty and the call
        // succeeds. A value that reads as 0 ends the same way, through ValueText.
        if (const RenderFeature* q = AreaAt(cell_.get(), ClassCode("M_QUAL"), position_))
            if (const Variant* zoc = Attribute(*q, "CATZOC"))
                *text = ValueText("CATZOC", static_cast<std::int32_t>(zoc->ToInt64(0)));
        return S_OK;
    default:
        return E_INVALIDARG;
    }
}

HRESULT ChartLegend::GetNumber(std::int32_t item, double* value)
{
    if (!value)
        return E_POINTER;
    *value = 0.0;
    if (!entry_)
        return E_FAIL;
    const DatasetRow& d = entry_->row;
    switch (item) {
    // A date that cannot be converted is reported as 0.
    case kLegendIssueDate:
        *value = OleDateFromS57Date(d.issueDate).value_or(0.0);
        return S_OK;
    // The update date counts only once an update has been applied; with update number 0 the answer
    // is 0 whatever the row holds.
    case kLegendUpdateDate:
        *value = d.updateNumber > 0 ? d.latestUpdate : 0.0;
        return S_OK;
    case kLegendEdition:
        *value = d.edition;
        return S_OK;
    case kLegendUpdateNumber:
        *value = d.updateNumber;
        return S_OK;
    case kLegendCompilationScale:
        *value = d.compilationScale;
        return S_OK;
    case kLegendPositionAccuracy: {
        // The accuracy object's own value first, the quality object's where the cell has no accuracy areas.
        *value = kLegendNoValue;
        // The loop stops at the first class that yields a real value. An M_ACCY area without
        // POSACC gives kLegendNoValue, which is not below itself, so M_QUAL is tried next; if that
        // fails too, the marker stays as the answer.
        for (const char* cls : {"M_ACCY", "M_QUAL"})
            if (const RenderFeature* f = AreaAt(cell_.get(), ClassCode(cls), position_))
                if ((*value = Number(*f, "POSACC")) < kLegendNoValue)
                    break;
        return S_OK;
    }
    default:
        return E_INVALIDARG;
    }
}

HRESULT ChartLegend::GetMagneticVariation(double* unused, double* variation, std::int32_t* year,
                                          double* annualChange)
{
    // All four pointers are required, even the first, which only ever receives 0.
    if (!unused || !variation || !year || !annualChange)
        return E_POINTER;
    *unused = 0.0;
    *variation = kLegendNoValue;
    *year = static_cast<std::int32_t>(kLegendNoValue);
    *annualChange = kLegendNoValue;
    if (!entry_)
        return E_FAIL;
    const std::int32_t magvar = ClassCode("MAGVAR");
    // The area holding the position, else the nearest point of the cell.
    const RenderFeature* found = AreaAt(cell_.get(), magvar, position_);
    if (!found && cell_) {
        double best = std::numeric_limits<double>::max();
        for (const RenderFeature& f : cell_->features) {
            if (f.objl != magvar || f.geometry != kGeoMetricsNode || f.points.empty())
                continue;
            // Converted to double before subtracting, since the difference of two 32-bit
            // coordinates may not fit in 32 bits. The squared distance is enough for ranking, and
            // the strict comparison keeps the earlier of two equally near points.
            const double dx = static_cast<double>(f.points.front().lon) - position_.lon;
            const double dy = static_cast<double>(f.points.front().lat) - position_.lat;
            if (dx * dx + dy * dy < best) {
                best = dx * dx + dy * dy;
                found = &f;
            }
        }
    }
    // No magnetic variation object is not an error: the outputs keep the no-value markers set
    // above.
    if (!found)
        return S_OK;
    *variation = Number(*found, "VALMAG");
    const double y = Number(*found, "RYRMGV");
    // A missing year arrives as kLegendNoValue and fails this test, so the marker already in the
    // output stays. Only values strictly between the two bounds are cast to an integer.
    if (y > -kLegendNoValue && y < kLegendNoValue)
        *year = static_cast<std::int32_t>(y);
    *annualChange = Number(*found, "VALACM");
    return S_OK;
}

HRESULT CreateChartLegend(REFIID iid, void** out)
{
    return ChartLegend::CreateInstance(iid, out);
}

} // namespace ce
