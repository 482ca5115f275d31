// What the drawing and picking passes of the mariner's objects read and leave.
#include "userdb/UserObjectDrawing.h"

UserObjectPickState UserPick;
UserObjectDrawSettings UserDrawSettings;
UserObjectFilterState UserObjectFilter;
int DrawnPointCount = -1;
double DrawnLength = 0.0;
int DrawnTrackCount = 0;
double DrawnTrackLength = 0.0;
int SelectionListState = 0;
std::vector<std::string> SelectionListLines;
int UserObjectRedrawReason = 0;
