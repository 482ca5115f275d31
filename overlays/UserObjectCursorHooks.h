// The chart cursor's user-object hit tests run the drawing passes of the user objects.
#pragma once

// Installs the cursor action's user-object services (hit test by pass code, picked record id).
void InstallUserObjectCursorHooks();
