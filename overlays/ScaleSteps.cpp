// The scale-step and usage-band rules.
#include "overlays/ScaleSteps.h"

#include "state/StartupSteps.h"

#include <algorithm>

namespace {

// Indexed by main-view step, one entry for each step 0 to kLastScaleStep. The values do not fall
// as the step rises, and several main steps share one result: steps 9, 10 and 11 all give 16.
constexpr int kMiniStepOfMainStep[kLastScaleStep + 1] = {8,  9,  10, 11, 12, 13, 14, 14, 15, 16, 16,
                                                         16, 17, 17, 17, 18, 20, 20, 20, 20, 20};
constexpr int kSelectionSteps[kBandCount] = {17, 16, 15, 13, 10, 7, 4, 1};
// Differs from the selection steps for band 0 alone: a click gives step 18 where the selection
// gives 17.
constexpr int kClickSteps[kBandCount] = {18, 16, 15, 13, 10, 7, 4, 1};
constexpr int kPlainImages[kBandCount] = {8, 9, 10, 11, 12, 13, 14, 15};
// Band 0 has picture 8 in both tables, so its button looks the same with and without charts.
constexpr int kChartImages[kBandCount] = {8, 27, 28, 29, 30, 31, 32, 33};
// Steps from here on show too much of the world for a band's charts to be chosen.
constexpr int kFirstStepWithoutBandScale = 14;
constexpr int kLastMiniStepAlone = 17;
constexpr double kBandScaleFactor = 2.5;
// Below a fifth of the band's chart scale the band's charts are too coarse for the band scale to help.
constexpr double kMinBandScaleRatio = 0.2;
constexpr int kFinestViewScale = 1500;

// Guards the table lookups below, since a band number from a caller indexes arrays of kBandCount
// entries directly.
bool ValidBand(int band)
{
    return band >= 0 && band < kBandCount;
}

} // namespace

bool ChartScaleHintOf(int stepScale, int bandScale, bool bestBand, int viewScale)
{
    // An unknown band scale of 0 counts as ratio 1, which also avoids the division by zero. The
    // limit itself fails: a step at 1:10000 against a band at 1:50000 gives 0.2, so only bestBand
    // can then raise the hint.
    const double ratio = bandScale != 0 ? static_cast<double>(stepScale) / bandScale : 1.0;
    return (ratio > kMinBandScaleRatio || bestBand) && viewScale > kFinestViewScale;
}

int MiniMapStepOfMainStep(int step)
{
    return kMiniStepOfMainStep[std::clamp(step, 0, kLastScaleStep)];
}

int ClampMiniMapStep(int step, bool linked)
{
    return std::clamp(step, 0, linked ? kLastScaleStep : kLastMiniStepAlone);
}

int BandSelectionStep(int band)
{
    return ValidBand(band) ? kSelectionSteps[band] : kDefaultBandStep;
}

int BandClickStep(int band)
{
    return ValidBand(band) ? kClickSteps[band] : kDefaultBandStep;
}

int BandImageIndex(int band, bool withCharts)
{
    if (!ValidBand(band))
        return -1;
    return withCharts ? kChartImages[band] : kPlainImages[band];
}

std::uint32_t SecondScaleValue(bool withBandScale, int step, double scale, int bandStep)
{
    // 0 means that no second scale is passed on; step 14 and higher give it even when the band
    // scale is asked for.
    if (!withBandScale || step >= kFirstStepWithoutBandScale)
        return 0;
    const int band = ScaleSteps[std::clamp(bandStep, 0, kLastScaleStep)];
    return scale != band ? static_cast<std::uint32_t>(band) : 0;
}

double AutoScaleOf(double viewScale, float range, double heightMiles)
{
    if (range <= 0.0f)
        range = 1.0f;
    if (heightMiles <= 0.0)
        return viewScale;
    // Half the height must show the range, so the scale grows by 2 * range / height, and the
    // fraction is cut off. With 1:50000 showing 10 miles and a range of 6, the result is 60000,
    // where the height is 12 miles.
    return static_cast<double>(static_cast<long long>(2.0 * viewScale * range / heightMiles));
}

BandEvaluation EvaluateBandLevels(const std::vector<BandLevel>& levels)
{
    BandEvaluation e;
    bool enc[kBandCount] = {};
    // Levels may come in any order. lastAvailable follows that order and is not the highest band
    // number; if a band comes twice, the later level overwrites its fields.
    for (const BandLevel& l : levels) {
        if (!ValidBand(l.band))
            continue;
        const int b = l.band;
        e.available[b] = l.hasCharts || l.isWorldBase || l.isEnc;
        if (e.available[b])
            e.lastAvailable = b;
        e.scale[b] = l.scale;
        e.hasCharts[b] = l.hasCharts && !l.isWorldBase;
        enc[b] = e.enc[b] = l.isEnc;
        e.present[b] = true;
    }
    int last = -1;
    for (int b = 0; b < kBandCount; ++b)
        if (e.hasCharts[b]) {
            e.first = std::min(e.first, b);
            last = b;
        }
    // Only gaps strictly between the lowest and highest charted bands are closed. With charts in 2
    // and 5 and just the world base in 3, band 3 becomes unavailable. Without charts, first is 9
    // and last is -1, so the loop does not run.
    for (int b = e.first + 1; b < last; ++b)
        if (!e.hasCharts[b] && !enc[b])
            e.available[b] = false;
    return e;
}

std::string BandHint(const BandEvaluation& e, int band)
{
    if (!ValidBand(band) || !e.present[band])
        return "---";
    std::string hint = (e.enc[band] ? "ENC 1:" : "CM93 1:") + std::to_string(e.scale[band]);
    // The product is taken in 64 bits so that a large scale cannot overflow. Band 5 at 1:25000
    // below an ENC band 4 at 1:50000 meets the limit exactly and gets the note. The test for band
    // 4 or more also keeps band - 1 inside the arrays.
    if (band >= 4 && !e.enc[band] && e.enc[band - 1] && 2LL * e.scale[band] >= e.scale[band - 1])
        hint += " supressed by ENC!";
    return hint;
}

int SelectBandForScale(int startBand, const bool enabled[kBandCount], const int scale[kBandCount],
                       double viewScale)
{
    if (startBand >= kBandCount)
        return 0;
    // The scale test runs before the division, so a band with scale 0 is skipped. At 1:100000, a
    // band at 1:25000 gives 4 and is passed over, while one at 1:50000 gives 2 and is taken. A
    // start of 0 or less falls through to 0.
    for (int b = startBand; b >= 1; --b)
        if (enabled[b] && scale[b] > 0 && viewScale / scale[b] < kBandScaleFactor)
            return b;
    return 0;
}
