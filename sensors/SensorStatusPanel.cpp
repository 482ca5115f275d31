// The sensor status of the own-ship panel.
#include "sensors/SensorStatusPanel.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kBitSensor2 = 0x400;
constexpr int kBitMissing = 0x800;

struct Lines {
    std::string text;
    bool bad = false;
    // Joins the lines with line breaks, without one in front of the first. One bad line marks the
    // whole hint bad, and later good lines do not undo that.
    void Add(const char* line, bool isBad)
    {
        if (!text.empty())
            text += "\n";
        text += line;
        bad = bad || isBad;
    }
    // A hint without lines still gets a text, and it is not bad because no line set the flag.
    PanelHint Hint() const { return {text.empty() ? "No integrity info" : text, bad}; }
};

// Adds up to two lines, integrity first. Letters other than those tested, a zero included, add
// nothing, so a sensor that reports neither leaves the hint as it was.
void AddIntegrity(Lines& lines, char integrity, char plausibility)
{
    switch (integrity) {
    case 'D':
        lines.Add("Integrity doubtful", true);
        break;
    case 'F':
        lines.Add("Integrity check failed", true);
        break;
    case 'P':
        lines.Add("Integrity check passed", false);
        break;
    default:
        break;
    }
    if (plausibility == 'A')
        lines.Add("Plausible", false);
    else if (plausibility == 'V')
        lines.Add("Not plausible", true);
}

} // namespace

SensorPanelView BuildSensorPanel(const SensorPanelState& state, const char* letters, const SensorCoverage& c,
                                 bool position1Present)
{
    SensorPanelView v;
    // Fix text.
    if (!state.positionReceived || state.fixQuality == 0) {
        // Data that arrived with fix quality 0 reads "error"; no data at all reads "missing".
        // Nothing is cleared here, so a 0x400 set earlier stays beside the new 0x800.
        v.satellites = state.positionReceived ? "error" : "missing";
        v.bitsToSet = kBitMissing;
        v.position1Present = position1Present;
    } else if (!state.sensor1Lost) {
        // A fix that comes without a satellite count shows "OK" instead of "0 sats".
        if (state.satellites < 1) {
            v.satellites = "OK";
        } else {
            char text[24];
            std::snprintf(text, sizeof text, "%d sats", state.satellites);
            v.satellites = text;
        }
        v.bitsToClear = ~0x3FF; // 0x400, 0x800 and all higher bits
        v.position1Present = true;
    } else {
        v.satellites = "sens 2";
        // Clearing comes before setting, so 0x800 goes and 0x400 is set again in the same step.
        // Bits 0 to 9 are left as they are.
        v.bitsToClear = ~0x3FF;
        v.bitsToSet = kBitSensor2;
        v.position1Present = false;
    }
    // Independent of the fix text above, so the hint can also appear beside "missing" or "error".
    if (state.hdop > 0.0) {
        char text[32];
        std::snprintf(text, sizeof text, "hdop: %.1f", state.hdop);
        v.satellitesHint = text;
    }

    // Position.
    Lines position;
    // Remembers a bad navigation status apart from the hint's own flag, which a non-continuous
    // source or a failed integrity check sets too.
    bool statusBad = false;
    switch (state.navigationStatus) {
    case 'C':
        position.Add("Nav.status: Caution", true);
        statusBad = true;
        break;
    case 'S':
        position.Add("Nav.status: Safe", false);
        break;
    case 'U':
        position.Add("Nav.status: Unsafe", true);
        statusBad = true;
        break;
    case 'V':
        position.Add("Nav.status not valid", true);
        statusBad = true;
        break;
    default:
        break;
    }
    if (!state.continuous)
        position.Add("Non-continuous source", true);
    // With dead reckoning selected, either sensor's report will do; otherwise only that of the
    // selected sensor counts.
    const bool positionCovered = (c.selectedSensor == 0 && c.position1) ||
                                 (c.selectedSensor == 1 && c.position2) ||
                                 (c.selectedSensor == 2 && (c.position1 || c.position2));
    if (positionCovered) {
        // The letters do not say which sensor they belong to, so under dead reckoning a line names
        // it first. Sensor 1 is named when both are covered.
        if (c.selectedSensor == 2)
            position.Add(c.position1 ? "Position 1:" : "Position 2:", false);
        AddIntegrity(position, letters[kIntPosition], letters[kIntPosition + 1]);
    }
    v.position = position.Hint();
    // "OK" must not stand beside a bad navigation status. A satellite count, "sens 2", "error" and
    // "missing" stay.
    if (statusBad && v.satellites == "OK")
        v.satellites.clear();

    // Course and speed over ground.
    Lines course;
    // An age of 1 or more counts as fresh here, and 0 as no current data.
    const bool fresh1 = c.ageCogSog1 >= 1, fresh2 = c.ageCogSog2 >= 1;
    bool courseBuilt = false;
    // The branches only decide whether the letters are shown; all of them lead to the same pair.
    // Sensor 2 also stands in when sensor 1 is not fresh. If neither is fresh, the report is still
    // shown, with a line naming its sensor.
    if (c.selectedSensor == 0 && fresh1 && c.cogSog1) {
        courseBuilt = true;
    } else if ((c.selectedSensor == 1 || !fresh1) && fresh2 && c.cogSog2) {
        courseBuilt = true;
    } else if (!fresh1 && !fresh2 && (c.cogSog1 || c.cogSog2)) {
        courseBuilt = true;
        course.Add(c.cogSog1 ? "COG/SOG 1:" : "COG/SOG 2:", false);
    }
    if (courseBuilt)
        AddIntegrity(course, letters[kIntCogSog], letters[kIntCogSog + 1]);
    v.course = course.Hint();

    // Heading.
    Lines heading;
    const bool h1 = c.ageHeading1 >= 1, h2 = c.ageHeading2 >= 1;
    bool headingBuilt = false;
    // Unlike course, this ignores the selected sensor. A fresh heading 1 that the report does not
    // cover blocks heading 2, so the hint then says there is no integrity info.
    if (h1 && c.heading1) {
        headingBuilt = true;
    } else if (!h1 && h2 && c.heading2) {
        headingBuilt = true;
    } else if (!h1 && !h2 && (c.heading1 || c.heading2)) {
        headingBuilt = true;
        heading.Add(c.heading1 ? "Heading 1:" : "Heading 2:", false);
    }
    if (headingBuilt)
        AddIntegrity(heading, letters[kIntHeading], letters[kIntHeading + 1]);
    v.heading = heading.Hint();

    // Speed through the water.
    Lines stw;
    // No age is tested for the speed log: coverage alone decides. The mode line comes before the
    // integrity lines.
    if (c.speedLog) {
        switch (letters[kIntStwMode]) {
        case 'E':
            stw.Add("Estimated", true);
            break;
        case 'M':
            stw.Add("Manual input", true);
            break;
        case 'W':
            stw.Add("Measured", false);
            break;
        default:
            break;
        }
        AddIntegrity(stw, letters[kIntStw], letters[kIntStw + 1]);
    }
    v.stw = stw.Hint();

    Lines depth;
    if (c.ageDepth >= 1 && c.depth)
        AddIntegrity(depth, letters[kIntDepth], letters[kIntDepth + 1]);
    v.depth = depth.Hint();

    Lines time;
    // Dead reckoning never shows time integrity, even when a position sensor is covered.
    if ((c.selectedSensor == 0 && c.position1) || (c.selectedSensor == 1 && c.position2))
        AddIntegrity(time, letters[kIntTime], letters[kIntTime + 1]);
    v.time = time.Hint();
    return v;
}

bool SensorStatusPanel::NeedsRebuild(const SensorPanelState& state, const char* letters)
{
    // Both buffers are compared over all 13 letters, zeros included, so the caller must pass at
    // least that many characters; they need no terminator.
    if (state == seen_ && std::memcmp(letters, seenLetters_, kIntegrityLetterCount) == 0)
        return false;
    // From here on the same values return false, so a caller that gets true has to rebuild at once
    // or the change is not shown.
    seen_ = state;
    std::memcpy(seenLetters_, letters, kIntegrityLetterCount);
    return true;
}

void SensorStatusPanel::ResetSeen()
{
    seen_ = SensorPanelState{};
    seen_.sensor1Lost = seen_.sensor2Lost = true;
    seen_.navigationStatus = ' ';
    seen_.continuous = true;
    std::memset(seenLetters_, 0, sizeof seenLetters_);
}
