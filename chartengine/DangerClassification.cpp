/*
 * Turns chart objects and their datasets into the parts of a danger record: class membership,
 * overview-data exclusion, depth text and validity flags. Attribute reads go through one helper
 * that folds a null object, a failed call and an empty value into false, so callers can chain
 * fallbacks with ||. PassesUnderneath works on depth text rather than on an object and relies on
 * the leading minus that DangerDepthText gives clearances. No state is kept between calls.
 */
#include "chartengine/DangerClassification.h"

#include "common/PrintfText.h"
#include "engine/core/SafetyNavigation.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr std::int32_t kDatend = 85, kDatsta = 86, kDrval1 = 87, kDrval2 = 88, kPerend = 118, kPersta = 119;
constexpr std::int32_t kValdco = 174, kValsou = 179, kVerclr = 181, kVerccl = 182, kVercop = 183,
                       kVercsa = 184;

bool Attribute(IGeoObject* object, std::int32_t code, Variant* value)
{
    RefPtr<IGeoAttribute> a;
    if (!object || FAILED(object->GetAttribute(code, a.Put())) || !a)
        return false;
    return SUCCEEDED(a->GetValue(value)) && !value->IsEmpty();
}

// A text counts by its leading number, so "12.5 m" gives 12.5. A text without one returns false
// yet still sets *out to 0, so the return value decides.
bool NumberDangerClassification(IGeoObject* object, std::int32_t code, double* out)
{
    Variant v;
    if (!Attribute(object, code, &v))
        return false;
    if (v.vt == VT_BSTR) {
        const std::string text(v.bstrVal.begin(), v.bstrVal.end());
        char* end = nullptr;
        *out = std::strtod(text.c_str(), &end);
        return end != text.c_str();
    }
    Variant d;
    if (FAILED(VariantChangeType(&d, &v, VT_R8)))
        return false;
    *out = d.dblVal;
    return true;
}

// A date attribute as a date-time (flag bits in the milliseconds do not matter at day resolution).
bool Date(IGeoObject* object, std::int32_t code, double* out)
{
    Variant v;
    if (!Attribute(object, code, &v) || v.vt != VT_DATE)
        return false;
    *out = v.date;
    return true;
}

} // namespace

bool IsHazardClassCode(std::int32_t c)
{
    switch (c) {
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 11:
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
    case 21:
    case 34:
    case 39:
    case 55:
    case 66:
    case 76:
    case 77:
    case 80:
    case 84:
    case 86:
    case 87:
    case 89:
    case 90:
    case 93:
    case 98:
    case 129:
    case 153:
    case 159:
    case 163:
        return true;
    default:
        return false;
    }
}

// The areas the engine's danger search reports as special areas.
bool IsSpecialAreaClassCode(std::int32_t c)
{
    return ce::IsSpecialAreaClass(c);
}

bool IsHazardObjectClass(IGeoObject* object)
{
    std::int32_t c = 0;
    return object && SUCCEEDED(object->GetClassCode(&c)) && IsHazardClassCode(c);
}

bool IsNonEncDatabaseName(const std::string& name)
{
    return name == "World" || name == "Professional+";
}

bool IsExcludedOverviewData(IGeoDataSet* dataset)
{
    SAFEARRAY* info = nullptr;
    if (!dataset || FAILED(dataset->GetInfo(&info)) || !info)
        return false;
    bool excluded = false;
    // The farthest field read is the four bytes at 572, hence 576.
    if (info->data.size() >= 576) {
        const auto at = [&](std::size_t offset) {
            std::int32_t v = 0;
            std::memcpy(&v, info->data.data() + offset, sizeof v);
            return v;
        };
        // Scale and usage must match as a pair: 3000000 with usage 7 is not excluded unless the
        // value at 56 is 189.
        const std::int32_t scale = at(16), usage = at(572);
        excluded = at(44) == 1 && at(48) == 3000 &&
                   (at(56) == 189 || (scale == 3000000 && usage == 8) || (scale == 20000000 && usage == 7));
    }
    SafeArrayDestroy(info);
    return excluded;
}

std::string DangerDepthText(IGeoObject* object)
{
    double a = 0.0, b = 0.0;
    if (NumberDangerClassification(object, kValsou, &a) || NumberDangerClassification(object, kValdco, &a))
        return PrintfText("%.3g", a);
    // DRVAL2 is looked at only once DRVAL1 was found; 5 and 10 give "5 to 10".
    if (NumberDangerClassification(object, kDrval1, &a)) {
        if (NumberDangerClassification(object, kDrval2, &b))
            return PrintfText("%.3g", a) + " to " + PrintfText("%.3g", b);
        return PrintfText("%.3g", a);
    }
    // The first clearance present in this order wins; 18.5 becomes "-18.5".
    for (std::int32_t code : {kVercsa, kVerclr, kVerccl, kVercop})
        if (NumberDangerClassification(object, code, &a))
            return PrintfText("-%.3g", a);
    return {};
}

void DangerValidity(IGeoObject* object, double now, bool* notYetValid, bool* expired)
{
    double d = 0.0;
    // The flags are set but never cleared, so the caller must initialise them. PERSTA is read only
    // when DATSTA is absent, not when DATSTA has already passed.
    if (notYetValid && (Date(object, kDatsta, &d) || Date(object, kPersta, &d)) && d > now)
        *notYetValid = true;
    if (expired && (Date(object, kDatend, &d) || Date(object, kPerend, &d)) && d < now)
        *expired = true;
}

bool PassesUnderneath(const std::string& depthText, int shipHeight)
{
    // This is a text comparison: '-' sorts before '0', so a leading minus gets through. An empty
    // text does too and then counts as 0.
    if (!(depthText < std::string("0")))
        return false;
    // A text that is not a whole number counts as 0.
    char* end = nullptr;
    const long value = std::strtol(depthText.c_str(), &end, 10);
    const bool whole = end != depthText.c_str() && *end == '\0';
    // "-30" against a height of 25 compares 30 > 25 and passes; "-18.5" is no whole number, so 0 >
    // 25 fails.
    return -(whole ? value : 0) > shipHeight;
}
