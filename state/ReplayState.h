// Whether a recorded voyage is being replayed.
#pragma once

// Set while a replay runs: live sensor input is then ignored.
extern bool ReplayActive;
