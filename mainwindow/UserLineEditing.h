// The chart clicks of the line bar: two-click shapes, the points of a line or area being drawn, and the
// moving, inserting and deleting of a stored line's points.
#pragma once

// Installs the line rows of the cursor action in front of the route rows they share.
void InstallUserLineRows();
