// Lines, circles and rectangles the mariner gave an alarm type: does a ship's predicted movement cross one?
#pragma once

#include "platform/geodesy/GeoTypes.h"

// The movement as four positions: port abeam, port ahead, starboard ahead, starboard abeam. A caller with
// only a track segment puts its start first and its end third. Returns 1 when an alarm object is crossed
// (lines, then circles, then rectangles, each in id order) and leaves that object in DbObj.ObjectRecord;
// else 0. With `wide` the two sides of the swath are tested as well as its diagonal.
int FindCrossedObject(const GeoPoint* movement, bool wide);

// The own ship's swath ahead: from the side points at halfWidthNm abeam, lookAheadNm along the course.
void OwnShipSwath(const GeoPoint& position, double courseDeg, double lookAheadNm, double halfWidthNm,
                  GeoPoint out[4]);
