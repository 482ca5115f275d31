// The simulated autopilot: takes the track-control and heading sentences the display sends and answers with
// its status once a second, in the ANZ dialect (its IEC 62065 edition 2 identification included).
#pragma once

#include "devtools/simpty/SimulatorSentence.h"

#include <string>

namespace autopilotsim {

class Autopilot {
public:
    // The characters the display sent; every complete line is acted on.
    void Take(const std::string& bytes);
    // The status sentences of one second: the mode, and the course it steers to once it has one.
    std::string Status() const;

    char Mode() const { return mode_; }
    // The heading the autopilot steers to; negative while it has none.
    double OrderedHeading() const { return orderedHeading_; }
    double Lane() const { return lane_; }
    int Lines() const { return lines_; }

private:
    void Line(const std::string& line);

    std::string pending_;
    char mode_ = 'C'; // 'C' heading control, 'T' track control
    double orderedHeading_ = -1.0;
    double lane_ = -1.0;
    int lines_ = 0;
};

// "$<body>*hh\r\n".
using simpty::WithChecksum;

} // namespace autopilotsim
