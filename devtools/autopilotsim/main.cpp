// autopilotsim <link file> [helm file]: an autopilot on a pseudo-terminal. It writes the path of its serial
// end into the link file, reads the track-control and heading sentences the display sends there, and once a
// second answers with its mode and the course it steers to. With a helm file it writes that course into
// it each second (aside, then renamed), where the ship simulator takes it as the heading to turn to. It
// runs until it is stopped (SIGTERM or SIGINT).
#include "devtools/autopilotsim/Autopilot.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void Stop(int)
{
    stopRequested = 1;
}

bool WriteAside(const std::string& path, const std::string& text)
{
    const std::string temp = path + ".tmp";
    std::ofstream(temp) << text;
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: autopilotsim <link file> [helm file]\n");
        return 2;
    }
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        std::perror("autopilotsim: pseudo-terminal");
        return 1;
    }
    const char* name = ptsname(master);
    if (name == nullptr) {
        std::perror("autopilotsim: ptsname");
        return 1;
    }
    const std::string slavePath = name;
    // Keeping the serial end open lets the display open and close it at will.
    const int slave = open(slavePath.c_str(), O_RDWR | O_NOCTTY);
    if (slave < 0) {
        std::perror("autopilotsim: serial end");
        return 1;
    }
    termios raw{};
    if (tcgetattr(slave, &raw) == 0) {
        cfmakeraw(&raw);
        tcsetattr(slave, TCSANOW, &raw);
    }
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    if (!WriteAside(argv[1], slavePath + "\n")) {
        std::perror("autopilotsim: link file");
        return 1;
    }
    const std::string helm = argc > 2 ? argv[2] : "";
    std::signal(SIGTERM, Stop);
    std::signal(SIGINT, Stop);

    autopilotsim::Autopilot autopilot;
    auto next = std::chrono::steady_clock::now();
    char mode = 0;
    while (!stopRequested) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 100) > 0 && (p.revents & POLLIN) != 0) {
            char buffer[512];
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n > 0)
                autopilot.Take(std::string(buffer, static_cast<std::size_t>(n)));
        }
        if (std::chrono::steady_clock::now() < next)
            continue;
        next += std::chrono::seconds(1);
        const std::string status = autopilot.Status();
        if (write(master, status.data(), status.size()) < 0) {
            // A full buffer only loses this second's status.
        }
        if (autopilot.Mode() != mode) {
            mode = autopilot.Mode();
            std::fprintf(stderr, "autopilotsim: %s\n", mode == 'T' ? "track control" : "heading control");
        }
        if (!helm.empty() && autopilot.OrderedHeading() >= 0.0)
            WriteAside(helm, std::to_string(autopilot.OrderedHeading()) + "\n");
    }
    close(slave);
    close(master);
    return 0;
}
