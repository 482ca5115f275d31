// Heights (or stream speeds) from harmonic constants, and the high and low waters between two instants.
// Instants are seconds since 1970-01-01 00:00 UTC. One thread at a time (the day's terms are cached).
#pragma once

#include <string>
#include <vector>

namespace ce::tide {

struct ConstituentModel;

struct HarmonicConstant {
    std::string name;       // constituent name, e.g. "M2"
    double amplitude = 0.0; // metres (knots for streams)
    double phase = 0.0;     // Greenwich phase lag in degrees
};

struct TideExtreme {
    double time = 0.0;
    double level = 0.0;
    bool high = false;
};

class HarmonicPredictor {
public:
    // Constants of constituents the predictor does not know are left out (see Unknown()).
    HarmonicPredictor(const std::vector<HarmonicConstant>& constants, double datumOffset);

    double LevelAt(double time) const;
    // High and low waters in [start, end), alternating, in time order, each to within a second; a rise and
    // fall of less than 3 cm (a stand of the tide) is no high and low water.
    std::vector<TideExtreme> Extremes(double start, double end) const;

    const std::vector<std::string>& Unknown() const { return unknown_; }
    bool Empty() const { return terms_.empty(); }

private:
    struct Term {
        const ConstituentModel* model;
        double amplitude;
        double phase;
    };
    struct Day {
        double start = -1.0;
        std::vector<double> amplitude, speed, argument; // argument at the day's start, radians
    };

    // Amplitude, speed and phase of every term for the UTC day holding `time`.
    const Day& DayOf(double time) const;
    double Slope(double time) const;

    std::vector<Term> terms_;
    std::vector<std::string> unknown_;
    double datumOffset_ = 0.0;
    mutable Day day_;
};

} // namespace ce::tide
