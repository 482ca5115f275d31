// Start-up of the display program with the demo chart database, without splash, on the offscreen
// platform: from the program entry to the end of the first start-up tick, whose loading of initials shows
// "System Ready"; and that first tick alone (initialisation, managers and views, loading of initials).
#include "app/FormCreation.h"
#include "mainwindow/CreateMainWindow.h"
#include "app/ProgramEntry.h"
#include "devtools/demohome/DemoHome.h"
#include "devtools/testsupport/StartupFlagsReset.h"
#include "platform/vcl/MessageBox.h"
#include "state/MainWindowLink.h"
#include "state/MainWindowState.h"
#include "state/StartupState.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A fresh working folder like the one the run script prepares; it is the program folder while it lives.
std::unique_ptr<QTemporaryDir> PrepareHome(benchmark::State& state)
{
    auto home = std::make_unique<QTemporaryDir>();
    qputenv("CORVI3_HOME", home->path().toLocal8Bit());
    std::string error;
    if (!demohome::Prepare(home->path(), QStringLiteral(CORVI_DEMO_CHARTS_DIR), &error))
        state.SkipWithError(error.c_str());
    return home;
}

// The entry with "/NOSPLASH" until stage 2 has run to its end ("System Ready" came before, in the same
// tick); the loop is polled every millisecond and ended there.
void BM_EntryToSystemReady(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<QTemporaryDir> home = PrepareHome(state);
        testsupport::ResetStartupFlags();
        std::vector<std::string> args = {"corvi3", "/NOSPLASH"};
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        int argc = static_cast<int>(args.size());
        double ms = -1.0;
        QElapsedTimer clock;
        QTimer poll;
        poll.setInterval(1);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (ms < 0.0 && mainWindowState.InitialsLoaded && startupState.FormsCreated) {
                ms = clock.nsecsElapsed() / 1e6;
                if (MainWindowLink* window = MainWindow())
                    window->Window()->close();
            }
        });
        poll.start();
        state.ResumeTiming();
        clock.start();
        ProgramEntry(argc, argv.data());
        state.PauseTiming();
        if (ms < 0.0 || startupState.FatalStop)
            state.SkipWithError("the start-up did not reach System Ready");
        else
            state.SetIterationTime(ms / 1000.0);
        home.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EntryToSystemReady)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The first start-up tick on a shown main window: stages 1 and 2, without the wait for the timer.
void BM_FirstStartupTick(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<QTemporaryDir> home = PrepareHome(state);
        testsupport::ResetStartupFlags();
        QWidget* window = CreateMainWindow();
        startupState.FormsCreated = true;
        window->show();
        state.ResumeTiming();
        MainWindow()->Run(MainCommand::iTimers1Timer3);
        state.PauseTiming();
        if (!mainWindowState.InitialsLoaded)
            state.SkipWithError("the first tick did not load the initials");
        delete window;
        home.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstStartupTick)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    // A headless screen of a bridge display's size, so the start-up takes its normal road.
    QTemporaryDir screenDir;
    const QString screen = screenDir.filePath(QStringLiteral("screen.json"));
    QFile file(screen);
    if (file.open(QIODevice::WriteOnly))
        file.write(R"({"screens": [{"name": "bridge", "x": 0, "y": 0, "width": 1920, "height": 1080,
            "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screen.toLocal8Bit());
    QApplication app(argc, argv);
    // A box would wait for an operator: it is answered at once and counted as an error of the run.
    int boxes = 0;
    SetMessageBoxHandler([&](const QString&, const QString&, unsigned) {
        ++boxes;
        return IDOK;
    });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return boxes == 0 ? 0 : 1;
}
