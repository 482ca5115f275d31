/*
 * Turns the object references found in one check area into danger records, and later orders the
 * two result lists. The merge runs per area and only appends, so the lists stay unsorted and may
 * hold repeats until the ordering step, meant for the end of the batch, removes them. Failure
 * markers travel among the danger references under fixed identifiers and become records with
 * pseudo classes.
 */
#include "safety/RouteResultMerge.h"

#include "chartengine/DangerClassification.h"
#include "common/DayCountDate.h"
#include "safety/DangerQuery.h"

#include <algorithm>
#include <cstring>
#include <tuple>

namespace {

// The same value in every byte makes the identifier independent of byte order, so it can be
// compared with one filled elsewhere.
GUID Filled(std::uint8_t byte)
{
    GUID id;
    std::memset(static_cast<void*>(&id), byte, sizeof id);
    return id;
}

// Piece 0 makes the record a turn. The class stays -1 until the caller or FillDangerObject sets
// it.
TDangerObject NewRecord(std::int32_t leg, std::int32_t piece)
{
    TDangerObject d;
    d.classCode = -1;
    d.foundTime = DayCountNow();
    d.leg = leg;
    d.piece = piece;
    d.isTurn = piece == 0;
    return d;
}

// Data4 is copied into a vector because tuples holding the bare array's pointer would compare
// addresses instead of bytes.
auto IdKey(const GUID& g)
{
    return std::make_tuple(g.Data1, g.Data2, g.Data3,
                           std::vector<std::uint8_t>(std::begin(g.Data4), std::end(g.Data4)));
}

} // namespace

GUID CheckFailedMarker()
{
    return Filled(0x09);
}

GUID TooManyResultsMarker()
{
    return Filled(0x08);
}

GUID NoChartMarker()
{
    return Filled(0x07);
}

void MergeRouteCheckResults(std::int32_t kind, std::int32_t leg, std::int32_t piece,
                            const ZoneDangerObjects* zone, int shipHeight, std::vector<goGUID>* references,
                            std::vector<TDangerObject>* contourList, std::vector<TDangerObject>* dangerList)
{
    // Leaving here keeps the references and their databases with the caller.
    if (!references || !contourList || !dangerList || (kind != kMergeContourList && kind != kMergeDangerList))
        return;
    for (goGUID& reference : *references) {
        if (kind == kMergeContourList) {
            if (!reference.database)
                continue;
            TDangerObject record = NewRecord(leg, piece);
            record.isContourResult = true;
            FillDangerObject(&record, reference);
            // The record must be filled first, since the depth text tested here comes from the
            // object.
            if (!PassesUnderneath(record.depthText, shipHeight)) {
                if (record.classCode == 53 || record.classCode == 135) {
                    // The flag is cleared along with the move because the leg order sorts on it.
                    record.isContourResult = false;
                    dangerList->push_back(std::move(record));
                } else {
                    contourList->push_back(std::move(record));
                }
            }
        } else if (reference.objectId == CheckFailedMarker()) {
            // Markers are recognised by identifier alone, before the database test that would
            // otherwise skip one without a database.
            TDangerObject record = NewRecord(leg, piece);
            record.classCode = kCheckFailureClass;
            dangerList->push_back(std::move(record));
        } else if (reference.objectId == TooManyResultsMarker()) {
            TDangerObject record = NewRecord(leg, piece);
            record.classCode = kTooManyObjectsClass;
            dangerList->push_back(std::move(record));
        } else if (reference.objectId == NoChartMarker()) {
            TDangerObject record = NewRecord(leg, piece);
            record.classCode = kNoChartClass;
            record.objectId = NoChartMarker();
            dangerList->push_back(std::move(record));
        } else if (reference.database) {
            TDangerObject record = NewRecord(leg, piece);
            FillDangerObject(&record, reference);
            // One sounding object can hold many points; without a zone or an entry in its map the
            // record's indices stay empty.
            if (record.classCode == 129 && zone) {
                const auto it = zone->pointIndices.find(reference.objectId);
                if (it != zone->pointIndices.end())
                    record.soundingIndices = it->second;
            }
            dangerList->push_back(std::move(record));
        }
        reference.database = nullptr;
    }
    references->clear();
}

bool DangerObjectLessByObject(const TDangerObject& a, const TDangerObject& b)
{
    return std::make_tuple(IdKey(a.objectId), a.leg, a.piece) <
           std::make_tuple(IdKey(b.objectId), b.leg, b.piece);
}

bool DangerObjectLessByLeg(const TDangerObject& a, const TDangerObject& b)
{
    // False sorts before true, so the negated flags put contour results and areas first within a
    // piece.
    return std::make_tuple(a.leg, a.piece, !a.isContourResult, !a.isArea, IdKey(a.objectId)) <
           std::make_tuple(b.leg, b.piece, !b.isContourResult, !b.isArea, IdKey(b.objectId));
}

void OrderRouteCheckResults(std::vector<TDangerObject>* contourList, std::vector<TDangerObject>* dangerList)
{
    for (std::vector<TDangerObject>* list : {dangerList, contourList}) {
        if (!list)
            continue;
        std::sort(list->begin(), list->end(), DangerObjectLessByObject);
        // std::unique compares neighbours only, so the sort by object, leg and piece must come
        // before it.
        list->erase(std::unique(list->begin(), list->end(), DangerObject_equal), list->end());
        std::sort(list->begin(), list->end(), DangerObjectLessByLeg);
    }
}
