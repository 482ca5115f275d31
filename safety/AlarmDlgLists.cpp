/*
 * Joins separate contour and danger results into the one numbered list the alerts window shows,
 * and words its rows. For a route, results also mark the waypoints of their legs and turns, then
 * are capped, filtered and sorted; look-ahead results are only joined. Messages such as a clear
 * route travel as ordinary records with a class code of their own. No state is kept between calls.
 */
#include "safety/AlarmDlgLists.h"

#include "chartengine/DatasetFields.h"
#include "chartengine/ObjectClassNames.h"
#include "safety/RouteResultMerge.h"
#include "state/RouteRecords.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>

namespace {

// Pieces that could not be checked, wholly or in part: their lanes are marked as unchecked.
bool IsFailure(std::int32_t classCode)
{
    return classCode == kCheckFailureClass || classCode == kTooManyObjectsClass || classCode == kNoChartClass;
}

TDangerObject MessageRow(std::int32_t classCode, bool contour, double now)
{
    TDangerObject m;
    m.classCode = classCode;
    m.isContourResult = contour;
    // Serves only the sort order: AlarmRowText returns before its leg prefix for the two classes
    // built here.
    m.leg = 1;
    m.foundTime = now;
    m.piece = -1;
    m.listPosition = -1;
    return m;
}

// Has to run after sorting, as a position is the index in the final order.
void Number(std::vector<TDangerObject>* list)
{
    for (std::size_t i = 0; i < list->size(); ++i)
        (*list)[i].listPosition = static_cast<std::int32_t>(i);
}

} // namespace

bool TooManyRouteResults(const std::vector<TDangerObject>& contour, const std::vector<TDangerObject>& dangers)
{
    return contour.size() + dangers.size() > kMaxListedRouteResults;
}

std::vector<TDangerObject> RouteShownList(R_typ& route, const std::vector<TDangerObject>& contour,
                                          const std::vector<TDangerObject>& dangers, bool forward,
                                          const std::function<bool(const TDangerObject&)>& pass, double now)
{
    std::vector<TDangerObject> shown;
    const bool tooMany = TooManyRouteResults(contour, dangers);
    // Five waypoints give a last leg of 3; results for later legs are dropped, flags included.
    const int lastLeg = route.count - 2;
    const auto take = [&](const TDangerObject& r, std::uint8_t legBit, std::uint8_t turnBit) {
        if (r.leg > lastLeg)
            return;
        // A turn found in the reverse direction marks the waypoint before: leg 3 marks waypoint 2,
        // and leg 0 gives -1, which marks none.
        const int w = r.isTurn && !forward ? r.leg - 1 : r.leg;
        if (w >= 0 && w < kRouteSlotCount)
            route.wp[static_cast<std::size_t>(w)].dangerFlags |= r.isTurn ? turnBit : legBit;
        // Waypoints are flagged even when the list is too long or the filter rejects the result.
        if (!tooMany && (!pass || pass(r)))
            shown.push_back(r);
    };
    for (const TDangerObject& r : contour)
        take(r, kWpContourLeg, kWpContourTurn);
    for (const TDangerObject& r : dangers) {
        if (IsFailure(r.classCode))
            take(r, kWpFailedLeg, kWpFailedTurn);
        else
            take(r, kWpDangerLeg, kWpDangerTurn);
    }
    // Tests the unfiltered lists, so a route whose results were all filtered out gives an empty
    // list, not a clear message.
    if (tooMany)
        shown.push_back(MessageRow(kTooManyResultsClass, true, now));
    else if (contour.empty() && dangers.empty())
        shown.push_back(MessageRow(kRouteClearClass, false, now));
    // Stable, so contour results stay ahead of dangers that compare equal.
    std::stable_sort(shown.begin(), shown.end(), DangerObjectLessByLeg);
    Number(&shown);
    return shown;
}

std::vector<TDangerObject> LookAheadShownList(const std::vector<TDangerObject>& contour,
                                              const std::vector<TDangerObject>& dangers)
{
    std::vector<TDangerObject> shown(contour);
    shown.insert(shown.end(), dangers.begin(), dangers.end());
    Number(&shown);
    return shown;
}

bool IsCheckMessage(const TDangerObject& r)
{
    // kTooManyResultsClass is not among these.
    return r.classCode == kCheckFailureClass || r.classCode == kRouteClearClass ||
           r.classCode == kTooManyObjectsClass;
}

std::string AlarmRowText(const TDangerObject& r)
{
    if (r.classCode == kRouteClearClass)
        return "Route clear, no results.";
    if (r.classCode == kTooManyResultsClass)
        return "Too many results to list";
    std::string prefix;
    // Leg 2 gives "3 =  " and a turn "3 +  "; a negative leg gives no prefix.
    if (r.leg >= 0)
        prefix = std::to_string(r.leg + 1) + (r.isTurn ? " +  " : " =  ");
    if (r.classCode == kCheckFailureClass)
        return prefix + "! Check failed ( try shorter leg ) !";
    if (r.classCode == kTooManyObjectsClass)
        return prefix + "! Check failed ( too many results ) !";
    return prefix + GetS57ClassName(r.classCode);
}

bool HasOutdatedResults(const std::vector<const std::vector<TDangerObject>*>& lists,
                        const std::function<bool(const std::string&, const std::string&)>& outdated)
{
    // A set, so that each cell is asked about once, however many results it has.
    std::set<std::pair<std::string, std::string>> pairs;
    for (const std::vector<TDangerObject>* list : lists) {
        if (!list)
            continue;
        for (const TDangerObject& r : *list) {
            if (r.fromS63Database)
                continue;
            if (r.datasetNotUpToDate)
                return true;
            if (r.fromS57Database)
                pairs.emplace(r.databaseName, CellNameOf(r.objectId));
        }
    }
    if (!outdated)
        return false;
    return std::any_of(pairs.begin(), pairs.end(),
                       [&](const auto& p) { return outdated(p.first, p.second); });
}
