// What the drawing and picking passes of the mariner's objects read and leave.
#include "userdb/UserObjectDrawing.h"

UserObjectDrawingState UserDrawing;
