// The chart view's scale rule for the cells of a picture.
#include "engine/core/ScaleLevels.h"

#include "engine/core/Catalogue.h"
#include "engine/core/DatabaseState.h"
#include "engine/core/GeoDatabase.h"

#include <algorithm>
#include <numeric>
#include <tuple>

namespace ce {

// Orders by band first, then scale number, so smaller scale numbers come earlier within a band; on
// a full tie, neither level precedes the other.
bool ScaleLevelBefore(const ScaleLevel& a, const ScaleLevel& b)
{
    return std::tie(a.band, a.scale, a.enc, a.detailedProduct) <
           std::tie(b.band, b.scale, b.enc, b.detailedProduct);
}

// Returns indices into found, not copies, so they are valid only for that same vector.
std::vector<std::size_t> KeptScaleLevels(const std::vector<ScaleLevel>& found)
{
    // A level suppressed earlier in the walk no longer suppresses others.
    std::vector<bool> suppressed(found.size(), false);
    for (std::size_t i = 0; i < found.size(); ++i)
        for (std::size_t j = 0; j < found.size(); ++j) {
            const ScaleLevel& a = found[i];
            const ScaleLevel& b = found[j];
            if (b.band != a.band || suppressed[j])
                continue;
            // Within a band, an enc level removes a non-enc one at any scale; otherwise the
            // smaller scale number wins, but a non-enc level never removes an enc one. Equal
            // levels both stay.
            if ((b.enc && !a.enc) || ((!a.enc || b.enc) && b.scale < a.scale)) {
                suppressed[i] = true;
                break;
            }
        }
    std::vector<std::size_t> order(found.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return ScaleLevelBefore(found[a], found[b]); });
    std::vector<std::size_t> kept;
    for (std::size_t i : order)
        if (!suppressed[i])
            kept.push_back(i);
    return kept;
}

std::uint32_t LowerQueryScale(std::uint32_t g, std::uint32_t e, const std::vector<ScaleLevel>& levels,
                              std::uint32_t* minScale)
{
    std::uint32_t lower = static_cast<std::uint32_t>(e * 0.8333333333333334);
    std::uint32_t m = 0xFFFFFFFFu, u = 0xFFFFFFFFu, b = 1;
    for (const ScaleLevel& l : levels) {
        // Without an enc level m keeps its maximum, and minScale receives 0x7FFFFFFF.
        if (l.enc)
            m = std::min(m, l.scale);
        // A level exactly at g counts as the coarser neighbour, making v 1, so the plain rule
        // stands.
        if (l.scale >= g)
            u = std::min(u, l.scale);
        else
            b = std::max(b, l.scale);
    }
    if (!levels.empty()) {
        // The next more detailed chart scale, when the display scale lies closer to it than to the next
        // coarser.
        const double w = static_cast<double>(g) / b, v = static_cast<double>(u) / g;
        // With g and e 30000 and levels 20000 and 50000, w is 1.5 and v about 1.67, so lower
        // becomes 20000 instead of 25000.
        if (w < v && w < 2.5)
            lower = static_cast<std::uint32_t>(e / w);
    }
    if (minScale)
        *minScale = m >> 1;
    return lower;
}

std::vector<ScaleLevel> ScaleLevelsAt(const GeoDatabase& database, const GeoPoint& at)
{
    std::vector<ScaleLevel> found;
    const auto state = database.State();
    if (!state || !state->catalogue)
        return found;
    const GeoRect point{at.lon, at.lat, at.lon, at.lat};
    // Every level is added as enc, so only the smallest scale number in each band survives below.
    for (const CatalogueEntry& e : state->catalogue->entries)
        if (e.row.layer == 0 && e.row.compilationScale > 0 && e.CoverageMeets(point))
            found.push_back({e.row.usageBand, e.row.compilationScale, true, false});
    std::vector<ScaleLevel> kept;
    for (std::size_t i : KeptScaleLevels(found))
        kept.push_back(found[i]);
    return kept;
}

// Passing g as both scales makes the division by w land on the chosen chart scale itself, give or
// take truncation.
std::uint32_t LowerQueryScaleAt(const GeoDatabase& database, const GeoPoint& at, std::uint32_t g)
{
    const std::vector<ScaleLevel> levels = ScaleLevelsAt(database, at);
    // Without charts at the position the view keeps its plain rule.
    return LowerQueryScale(g, g, levels, nullptr);
}

} // namespace ce
