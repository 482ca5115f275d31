// shipsim [--from LON,LAT] [--traffic] <link file> [speed in knots] [course in degrees] [helm file]: a ship
// steaming across the demo chart. It opens a pseudo-terminal, writes the path of its serial end into the link
// file and then, once a second, writes RMC, GGA, VTG and HDT sentences, and depth, speed log and wind
// sentences, to it until it is stopped (SIGTERM or SIGINT). With a helm file (written by
// devtools/autopilotsim) the ship turns towards the heading the file holds, at most 3 degrees a second.
// --from starts the ship elsewhere; with --traffic three vessels round it report over AIS every other second.
#include "devtools/shipsim/ShipSentences.h"
#include "devtools/shipsim/Traffic.h"
#include "devtools/simpty/SimulatorPty.h"

#include <termios.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    shipsim::ShipState ship;
    // Where the demo working folder last saw the ship, so that its past track leads on from there.
    ship.lonDeg = 10.6477881;
    ship.latDeg = 58.9064286;
    bool traffic = false;
    while (argc > 1 && argv[1][0] == '-' && argv[1][1] == '-') {
        const std::string option = argv[1];
        if (option == "--traffic") {
            traffic = true;
        } else if (option == "--from" && argc > 2 &&
                   std::sscanf(argv[2], "%lf,%lf", &ship.lonDeg, &ship.latDeg) == 2 &&
                   std::fabs(ship.lonDeg) <= 180.0 && std::fabs(ship.latDeg) <= 85.0) {
            --argc;
            ++argv;
        } else {
            argc = 0; // unknown option or a bad position
            break;
        }
        --argc;
        ++argv;
    }
    if (argc < 2 || argc > 5) {
        std::fprintf(stderr,
                     "usage: shipsim [--from LON,LAT] [--traffic] <link file> [speed kn] [course deg] [helm file]\n");
        return 2;
    }
    ship.speedKn = argc > 2 ? std::atof(argv[2]) : 12.0;
    ship.courseDeg = argc > 3 ? std::atof(argv[3]) : 315.0;
    ship.headingDeg = ship.courseDeg + 3.0; // a little leeway
    // The log reads a little less than the speed over ground: a following current.
    shipsim::Surroundings around;
    around.speedThroughWaterKn = ship.speedKn > 0.5 ? ship.speedKn - 0.5 : 0.0;

    std::vector<shipsim::Vessel> vessels;
    if (traffic)
        vessels = shipsim::TrafficAround(ship);

    simpty::SimulatorPty pty;
    if (!simpty::Open("shipsim", argv[1], &pty))
        return 1;
    simpty::StopOnSignals();

    while (!simpty::StopRequested()) {
        // What the reader did not take in time is dropped, so it never gets a backlog.
        tcflush(pty.slave, TCIFLUSH);
        const std::time_t now = std::time(nullptr);
        std::string text = shipsim::Sentences(ship, now) + shipsim::SurroundingSentences(ship, around);
        if (now % 2 == 0)
            text += shipsim::TrafficReports(vessels);
        if (write(pty.master, text.data(), text.size()) < 0) {
            // A full buffer only loses this second's sentences.
        }
        sleep(1);
        ship = shipsim::Advance(ship, 1.0);
        shipsim::AdvanceTraffic(vessels, 1.0);
        if (argc > 4) {
            double ordered = -1.0;
            if (std::ifstream helm(argv[4]); helm >> ordered && ordered >= 0.0 && ordered <= 360.0)
                ship = shipsim::TurnTowards(ship, ordered, 1.0, 3.0);
        }
    }
    simpty::Close(&pty);
    return 0;
}
