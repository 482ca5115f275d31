// The texts the target data window shows of one target-table slot: the header lines, the radar page, the
// AIS page and the aid-to-navigation panel. Pure: the window only places them.
#pragma once

#include "targets/TargetTable.h"

#include <QString>

#include <vector>

// One line: its label (empty when the label does not change) and value; hidden lines are not shown.
struct TargetTextLine {
    QString label;
    QString value;
    bool shown = true;
};

struct TargetDataTexts {
    QString caption;
    TargetTextLine id, latitude, longitude, bearing, distance, course, speed, cpa, tcpa, heading, rot, status,
        quality;
    // Radar page.
    QString radarStatus, radarType, radarAlert, radarAcquisition, radarMmsi;
    // AIS page (of the AIS twin when a radar target has one).
    QString aisCallSign, aisImo, aisMmsi, aisSecondChannel, aisShipType, aisCargo, aisDestination, aisEta,
        aisSize;
    // Aid-to-navigation panel.
    QString atonMmsi, atonType, atonStatus, atonSize;
};

// Names of the two radars of the settings record; empty gives "Radar target".
struct RadarNames {
    QString radar1, radar2;
};

// `twin` is the AIS slot associated with a radar target, or null.
TargetDataTexts DescribeTarget(const Arpa_typ& t, const Arpa_typ* twin, const RadarNames& radars);

// The entry of the ship-type list for an AIS ship type, and the cargo entry of its second digit.
QString ShipTypeText(int shipType);
QString CargoText(int shipType);
// The ship-type list's entries in order: the type code each stands for and its text.
struct ShipTypeListEntry {
    int code;
    QString text;
};
std::vector<ShipTypeListEntry> ShipTypeEntries();
// True for the ship types whose second digit names the hazardous cargo.
bool HasCargoDigit(int shipType);
// The type of an aid to navigation (0..31), "---" outside.
QString AidTypeText(int type);
// Rate of turn as shown: degrees per minute from the AIS value.
QString RateOfTurnText(int rot);
// A navigational status as shown; `label` for the statuses 14 and 15.
QString NavStatusText(int navStatus, const char* label);

// True for an AIS SAR aircraft.
bool IsSarAircraft(const Arpa_typ& t);
