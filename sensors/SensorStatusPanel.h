// The sensor status of the own-ship panel: the fix text, the integrity hints of the read-out labels with
// their warning state, and the bits that tell the outputs whether the position is missing or comes from
// the second sensor.
#pragma once

#include <string>

// What the panel shows, remembered between ticks so that it is rebuilt only when something changed.
struct SensorPanelState {
    int satellites = 0;
    double hdop = 0.0;
    int fixQuality = 0;
    bool positionReceived = false;
    bool sensor1Lost = false;
    bool sensor2Lost = false;
    char navigationStatus = 0;
    bool continuous = false;
    friend bool operator==(const SensorPanelState&, const SensorPanelState&) = default;
};

// Indexes of the integrity letters: integrity and plausibility of position, COG/SOG, heading, depth;
// STW integrity, plausibility and mode; time integrity and plausibility.
enum IntegrityLetter : int {
    kIntPosition = 0,
    kIntCogSog = 2,
    kIntHeading = 4,
    kIntDepth = 6,
    kIntStw = 8,
    kIntStwMode = 10,
    kIntTime = 11,
    kIntegrityLetterCount = 13,
};

// A hint of a read-out label; bad hints show the warning colours.
struct PanelHint {
    std::string text;
    bool bad = false;
};

// Which sensors' data the integrity report covers and which are fresh or selected.
struct SensorCoverage {
    int selectedSensor = 2; // 0 sensor 1, 1 sensor 2, 2 dead reckoning
    bool position1 = false, position2 = false;
    bool cogSog1 = false, cogSog2 = false;
    bool heading1 = false, heading2 = false;
    bool speedLog = false, depth = false;
    // Data ages.
    int ageCogSog1 = 0, ageCogSog2 = 0, ageHeading1 = 0, ageHeading2 = 0, ageDepth = 0;
};

struct SensorPanelView {
    std::string satellites; // txSats
    std::string satellitesHint;
    bool position1Present = false;
    int bitsToSet = 0;
    int bitsToClear = 0; // the bits cleared before bitsToSet are set
    PanelHint position;  // txGPS
    PanelHint course;    // txCOGlbl, txSOGlbl and their X twins
    PanelHint heading;   // txHDG, txHDGX
    PanelHint stw;       // txSTWlbl, txSTWlblX
    PanelHint depth;     // txDPTlbl
    PanelHint time;      // TimeHrLabel, TimeMinLabel, TimeSepLabel
};

// The panel for state, integrity letters (kIntegrityLetterCount) and coverage; `position1Present` is what
// the panel last said of position sensor 1 (kept while no fix is received).
SensorPanelView BuildSensorPanel(const SensorPanelState& state, const char* letters, const SensorCoverage& c,
                                 bool position1Present);

// What the main window's sensor status remembers between ticks.
class SensorStatusPanel {
public:
    // True when state or letters differ from those last shown; then both are remembered.
    bool NeedsRebuild(const SensorPanelState& state, const char* letters);
    // Forces the next rebuild (the colour-scheme change) with the reset values.
    void ResetSeen();

    // Position sensor 1 delivers.
    bool PositionSensor1Present = false;
    // 0x800 position missing, 0x400 position from sensor 2.
    int SensorStateBits = 0;

private:
    SensorPanelState seen_;
    char seenLetters_[kIntegrityLetterCount] = {};
};
