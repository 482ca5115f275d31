// The ship diagram of the "Specification" tab: the ship seen from above (bow at the top, centre line at
// x = 29) with a marker for each place on the hull.
#pragma once

#include "state/SetupParameters.h"

#include <QImage>
#include <QPoint>

#include <array>
#include <optional>

inline constexpr int kShipPictureWidth = 58;
inline constexpr int kShipPictureHeight = 145;

// Markers in drawing order.
enum class ShipMarker { Conning, Gps1, Gps2, Transducer, Radar1, Radar2, Anchor };
using ShipMarkers = std::array<QPoint, 7>;

QImage ShipOutline();

// The marker places on the picture, scaled from metres by length and beam (integer arithmetic, truncated);
// nothing when the length or the beam is 0.
std::optional<ShipMarkers> ShipMarkerPlaces(const TSetupParameters& s, int anchorBow, int anchorStbd);

// The outline with every marker drawn at its place.
QImage PaintShipDiagram(const QImage& outline, const ShipMarkers& markers);
