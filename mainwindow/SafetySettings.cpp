// The rules of the "Safe" page's values.
#include "mainwindow/SafetySettings.h"

#include "safety/LookAheadChoices.h"

#include <algorithm>

namespace {

constexpr int kDraughtCeilingDm = 500;
// Overview scale steps by look-ahead item: the longer the search, the more the overview shows.
constexpr int kMiniMapSteps[kLookAheadChoiceCount] = {3, 4, 5, 6, 6, 7, 8, 8, 9, 10, 11, 12, 12};

// The draught in whole metres, rounded up.
int DraughtMetres(int draughtDm)
{
    return draughtDm > 0 ? (draughtDm + 9) / 10 : 0;
}

} // namespace

int LimitDraught(int position, int draughtMin, int draughtMax)
{
    int draught = std::min(position, draughtMax);
    draught = std::max(draught, draughtMin);
    return std::min(draught, kDraughtCeilingDm);
}

int LeastSafetyContour(int draughtDm, int safeDepth)
{
    return std::max(safeDepth, DraughtMetres(draughtDm));
}

int SafetyContourOfEntry(int position, int draughtDm, int safeDepth, int upDownMaximum)
{
    if (position <= DraughtMetres(draughtDm) || position < safeDepth)
        return LeastSafetyContour(draughtDm, safeDepth);
    return std::min(position, upDownMaximum);
}

int MiniMapStepOfLookAhead(int choice)
{
    return kMiniMapSteps[std::clamp(choice, 0, kLookAheadChoiceCount - 1)];
}

bool StandbySpeedExceeded(double maxSpeedKn, double sogKn)
{
    return maxSpeedKn > 0.0 && sogKn > maxSpeedKn;
}

bool StandbyTimeExpired(int maxMinutes, double startDay, double nowDay)
{
    return maxMinutes > 0 && nowDay > startDay + maxMinutes / 1440.0;
}
