// The user colour table and its fixed colours per scheme.
#include "app/UiColours.h"

#include "app/SetupParameters.h"

#include <algorithm>

// Holds the shared table of user colours and fills the entries that depend on the colour scheme.
// ApplyUiColours limits the scheme number, takes the matching colour from each constant triple and
// stores it. Entries it does not write keep their values.
TColor UserColours[kUserColourCount] = {};

namespace {

struct SchemeColours {
    TColor day, dusk, night;
    TColor For(int scheme) const { return scheme <= 0 ? day : scheme == 1 ? dusk : night; }
};

// Night is not darker than dusk here: red is 128 at dusk and 160 at night.
constexpr SchemeColours kRed{RgbColour(255, 0, 0), RgbColour(128, 0, 0), RgbColour(160, 0, 0)};
constexpr SchemeColours kBlue{RgbColour(0, 0, 255), RgbColour(0, 0, 176), RgbColour(0, 0, 208)};
constexpr SchemeColours kGreen{RgbColour(0, 192, 0), RgbColour(0, 128, 0), RgbColour(0, 160, 0)};
constexpr SchemeColours kYellow{RgbColour(255, 240, 0), RgbColour(160, 128, 0), RgbColour(208, 176, 0)};
constexpr SchemeColours kMagenta{RgbColour(255, 0, 255), RgbColour(112, 0, 112), RgbColour(144, 0, 144)};
constexpr SchemeColours kOrange{RgbColour(255, 176, 0), RgbColour(128, 64, 0), RgbColour(144, 96, 0)};
constexpr SchemeColours kOwnShip{RgbColour(0, 128, 128), RgbColour(0, 144, 144), RgbColour(0, 160, 160)};

} // namespace

void ApplyUiColours(int scheme)
{
    scheme = std::clamp(scheme, 0, 2);
    // In other modes these five entries belong to the palette step, and writing them here would
    // replace its colours.
    if (SetupParameters.pres_mode == 1) {
        UserColours[1] = kRed.For(scheme);
        UserColours[2] = kBlue.For(scheme);
        UserColours[3] = kGreen.For(scheme);
        UserColours[5] = kMagenta.For(scheme);
        UserColours[7] = kOrange.For(scheme);
    }
    UserColours[4] = kYellow.For(scheme);
    UserColours[20] = kOwnShip.For(scheme);
}
