// The autopilot's status sentences.
#include "sensors/AutopilotStatus.h"

#include "sensors/DispatcherHandlers.h"
#include "sensors/FieldScan.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/SensorAlertHooks.h"
#include "sensors/SensorDataAge.h"
#include "sensors/TrackControlState.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// Turns the autopilot's sentences into shared track-control state and main-window changes.
// HandleAutopilotSentence picks a handler by code; the two kinds of status report are reduced to
// one state letter through SetAutopilotState, and caption and buttons follow through the hooks.
// Other handlers store course, rate of turn and rudder. What a status does depends on the state
// left by the one before and on running request countdowns, so sentences must be handled in order
// of arrival.
constexpr int kAutopilotDataSeconds = 20;

void ShowMode(const char* caption, int highlight)
{
    // Stored before the hook runs, because the hook draws the caption in the colours of this
    // value.
    TrackControl.AutopilotPanelHighlight = highlight;
    if (DispatcherHandlers.AutopilotHooks.showMode)
        DispatcherHandlers.AutopilotHooks.showMode(caption);
}

void EnableTrack(bool on)
{
    if (DispatcherHandlers.AutopilotHooks.enableTrack)
        DispatcherHandlers.AutopilotHooks.enableTrack(on);
}

bool RouteMonitored()
{
    // Without a hook no route counts as monitored, so HandlePessd keeps Track disabled.
    return DispatcherHandlers.AutopilotHooks.routeMonitored &&
           DispatcherHandlers.AutopilotHooks.routeMonitored();
}

bool InRouteTurn()
{
    return DispatcherHandlers.AutopilotHooks.inTurn && DispatcherHandlers.AutopilotHooks.inTurn();
}

void EnableHeading(bool on)
{
    if (DispatcherHandlers.AutopilotHooks.enableHeading)
        DispatcherHandlers.AutopilotHooks.enableHeading(on);
}

void HeadingCommand()
{
    if (DispatcherHandlers.AutopilotHooks.headingCommand)
        DispatcherHandlers.AutopilotHooks.headingCommand();
}

void ShowWindow(bool shown)
{
    if (DispatcherHandlers.AutopilotHooks.showAutopilotWindow)
        DispatcherHandlers.AutopilotHooks.showAutopilotWindow(shown);
}

// Field n (0 = the address) of a blank-separated line; empty when missing.
std::string Field(const char* line, int n)
{
    // Steps over n single blanks, so two blanks in a row enclose an empty field: in "A  B" field 1
    // is empty and field 2 is "B".
    const char* p = line;
    for (int i = 0; i < n; ++i) {
        p = std::strchr(p, ' ');
        if (!p)
            return {};
        ++p;
    }
    const char* end = std::strchr(p, ' ');
    return end ? std::string(p, end) : std::string(p);
}

// The ESS autopilot's five status letters.
int HandlePessd(const SentenceContext& c)
{
    char s[5] = {};
    for (int i = 0; i < 5; ++i) {
        const std::string f = Field(c.line, 9 + i);
        // One missing letter drops the whole sentence before any state or data age is touched.
        if (f.empty())
            return 0;
        s[i] = f[0];
    }
    MarkSensorData(kAgeAutopilotStatus, kAutopilotDataSeconds);
    TrackControl.EssReportedMode = s[1];
    // While an operator's request is still counting down, Track stays disabled below.
    const bool requestPending =
        TrackControl.TrackRequestCountdown > 0 || TrackControl.HeadingRequestCountdown > 0;
    const std::string letters(s, 5);
    std::string caption;
    // Hand steering is tested first, so it wins over whatever the second letter says. Letters
    // matching no branch leave the state letter alone and pass a null caption.
    if (s[0] == 'H') {
        caption = "HAND";
        SetAutopilotState('H');
    } else if (s[1] == 'L') {
        char state = 'C';
        if (TrackControl.TrackRequestCountdown > 0)
            caption = "'GO TO TRACK'";
        else if (s[2] == 'G')
            caption = "HEADING";
        else if (s[2] == 'R')
            caption = "RADIUS";
        else if (s[2] == 'A')
            caption = "RATE";
        else {
            // An unknown third letter shows the raw letters and sets 'V' instead of claiming
            // heading control.
            caption = letters;
            state = 'V';
        }
        SetAutopilotState(state);
    } else if (s[1] == 'R') {
        // The autopilot already reports 'R' while the track request still runs, so the countdown
        // is set back to 10 with each such sentence.
        if (TrackControl.TrackRequestCountdown > 0)
            TrackControl.TrackRequestCountdown = 10;
        if (s[4] == 'C') {
            caption = "Mode change";
            SetAutopilotState('C');
        } else {
            caption = InRouteTurn() ? "TRACK TURN" : "TRACK HEADING";
            SetAutopilotState('T');
        }
    }
    ShowMode(caption.empty() ? nullptr : caption.c_str(), s[1] == 'R' && s[4] == 'T' ? 1 : 0);
    // Track is offered only from these two letter groups, with a monitored route, no recorded stop
    // reason and no request running.
    EnableTrack((letters == "ALGIC" || letters == "ALRIC") && RouteMonitored() &&
                TrackControl.TrackControlStopReason == 0 && !requestPending);
    EnableHeading(s[0] == 'A' && s[1] == 'R' && s[4] == 'T' && TrackControl.HeadingRequestCountdown <= 0);
    return 0;
}

// The IEC 62065 autopilot in track mode reports its distance to the wheel-over point in metres; the
// wheel-over line is drawn that much beyond the turn geometry's own point, or not at all while turning or
// when the autopilot's point lies before ours. Outside track mode the operator's setting applies again.
void RecomputeWheelOver(int reportedMetres, bool trackMode)
{
    // Outside track mode the value is the operator's setting; in track mode -1 means no line.
    // Reported 1000 m against our 500 m gives 500 * 0.054 + 0.5 = 27.5, floored to 27 hundredths
    // of a mile.
    int value = 0;
    if (!trackMode) {
        if (!DispatcherHandlers.AutopilotHooks.wheelOverSetting)
            return;
        value = DispatcherHandlers.AutopilotHooks.wheelOverSetting();
    } else if (reportedMetres < 1 || reportedMetres <= TrackControl.WolDistanceMetres || InRouteTurn()) {
        value = -1;
    } else {
        const double hundredths =
            (static_cast<double>(reportedMetres) - TrackControl.WolDistanceMetres) * 0.054 + 0.5;
        // The cap keeps the result within the 16-bit setting it is stored in.
        value = static_cast<int>(std::floor(std::min(hundredths, 32767.0)));
    }
    // Status sentences repeat, so an unchanged value must stop here; otherwise each one would
    // start the settings' apply and save again.
    if (value == SetupParameters.wol_dist)
        return;
    SetupParameters.wol_dist = static_cast<std::int16_t>(value);
    if (DispatcherHandlers.AutopilotHooks.wheelOverChanged)
        DispatcherHandlers.AutopilotHooks.wheelOverChanged();
}

const char* ModeText(char m)
{
    switch (m) {
    case 'T':
        return "Track control";
    case 'R':
        return "ROT control";
    case 'O':
        return "Override";
    case 'H':
        return "Manual";
    case 'E':
        return "External";
    case 'D':
        return "Course ctrl";
    case 'C':
        return "Heading ctrl";
    default:
        return nullptr;
    }
}

void PanzsStatus(const SentenceContext& c)
{
    char m[2] = {}, second[2] = {}, v[2] = {};
    char id[32] = {};
    int n = 0;
    // Mode, second letter and validity are required. The identifier and distance may be missing:
    // the identifier then fails the type 2 comparison, and a distance of 0 hides the wheel-over
    // line in track mode.
    if (ScanFields(c.line, "%*8s%1s%1s%*s%*s%*s%1s%*s%31s%d", m, second, v, id, &n) < 3)
        return;
    const int type = SetupParameters.tc_ap_type;
    // Taken before anything below can change the mode; the comparison with the mode at the end
    // detects that track control was left.
    const char before = TrackControl.TrackControlMode;
    // The autopilot still reports track mode although heading control was requested, so the
    // command is given again.
    if (TrackControl.HeadingRequestCountdown > 0 && m[0] == 'T')
        HeadingCommand();
    // strchr also finds the terminating zero, hence the separate test for an empty letter.
    const bool knownMode = std::strchr("HCDTOE", m[0]) != nullptr && m[0] != 0;
    if ((v[0] == 'V' || v[0] == 'A') && (type != 2 || knownMode))
        MarkSensorData(kAgeAutopilotStatus, kAutopilotDataSeconds);
    if (v[0] == 'A') {
        // Type 2 must identify itself with this text. The first mismatch sets 'X' and later ones
        // do nothing, so the heading command is not repeated with each sentence.
        if (type == 2 && std::strcmp(id, "62065ED2") != 0) {
            if (TrackControl.TrackControlMode != 'X') {
                SetAutopilotState('X');
                ShowMode("AP not IECed2", 2);
                EnableTrack(false);
                if (before == 'T')
                    HeadingCommand();
            }
        } else if (m[0] != TrackControl.TrackControlMode && mainWindowState.InitialsLoaded) {
            // Reached only when the letter changes, so caption, buttons and window are not reset
            // by repeated reports of the same mode.
            SetAutopilotState(m[0]);
            const char* text = ModeText(m[0]);
            TrackControl.AutopilotPanelHighlight = m[0] == 'T' ? 1 : 0;
            ShowMode(text, TrackControl.AutopilotPanelHighlight);
            // For 'E' the window is left alone here, as the last step of this method opens it.
            if (m[0] != 'E')
                ShowWindow(false);
            // Heading is offered in the modes outside this list, such as 'T', 'R' and 'O'.
            EnableHeading(std::strchr("CDHE", m[0]) == nullptr);
            if (m[0] == 'T' || m[0] == 'D' || m[0] == 'H')
                EnableTrack(false);
        }
    } else if (v[0] == 'V' && TrackControl.TrackControlMode != 'V') {
        SetAutopilotState('V');
        ShowMode("Not ready", 0);
        EnableTrack(false);
        EnableHeading(false);
        ShowWindow(false);
    }
    // Read again, since the steps above may have changed it or, before the initials are loaded,
    // left it alone.
    const char now = TrackControl.TrackControlMode;
    if (before == 'T' && now != 'T') {
        // An unexplained loss of track control is reported once. From 'T' to 'V' or 'X' raises
        // 1560, to 'C' starts the report countdown, and to 'H' or 'O' only clears 1562.
        if (type == 2 && TrackControl.TrackControlStopReason == 0) {
            ClearSensorAlert(1562, 562);
            if (now == 'V' || now == 'X') {
                RaiseSensorAlert(1560, 560, "");
            } else if (now != 'H' && now != 'O') {
                TrackControl.TrackStopReportCountdown = 3;
            }
        }
        // Must follow the test above, which needs the old reason; from here on the stop counts as
        // explained.
        if (type == 2)
            TrackControl.TrackControlStopReason = 1;
    }
    if (type == 2)
        RecomputeWheelOver(n, now == 'T');
    // The second status letter 'A' moves the turn count from 1 to 2; other counts are left alone.
    if (now == 'T' && type == 2 && second[0] == 'A' && TrackControl.TcTurnDoneCount == 1)
        TrackControl.TcTurnDoneCount = 2;
    if (now == 'E')
        ShowWindow(true);
}

// The heading the autopilot steers by: in track mode as given, otherwise order plus offset.
void PanzsHeading(const SentenceContext& c)
{
    float a = 0.0f, b = 0.0f;
    if (TrackControl.TrackControlMode == 'T') {
        if (ScanFields(c.line, "%*8s%*f%*s%*f%*s%f", &a) == 1 && std::isfinite(a))
            TrackControl.AutopilotReportedCourse = a;
    } else if (ScanFields(c.line, "%*8s%*f%*s%*f%*s%f%f", &a, &b) == 2 && std::isfinite(a + b)) {
        // The double fmod also wraps negative sums: 350 + 20 gives 10, and 5 - 20 gives -15, then
        // 345.
        TrackControl.AutopilotReportedCourse =
            static_cast<float>(std::fmod(std::fmod(a + b, 360.0f) + 360.0f, 360.0f));
    }
}

int HandlePanzs(const SentenceContext& c)
{
    // Guards the reads of characters 6 and 7, which tell the sentence's variants apart.
    if (std::strlen(c.raw) < 8)
        return 0;
    if (c.raw[6] == 'R' && c.raw[7] == 'R')
        PanzsHeading(c);
    else if (c.raw[6] == 'T' && c.raw[7] == 'A')
        PanzsStatus(c);
    return 0;
}

int HandlePanzr(const SentenceContext& c)
{
    if (std::strlen(c.raw) < 8 || c.raw[6] != 'S' || c.raw[7] != 'A')
        return 0;
    float starboard = 0.0f, port = 0.0f;
    char starboardStatus[2] = {}, portStatus[2] = {};
    // The count of fields read is not needed: a side that is missing keeps an empty status and is
    // not stored. Only a valid starboard value renews rudderAge.
    ScanFields(c.line, "%*8s%f%1s%f%1s", &starboard, starboardStatus, &port, portStatus);
    if (starboardStatus[0] == 'A' && std::isfinite(starboard)) {
        OwnShipState.starboardRudder = starboard;
        OwnShipState.rudderAge = 10;
    }
    if (portStatus[0] == 'A' && std::isfinite(port))
        OwnShipState.portRudder = port;
    return 0;
}

// The course the autopilot steers to, for the autopilot window.
int HandleCts(const SentenceContext& c)
{
    float course = 0.0f;
    if (ScanFields(c.line, "%*6s%f", &course) != 1 || !std::isfinite(course))
        return 0;
    TrackControl.AutopilotReportedCourse = course;
    // The hook decides how an open window takes the value. Without one, the set course is
    // overwritten only while the window is closed, so the operator's entry is kept.
    if (DispatcherHandlers.AutopilotHooks.reportCourse)
        DispatcherHandlers.AutopilotHooks.reportCourse(course);
    else if (!TrackControl.AutopilotWindowShown)
        TrackControl.AutopilotSetCourse = course;
    return 0;
}

int HandleDrt(const SentenceContext& c)
{
    float rate = 0.0f;
    if (ScanFields(c.line, "%*6s%f", &rate) != 1 || !std::isfinite(rate))
        return 0;
    TrackControl.AutopilotReportedRot = rate;
    // Same rule as for the course in HandleCts.
    if (DispatcherHandlers.AutopilotHooks.reportRot)
        DispatcherHandlers.AutopilotHooks.reportRot(rate);
    else if (!TrackControl.AutopilotWindowShown)
        TrackControl.AutopilotSetRot = rate;
    return 0;
}

} // namespace

void SetAutopilotState(char letter)
{
    // PanzsStatus compares this letter before and after its steps to notice a mode change, so the
    // mode should be changed here and not in one field alone.
    TrackControl.TrackControlMode = letter;
    TrackControl.AutopilotSteeringMode = letter;
}

int HandleAutopilotSentence(const SentenceContext& c)
{
    // The result is 0 whether or not the sentence was used.
    switch (c.code) {
    case 88:
        return HandlePessd(c);
    case 96:
        return HandlePanzr(c);
    case 97:
        return HandleCts(c);
    case 98:
        return HandleDrt(c);
    case 99:
        return HandlePanzs(c);
    default:
        return 0;
    }
}
