// A working folder for the display program with the demo chart database and default settings.
#pragma once

#include <QString>

#include <cstdint>

#include <string>

namespace demohome {

// Name of the installed demo chart database.
inline constexpr const char* kDemoDatabase = "Demo";
// The chart kit's system identifier of the demo installation.
inline constexpr const char* kDemoSystemId = "DEMO0001";
// Where the demo ship starts (degrees): open water in the demo harbour's approach.
inline constexpr double kShipLon = 10.6477881;
inline constexpr double kShipLat = 58.9064286;

// Settings of a new demo folder. The demo ship's MMSI (no country has the first three digits) makes the
// display keep the folder's settings at exit, as a ship's. Draught in decimetres, contours and depths in
// metres.
inline constexpr std::int32_t kDemoShipMmsi = 123456789;
inline constexpr int kDraughtDecimetres = 50;
inline constexpr int kSafetyContour = 10;
inline constexpr int kShallowContour = 5;
inline constexpr int kDeepContour = 20;
// Look-ahead " 6 min." and half-width "± 0.1 NM" of the safety page's lists.
inline constexpr int kLookAheadChoice = 8;
inline constexpr int kSectorChoice = 7;
// The recorded display category that starts the first user preset, and that preset's MapConfig.ini section.
inline constexpr int kUserPresetAll = 1;
inline constexpr int kUserPresetSection = 2;

// Imports the S-57 cells of `chartsDir` into a new chart database in `folder`; false with `error` set when
// there are none or one is refused.
bool ImportCells(const QString& folder, const QString& chartsDir, std::string* error);

// Records the chart kit's system identifier in the registry file of the program folder, as the chart kit's
// set-up leaves it.
bool WriteSystemId(const std::string& id);

// Prepares `home` (which must be the program folder in force, CORVI3_HOME): the demo cells of `chartsDir`
// imported into Charts/Demo and installed, the program's language files and skin files (replaced when
// changed), the
// default colour calibration files (missing ones), the
// presentation libraries registered, the database selected in
// Corvana.ini, a monitor file, the depth contours of the first user preset in MapConfig.ini (unless set),
// that preset's data quality off in MapConfig.ini and ViewGroups.ini (unless set) and, when there is none, a
// settings record with the ship at the demo start, the first user preset shown and the contours and
// look-ahead above. Existing files other than those are left alone. False with `error` set when a step fails.
bool Prepare(const QString& home, const QString& chartsDir, std::string* error);

// Sets up `device` (a serial device path) as COM2 in Corvana.ini of `home`, read for position sensor 1
// (GGA), COG/SOG sensor 1 (VTG) and heading sensor 1 (HDT).
bool ConfigurePositionSensor(const QString& home, const std::string& device, std::string* error);

// Sets up `device` as COM2 (as above) for the speed log (VHW), the echo sounder (DPT) and the wind sensor
// (MWV) too.
bool ConfigureSurroundingSensors(const QString& home, const std::string& device, std::string* error);

// Sets up `device` as COM4, the track-control port of an autopilot of the ANZ dialect (tc_ap_type 0), and
// COM2 (the ship's sensors) for position sensor 2 (RMC) too, which the track control needs.
bool ConfigureAutopilot(const QString& home, const std::string& device, std::string* error);

} // namespace demohome
