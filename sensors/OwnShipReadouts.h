// The own-ship read-outs of the information column as texts and states, computed from the own-ship state
// and the data ages, and set and drift from the course, speed and heading. Texts are Windows-1252.
#pragma once

#include "sensors/OwnShipSensorState.h"

#include <string>

// A read-out without a value.
inline constexpr const char* kNoReadout = "---    ";

// "%05.1f °" of a course or heading.
std::string CourseText(double degrees);
// "%.1f" of a speed.
std::string SpeedText(double knots);

// The reference texts beside COG and SOG in both panel styles, from the reference characters and the
// data ages of COG/SOG 1 and 2.
struct ReferenceTexts {
    std::string cog;
    std::string cogX;
    std::string sog;
    std::string sogX;
};
ReferenceTexts ReferenceTextsFor(char cogReference, char sogReference, int ageCogSog1, int ageCogSog2);

// The position source text of txGPS from the source type and the fix quality.
std::string SourceTypeText(int type, int fixQuality);
// Dead reckoning (type 11) is the only source that is not continuous.
inline bool ContinuousSource(int type)
{
    return type != 11;
}
// Dead reckoning and replay show no satellite text.
inline bool SourceClearsSatellites(int type)
{
    return type == 11 || type == 12;
}

std::string HeadingText(int validity, bool replaying, double heading);
std::string StwText(int validity, double stw);
// Latitude or longitude (degrees) with FormatLatLon while the position has a source, else kNoReadout.
std::string LatLonText(bool haveSource, double degrees, bool isLongitude);
// "%.0f" from 100 m on, "%.1f" below, "---" while the depth is not valid.
std::string DepthText(bool valid, double metres);
// Wind speed (m/s) in m/s or knots: "%.0f" from 20 on, "%.1f" below.
std::string WindSpeedText(double metresPerSecond, bool knots);
// "%03.0f°".
std::string WindDirectionText(double degrees);
std::string DriftSpeedText(double knots);
std::string SetDirectionText(double degrees);

// Everything the own-ship update writes into the read-outs.
struct OwnShipReadoutView {
    bool autoEnabled = false;     // AutoBtn, AutoBtn2
    bool positionEnabled = false; // txLat, txLon
    bool courseEnabled = false;   // txCOG(X), txSOG(X)
    bool headingEnabled = false;  // txHDT(X)
    std::string latitude;
    std::string longitude;
    bool longitudeNegative = false;
    std::string cog;
    std::string sog;
    ReferenceTexts references;
    std::string source;           // txGPS
    bool clearSatellites = false; // txSats emptied
    bool continuous = true;
    bool heading2Visible = false; // txHDG2, txHDG2X
    std::string heading;
    std::string stw;
    bool eventMarkEnabled = false;
};

// The read-outs of state s with the data ages (SensorDataAge layout) while replaying or not.
OwnShipReadoutView OwnShipReadouts(const OwnShipSensorState& s, const int* ages, bool replaying);

// Set and drift from speed through the water, speed over ground, heading and course: the drift speed is
// the mean of the last 15 drift values.
struct SetDriftState {
    static constexpr int kHistory = 15;
    double history[kHistory] = {};
    double driftSpeed = 0.0; // knots
    double set = 0.0;        // degrees
};
void StepSetAndDrift(SetDriftState& state, double stw, double sog, double heading, double cog);
