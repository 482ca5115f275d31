// The bearing tool and own-ship mark state, and the cross-bearing and quick-symbol rules.
#include "state/BearingToolState.h"

#include <charconv>
#include <iterator>

CrossBearingValue ReadCrossBearing(const std::string& text)
{
    CrossBearingValue v;
    // Leading blanks are skipped and the number's own characters count; what follows them is ignored. Not
    // strtod: the decimal mark must not depend on the process locale.
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos)
        return v;
    const char* first = text.data() + start;
    const char* last = text.data() + text.size();
    std::from_chars(first, last, v.bearing);
    std::from_chars(first, last, v.value);
    if (v.bearing > 360) {
        v.bearing = 0;
        v.value = 0.0;
        v.clearEntry = true;
    }
    return v;
}

int ReciprocalBearing(int bearing)
{
    const int r = bearing + 180;
    return r > 360 ? r - 360 : r;
}

TPoint CrossPanelPlace(TPoint at, bool verticalToolBar)
{
    return verticalToolBar ? TPoint{at.x + 48, at.y - 30} : TPoint{at.x - 34, at.y + 4};
}

int SymbolCodeOfImage(int image)
{
    static constexpr int kCodes[] = {30, 1,  3,  18, 8,  19, 20, 9,  27, 28, 0,  2,  21, 4,  29, 22, 23,
                                     24, 25, 26, 31, 32, 33, 34, 35, 11, 36, 37, 10, 14, 15, 16, 38, 39,
                                     40, 13, 41, 42, 12, 17, 7,  5,  6,  43, 44, 45, 46, 47, 48, 49};
    static_assert(std::size(kCodes) == 50);
    return image >= 0 && image < 50 ? kCodes[image] : -1;
}
