/*
 * Fills rectangles, writes positions as text, lists registry sub-keys and tests object classes for
 * the chart views. The routines share no state and can be called in any order; the object test
 * reads the class code and leaves the decision to the code test.
 */
#include "chartengine/ViewRoutines.h"

#include "common/GeoTexts.h"
#include "platform/win/Registry.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

void FillRectColour(QPainter* painter, std::int32_t x, std::int32_t y, std::int32_t width,
                    std::int32_t height, const QColor& colour)
{
    if (!painter)
        return;
    painter->setBackground(colour);
    painter->fillRect(x, y, width, height, colour);
}

std::string FormatPositionDM(double latitude, double longitude)
{
    // Written as negated range checks so that NaN, which fails every comparison, also gives an
    // empty text.
    if (!(latitude >= -90.0 && latitude <= 90.0) || !(longitude >= -360.0 && longitude <= 360.0))
        return {};
    const double lat = std::fabs(latitude);
    const double lon = std::fabs(longitude);
    const int latDegrees = static_cast<int>(lat);
    const int lonDegrees = static_cast<int>(lon);
    char text[64];
    // Latitude is padded to three digits like longitude, and the first character is dropped on
    // return. As latitude is at most 90, that character is a zero: 59.5 prints as 059 degrees and
    // is returned as 59.
    std::snprintf(text, sizeof text, "%03d%c%06.3f'%c %03d%c%06.3f'%c", latDegrees, kDegreeSign,
                  (lat - latDegrees) * 60.0, latitude > 0.0 ? 'N' : 'S', lonDegrees, kDegreeSign,
                  (lon - lonDegrees) * 60.0, longitude > 0.0 ? 'E' : 'W');
    return std::string(text + 1);
}

bool ReadRegistryKeyNames(const char* keyPath, std::vector<std::string>& names)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath ? keyPath : "", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    char name[256];
    for (DWORD index = 0;; ++index) {
        // The call overwrites size with the length of the name, so it must be reset to the full
        // buffer on each pass.
        DWORD size = sizeof name;
        if (RegEnumKeyExA(key, index, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.emplace_back(name, size);
    }
    RegCloseKey(key);
    return true;
}

bool IsDangerObjectClassCode(std::int32_t classCode)
{
    // ACHARE BCNCAR BCNISD BCNLAT BCNSAW BCNSPP BRIDGE BOYCAR BOYINB BOYISD BOYLAT BOYSAW BOYSPP CBLOHD
    // CTNARE CONVYR DAYMAR FSHFAC ICEARE ISTZNE LITFLT LITVES LOGPON MARCUL MIPARE MORFAC OBSTRN OFSPLF
    // OSPARE OILBAR PILPNT PIPOHD PYLONS RESARE SPLARE SOUNDG SUBTLN TESARE TSEZNE UWTROC WRECKS NEWOBJ
    static constexpr std::array<std::int32_t, 42> kClasses = {
        4,  5,  6,  7,  8,  9,  11, 14, 15, 16, 17, 18, 19,  21,  27,  34,  39,  55,  66,  68,  76,
        77, 80, 82, 83, 84, 86, 87, 88, 89, 90, 93, 98, 112, 120, 129, 133, 135, 150, 153, 159, 163};
    // The binary search needs the codes in ascending order; a new class must be inserted at its
    // sorted place and the array size raised.
    return std::binary_search(kClasses.begin(), kClasses.end(), classCode);
}

bool IsDangerObjectClass(IGeoObject* object)
{
    if (!object)
        return false;
    std::int32_t code = 0;
    try {
        if (FAILED(object->GetClassCode(&code)))
            return false;
    } catch (...) {
        return false;
    }
    return IsDangerObjectClassCode(code);
}
