// Loading a stored route into the route buffer: the request of the selection dialog, and the load that the
// drawing pass of the requested route runs while it reads the stored points.
#pragma once

#include "common/ScreenTypes.h"
#include "state/RouteRecords.h"
#include "userdb/UserObjectRecords.h"

#include <functional>
#include <string>
#include <vector>

// Puts a stored route into the buffer with a load request: forward ("Select") or reversed ("Retour").
// A buffer that already holds waypoints gets the route appended, named after the chosen list text.
void RequestStoredRoute(R_typ& route, std::int32_t id, bool reversed, const std::string& listText);

// The route's default lane (hundredths of NM) kept with its first stored point, or the program's default.
int StoredDefaultLane(const ObjectPointRecord& firstPoint);

// One load, fed point by point in point order.
class StoredRouteLoader {
public:
    // toScreen refreshes the screen points of the waypoints; it may be empty.
    void Begin(R_typ& route, const UserObjectRecord& object, std::function<TPoint(const GeoPoint&)> toScreen);
    void AddPoint(const ObjectPointRecord& point, const TPoint& screen);
    // Reverses, recomputes the legs, places the extra points, joins; clears the load request.
    void Finish();
    bool Active() const { return route_ != nullptr; }

private:
    struct Match {
        int oldSlot = -1;    // the old waypoint matched
        int loadedSlot = -1; // the loaded waypoint's slot in the buffer
    };
    void AddWaypoint(const ObjectPointRecord& point, const TPoint& screen);
    void AddExtraPoint(const ObjectPointRecord& point, const TPoint& screen);
    void ReadNotes(WP_typ& w, int number, bool first);
    void SplitGreatCircles();
    void Reverse();
    void ComputeLegs();
    void PlaceExtraPoints();
    void Join();
    int NearestOldWaypoint(const GeoPoint& p) const;

    R_typ* route_ = nullptr;
    UserObjectRecord object_{};
    std::function<TPoint(const GeoPoint&)> toScreen_;
    int oldCount_ = 0;
    bool firstWaypoint_ = true;
    std::vector<int> extraSlots_;  // extra points to place again
    std::vector<int> loadedMatch_; // per loaded waypoint (in load order): the old waypoint within 0.2 NM
};

// Reads the whole stored route `id` into the buffer as the drawing pass would (tests, imports).
bool LoadStoredRoute(R_typ& route, std::int32_t id, std::function<TPoint(const GeoPoint&)> toScreen);
