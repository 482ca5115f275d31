// autopilotsim <link file> [helm file]: an autopilot on a pseudo-terminal. It writes the path of its serial
// end into the link file, reads the track-control and heading sentences the display sends there, and once a
// second answers with its mode and the course it steers to. With a helm file it writes that course into
// it each second (aside, then renamed), where the ship simulator takes it as the heading to turn to. It
// runs until it is stopped (SIGTERM or SIGINT).
#include "devtools/autopilotsim/Autopilot.h"
#include "devtools/simpty/SimulatorPty.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: autopilotsim <link file> [helm file]\n");
        return 2;
    }
    simpty::SimulatorPty pty;
    if (!simpty::Open("autopilotsim", argv[1], &pty))
        return 1;
    const std::string helm = argc > 2 ? argv[2] : "";
    simpty::StopOnSignals();

    autopilotsim::Autopilot autopilot;
    auto next = std::chrono::steady_clock::now();
    char mode = 0;
    while (!simpty::StopRequested()) {
        pollfd p{pty.master, POLLIN, 0};
        if (poll(&p, 1, 100) > 0 && (p.revents & POLLIN) != 0) {
            char buffer[512];
            const ssize_t n = read(pty.master, buffer, sizeof buffer);
            if (n > 0)
                autopilot.Take(std::string(buffer, static_cast<std::size_t>(n)));
        }
        if (std::chrono::steady_clock::now() < next)
            continue;
        next += std::chrono::seconds(1);
        const std::string status = autopilot.Status();
        if (write(pty.master, status.data(), status.size()) < 0) {
            // A full buffer only loses this second's status.
        }
        if (autopilot.Mode() != mode) {
            mode = autopilot.Mode();
            std::fprintf(stderr, "autopilotsim: %s\n", mode == 'T' ? "track control" : "heading control");
        }
        if (!helm.empty() && autopilot.OrderedHeading() >= 0.0)
            simpty::WriteAside(helm, std::to_string(autopilot.OrderedHeading()) + "\n");
    }
    simpty::Close(&pty);
    return 0;
}
