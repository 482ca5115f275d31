// The safety setting a stored route keeps with its first point: the safety contour it was checked with,
// plus 100 when non-ENC charts were not checked.
#pragma once

int RouteCheckSafetyValue();
// A route stored with `stored` asks for a new check under the current setting.
bool RouteCheckSafetyChanged(int stored);
