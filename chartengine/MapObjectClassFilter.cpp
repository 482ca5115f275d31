#include "chartengine/MapObjectClassFilter.h"

#include <algorithm>
#include <iterator>

namespace {

// The runs of class codes that have flags: the feature, meta, collection and cartographic classes, the two
// inland-waterway runs, the further classes (53356 has none) and the unknown-object class.
struct ClassRun {
    std::int32_t first;
    std::int32_t last;
    int position; // flag position of `first`
};

constexpr ClassRun kRuns[] = {
    {1, 163, 0},         {300, 312, 163},     {400, 402, 176},     {500, 504, 179},     {17000, 17018, 184},
    {17050, 17065, 203}, {53351, 53355, 219}, {53357, 53358, 224}, {54000, 54000, 226},
};

static_assert(kRuns[std::size(kRuns) - 1].position == TMapObjectClassFilter::kClasses - 1);

} // namespace

int TMapObjectClassFilter::FlagIndex(std::int32_t classCode)
{
    // The feature classes are looked up directly; they are by far the most frequent.
    if (classCode >= 1 && classCode <= 163)
        return classCode - 1;
    for (const ClassRun& run : kRuns)
        if (classCode >= run.first && classCode <= run.last)
            return run.position + (classCode - run.first);
    return -1;
}

void TMapObjectClassFilter::Clear()
{
    std::fill(std::begin(flags), std::end(flags), 0);
}

std::int32_t TMapObjectClassFilter::Get(std::int32_t classCode) const
{
    const int index = FlagIndex(classCode);
    return index < 0 ? 0 : flags[index];
}

std::int32_t* TMapObjectClassFilter::FlagAddress(std::int32_t classCode)
{
    const int index = FlagIndex(classCode);
    return index < 0 ? &spare : &flags[index];
}

bool TMapObjectClassFilter::AnySet() const
{
    return std::any_of(std::begin(flags), std::end(flags), [](std::int32_t f) { return f != 0; });
}
