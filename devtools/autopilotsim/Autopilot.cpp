// The simulated autopilot.
#include "devtools/autopilotsim/Autopilot.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace autopilotsim {

namespace {

// The comma-separated fields of a sentence, its checksum cut off.
std::vector<std::string> Fields(const std::string& line)
{
    // Without a '*' the find gives npos and the whole line is kept.
    const std::string body = line.substr(0, line.find('*'));
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = body.find(',', start);
        // On the last round `comma` is npos and the length reaches past the end, so substr takes
        // the rest. At least one field is therefore returned, even for an empty body, and Line()
        // can read f[0] unchecked.
        fields.push_back(body.substr(start, comma - start));
        if (comma == std::string::npos)
            return fields;
        start = comma + 1;
    }
}

// Callers pass the current value as the fallback, so a missing or empty field leaves it unchanged.
double Number(const std::vector<std::string>& f, std::size_t i, double fallback)
{
    if (i >= f.size() || f[i].empty())
        return fallback;
    return std::atof(f[i].c_str());
}

} // namespace

void Autopilot::Take(const std::string& bytes)
{
    // A read may end in the middle of a line; the unfinished part waits here for the next call.
    pending_ += bytes;
    for (std::size_t end; (end = pending_.find('\n')) != std::string::npos;) {
        std::string line = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] == '$')
            Line(line);
    }
    // A line that never ends is not kept for ever.
    if (pending_.size() > 4096)
        pending_.clear();
}

// The mode decides which sentence may set the heading: $EIAPB only in 'T', $IIHSC only in 'C'.
// Field numbers count the sentence name as 0.
void Autopilot::Line(const std::string& line)
{
    ++lines_;
    const std::vector<std::string> f = Fields(line);
    const std::string& name = f[0];
    if (name == "$PANZCRQ" && f.size() > 1) {
        if (f[1] == "T")
            mode_ = 'T';
        else if (f[1] == "C")
            mode_ = 'C';
    } else if (name == "$EIAPB" && mode_ == 'T') {
        // The course to steer towards the route.
        orderedHeading_ = Number(f, 11, orderedHeading_);
    } else if (name == "$IIHSC" && mode_ == 'C') {
        orderedHeading_ = Number(f, 1, orderedHeading_);
    } else if (name == "$EIHTD") {
        lane_ = Number(f, 11, lane_);
    }
}

std::string Autopilot::Status() const
{
    std::string status = "PANZSTA,";
    status += mode_;
    status += ",A,,,,A,,62065ED2,1";
    std::string out = WithChecksum(status);
    // The heading starts at -1, so the second sentence is left out until one has been ordered.
    if (orderedHeading_ >= 0.0) {
        char body[40];
        std::snprintf(body, sizeof body, "IICTS,%.1f", orderedHeading_);
        out += WithChecksum(body);
    }
    return out;
}

} // namespace autopilotsim
