// The level is the datum offset plus the sum of f·A·cos(V + u − G) over the constituents. V, u and f are
// taken once per UTC day (V at the day's start, moved on with the constituent's speed; u and f at noon,
// as they change by far less than a hundredth of a percent in a day).
#include "engine/tide/HarmonicPredictor.h"

#include "engine/tide/TideConstituents.h"

#include <cmath>

namespace ce::tide {

namespace {

constexpr double kRad = 3.14159265358979323846 / 180.0;
constexpr double kDay = 86400.0;
// Slope sign changes are looked for at this spacing; tides turn at most every few hours.
constexpr double kScanStep = 600.0;
// A rise and fall smaller than this is a stand of the tide, not a high and a low water (tide tables
// leave such wiggles out).
constexpr double kStand = 0.03;

// Removes the adjacent high and low water with the smallest difference while it is below kStand; the
// waters keep alternating.
void RemoveStands(std::vector<TideExtreme>& waters)
{
    for (;;) {
        std::size_t best = waters.size();
        double smallest = kStand;
        for (std::size_t k = 0; k + 1 < waters.size(); ++k) {
            const double d = std::abs(waters[k].level - waters[k + 1].level);
            if (d < smallest) {
                smallest = d;
                best = k;
            }
        }
        if (best == waters.size())
            return;
        waters.erase(waters.begin() + static_cast<std::ptrdiff_t>(best),
                     waters.begin() + static_cast<std::ptrdiff_t>(best) + 2);
    }
}

} // namespace

HarmonicPredictor::HarmonicPredictor(const std::vector<HarmonicConstant>& constants, double datumOffset)
    : datumOffset_(datumOffset)
{
    for (const HarmonicConstant& c : constants) {
        if (c.amplitude == 0.0)
            continue;
        if (const ConstituentModel* model = FindConstituent(c.name))
            terms_.push_back({model, c.amplitude, c.phase});
        else
            unknown_.push_back(c.name);
    }
}

const HarmonicPredictor::Day& HarmonicPredictor::DayOf(double time) const
{
    const double start = std::floor(time / kDay) * kDay;
    if (day_.start == start)
        return day_;
    const Astronomy atStart = AstronomyAt(start);
    const Astronomy atNoon = AstronomyAt(start + kDay / 2.0);
    Day day;
    day.start = start;
    for (const Term& term : terms_) {
        const NodalCorrection node = NodalCorrectionOf(*term.model, atNoon);
        day.amplitude.push_back(term.amplitude * node.f);
        day.speed.push_back(ConstituentSpeed(*term.model, atStart) * kRad / 3600.0);
        day.argument.push_back(
            std::remainder(EquilibriumArgument(*term.model, atStart) + node.u - term.phase, 360.0) * kRad);
    }
    day_ = std::move(day);
    return day_;
}

double HarmonicPredictor::LevelAt(double time) const
{
    const Day& day = DayOf(time);
    const double dt = time - day.start;
    double level = datumOffset_;
    for (std::size_t k = 0; k < day.amplitude.size(); ++k)
        level += day.amplitude[k] * std::cos(day.speed[k] * dt + day.argument[k]);
    return level;
}

double HarmonicPredictor::Slope(double time) const
{
    const Day& day = DayOf(time);
    const double dt = time - day.start;
    double slope = 0.0;
    for (std::size_t k = 0; k < day.amplitude.size(); ++k)
        slope -= day.amplitude[k] * day.speed[k] * std::sin(day.speed[k] * dt + day.argument[k]);
    return slope;
}

std::vector<TideExtreme> HarmonicPredictor::Extremes(double start, double end) const
{
    std::vector<TideExtreme> result;
    if (terms_.empty() || !(end > start))
        return result;
    double t0 = start;
    double s0 = Slope(t0);
    while (t0 < end) {
        const double t1 = std::min(t0 + kScanStep, end);
        const double s1 = Slope(t1);
        if ((s0 > 0.0 && s1 <= 0.0) || (s0 < 0.0 && s1 >= 0.0)) {
            // Bisection on the slope's sign to well under a second.
            double a = t0;
            double b = t1;
            const bool rising = s0 > 0.0;
            while (b - a > 0.1) {
                const double m = 0.5 * (a + b);
                if ((Slope(m) > 0.0) == rising)
                    a = m;
                else
                    b = m;
            }
            const double t = 0.5 * (a + b);
            if (t >= start && t < end)
                result.push_back({t, LevelAt(t), rising});
        }
        t0 = t1;
        s0 = s1;
    }
    RemoveStands(result);
    return result;
}

} // namespace ce::tide
