/*
 * Simulates a radar behind a set of C-style calls and delivers its spokes to a registered
 * callback. All calls share one state object guarded by a mutex. Spokes flow only once an echo
 * callback, the module and a source matching a known host are set, while the radar is connected
 * and transmitting. Registering the callback starts a thread that sends sweeps at a set pace;
 * SweepNow sends one turn on the caller's thread instead. The radarsim functions change the
 * simulated scene and radar, and Reset stops the thread and restores the defaults.
 */
#include "platform/radar/RadarLibrary.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

namespace {

struct Library {
    std::mutex mutex;
    RadarEchoCallbackFunc echo = nullptr;
    bool module = false;
    bool sourceSet = false;
    std::string source;
    std::vector<std::string> hosts{"RADAR"};
    bool connected = true;
    bool transmitting = true;
    int rangeCode = 9; // 6 NM
    int samples = 1024;
    int samplesPerRange = 1024;
    // Replaced as a whole and never modified, so a spoke being computed keeps the model it started
    // with.
    std::shared_ptr<const radarsim::EchoModel> model;
    std::uint32_t address = 0;
    int sweepMs = 2500;

    std::condition_variable wake;
    std::thread thread;
    bool stop = false;
};

Library& Lib()
{
    static Library lib;
    return lib;
}

// One spoke at `angle`, when the radar is ready to send; false otherwise.
bool SendSpoke(int angle, std::vector<std::uint8_t>& buffer)
{
    Library& lib = Lib();
    RadarEchoCallbackFunc echo;
    std::shared_ptr<const radarsim::EchoModel> model;
    int code, samples, perRange;
    {
        std::lock_guard lock(lib.mutex);
        if (!lib.echo || !lib.module || !lib.sourceSet || !lib.connected || !lib.transmitting)
            return false;
        // Copies everything the spoke needs under one lock, so that range code and sample counts
        // belong together.
        echo = lib.echo;
        model = lib.model;
        code = lib.rangeCode;
        samples = lib.samples;
        perRange = lib.samplesPerRange;
    }
    // Without a scene the zeroed buffer is still sent, as a spoke with no echoes.
    buffer.assign(static_cast<std::size_t>(samples), 0);
    if (model)
        model->Spoke(angle, radarsim::RangeOfCode(code, samples, 1.0), perRange, samples, buffer.data());
    // Called without the mutex, so the callback can use functions such as RmcGetTxStby, which take
    // it themselves.
    echo(0, 0, buffer.data(), static_cast<std::uint16_t>(samples), static_cast<std::uint16_t>(perRange),
         static_cast<std::uint16_t>(code), static_cast<std::uint16_t>(angle), 0, 0);
    return true;
}

void SweepThread()
{
    Library& lib = Lib();
    std::vector<std::uint8_t> buffer;
    int angle = 0;
    auto next = std::chrono::steady_clock::now();
    for (;;) {
        int ms;
        {
            std::unique_lock lock(lib.mutex);
            if (lib.stop)
                return;
            ms = lib.sweepMs;
            // A sweep time of zero or less pauses the thread until it is positive again or the
            // thread is stopped. The schedule then restarts from now, so the pause is not made up
            // with a burst of spokes.
            if (ms <= 0) {
                lib.wake.wait(lock, [&] { return lib.stop || lib.sweepMs > 0; });
                next = std::chrono::steady_clock::now();
                continue;
            }
        }
        // 64 spokes at a time, so a sweep of 4096 spokes takes `ms`.
        for (int i = 0; i < 64; ++i, angle = (angle + 2) % radarsim::kAnglesPerTurn)
            SendSpoke(angle, buffer);
        // At 2500 ms a batch is due every 39062 microseconds. Adding to the previous due time, not
        // to the current one, keeps time spent in the callback from stretching the sweep. The long
        // long avoids overflow for long sweep times.
        next += std::chrono::microseconds(static_cast<long long>(ms) * 1000 * 64 / 4096);
        std::unique_lock lock(lib.mutex);
        // Only a stop ends this wait early; a new sweep time applies from the next batch.
        lib.wake.wait_until(lock, next, [&] { return lib.stop; });
    }
}

void StartThread()
{
    Library& lib = Lib();
    // Registering a callback again keeps the thread already running.
    if (!lib.thread.joinable()) {
        lib.stop = false;
        lib.thread = std::thread(SweepThread);
    }
}

void StopThread()
{
    Library& lib = Lib();
    {
        // Setting the flag under the mutex keeps the thread from missing it between testing its
        // condition and going to sleep. The lock is released before the join because the thread
        // needs it to see the flag.
        std::lock_guard lock(lib.mutex);
        lib.stop = true;
    }
    lib.wake.notify_all();
    if (lib.thread.joinable())
        lib.thread.join();
}

// Ends the thread at program exit before the library's state goes.
struct ThreadReaper {
    ~ThreadReaper() { StopThread(); }
} reaper;

} // namespace

int InitialITRON()
{
    return 0;
}

int NcSetNetworkIpAddress(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d)
{
    std::lock_guard lock(Lib().mutex);
    Lib().address = (std::uint32_t{a} << 24) | (std::uint32_t{b} << 16) | (std::uint32_t{c} << 8) | d;
    return 0;
}

int NcSetNetworkSubnetMask(std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t)
{
    return 0;
}

int NcInitialNavnetCommon(const char* clientName, const std::uint8_t* commonConfig)
{
    return clientName && commonConfig ? 0 : -1;
}

int RmSetCommandCallbackFunc(RadarCommandCallbackFunc)
{
    return 0;
}

int RmSetCycleCallbackFunc(RadarCycleCallbackFunc)
{
    return 0;
}

// A null callback is stored like any other and silences the radar, because SendSpoke then returns
// false.
int RmSetEchoCallbackFunc(RadarEchoCallbackFunc callback)
{
    {
        std::lock_guard lock(Lib().mutex);
        Lib().echo = callback;
    }
    StartThread();
    return 0;
}

int RmSetServerClientMode(int mode)
{
    return mode == 0 ? 0 : -1;
}

int RmInitialModule(const char*, int)
{
    std::lock_guard lock(Lib().mutex);
    Lib().module = true;
    return 0;
}

int RmSetEchoSweepTotal(int total)
{
    return total >= 1 ? 0 : -1;
}

int RmSetEchoInterpolationFunc(int)
{
    return 0;
}

int RmSetRadarSource(int channel, const char* name, int)
{
    // Other channels are accepted but change nothing.
    if (channel != 0)
        return 0;
    std::lock_guard lock(Lib().mutex);
    // Takes at most eight characters, so the name need not be terminated if it fills them, and a
    // host with a longer name cannot match.
    Lib().source = name ? std::string(name, strnlen(name, 8)) : std::string();
    // An unknown name still returns 0, but no spokes are sent until a known one is set.
    Lib().sourceSet = false;
    for (const std::string& host : Lib().hosts)
        if (host == Lib().source)
            Lib().sourceSet = true;
    return 0;
}

int RmGetSensorHostCount(int* count)
{
    if (!count)
        return -1;
    std::lock_guard lock(Lib().mutex);
    *count = static_cast<int>(Lib().hosts.size());
    return 0;
}

int RmGetSensorHostName(int index, char name[9])
{
    std::lock_guard lock(Lib().mutex);
    if (!name || index < 0 || index >= static_cast<int>(Lib().hosts.size()))
        return -1;
    // Nine zeroed bytes with at most eight copied in leave the name terminated.
    std::memset(name, 0, 9);
    std::strncpy(name, Lib().hosts[static_cast<std::size_t>(index)].c_str(), 8);
    return 0;
}

int RmGetConnectionEx(int* connections, int)
{
    if (!connections)
        return -1;
    std::lock_guard lock(Lib().mutex);
    *connections = Lib().connected && Lib().module ? 1 : 0;
    return 0;
}

// Reports 2 while transmitting and 1 otherwise; the other output arguments are left untouched.
int RmcGetTxStby(int, std::int16_t* state, int*, int*, int*)
{
    if (!state)
        return -1;
    std::lock_guard lock(Lib().mutex);
    *state = Lib().transmitting ? 2 : 1;
    return 0;
}

int RmEndModule(int)
{
    std::lock_guard lock(Lib().mutex);
    // The sweep thread goes on running but sends nothing until RmInitialModule is called again.
    Lib().module = false;
    return 0;
}

int NcEndNavnetCommon(int)
{
    return 0;
}

namespace radarsim {

void SetScene(const EchoScene& scene)
{
    // Built before the lock is taken, so projecting a large scene does not hold up the sweep.
    auto model = std::make_shared<const EchoModel>(scene);
    std::lock_guard lock(Lib().mutex);
    Lib().model = std::move(model);
}

void SetRange(int rangeCode, int samples, int samplesPerRange)
{
    std::lock_guard lock(Lib().mutex);
    Lib().rangeCode = rangeCode;
    // Keeps the buffer within the number of samples EchoModel::Spoke fills. The range code is not
    // checked here; one outside the table is treated as 1 NM when a spoke is made.
    Lib().samples = std::clamp(samples, 1, kMaxSamples);
    Lib().samplesPerRange = samplesPerRange;
}

void SetHosts(const std::vector<std::string>& hosts)
{
    std::lock_guard lock(Lib().mutex);
    // The source chosen earlier is not matched again; that happens at the next RmSetRadarSource.
    Lib().hosts = hosts;
}

void SetConnected(bool connected)
{
    std::lock_guard lock(Lib().mutex);
    Lib().connected = connected;
}

void SetTransmitting(bool transmitting)
{
    std::lock_guard lock(Lib().mutex);
    Lib().transmitting = transmitting;
}

void SetSweepMilliseconds(int ms)
{
    {
        std::lock_guard lock(Lib().mutex);
        Lib().sweepMs = ms;
    }
    // Wakes a thread that is paused by a sweep time of zero or less.
    Lib().wake.notify_all();
}

void SweepNow()
{
    std::vector<std::uint8_t> buffer;
    // Steps of 2 give 4096 spokes, the same as a sweep of the thread, and end at the first one
    // that cannot be sent.
    for (int angle = 0; angle < kAnglesPerTurn; angle += 2)
        if (!SendSpoke(angle, buffer))
            return;
}

void Reset()
{
    // Has to come before the lock, since the thread takes the same mutex on its way out. The
    // thread starts again with the next RmSetEchoCallbackFunc.
    StopThread();
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    lib.echo = nullptr;
    lib.module = lib.sourceSet = false;
    lib.source.clear();
    lib.hosts = {"RADAR"};
    lib.connected = lib.transmitting = true;
    lib.rangeCode = 9;
    lib.samples = lib.samplesPerRange = 1024;
    lib.model.reset();
    lib.address = 0;
    lib.sweepMs = 2500;
    lib.stop = false;
}

std::uint32_t LocalAddress()
{
    std::lock_guard lock(Lib().mutex);
    return Lib().address;
}

} // namespace radarsim
