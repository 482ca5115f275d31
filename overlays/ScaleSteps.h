// The main window's scale-step state beside ScaleStepIndex, the usage bands and the rules that the zoom
// commands, the band buttons and the overview share. Callers change a step index and let the main window
// apply it; nobody sets a scale of their own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kLastScaleStep = 20;
constexpr int kBandCount = 8;
// The step given to the main view at start and by the band selection's default ("Global").
constexpr int kDefaultBandStep = 17;

// The main window's scale-step and usage-band state (the window keeps it).
struct ScaleStepState {
    // The overview follows the main view's step and extent (false: it is centred on the own ship).
    bool MiniMapLinked = true;
    // The overview's step (0..20).
    int MiniMapStepIndex = kDefaultBandStep;
    // Step of the selected usage band, and that band (0..7).
    int BandStep = kDefaultBandStep;
    int SelectedBand = 0;
    // The last band the engine reported with charts, in the order it reports them.
    int LastAvailableBand = 0;
    // Per band: charts of any kind, charts other than the world base, and the engine's scale of the band.
    bool BandAvailable[kBandCount] = {};
    bool BandHasCharts[kBandCount] = {};
    int BandScale[kBandCount] = {};
    // Automatic scale of the radar orientation modes: asked for, allowed, and the range half the chart height
    // shows (nautical miles; 0 or less counts as 1).
    bool AutoScaleRequest = false;
    bool AutoScaleMode = false;
    float AutoScaleRange = 1.0f;
    // The one-second tick's verdict that the displayed scale lies off the chart's compilation scale; the
    // right-button zoom passes the band scale only while it is set.
    bool ChartScaleHint = false;
};

// The chart-scale hint of the one-second tick: the step's scale is less than five times finer than the
// selected band's chart scale (0: unknown, counts as equal), or the band is the best one found, and the
// view is coarser than 1:1500.
bool ChartScaleHintOf(int stepScale, int bandScale, bool bestBand, int viewScale);

// The overview's step for a main-view step while the overview follows the main view.
int MiniMapStepOfMainStep(int step);
// The overview's step clamped to its range: 0..17 on its own, 0..20 while it follows the main view.
int ClampMiniMapStep(int step, bool linked);
// The step the band selection gives band 0..7, and the step a click on its button gives.
int BandSelectionStep(int band);
int BandClickStep(int band);
// Index of the band buttons' pictures: plain, or with charts of the band at the place shown.
int BandImageIndex(int band, bool withCharts);
// The second scale handed to the main view with scale `scale`: the band's scale when asked for, below step
// 14 and different from the scale itself; 0 otherwise.
std::uint32_t SecondScaleValue(bool withBandScale, int step, double scale, int bandStep);
// The automatic scale: half the chart height, `heightMiles` at `viewScale`, shows `range` miles.
double AutoScaleOf(double viewScale, float range, double heightMiles);

// One band level of the engine, as the band buttons read it.
struct BandLevel {
    int band = 0;
    int scale = 0;
    bool hasCharts = false;
    bool isWorldBase = false;
    bool isEnc = false;
};

struct BandEvaluation {
    bool available[kBandCount] = {};
    bool hasCharts[kBandCount] = {};
    int scale[kBandCount] = {};
    int lastAvailable = -1;        // -1: none reported
    int first = 9;                 // lowest band with charts other than the world base, 9 none
    bool present[kBandCount] = {}; // the engine reported the band
    bool enc[kBandCount] = {};     // its charts are ENCs
};

// The bands' state from the engine's levels. A band between the lowest and the highest band with charts
// that holds nothing but the world base (and no ENC) is not offered.
BandEvaluation EvaluateBandLevels(const std::vector<BandLevel>& levels);

// The hint of band 0..7's buttons: its chart kind and compilation scale, "---" when absent; a CM93 band of
// the larger scales that an ENC band just above it covers at least half as well says it gives way.
std::string BandHint(const BandEvaluation& e, int band);

// The band the displayed scale belongs to: from `startBand` down to 1, the first enabled band whose scale
// the view shows at less than 2.5 times; 0 ("Global") when none is.
int SelectBandForScale(int startBand, const bool enabled[kBandCount], const int scale[kBandCount],
                       double viewScale);
