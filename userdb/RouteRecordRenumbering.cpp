/*
 * Adjusts note records and extra-point references directly through the ISAM indexes when waypoint
 * numbers shift. Both functions build a key from object id and number, fetch the record with it,
 * and then change or delete what was fetched. They handle one waypoint's notes or one inserted or
 * removed waypoint per call.
 */
#include "userdb/RouteRecordRenumbering.h"

#include "state/RouteRecords.h"
#include "userdb/UserDatabase.h"
#include "userdb/UserObjectRecords.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The 6-byte key of an object id and a 16-bit number on `index`.
void IdNumberKey(std::uint8_t (&key)[6], int index, std::int32_t id, std::int16_t number)
{
    // The id fills bytes 0 to 3 and the number bytes 4 and 5; TransformKey then converts them for
    // the given index.
    std::memcpy(key, &id, 4);
    std::memcpy(key + 4, &number, 2);
    UserIsam.TransformKey(index, key);
}

} // namespace

void RenumberWaypointNotes(std::int32_t id, std::int16_t part, int newPart)
{
    std::uint8_t key[6];
    IdNumberKey(key, kNoteByObject, id, part);
    ObjectNoteHeader header{};
    if (UserIsam.GetRecord(kNoteByObject, key, &header) != kIsamOk)
        return;
    if (newPart == -1) {
        UserIsam.DeleteVRecord(kNoteFile);
        return;
    }
    const int length = std::min(UserIsam.GetVRecordLength(kNoteFile), kNoteMaxBytes);
    // A record shorter than the header is left alone, because the part field might lie beyond its
    // end.
    if (length < static_cast<int>(sizeof header))
        return;
    std::vector<std::uint8_t> record(static_cast<std::size_t>(length), 0);
    UserIsam.ReadVData(kNoteFile, record.data(), length);
    const auto renumbered = static_cast<std::int16_t>(newPart);
    // Only the part number is patched; the remaining bytes go back as they were read.
    std::memcpy(record.data() + offsetof(ObjectNoteHeader, part), &renumbered, sizeof renumbered);
    UserIsam.ReWriteVRecord(kNoteFile, record.data(), length);
}

void ShiftExtraPointReferences(R_typ& route, std::int32_t id, int w, bool inserted)
{
    // The limit keeps the loop within the extra-point slots whatever `extraCount` holds.
    const int count = std::clamp<int>(route.extraCount, 0, kMaxExtraPoints);
    for (int i = kFirstExtraPointSlot; i < kFirstExtraPointSlot + count; ++i) {
        std::uint8_t key[6];
        IdNumberKey(key, kPointByObject, id, static_cast<std::int16_t>(i));
        ObjectPointRecord p{};
        const bool found = UserIsam.GetRecord(kPointByObject, key, &p) == kIsamOk;
        if (inserted) {
            // With w = 3, an insert turns reference 3 into 4 and leaves 2; a removal deletes the
            // points of 3 and turns 4 into 3.
            if (found && p.cog >= w) {
                ++p.cog;
                UserIsam.ReWriteRecord(kPointFile, &p);
            }
            continue;
        }
        WP_typ& slot = route.wp[static_cast<std::size_t>(i)];
        // The slot is hidden before the check on `found`, so this happens even when the store has
        // no such point.
        if (slot.number == w)
            slot.warnKind = 0;
        if (!found)
            continue;
        if (p.cog == w) {
            UserIsam.DeleteRecord(kPointFile);
        } else if (p.cog > w) {
            --p.cog;
            UserIsam.ReWriteRecord(kPointFile, &p);
        }
    }
}
