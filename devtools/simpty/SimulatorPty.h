// The serial end the simulators offer: a pseudo-terminal whose path they announce in a link file.
#pragma once

#include <string>

namespace simpty {

struct SimulatorPty {
    int master = -1;
    int slave = -1;
    std::string slavePath;
};

// Opens a raw pseudo-terminal, keeps its serial end open (so a reader may open and close it at will) and
// writes that end's path into `linkFile`. Reports failures on stderr under `program`'s name.
bool Open(const char* program, const std::string& linkFile, SimulatorPty* pty);
void Close(SimulatorPty* pty);

// Writes `text` beside `path`, then renames it over `path`, so readers never see half a file.
bool WriteAside(const std::string& path, const std::string& text);

// From here on SIGTERM and SIGINT ask the simulator to stop; StopRequested() says whether one came.
void StopOnSignals();
bool StopRequested();

} // namespace simpty
