// Regrouping of the datasets of several databases' queries by a fixed ranking, so that where charts of
// different databases overlap the better chart wins, whatever the database order.
#pragma once

#include "engine/IGeoDataSet.h"
#include "platform/com/Guid.h"
#include "platform/com/HResult.h"
#include "platform/com/Unknown.h"

#include <cstdint>
#include <vector>

struct IGeoDatabaseQuery;

// One dataset of a source query as the ranking sees it.
struct CM93v3_QueriesShuffle_dataset {
    std::uint32_t query = 0;    // index of the source query
    std::int32_t band = 0;      // usage band
    std::uint32_t scale = 0;    // compilation scale
    std::int32_t exclusion = 0; // non-zero: not an ENC
    std::int32_t typeCode = 0;  // 0xFFFF and -1: none
    std::uint8_t kind = 0;      // dataset property 4; 189 ranks as 0 in the first rule
    std::int32_t edition = 0;
    std::int32_t update = 0;
    GUID id{};
    RefPtr<IGeoDataSet> dataset;

    bool IsEnc() const { return exclusion == 0 && typeCode != 0xFFFF && typeCode != -1; }
};

// True when a ranks before b.
bool QueriesShuffleRanksBefore(const CM93v3_QueriesShuffle_dataset& a, const CM93v3_QueriesShuffle_dataset& b,
                               std::uint32_t minScale, bool mixed);

// Reads the datasets of the executed source queries, ranks them and makes one new query per run of
// consecutive datasets of one database. S_OK when regrouped; S_FALSE when the output is the input (also for
// no input); E_FAIL when the sources hold no dataset; E_POINTER for a null output. On failure the output is
// empty.
HRESULT CM93v3_QueriesShuffle(const std::vector<IGeoDatabaseQuery*>& sources,
                              std::vector<RefPtr<IGeoDatabaseQuery>>* output, std::uint32_t minScale,
                              bool mixed);
