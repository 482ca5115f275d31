/*
 * Links slots of the target table that stand for the same vessel. A record holds one AIS member
 * and, for each of two radars, one member with a heading and one without. UpdateTarget puts a
 * changed slot into its record and pulls in related slots; Recheck then drops members that no
 * longer fit and writes the shared assocFlags into the table. Refresh does this for all records
 * and rebuilds the lookup maps, which hold positions in records_. IsAssociatedTargetShown later
 * reads those flags with the source buttons to pick which linked target is drawn.
 */
#include "targets/TargetConnector.h"

#include "state/SetupParameters.h"
#include "targets/TargetHooks.h"
#include "targets/TargetTable.h"
#include "targets/UpdateAisTarget.h"

namespace {

// An id of -1 marks a free slot. The range test comes first, so the -1 of an empty member place
// can be passed in.
bool InUse(int slot)
{
    return slot >= 0 && slot < kTargetSlots && TargetTable[slot].id != -1;
}

// Returns a radar index, not a radar number: id 2999 gives 0 and 3000 gives 1.
int RadarOfTarget(const Arpa_typ& t)
{
    return t.id > 2999 ? 1 : 0;
}

// The thousands part of the id, so 3005 gives 3000. Adding a correlation number to it names
// another target of the same source: 3000 + 12 is target 3012.
int SourceBase(const Arpa_typ& t)
{
    return t.id - t.id % 1000;
}

bool HasHeading(const Arpa_typ& t)
{
    return t.heading < kHeadingNoAisData;
}

// TTD puts the radar's correlation number into aisFlags.
int Correlation(const Arpa_typ& t)
{
    // The cast makes the number signed, so a stored byte of 255 reads as -1. Records keep it as
    // the same type, which lets the two be compared; 0 means no correlation.
    return static_cast<std::int8_t>(t.aisFlags);
}

// A radar target's label MMSI heads its block of associated AIS data (mmsi itself is indexed for AIS
// reports and stays 0).
std::int32_t LabelMmsi(const Arpa_typ& t)
{
    return t.staticData.mmsi;
}

bool Tracking(const Arpa_typ& t)
{
    return t.status == 'T' || t.status == 'Q';
}

// The AIS member does not count: a record without a radar member is empty even if an AIS target is
// still in it.
bool IsEmpty(const target_connection_data& d)
{
    return d.headingMember[0] < 0 && d.plainMember[0] < 0 && d.headingMember[1] < 0 && d.plainMember[1] < 0;
}

void ClearFlags(int slot)
{
    if (slot >= 0 && slot < kTargetSlots)
        TargetTable[slot].assocFlags = 0;
}

const char* AisName(const Arpa_typ& t)
{
    return t.staticData.name[0] != '\0' ? t.staticData.name : t.label;
}

} // namespace

// Also forgets the label numbers, which Refresh leaves alone. Flags already written to the table
// stay as they are.
void target_connector::Clear()
{
    records_.clear();
    idIndex_.clear();
    for (int r = 0; r < 2; ++r) {
        correlationIndex_[r].clear();
        labelNumberIndex_[r].clear();
    }
}

int target_connector::RecordOf(const std::map<std::int64_t, int>& index, std::int64_t key) const
{
    const auto it = index.find(key);
    return it == index.end() ? -1 : it->second;
}

// Drops members that no longer belong, then writes the flags of those left. The heading members
// must be checked before the plain ones, whose test depends on the heading member of the same
// radar. It changes neither the maps nor the size of records_, so callers must keep the maps in
// step.
void target_connector::Recheck(target_connection_data& d)
{
    int count = 0;
    if (d.aisMember >= 0) {
        const int a = d.aisMember;
        const bool stays = InUse(a) && TargetTable[a].status != 'X' && TargetTable[a].mmsi != 0 &&
                           static_cast<std::int32_t>(TargetTable[a].mmsi) == d.mmsi;
        if (stays) {
            count = 1;
        } else {
            ClearFlags(a);
            d.aisMember = -1;
        }
    }
    for (int r = 0; r < 2; ++r) {
        const int h = d.headingMember[r];
        if (h < 0)
            continue;
        bool drop = !InUse(h);
        if (!drop) {
            const Arpa_typ& t = TargetTable[h];
            const int c = Correlation(t);
            // A heading member must carry the record's MMSI in its label. A correlation of 0 does
            // not drop it, but another nonzero number does, unless the numbers stand for target
            // numbers.
            drop = !Tracking(t) || LabelMmsi(t) == 0 || LabelMmsi(t) != d.mmsi ||
                   (!ttd_corr_is_target_num && c != 0 && c != d.correlation[r]);
        }
        if (drop) {
            ClearFlags(h);
            d.headingMember[r] = -1;
        } else {
            ++count;
        }
    }
    for (int r = 0; r < 2; ++r) {
        const int p = d.plainMember[r];
        if (p < 0)
            continue;
        bool drop = !InUse(p);
        if (!drop) {
            const Arpa_typ& t = TargetTable[p];
            const int c = Correlation(t);
            const std::int32_t m = LabelMmsi(t);
            const int h = d.headingMember[r];
            // A plain member may lack an MMSI, but then it needs a correlation number and a
            // heading member on the same radar. Where that number is a target number, it must name
            // this heading member: plain target 1005 with number 12 stays only beside target 1012.
            drop = !Tracking(t) || (m == 0 && c == 0) || (m != 0 && m != d.mmsi) || (m == 0 && h < 0) ||
                   (!ttd_corr_is_target_num && c != 0 && c != d.correlation[r]) ||
                   (ttd_corr_is_target_num && m == 0 && h >= 0 && SourceBase(t) + c != TargetTable[h].id);
        }
        if (drop) {
            ClearFlags(p);
            d.plainMember[r] = -1;
        } else {
            ++count;
        }
    }
    // An AIS target alone is no association, so it is let go and the record becomes fully empty.
    if (d.aisMember >= 0 && IsEmpty(d)) {
        ClearFlags(d.aisMember);
        d.aisMember = -1;
    }
    // Fewer than two members leave the flags at 0, which IsAssociatedTargetShown takes as "not
    // linked, show it".
    std::uint8_t flags = 0;
    if (count >= 2) {
        flags |= d.headingMember[0] >= 0 ? kAssocRadar1Heading : 0;
        flags |= d.plainMember[0] >= 0 ? kAssocRadar1Plain : 0;
        flags |= d.headingMember[1] >= 0 ? kAssocRadar2Heading : 0;
        flags |= d.plainMember[1] >= 0 ? kAssocRadar2Plain : 0;
        flags |= d.aisMember >= 0 ? kAssocAis : 0;
    }
    // All members get the same flags, so each slot can tell which other kinds are in its record.
    // Linked members are also made active.
    for (int slot : {d.aisMember, d.headingMember[0], d.plainMember[0], d.headingMember[1], d.plainMember[1]}) {
        if (slot < 0)
            continue;
        TargetTable[slot].assocFlags = flags;
        if (flags != 0)
            TargetTable[slot].active = 1;
    }
}

// Removes the map entries of a record that Recheck has just emptied. It needs the copy from before
// that check, since the member slots are gone from the record itself. The empty record stays in
// records_ until Refresh, because erasing it here would shift the positions stored in the maps.
void target_connector::DropKeys(const target_connection_data& before)
{
    idIndex_.erase(before.mmsi);
    for (int r = 0; r < 2; ++r) {
        for (int slot : {before.headingMember[r], before.plainMember[r]})
            if (InUse(slot))
                idIndex_.erase(TargetTable[slot].id);
        if (!ttd_corr_is_target_num && before.correlation[r] != 0)
            correlationIndex_[r].erase(before.correlation[r]);
    }
}

// Puts slot n into the place its radar and heading call for; index must be the position of d in
// records_. A previous holder loses its flags, and n leaves the other place if it has gained or
// lost its heading.
void target_connector::Assign(target_connection_data& d, int index, int n)
{
    Arpa_typ& t = TargetTable[n];
    const int r = RadarOfTarget(t);
    if (HasHeading(t)) {
        const int old = d.headingMember[r];
        if (old != n) {
            ClearFlags(old);
            // A heading member that is new to the record takes over the AIS name as its label.
            // UpdateTarget does the same when the AIS target arrives later.
            if (d.aisMember >= 0)
                CopyTargetText(t.label, sizeof t.label, AisName(TargetTable[d.aisMember]));
        }
        d.headingMember[r] = n;
        if (d.plainMember[r] == n)
            d.plainMember[r] = -1;
    } else {
        const int old = d.plainMember[r];
        if (old != n)
            ClearFlags(old);
        d.plainMember[r] = n;
        if (d.headingMember[r] == n)
            d.headingMember[r] = -1;
    }
    idIndex_[t.id] = index;
    const int c = Correlation(t);
    if (!ttd_corr_is_target_num && c != 0)
        correlationIndex_[r][c] = index;
}

// The outer call checks the slot's present record, finds or creates the one it belongs to, and
// then pulls in related slots. Nested calls only place their slot: they neither scan the table nor
// recheck, which limits the recursion to one level.
void target_connector::UpdateTarget(int n, bool nested)
{
    if (!InUse(n))
        return;
    try {
        const int records = static_cast<int>(records_.size());
        if (!nested) {
            const int own = RecordOf(idIndex_, TargetTable[n].id);
            if (own >= records)
                return;
            if (own >= 0) {
                // The copy must be taken before Recheck, which clears the members whose keys
                // DropKeys has to remove.
                const target_connection_data before = records_[static_cast<std::size_t>(own)];
                Recheck(records_[static_cast<std::size_t>(own)]);
                if (IsEmpty(records_[static_cast<std::size_t>(own)]))
                    DropKeys(before);
            }
        }
        Arpa_typ& t = TargetTable[n];
        int used = -1;
        if (t.kind == kKindRadar) {
            const int r = RadarOfTarget(t);
            const int c = Correlation(t);
            const std::int32_t m = LabelMmsi(t);
            auto indexCorrelation = [&](int index) {
                if (!ttd_corr_is_target_num && c != 0)
                    correlationIndex_[r][c] = index;
            };
            if (m != 0) {
                int index = RecordOf(idIndex_, m);
                if (index >= static_cast<int>(records_.size()))
                    return;
                // Only a radar target with an MMSI starts a record, even when no AIS target has
                // been linked yet. An AIS target can just join a record that exists.
                if (index < 0) {
                    target_connection_data d;
                    d.mmsi = m;
                    d.correlation[r] = static_cast<std::int8_t>(c);
                    records_.push_back(d);
                    index = static_cast<int>(records_.size()) - 1;
                    idIndex_[m] = index;
                    indexCorrelation(index);
                } else if (records_[static_cast<std::size_t>(index)].mmsi != m) {
                    // idIndex_ holds MMSIs and target ids side by side, so a key can lead to a
                    // record of another vessel. The target is then left unlinked.
                    index = -1;
                }
                if (index >= 0) {
                    target_connection_data& d = records_[static_cast<std::size_t>(index)];
                    if (d.correlation[r] != c) {
                        d.correlation[r] = static_cast<std::int8_t>(c);
                        indexCorrelation(index);
                    }
                    Assign(d, index, n);
                    used = index;
                }
            } else {
                // Without an MMSI the record is sought by correlation. Where that is a target
                // number, it is turned into an id: target 1005 with number 12 looks up 1012. If
                // this finds nothing, the target's own id may still lead to its earlier record.
                int index = -1;
                if (!ttd_corr_is_target_num) {
                    if (c != 0) {
                        const auto it = correlationIndex_[r].find(c);
                        index = it == correlationIndex_[r].end() ? -1 : it->second;
                    }
                } else if (c != 0) {
                    index = RecordOf(idIndex_, SourceBase(t) + c);
                }
                if (index < 0)
                    index = RecordOf(idIndex_, t.id);
                if (index >= static_cast<int>(records_.size()))
                    return;
                if (index >= 0) {
                    Assign(records_[static_cast<std::size_t>(index)], index, n);
                    used = index;
                }
            }
        } else if (t.kind == kKindAisVessel) {
            const int index = RecordOf(idIndex_, t.id);
            if (index >= static_cast<int>(records_.size()))
                return;
            // For an AIS target the id is the MMSI, so the record's mmsi must equal it. This
            // rejects a hit that came from a radar target's id.
            if (index >= 0 && records_[static_cast<std::size_t>(index)].mmsi == t.id) {
                target_connection_data& d = records_[static_cast<std::size_t>(index)];
                if (d.aisMember != n) {
                    ClearFlags(d.aisMember);
                    for (int h : d.headingMember)
                        if (h >= 0)
                            CopyTargetText(TargetTable[h].label, sizeof TargetTable[h].label, AisName(t));
                    d.aisMember = n;
                }
                used = index;
            }
        }
        if (nested || used < 0)
            return;
        for (int i = 0; i < kTargetSlots; ++i) {
            if (i == n || !InUse(i))
                continue;
            // Copied afresh on each turn: a nested update may change this record, or add one and
            // move the whole vector. The position in used stays valid, as UpdateTarget never
            // erases records.
            const target_connection_data d = records_[static_cast<std::size_t>(used)];
            const Arpa_typ& o = TargetTable[i];
            bool related = false;
            // A target of n's own radar and member kind would only take n's place back: n replaces it.
            if (o.kind == kKindRadar && t.kind == kKindRadar && RadarOfTarget(o) == RadarOfTarget(t) &&
                HasHeading(o) == HasHeading(t))
                continue;
            if (o.kind == kKindRadar) {
                const int ri = RadarOfTarget(o);
                const int ci = Correlation(o);
                related = (d.mmsi != 0 && LabelMmsi(o) == d.mmsi) ||
                          (!ttd_corr_is_target_num && ci != 0 && ci == d.correlation[ri]);
                if (!related && ttd_corr_is_target_num && ci != 0) {
                    // The number of the other target must name a member already in the record, the
                    // heading member if there is one and otherwise the plain one.
                    const int member = d.headingMember[ri] >= 0 ? d.headingMember[ri] : d.plainMember[ri];
                    related = member >= 0 && TargetTable[member].id == SourceBase(o) + ci;
                }
            } else if (o.kind == kKindAisVessel) {
                related = o.id == d.mmsi;
            }
            if (related)
                UpdateTarget(i, true);
        }
        // Comes last, so that the flags are worked out from the record with all related slots in
        // place.
        Recheck(records_[static_cast<std::size_t>(used)]);
    } catch (...) {
        // The next refresh rebuilds the indexes from the records.
    }
}

void target_connector::Refresh()
{
    try {
        idIndex_.clear();
        correlationIndex_[0].clear();
        correlationIndex_[1].clear();
        // Records are erased before the maps are filled, because each erase moves the later ones
        // down. After an erase i stays put, as it now points at the next record.
        for (std::size_t i = 0; i < records_.size();) {
            Recheck(records_[i]);
            if (IsEmpty(records_[i]))
                records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(i));
            else
                ++i;
        }
        for (std::size_t i = 0; i < records_.size(); ++i) {
            const target_connection_data& d = records_[i];
            const int index = static_cast<int>(i);
            if (d.mmsi != 0)
                idIndex_[d.mmsi] = index;
            for (int r = 0; r < 2; ++r) {
                if (!ttd_corr_is_target_num && d.correlation[r] != 0)
                    correlationIndex_[r][d.correlation[r]] = index;
                // The AIS member needs no entry of its own, since its id is the MMSI entered
                // above.
                for (int slot : {d.headingMember[r], d.plainMember[r]})
                    if (InUse(slot))
                        idIndex_[TargetTable[slot].id] = index;
            }
        }
    } catch (...) {
    }
}

// Steps from a slot to another member of its record, in the order of the members array and
// starting after the slot's own position. Returns -1 when the slot has no record or no member
// qualifies.
int target_connector::NextAssociated(int n) const
{
    if (!InUse(n))
        return -1;
    const int index = RecordOf(idIndex_, TargetTable[n].id);
    if (index < 0 || index >= static_cast<int>(records_.size()))
        return -1;
    const target_connection_data& d = records_[static_cast<std::size_t>(index)];
    const int members[5] = {d.headingMember[0], d.plainMember[0], d.headingMember[1], d.plainMember[1],
                            d.aisMember};
    const bool down[5] = {buttons.radar1, buttons.radar1, buttons.radar2, buttons.radar2, buttons.ais};
    int b = -1;
    for (int p = 0; p < 5; ++p)
        if (members[p] == n)
            b = p;
    // Each step tries the positions from c up to the last one whose button is down; it can run on past
    // the slot's own position, so the slot itself may come back.
    for (int step = 1; step <= 5; ++step) {
        const int c = (b + step + 5) % 5;
        if (c == b)
            break;
        // The first position from c on whose button is down decides this step: a member there is
        // returned, an empty place ends the step. With all buttons down and members at 0 and 4, a
        // start from 0 finds places 1 to 3 empty and returns the AIS member in step 4.
        for (int p = c; p < 5; ++p) {
            if (!down[p])
                continue;
            if (members[p] != -1)
                return members[p];
            break;
        }
    }
    return -1;
}

// A slot that is not a radar target is returned as its own answer. For a radar target the result
// is -1 if it has no record or the record has no AIS member.
int target_connector::AisTargetOf(int n) const
{
    if (!InUse(n))
        return -1;
    if (TargetTable[n].kind != kKindRadar)
        return n;
    const int index = RecordOf(idIndex_, TargetTable[n].id);
    if (index < 0 || index >= static_cast<int>(records_.size()))
        return -1;
    return records_[static_cast<std::size_t>(index)].aisMember;
}

// The map runs from number to target id, so setting a number already in use moves it to the new
// target. The number -2 removes instead, which needs a search by target id.
void target_connector::SetLabelNumber(int radar, int targetId, int number)
{
    if (radar < 0 || radar > 1)
        return;
    std::map<int, int>& index = labelNumberIndex_[radar];
    if (number != -2) {
        index[number] = targetId;
        return;
    }
    for (auto it = index.begin(); it != index.end(); ++it) {
        if (it->second == targetId) {
            index.erase(it);
            return;
        }
    }
}

int target_connector::TargetOfLabelNumber(int radar, int number) const
{
    if (radar < 0 || radar > 1)
        return -1;
    const auto it = labelNumberIndex_[radar].find(number);
    return it == labelNumberIndex_[radar].end() ? -1 : it->second;
}

bool IsAssociatedTargetShown(int n)
{
    if (n < 0 || n > kTargetSlots)
        return false;
    const Arpa_typ& t = TargetTable[n];
    const std::uint8_t f = t.assocFlags;
    if (f == 0)
        return true;
    const TargetSourceButtons& b = TargetTable.TargetConnector.buttons;
    const bool asAis = TargetTable.TargetConnector.show_ass_tgt_as_ais;
    const bool r1 = b.radar1, r2 = b.radar2, a = b.ais;
    auto any = [f](std::uint8_t bits) { return (f & bits) != 0; };
    // The tests below form a ranking in which a member is hidden by a higher one whose button is
    // down. With asAis set the order of flag bits is 0x01, 0x04, 0x10, 0x02, 0x08; otherwise it is
    // 0x02, 0x08, 0x01, 0x04, 0x10. For flags 0x11 with radar 1 down, the AIS target is hidden and
    // the radar target shown. The target's own button is not tested here.
    bool hidden = false;
    if (t.kind != kKindRadar) {
        hidden = asAis ? (r1 && any(0x01)) || (r2 && any(0x04)) : (r1 && any(0x03)) || (r2 && any(0x0C));
    } else {
        const bool radar2 = RadarOfTarget(t) == 1;
        const bool heading = HasHeading(t);
        if (!radar2 && heading)
            hidden = asAis ? false : (r1 && any(0x02)) || (r2 && any(0x08));
        else if (radar2 && heading)
            hidden = asAis ? r1 && any(0x01) : (r1 && any(0x03)) || (r2 && any(0x08));
        else if (!radar2)
            hidden = asAis ? (r1 && any(0x01)) || (r2 && any(0x04)) || (a && any(0x10)) : false;
        else
            hidden = asAis ? (r1 && any(0x03)) || (r2 && any(0x04)) || (a && any(0x10)) : r1 && any(0x02);
    }
    return !hidden;
}

// Copies the button states from the setup, since both NextAssociated and IsAssociatedTargetShown
// read only this copy.
void SyncTargetSourceButtons()
{
    TargetTable.TargetConnector.buttons = TargetSourceButtons{
        SetupParameters.arpa1_btn_down, SetupParameters.arpa2_btn_down, SetupParameters.ais_btn_down};
}

// Until this has run, the hooks do not reach the connector. The display hook copies the buttons
// before each test, so a button change takes effect at the next one.
void ConnectTargetConnector()
{
    TargetHooks.connectorUpdate = [](int slot, bool) { TargetTable.TargetConnector.UpdateTarget(slot); };
    TargetHooks.connectorRefresh = [] { TargetTable.TargetConnector.Refresh(); };
    TargetHooks.isAssociatedShown = [](int slot) {
        SyncTargetSourceButtons();
        return IsAssociatedTargetShown(slot);
    };
}
