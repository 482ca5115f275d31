// Which danger categories the main chart view highlights, after the operator's settings changed them.
#pragma once

class TForm1;

// Route highlights are shown even without a visible route check list; on when the settings are loaded.
extern bool RouteHighlightAlways;

// The route word the main view takes: the route highlight categories while route highlighting is always on
// and the waypoint panel is hidden, otherwise 0.
int ShownRouteHighlight(const TForm1& form);

// Gives the main chart view the anti-grounding categories and the shown route word.
void ApplyDangerHighlight(const TForm1& form);
