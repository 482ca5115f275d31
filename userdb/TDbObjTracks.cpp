// Track recording: one track object a day, one point a recorded position, state in the settings record.
#include "userdb/TDbObj.h"

#include "platform/geodesy/cmgbase.h"
#include "sensors/OwnShipSensorState.h"
#include "state/SetupParameters.h"
#include "state/TargetRecord.h"
#include "state/TickClock.h"
#include "userdb/UserDatabase.h"
#include "userdb/UserDbMessages.h"
#include "userdb/UserIsamKeys.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

bool OwnPositionKnown()
{
    return OwnShipState.latitude != 0.0 && OwnShipState.longitude != 0.0;
}

// Scaled values of the point record are truncated toward zero.
std::int32_t Scaled(double value, double factor)
{
    return static_cast<std::int32_t>(value * factor);
}

} // namespace

// Fills the shared ObjectRecord with the present position as both first and last point;
// SaveTrackEnd later moves the last one. What happens to the settings depends on how the add
// ended, so the status is looked at twice.
void TDbObj::StartTrack()
{
    const std::int32_t id = NewObjectId(kObjTrack);
    TrackRecorder.trackStart = tickClock.TickTime;
    ObjectRecord = UserObjectRecord{};
    ObjectRecord.kind = kObjTrack;
    ObjectRecord.id = id;
    ObjectRecord.firstLat = ObjectRecord.lastLat = DegreesToFileUnits(OwnShipState.latitude);
    ObjectRecord.firstLon = ObjectRecord.lastLon = DegreesToFileUnits(OwnShipState.longitude);
    ObjectRecord.time = tickClock.TickTime;
    ObjectRecord.type = 1;
    const std::int16_t status = UserIsam.AddRecord(kObjectFile, &ObjectRecord);
    // A duplicate key is tolerated here: it brings neither a message nor a rebuild, and the second
    // status check deals with it.
    if (status != kIsamOk && status != kIsamDuplicateKey) {
        ShowUserDbMessage("StartTrack ERROR, Database will be rebuilt!", status, kMessageWarning);
        RebuildUserDatabase();
    }
    if (status == kIsamOk) {
        // The outgoing id must be saved before the next line overwrites it.
        SetupParameters.user_track_prev_id = SetupParameters.user_track_id;
        SetupParameters.user_track_id = id;
        // RecordTrackPoint reads both the id and this counter, so they are set before the call;
        // from 0 the first point of the track gets number 1.
        SetupParameters.user_track_points = 0;
        SetupParameters.user_track_length = 0.0f;
        RecordTrackPoint();
    } else {
        // A track already starts here: the points go under the new id without an object record.
        SetupParameters.user_track_id = id;
    }
}

// Returns false only when both coordinates are zero. True does not mean that a point was stored:
// without a current track only the last position is noted, and the result of SavePoint is not
// passed on.
bool TDbObj::RecordTrackPoint()
{
    if (OwnShipState.latitude == 0.0 && OwnShipState.longitude == 0.0)
        return false;
    // Noted before the check for a current track, because RecordTrackOnChartRefresh measures the
    // next run from here.
    TrackRecorder.lastLon = deg2nrm(OwnShipState.longitude);
    TrackRecorder.lastLat = deg2nrm(OwnShipState.latitude);
    if (SetupParameters.user_track_id == 0)
        return true;
    // The addition is done unsigned, as the record's number is unsigned while the settings counter
    // is signed. From 32767 the point gets number 32768, the settings hold it as -32768, and the
    // next call reads that as 32768 again and goes on to 32769.
    const auto number =
        static_cast<std::uint16_t>(static_cast<std::uint16_t>(SetupParameters.user_track_points) + 1);
    SetupParameters.user_track_points = static_cast<std::int16_t>(number);
    const OwnShipSensorState& own = OwnShipState;
    PointRecord = ObjectPointRecord{};
    PointRecord.objectId = SetupParameters.user_track_id;
    PointRecord.number = number;
    PointRecord.lat = DegreesToFileUnits(own.latitude);
    PointRecord.lon = DegreesToFileUnits(own.longitude);
    PointRecord.time = tickClock.TickTime;
    // Speed, course and depth are kept in tenths, water temperature and wind speed in hundredths:
    // a speed of 12.37 is stored as 123.
    PointRecord.sog = static_cast<std::uint16_t>(Scaled(own.sog, 10));
    PointRecord.cog = static_cast<std::uint16_t>(Scaled(own.cog, 10));
    PointRecord.waterTemp = static_cast<std::int16_t>(Scaled(own.waterTemperature, 100));
    PointRecord.depth = static_cast<std::uint16_t>(Scaled(own.depth, 10));
    PointRecord.depthScale = PointRecord.depth;
    PointRecord.windSpeed = static_cast<std::int16_t>(Scaled(own.trueWindSpeed, 100));
    PointRecord.windDirection = static_cast<std::uint16_t>(Scaled(own.trueWindDirection, 10));
    // The flag is only read here; RecordTrackOnChartRefresh clears it after this call.
    PointRecord.eventMark = DbObj.TrackRecorder.EventMarkFlag ? 1 : 0;
    PointRecord.areaMark = 0;
    SavePoint();
    return true;
}

// Writes PointRecord under its object id and number, replacing a point already stored there.
// Returns true when the number was new, also when the add failed and a rebuild followed.
bool TDbObj::SavePoint()
{
    const UserIsamKey key = MakeIdNumberKey(kPointByObject, PointRecord.objectId, PointRecord.number);
    ObjectPointRecord stored{};
    // The old point is read into a local record, so the values waiting in PointRecord are not
    // overwritten.
    if (UserIsam.GetRecord(kPointByObject, key.bytes, &stored) == kIsamOk) {
        UserIsam.ReWriteRecord(kPointFile, &PointRecord);
        return false;
    }
    const std::int16_t status = UserIsam.AddRecord(kPointFile, &PointRecord);
    if (status != kIsamOk) {
        ShowUserDbMessage("SavePoint ERROR, Database will be rebuilt!", status, kMessageWarning);
        RebuildUserDatabase();
    }
    return true;
}

// Needs the object record of the current track; without it nothing is written, not even the
// closing point.
void TDbObj::SaveTrackEnd()
{
    if (!ReadObject(kObjTrack, SetupParameters.user_track_id, &ObjectRecord))
        return;
    ObjectRecord.lastLat = DegreesToFileUnits(OwnShipState.latitude);
    ObjectRecord.lastLon = DegreesToFileUnits(OwnShipState.longitude);
    // Drawing fills length and count in again.
    ObjectRecord.length = 0;
    ObjectRecord.count = 0;
    // Fills PointRecord and leaves ObjectRecord alone, so the end position set above is still
    // there for the rewrite.
    RecordTrackPoint();
    UserIsam.ReWriteRecord(kObjectFile, &ObjectRecord);
}

void TDbObj::CheckTrackDay()
{
    const int day = tickClock.TickLocalTime.tm_yday;
    // While the position is unknown the stored day stays as it is, so the change of day is tried
    // again at a later call.
    if (day == SetupParameters.user_track_day || !OwnPositionKnown())
        return;
    SetupParameters.user_track_day = static_cast<std::int16_t>(day);
    // The old track is closed first, since SaveTrackEnd works on the current id and StartTrack
    // replaces it. Both store the present position, so the old track ends where the new one
    // begins.
    SaveTrackEnd();
    StartTrack();
}

void TDbObj::CheckRecordedTrack()
{
    const std::int32_t id = SetupParameters.user_track_id;
    UserObjectRecord record{};
    if (ReadObject(kObjTrack, id, &record)) {
        // The settings record is written at exit only: after a crash its point counter lags behind the
        // stored points, and going on from it would overwrite them.
        const UserIsamKey key = MakeIdNumberKey(kPointByObject, id, INT16_MAX);
        ObjectPointRecord last{};
        // The key holds the highest signed number, so the search lands on the id's last point, or
        // on a lower id when it has none; hence the id comparison. With a counter of 40 and a last
        // point 57 the counter becomes 57 and the next point gets 58.
        if (UserIsam.GetLTERecord(kPointByObject, key.bytes, &last) == kIsamOk && last.objectId == id &&
            last.number > SetupParameters.user_track_points)
            SetupParameters.user_track_points = static_cast<std::int16_t>(last.number);
        return;
    }
    // The id is let go first, so its leftover points really go and a later track cannot inherit them.
    SetupParameters.user_track_id = 0;
    DeleteUserObject(kObjTrack, id);
    // No day of the year is -1, so CheckTrackDay starts a new track as soon as the position is
    // known.
    SetupParameters.user_track_day = -1;
}

// Takes the first free slot, 0 meaning free. Once the others are taken, each further id replaces
// the one in the last slot.
void TDbObj::SelectTrack(std::int32_t id)
{
    for (int i = 0; i < kSelectedTrackSlots - 1; ++i) {
        if (selectedTracks_[i] == 0) {
            selectedTracks_[i] = id;
            return;
        }
    }
    selectedTracks_[kSelectedTrackSlots - 1] = id;
}

bool TDbObj::IsTrackSelected(std::int32_t id) const
{
    if (id == SetupParameters.user_track_id)
        return true;
    for (std::int32_t selected : selectedTracks_) {
        // Slots fill from the front, so the first free one ends the list.
        if (selected == 0)
            return false;
        if (selected == id)
            return true;
    }
    return false;
}

void TDbObj::ClearSelectedTracks()
{
    std::fill(std::begin(selectedTracks_), std::end(selectedTracks_), 0);
}

void TDbObj::StoreTargetTrack(Arpa_typ& target)
{
    const int n = target.trackCount;
    // Only tracks of at least five points are stored; the upper bound keeps the indexes below
    // within the target's arrays.
    if (target.id < 0 || n <= 4 || n > kTrackPoints)
        return;
    const std::int32_t id = NewObjectId(kObjTargetTrack);
    const GeoPoint& newest = target.trackPos[n - 1];
    const GeoPoint& oldest = target.trackPos[0];
    ObjectRecord = UserObjectRecord{};
    ObjectRecord.kind = kObjTargetTrack;
    ObjectRecord.id = id;
    ObjectRecord.count = static_cast<std::uint16_t>(n);
    // The object's first position is the newest point, whereas the point records are numbered from
    // the oldest, trackPos[0] becoming number 1.
    ObjectRecord.firstLat = EngineToFileUnits(newest.lat);
    ObjectRecord.firstLon = EngineToFileUnits(newest.lon);
    ObjectRecord.lastLat = EngineToFileUnits(oldest.lat);
    ObjectRecord.lastLon = EngineToFileUnits(oldest.lon);
    ObjectRecord.time = tickClock.TickTime;
    ObjectRecord.type = static_cast<std::uint16_t>(static_cast<std::uint8_t>(target.kind));
    const char* name = target.label[0] ? target.label : "ARPA";
    // The record was cleared: the name stays NUL-terminated, cut to the field.
    std::memcpy(ObjectRecord.name, name, strnlen(name, sizeof ObjectRecord.name - 1));
    // Leaving here keeps the target's past track whole, as it is cut down only after its points
    // have been written.
    if (UserIsam.AddRecord(kObjectFile, &ObjectRecord) != kIsamOk)
        return;
    for (int i = 1; i <= n; ++i) {
        PointRecord = ObjectPointRecord{};
        PointRecord.objectId = id;
        PointRecord.number = static_cast<std::uint16_t>(i);
        PointRecord.lat = EngineToFileUnits(target.trackPos[i - 1].lat);
        PointRecord.lon = EngineToFileUnits(target.trackPos[i - 1].lon);
        PointRecord.time = static_cast<std::uint32_t>(target.trackTime[i - 1]);
        PointRecord.sog = static_cast<std::uint16_t>(target.trackSpeed[i - 1]);
        PointRecord.cog = static_cast<std::uint16_t>(target.trackCourse[i - 1]);
        SavePoint();
    }
    // The past track keeps only its newest point.
    target.trackPos[0] = target.trackPos[n - 1];
    target.trackScreen[0] = target.trackScreen[n - 1];
    target.trackTime[0] = target.trackTime[n - 1];
    target.trackSpeed[0] = target.trackSpeed[n - 1];
    target.trackCourse[0] = target.trackCourse[n - 1];
    // The point left over opens the next stretch, and at least four more are needed before it can
    // be stored in turn.
    target.trackCount = 1;
}
