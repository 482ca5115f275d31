// The operations of the user-object layer: ids, deletion, notes, track recording.
#pragma once

#include "userdb/RouteIdBase.h"
#include "userdb/UserObjectRecords.h"

#include <cstdint>
#include <string>

struct Arpa_typ;
class QPainter;

// Ranges of TDbObj::NewObjectId besides the kinds 1 to 5.
constexpr int kRangeRandom = 9;    // 100001 upward in random steps
constexpr int kRangeReceived = 10; // 200001 upward, objects received from another station

constexpr int kSelectedTrackSlots = 100;

// Working values of the track recorder besides the settings record.
struct TrackRecorderState {
    std::int32_t lastLon = 0; // last recorded point, engine units
    std::int32_t lastLat = 0;
    std::uint32_t trackStart = 0; // clock value when the current track started
    // The operator's event mark: the next chart refresh records a point at once and clears it.
    bool EventMarkFlag = false;
};

class TDbObj {
public:
    // Record buffers of the GUI thread: the current object record, the copy of the object the operator
    // picked, and the current point record.
    UserObjectRecord ObjectRecord{};
    UserObjectRecord PickedObjectRecord{};
    ObjectPointRecord PointRecord{};
    TrackRecorderState TrackRecorder;
    // The station's route-id base that NewObjectId starts routes after.
    RouteIdBaseState StationRouteIds;
    // Set by the past-track dialog's Delete button: the next refused deletion of a protected track warns
    // once.
    bool TrackDlgWarnOnce = false;
    // Ticks of the ten-second timer until the routes marked for replication are sent to the partner
    // station (0 idle).
    int ReplicationCountdown = 0;

    // Closes, rebuilds and reopens the object, point and note files.
    void RebuildUserDatabase();
    // A free id of the range, with any points, notes and marks left under it removed.
    std::int32_t NewObjectId(int range);
    // The first free extra-point number 501 to 549 of a route, or -1.
    int NextExtraPointNumber(std::int32_t routeId);
    // Removes an object with its points and notes (a route also with its waypoint marks). False when a
    // recent track is kept instead; the caller's count of handled tracks then counts it out.
    bool DeleteUserObject(int kind, std::int32_t id);

    // Reads the object record of that kind and id into `out`; false when absent.
    bool ReadObject(int kind, std::int32_t id, UserObjectRecord* out);
    // A note of an object (part 0) or of a route's waypoint (its number); empty text deletes it.
    void SaveObjectNotes(std::int32_t id, int part, const std::string& text);
    std::string ReadObjectNotes(std::int32_t id, int part);
    bool HasObjectNotes(std::int32_t id, int part);

    // Track recording into the current track of the settings record.
    void StartTrack();
    void SaveTrackEnd();
    bool RecordTrackPoint();
    bool SavePoint();
    // The day check of the 10-second timer: a new local day starts a new track.
    void CheckTrackDay();
    // At start-up: a current track id without its object record is cleared, forcing a new track.
    void CheckRecordedTrack();
    void SelectTrack(std::int32_t id);
    bool IsTrackSelected(std::int32_t id) const;
    void ClearSelectedTracks();
    void StoreTargetTrack(Arpa_typ& target);

    // Drawn with the chart overlays (overlays/UserObjectPasses.h has the passes of a redraw).
    // One pass over the objects of the mode's kind (mode = kind + 100 x operation): draw, pick, delete or
    // choose. The canvas may be null for passes that only test the cursor.
    void DrawObjects(QPainter* canvas, int mode);
    // Draws or tests one object; flag suppresses the shape of a stored route.
    void DrawObject(QPainter* canvas, int mode, int flag, std::int32_t id);
    // The stored points of one object as a thick polyline in the highlight colour.
    void DrawObjectPoints(QPainter* canvas, std::int32_t id);

private:
    std::int32_t selectedTracks_[kSelectedTrackSlots] = {};
};

extern TDbObj DbObj;
