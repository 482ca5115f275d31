/*
 * Sets up a pseudo-terminal pair and publishes the path of its serial end through a link file.
 * Open fills the caller's SimulatorPty step by step, and Close later releases whichever
 * descriptors it holds. Separately, a signal handler sets a process-wide flag that callers poll
 * through StopRequested.
 */
#include "devtools/simpty/SimulatorPty.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace simpty {

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void Stop(int)
{
    stopRequested = 1;
}

} // namespace

void StopOnSignals()
{
    std::signal(SIGTERM, Stop);
    std::signal(SIGINT, Stop);
}

bool StopRequested()
{
    return stopRequested != 0;
}

bool WriteAside(const std::string& path, const std::string& text)
{
    const std::string temp = path + ".tmp";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the rename.
    std::ofstream(temp) << text;
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

bool Open(const char* program, const std::string& linkFile, SimulatorPty* pty)
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        std::fprintf(stderr, "%s: pseudo-terminal: ", program);
        std::perror(nullptr);
        return false;
    }
    // Stored before the later steps, so that Close can still release it when one of them fails.
    pty->master = master;
    const char* name = ptsname(master);
    if (name == nullptr) {
        std::fprintf(stderr, "%s: ptsname: ", program);
        std::perror(nullptr);
        return false;
    }
    pty->slavePath = name;
    pty->slave = open(pty->slavePath.c_str(), O_RDWR | O_NOCTTY);
    if (pty->slave < 0) {
        std::fprintf(stderr, "%s: serial end: ", program);
        std::perror(nullptr);
        return false;
    }
    termios raw{};
    if (tcgetattr(pty->slave, &raw) == 0) {
        cfmakeraw(&raw);
        tcsetattr(pty->slave, TCSANOW, &raw);
    }
    // Makes the master side alone non-blocking and keeps the status flags it already has.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    if (!WriteAside(linkFile, pty->slavePath + "\n")) {
        std::fprintf(stderr, "%s: link file: ", program);
        std::perror(nullptr);
        return false;
    }
    return true;
}

void Close(SimulatorPty* pty)
{
    if (pty->slave >= 0)
        close(pty->slave);
    if (pty->master >= 0)
        close(pty->master);
    pty->slave = pty->master = -1;
}

} // namespace simpty
