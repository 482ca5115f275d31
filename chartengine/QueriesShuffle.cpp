/*
 * Ranks the datasets of several queries against each other and builds new queries that follow the
 * ranking. CM93v3_QueriesShuffle reads each usable dataset into a record tagged with the index of
 * its source, sorts the records through Compare, then makes one query for each stretch of
 * neighbours from the same source. If the sorted records still follow the source order, the input
 * queries are handed back instead. Compare applies its rules in turn, and the first one that
 * decides wins.
 */
#include "chartengine/QueriesShuffle.h"

#include "chartengine/DatasetFields.h"
#include "engine/IGeoDataSet.h"
#include "engine/IGeoDataSetIterator.h"
#include "engine/IGeoDatabase.h"
#include "engine/IGeoDatabaseQuery.h"

#include <QString>

#include <algorithm>

namespace {

// -1: a first, 1: b first, 0: undecided.
int ByTolerance(const CM93v3_QueriesShuffle_dataset& a, const CM93v3_QueriesShuffle_dataset& b)
{
    // The smaller scale number goes first, but only when it is under about 80 percent of the
    // other. 40000 against 60000 is decided (limit 48000); 50000 against 60000 is not, and the
    // next rule is asked.
    if (a.scale < static_cast<std::uint32_t>(b.scale * 0.8))
        return -1;
    if (static_cast<std::uint32_t>(a.scale * 0.8) > b.scale)
        return 1;
    return 0;
}

int ByBandDescending(const CM93v3_QueriesShuffle_dataset& a, const CM93v3_QueriesShuffle_dataset& b)
{
    return a.band == b.band ? 0 : (a.band > b.band ? -1 : 1);
}

int ByKind(const CM93v3_QueriesShuffle_dataset& a, const CM93v3_QueriesShuffle_dataset& b)
{
    return a.kind == b.kind ? 0 : (a.kind < b.kind ? -1 : 1);
}

int Compare(const CM93v3_QueriesShuffle_dataset& a, const CM93v3_QueriesShuffle_dataset& b,
            std::uint32_t minScale, bool mixed)
{
    // Kinds from 100 up rank behind all others, before any other rule is looked at; 189 counts as
    // 0 here but keeps its own number in ByKind.
    const auto high = [](std::uint8_t k) { return (k == 189 ? 0 : k) >= 100; };
    if (high(a.kind) != high(b.kind))
        return high(a.kind) ? 1 : -1;
    int r = 0;
    if (a.IsEnc() && b.IsEnc()) {
        if ((r = ByTolerance(a, b)) || (r = ByKind(a, b)))
            return r;
    } else if (!a.IsEnc() && !b.IsEnc()) {
        // `mixed` swaps the usage band for the scale tolerance as the first rule between two
        // non-ENC datasets.
        if ((r = mixed ? ByTolerance(a, b) : ByBandDescending(a, b)) || (r = ByKind(a, b)))
            return r;
        // Settles the near scales that the tolerance left open, and differing scales within one
        // band.
        if (a.scale != b.scale)
            return a.scale < b.scale ? -1 : 1;
    } else {
        // An ENC beats a non-ENC whose scale number is minScale or more. Below minScale the other
        // can win by band or tolerance and then by kind; a tie still goes to the ENC. With
        // minScale 0 the ENC wins whenever this branch is reached.
        const int encFirst = a.IsEnc() ? -1 : 1;
        const CM93v3_QueriesShuffle_dataset& other = a.IsEnc() ? b : a;
        if (other.scale >= minScale)
            return encFirst;
        if ((r = mixed ? ByTolerance(a, b) : ByBandDescending(a, b)) || (r = ByKind(a, b)))
            return r;
        return encFirst;
    }
    // Higher edition first, then higher update, then the earlier source. Two records of one source
    // may still tie, and the stable sort keeps those in reading order.
    if (a.edition != b.edition)
        return a.edition > b.edition ? -1 : 1;
    if (a.update != b.update)
        return a.update > b.update ? -1 : 1;
    if (a.query != b.query)
        return a.query < b.query ? -1 : 1;
    return 0;
}

} // namespace

bool QueriesShuffleRanksBefore(const CM93v3_QueriesShuffle_dataset& a, const CM93v3_QueriesShuffle_dataset& b,
                               std::uint32_t minScale, bool mixed)
{
    return Compare(a, b, minScale, mixed) < 0;
}

HRESULT CM93v3_QueriesShuffle(const std::vector<IGeoDatabaseQuery*>& sources,
                              std::vector<RefPtr<IGeoDatabaseQuery>>* output, std::uint32_t minScale,
                              bool mixed)
{
    if (!output)
        return E_POINTER;
    output->clear();
    if (sources.empty())
        return S_FALSE;
    const auto unchanged = [&] {
        for (IGeoDatabaseQuery* q : sources)
            output->push_back(RefPtr<IGeoDatabaseQuery>(q));
        return S_FALSE;
    };
    // With one source there is nothing to interleave, so its datasets aren't even read.
    if (sources.size() == 1)
        return unchanged();

    std::vector<CM93v3_QueriesShuffle_dataset> records;
    for (std::uint32_t i = 0; i < sources.size(); ++i) {
        RefPtr<IGeoDataSetIterator> it;
        if (!sources[i] || FAILED(sources[i]->GetDataSetIterator(it.Put())) || !it)
            continue;
        // The iterator may have been moved already; reading has to start at the first dataset.
        it->Reset();
        IGeoDataSet* raw = nullptr;
        while (it->NextDataSets(1, &raw, nullptr) == S_OK && raw) {
            // Attach takes over the reference NextDataSets handed out, so the dataset is released
            // on every `continue` below.
            RefPtr<IGeoDataSet> ds = RefPtr<IGeoDataSet>::Attach(raw);
            raw = nullptr;
            CM93v3_QueriesShuffle_dataset r;
            r.query = i;
            Variant kind, update;
            if (SUCCEEDED(ds->GetProperty(4, &kind)))
                r.kind = static_cast<std::uint8_t>(kind.ToInt64(0));
            DatasetFields f;
            // Datasets whose fields can't be read, or whose state code is neither below 3 nor 189,
            // get no record and so are missing from regrouped queries. When the input is returned
            // unchanged, its queries still contain them.
            if (!f.Read(ds.Get()))
                continue;
            if (!(f.stateCode < 3 || f.stateCode == 189))
                continue;
            r.band = f.band;
            r.scale = f.scale;
            r.exclusion = f.marker;
            r.typeCode = f.typeCode;
            r.edition = f.edition;
            r.update = f.update;
            // Property 2 replaces the update number from the fields only when it has exactly this
            // type.
            if (SUCCEEDED(ds->GetProperty(2, &update)) && update.vt == VT_UI4)
                r.update = static_cast<std::int32_t>(update.ulVal);
            ds->GetIdentifier(&r.id);
            r.dataset = ds;
            records.push_back(std::move(r));
        }
    }
    if (records.empty())
        return E_FAIL;
    // The ranking is not a strict order (the scale tolerance), so a sort that never leaves its range.
    std::stable_sort(records.begin(), records.end(), [&](const auto& a, const auto& b) {
        return QueriesShuffleRanksBefore(a, b, minScale, mixed);
    });
    // Only the order of the sources counts here. Source indexes 0, 0, 1 return the input, even if
    // datasets changed places within source 0; 0, 1, 0 lead to regrouping.
    if (std::is_sorted(records.begin(), records.end(),
                       [](const auto& a, const auto& b) { return a.query < b.query; }))
        return unchanged();

    // One source can yield several queries: indexes 0, 0, 1, 0 give three, with two, one and one
    // datasets.
    for (std::size_t start = 0; start < records.size();) {
        std::size_t end = start;
        while (end < records.size() && records[end].query == records[start].query)
            ++end;
        RefPtr<IGeoDatabase> db;
        RefPtr<IGeoDatabaseQuery> q;
        if (FAILED(sources[records[start].query]->GetDatabase(db.Put())) || !db ||
            FAILED(db->CreateQuery(q.Put())) || !q) {
            // Drops the queries already made for earlier runs, so no partial result gets out.
            output->clear();
            return E_FAIL;
        }
        std::vector<Variant> ids;
        for (std::size_t k = start; k < end; ++k)
            ids.push_back(Variant::Bstr(QString::fromStdString(records[k].id.ToString()).toStdU16String()));
        // SetParams gets two arrays of equal length, one entry of 1 for each identifier.
        std::vector<std::int32_t> include(ids.size(), 1);
        const auto n = static_cast<std::int32_t>(ids.size());
        if (FAILED(q->SetParams(ids.data(), include.data(), n, n))) {
            output->clear();
            return E_FAIL;
        }
        output->push_back(q);
        start = end;
    }
    return S_OK;
}
