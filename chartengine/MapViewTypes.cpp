/*
 * Gives access to the display-settings record by parameter number, fills in a view's start values
 * and orders scale levels. SetParam and Param share one path: FieldOfParam searches kFieldParams
 * for the field number, and Field turns that into an address and a value kind, which picks the
 * cast. A parameter without a field yields field 0 and so a null address, which ends both calls
 * early. The table, the ranges in Field and the array sizes of the record must therefore change
 * together.
 */
#include "chartengine/MapViewTypes.h"

#include "chartengine/ScaleLevelConversion.h"
#include "engine/core/ScaleLevels.h"

#include <tuple>

namespace {

// Display parameter fed by each field 1..67 of the settings record; -1 for fields not passed on.
constexpr int kFieldParams[68] = {
    -1,                                             // (no field 0)
    0,  1,  2,  7,  23, 31,                         // 1..6 single precision
    3,  4,  5,  6,                                  // 7..10
    8,  9,  10, 11, 12, 14,                         // 11..16
    -1,                                             // 17
    16, 17, 18, 19, 20, 21, 22,                     // 18..24
    24, 26, 27, 34,                                 // 25..28
    37, 39, 40, 41, 49, 60,                         // 29..34
    54, 55, 64, 43,                                 // 35..38
    -1,                                             // 39
    62, 66, 74, 75, 44, 46, 50,                     // 40..46
    51, 52,                                         // 47, 48 double
    57, 58, 65, 76,                                 // 49..52
    -1,                                             // 53 (parameter 77 is always 0)
    78,                                             // 54
    -1,                                             // 55 (parameter 79 is always 0)
    42, 72, 81, 82, 83, 84, 86, 88, 87, 92, 99, 100 // 56..67
};

} // namespace

// Parameter 49, for example, is fed by field 33, which is ints[26].
void* TMapDisplaySettings::Field(int n, Kind* kind)
{
    Kind k = Kind::Int;
    void* p = nullptr;
    if (n >= 1 && n <= 6) {
        k = Kind::Real;
        p = &reals[n - 1];
    } else if (n >= 7 && n <= 46) {
        p = &ints[n - 7];
    } else if (n == 47 || n == 48) {
        k = Kind::Double;
        p = &doubles[n - 47];
    } else if (n >= 49 && n <= 67) {
        p = &moreInts[n - 49];
    }
    // The kind is written for an invalid number too, as Int, so callers may leave their variable
    // uninitialised.
    if (kind)
        *kind = k;
    return p;
}

int TMapDisplaySettings::FieldOfParam(int id)
{
    for (int n = 1; n <= 67; ++n)
        if (kFieldParams[n] == id)
            return n;
    return 0;
}

bool TMapDisplaySettings::SetParam(int id, double value)
{
    Kind kind;
    void* p = Field(FieldOfParam(id), &kind);
    if (!p)
        return false;
    switch (kind) {
    case Kind::Real:
        *static_cast<float*>(p) = static_cast<float>(value);
        break;
    case Kind::Double:
        *static_cast<double*>(p) = value;
        break;
    // The fraction is dropped towards zero, 2.9 becoming 2; the value must fit in 32 bits.
    case Kind::Int:
        *static_cast<std::int32_t*>(p) = static_cast<std::int32_t>(value);
        break;
    }
    return true;
}

// Returns 0.0 for a parameter no field feeds, which looks the same as a stored zero.
double TMapDisplaySettings::Param(int id) const
{
    Kind kind;
    const void* p = Field(FieldOfParam(id), &kind);
    if (!p)
        return 0.0;
    switch (kind) {
    case Kind::Real:
        return *static_cast<const float*>(p);
    case Kind::Double:
        return *static_cast<const double*>(p);
    case Kind::Int:
        break;
    }
    return *static_cast<const std::int32_t*>(p);
}

TMapViewInitialValues::TMapViewInitialValues()
{
    // These feed parameters 0, 1, 2, 7, 23 and 31 in that order; the other settings stay zero.
    const float firstSix[6] = {2.0f, 30.0f, 30.0f, 30.0f, 1.0f, 5.0f};
    std::copy(std::begin(firstSix), std::end(firstSix), displaySettings.reals);
}

bool operator<(const TMapViewScaleLevel& a, const TMapViewScaleLevel& b)
{
    // Converting both sides lets the engine's own comparison decide, so its order is not repeated
    // here.
    return ce::ScaleLevelBefore(ToScaleLevel(a), ToScaleLevel(b));
}
