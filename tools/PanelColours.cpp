// Colours of the skinned panels.
#include "tools/PanelColours.h"

#include "state/ColourMath.h"
#include "state/UiColours.h"

TColor PanelAlarmColour(int brightness)
{
    return brightness == 10 ? UiColours.AlarmPair.background : UiColours.AlarmPairDim.background;
}

TColor PanelIndicatorColour(int brightness)
{
    return brightness == 10 ? UiColours.GreenPair.background : UiColours.PlainGreenPair.background;
}

TColor PanelDigitColour(int brightness)
{
    // The factor is a tenth of the brightness: 10 gives 1.0, the full colour, and 5 gives 0.5. The
    // conversion to float comes first because integer division would drop the fraction.
    return ScaleColor(0x88DDDD, static_cast<float>(brightness) / 10.0f);
}

TColor PanelTrailColour(int brightness)
{
    return ScaleColor(0x27C29C, static_cast<float>(brightness) / 10.0f);
}
