// The target settings of the main window's "TGT" page.
#include "targets/TargetPage.h"

#include "targets/TargetDisplay.h"
#include "targets/TargetTable.h"

#include <array>

namespace {

// Turns the list index chosen in a settings control into the value kept in
// TargetTable.TargetSettings, through one fixed table per list. Pick does the lookup and refuses
// an index outside the list, and the setting then keeps its old value. The range handlers store
// the setting first and only then bring the cautions and the target table into line with it,
// because those steps read the new value.
constexpr std::array<std::int16_t, 9> kHideRanges{1, 3, 6, 12, 20, 30, 40, 50, 9999};
constexpr std::array<float, 9> kActivationRanges{0, 1, 2, 3, 6, 10, 15, 20, 9999};
constexpr std::array<std::int16_t, 6> kLostRanges{0, 1, 2, 3, 5, 10};
struct TrackChoice {
    int points;
    int thinning;
};
constexpr std::array<TrackChoice, 14> kTrackChoices{{{0, 0},
                                                     {3, 0},
                                                     {6, 0},
                                                     {12, 0},
                                                     {20, 0},
                                                     {30, 0},
                                                     {45, 0},
                                                     {60, 0},
                                                     {90, 0},
                                                     {120, 0},
                                                     {120, 1},
                                                     {120, 2},
                                                     {120, 5},
                                                     {120, 11}}};

// Writes out only for a valid index, so a caller can pass the setting itself; index -1 leaves it
// unchanged.
template <typename T, std::size_t N> bool Pick(const std::array<T, N>& values, int index, T& out)
{
    if (index < 0 || index >= static_cast<int>(N))
        return false;
    out = values[static_cast<std::size_t>(index)];
    return true;
}

} // namespace

void cmbAisRangeChange(int index)
{
    if (!Pick(kHideRanges, index, TargetTable.TargetSettings.SleepingHideRange))
        return;
    UpdateSleepingTargetAlert();
    // False leaves the targets' active flags as they are, since the activation range has not
    // changed.
    ApplyTargetRangeChange(false);
}

void cmbAisActiveChange(int index)
{
    if (!Pick(kActivationRanges, index, TargetTable.TargetSettings.ActivationRange))
        return;
    // True recomputes the active flag of targets the operator has not set. With range 0 none of
    // these is active, as 0 is not above any distance.
    ApplyTargetRangeChange(true);
    if (TargetTable.TargetSettings.HideClassB)
        UpdateSleepingClassBAlert();
}

void ckAisClassBClick(bool checked)
{
    TargetTable.TargetSettings.HideClassB = checked;
    UpdateSleepingClassBAlert();
}

void cmbAisLostChange(int index)
{
    Pick(kLostRanges, index, TargetTable.TargetSettings.LostTargetRange);
}

bool cmbAisTrackChange(int index, int& points, int& thinning)
{
    TrackChoice choice{};
    if (!Pick(kTrackChoices, index, choice))
        return false;
    // Index 11 gives 120 points with thinning 2, which is one point every 3 minutes.
    points = choice.points;
    thinning = choice.thinning;
    TargetTable.TargetSettings.TrackLength = static_cast<std::int16_t>(points);
    TargetTable.TargetSettings.TrackInterval = static_cast<std::int16_t>(thinning);
    return true;
}

void CpaMarksOfChoice(int index, bool& dangers, bool& allActive)
{
    dangers = index >= 1;
    allActive = index >= 2;
}

int CpaMarksChoice(bool dangers, bool allActive)
{
    // allActive outranks dangers, so the flags false and true also give 2.
    return allActive ? 2 : dangers ? 1 : 0;
}
