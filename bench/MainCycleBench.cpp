// The 100 ms main cycle without a window: the steady tick with nothing to do, the tick with a configured
// port that stalls mid-sentence, the tick that takes a fresh position, course and heading from its port,
// the own-ship update alone and the chart-following decision.
#include "bench/CoreApp.h"
#include "common/NmeaChecksum.h"
#include "mainwindow/MainCycle.h"
#include "mainwindow/OwnShipUpdate.h"
#include "overlays/ChartFollowing.h"
#include "platform/serial/PseudoTerminal.h"
#include "platform/vcl/IniFile.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/SensorDataAge.h"
#include "sensors/SensorSlot.h"
#include "sensors/SerialPortTable.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"
#include "state/StartupState.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Puts the global state that the cycle works on back to a known start, since the benchmarks share
// one process and would otherwise inherit each other's settings. It must run before a PortOnPty is
// made, because it replaces SetupParameters as a whole and would wipe the sensor slots the port
// fills in.
void StartState(OwnShipUpdateState& ownShipUpdate)
{
    EnsureCoreApp("MainCycleBench");
    SetupParameters = TSetupParameters{};
    SetupParameters.port_alarm = 255;
    OwnShipState = OwnShipSensorState{};
    for (int& age : SensorData.SensorDataAge)
        age = 0;
    ResetOwnShipUpdate(ownShipUpdate);
    startupState.FormsCreated = true;
    mainWindowState.InitialsLoaded = true;
}

// COM2 on a pseudo-terminal in a private program folder; position, course and heading configured on it.
struct PortOnPty {
    // Members are destroyed in reverse order after the destructor body, so the ports are closed
    // while the pseudo-terminal and the folder still exist.
    QTemporaryDir home;
    PseudoTerminal pty;
    bool ok = false;
    PortOnPty()
    {
        // The folder variable and the ini entry come first, so that both are in place when
        // OpenComPort runs below.
        qputenv("CORVI3_HOME", home.path().toLocal8Bit());
        IniFile ini(QDir(home.path()).filePath(QStringLiteral("Corvana.ini")));
        ini.WriteString("Ports", "COM2", pty.SlavePath());
        for (auto [slot, id] :
             {std::pair{kSlotPosition1, kIdGga}, {kSlotCogSog1, kIdVtg}, {kSlotHeading1, kIdHdt}}) {
            // The setup counts ports from 1 and the port table from 0: COM2 is 2 here and index 1
            // in OpenComPort and SetComPortInput.
            SetupParameters.sensor_port[slot] = 2;
            SetupParameters.sensor_id[slot] = static_cast<std::uint8_t>(id);
        }
        // The port is opened only when the pseudo-terminal is valid. On failure ok stays false,
        // input is switched off, and the benchmarks skip with an error.
        ok = pty.IsValid() && OpenComPort(1);
        SetComPortInput(1, ok);
    }
    // Removes the variable as well, so that the process no longer points to a folder that is about
    // to be deleted.
    ~PortOnPty()
    {
        CloseComPorts();
        qunsetenv("CORVI3_HOME");
    }
};

// Takes the body by value because the checksum and the line end are appended in place.
std::string Sentence(std::string body)
{
    AppendNmeaChecksum(body);
    return body;
}

void BM_TickNothingToDo(benchmark::State& state)
{
    OwnShipUpdateState ownShipUpdate;
    StartState(ownShipUpdate);
    ownShipUpdate.OwnShipUpdateCountdown = 1000000; // the own-ship update is measured on its own
    const MainCycleTargets targets;
    for (auto _ : state)
        RunMainCycle(targets, ownShipUpdate);
    // FormsCreated is global and outlives this function, so it is cleared for whatever runs next.
    startupState.FormsCreated = false;
}
BENCHMARK(BM_TickNothingToDo);

void BM_TickWithStalledPort(benchmark::State& state)
{
    OwnShipUpdateState ownShipUpdate;
    StartState(ownShipUpdate);
    // Made after StartState, which would otherwise reset the slots configured here.
    PortOnPty port;
    if (!port.ok) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    // These 11 characters are written once, before the loop, with neither checksum nor line end.
    // The sentence can never complete, so the ticks are timed with a partial one pending.
    port.pty.Write(std::string("$GPGGA,1200")); // and nothing more
    ownShipUpdate.OwnShipUpdateCountdown = 1000000;
    const MainCycleTargets targets;
    for (auto _ : state)
        RunMainCycle(targets, ownShipUpdate);
    startupState.FormsCreated = false;
}
BENCHMARK(BM_TickWithStalledPort);

// Every tick reads a position, a course and a heading sentence; the own-ship update runs when due.
void BM_TickWithSentences(benchmark::State& state)
{
    OwnShipUpdateState ownShipUpdate;
    StartState(ownShipUpdate);
    PortOnPty port;
    if (!port.ok) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    // The position is 58 degrees 54.008 minutes north, 10 degrees 39.703 minutes east, about
    // 58.900 and 10.662 in degrees. The speed is given twice, 12.0 knots being 22.2 km/h.
    const std::string burst = Sentence("$GPGGA,120000,5854.0080,N,01039.7030,E,1,08,0.9,5.0,M,40.0,M,,") +
                              Sentence("$GPVTG,045.0,T,,M,12.0,N,22.2,K,A") + Sentence("$GPHDT,046.0,T");
    const MainCycleTargets targets;
    std::int64_t bytes = 0;
    for (auto _ : state) {
        // Writing the burst and letting Qt handle its pending events stay outside the timing; only
        // the tick that follows is measured. Without a new burst per iteration, later ticks would
        // have nothing to read.
        state.PauseTiming();
        port.pty.Write(burst);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        RunMainCycle(targets, ownShipUpdate);
        bytes += static_cast<std::int64_t>(burst.size());
    }
    state.SetBytesProcessed(bytes);
    startupState.FormsCreated = false;
}
BENCHMARK(BM_TickWithSentences);

void BM_OwnShipUpdate(benchmark::State& state)
{
    OwnShipUpdateState ownShipUpdate;
    StartState(ownShipUpdate);
    // Roughly the position, course and speed that the sentences of BM_TickWithSentences carry, set
    // directly so that no port is needed.
    OwnShipState.latitude = 58.9;
    OwnShipState.longitude = 10.66;
    OwnShipState.talkerIndex = 1;
    OwnShipState.sog = 12.0f;
    OwnShipState.cog = 45.0f;
    SensorData.SensorDataAge[kAgePosition1] = 5;
    // Called directly rather than through RunMainCycle, so each iteration is one update.
    for (auto _ : state)
        RunOwnShipUpdate(ownShipUpdate, nullptr, nullptr, false);
    startupState.FormsCreated = false;
}
BENCHMARK(BM_OwnShipUpdate);

// Needs no StartState: all input is in the local follow state and view.
void BM_FollowDecision(benchmark::State& state)
{
    ChartFollowState follow;
    follow.boatOffset = 3;
    follow.boatSensitivity = 5;
    FollowView view;
    view.width = 1600;
    view.height = 1000;
    view.sog = 12.0;
    view.cog = 33.0;
    view.scaleStepIndex = 9;
    int moves = 0;
    for (auto _ : state) {
        // The ship's x depends on the moves so far and stays within 700 to 899: after 250 moves it
        // is 750. As long as no move is decided, the same input repeats.
        view.ship = {700 + moves % 200, 520};
        TPoint centre;
        moves += DecideFollowMove(follow, view, false, &centre) ? 1 : 0;
        benchmark::DoNotOptimize(centre);
    }
    benchmark::DoNotOptimize(moves);
}
BENCHMARK(BM_FollowDecision);

} // namespace
