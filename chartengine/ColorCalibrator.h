// The calibrated chart colours of a colour scheme for the monitor in use: from an installed palette table,
// or computed from the S-52 colour definitions and the monitor description (with a report written once).
#pragma once

#include "chartengine/ColorCalibrationFiles.h"

#include <QString>

#include <array>
#include <vector>

using Matrix3 = std::array<std::array<double, 3>, 3>;

// The program folder's "Color" folder.
QString ColourFolder();

// (index, colour) pairs of the scheme's table (0 Day Bright; 1, 3 dusk; 2, 4 night) in table order: the S-52
// list, or with `int1` the INT-1 list. 0 on success; 1 with an empty list on failure.
int GetCalibratedTable(int scheme, std::vector<tagCALCOLOR>* list, bool int1);
int GetCalibratedTable(int scheme, std::vector<tagCALCOLOR>* list, bool int1, const QString& colourFolder);

// The computed path, step by step.
// Rows (x/y per primary), (1, 1, 1), ((1 - x - y)/y per primary): channel luminances to CIE XYZ.
std::optional<Matrix3> PrimariesMatrix(const Primaries& primaries);
// Nothing for a matrix without an inverse.
std::optional<Matrix3> InvertMatrix(const Matrix3& m);
void CalibrateColour(const Matrix3& matrix, const Matrix3& inverse, tagCOLOURTABLE& colour,
                     const LuminanceTable& luminances, double whiteLuminance);
int LuminanceToLevel(double wanted, const LuminanceTable& table, int channel);
double LevelToLuminance(int level, const LuminanceTable& table, int channel);
// CIE 1976 u*v* distance of the wanted (x, y, Y) and the produced XYZ, lightness against `white`.
double ChromaticityDifference(double x, double y, double Y, double X2, double Y2, double Z2, double white);
