/*
 * Runs two worker threads for a RadarManager3. RadarThread brings up the radar library step by
 * step, selects the requested source and then polls the connection, telling the manager and its
 * event callback about changes. Echo data does not pass through that loop: the library calls
 * RadarEchoCallback, which forwards it to the manager. RadarDrawThread sleeps until woken and then
 * has the map view redraw its radar overlay. Both threads use a mutex-guarded signalled_ flag with
 * a condition variable and are joined in their destructors, so the manager must outlive them.
 */
#include "targets/RadarThreads.h"

#include "chartengine/MapView.h"
#include "platform/radar/RadarLibrary.h"
#include "targets/RadarManager3.h"

#include <QHostAddress>
#include <QNetworkInterface>

#include <chrono>
#include <cstdio>
#include <cstring>

// Shared by all RadarThread objects. It is the longest pause between two connection polls and also
// limits the wait in start step 10.
std::atomic<int> RadarThread::pollMs{5000};

namespace {

// Spokes of the library reach the one manager.
void RadarEchoCallback(std::uint32_t, std::uint16_t, const std::uint8_t* samples, std::uint16_t count,
                       std::uint16_t samplesPerRange, std::uint16_t rangeCode, std::uint16_t angle,
                       std::uint16_t angleOffset, std::uint16_t)
{
    const RadarManagerUse use;
    if (RadarManager3* m = use.get())
        m->OnEcho(count, samplesPerRange, rangeCode, angle, angleOffset, samples);
}

int RadarCommandCallback(int, int second)
{
    return second - 1;
}

void RadarCycleCallback() {}

bool ParseDotted(const std::string& text, std::uint8_t out[4])
{
    unsigned a, b, c, d;
    char tail;
    if (std::sscanf(text.c_str(), "%u.%u.%u.%u%c", &a, &b, &c, &d, &tail) != 4 || a > 255 || b > 255 ||
        c > 255 || d > 255)
        return false;
    out[0] = static_cast<std::uint8_t>(a), out[1] = static_cast<std::uint8_t>(b);
    out[2] = static_cast<std::uint8_t>(c), out[3] = static_cast<std::uint8_t>(d);
    return true;
}

bool NonZero(const std::uint8_t v[4])
{
    return v[0] || v[1] || v[2] || v[3];
}

} // namespace

// Picks the local address in falling priority: one in 172.31.3.x, the one sharing the most leading
// octets with the given text, the first listed, and finally the given address itself with mask
// 255.255.255.0. If several are in 172.31.3.x, the last one wins.
IPAddressAndSubnet ChooseLocalAddress(const std::vector<IPAddressAndSubnet>& listed, const std::string& text,
                                      std::string* clientName)
{
    std::uint8_t given[4] = {};
    if (!ParseDotted(text, given))
        std::memset(given, 0, 4);
    IPAddressAndSubnet chosen;
    bool found = false;
    for (const IPAddressAndSubnet& e : listed)
        if (NonZero(e.address) && NonZero(e.mask) && e.address[0] == 172 && e.address[1] == 31 &&
            e.address[2] == 3)
            chosen = e, found = true;
    if (!found && NonZero(given)) {
        int best = 0;
        for (const IPAddressAndSubnet& e : listed) {
            if (!NonZero(e.address) || !NonZero(e.mask))
                continue;
            int same = 0;
            while (same < 4 && e.address[same] == given[same])
                ++same;
            if (same > best)
                best = same, chosen = e, found = true;
        }
    }
    if (!found && !listed.empty())
        chosen = listed.front(), found = true;
    if (!found) {
        std::memcpy(chosen.address, given, 4);
        const std::uint8_t mask[4] = {255, 255, 255, 0};
        std::memcpy(chosen.mask, mask, 4);
    }
    if (clientName) {
        char name[16];
        // Five letters and three digits make eight characters, which is what the client buffer in
        // Execute holds. Address octet 7 becomes 007.
        std::snprintf(name, sizeof name, "DRAVN%03d", chosen.address[3]);
        *clientName = name;
    }
    return chosen;
}

std::vector<IPAddressAndSubnet> ListLocalAddresses()
{
    std::vector<IPAddressAndSubnet> out;
    for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces())
        for (const QNetworkAddressEntry& entry : nic.addressEntries()) {
            if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol || entry.ip().isLoopback())
                continue;
            IPAddressAndSubnet e;
            const quint32 a = entry.ip().toIPv4Address(), m = entry.netmask().toIPv4Address();
            for (int i = 0; i < 4; ++i) {
                // toIPv4Address returns the address in host order with the first octet in the top
                // byte, so i = 0 shifts by 24.
                e.address[i] = static_cast<std::uint8_t>(a >> (24 - 8 * i));
                e.mask[i] = static_cast<std::uint8_t>(m >> (24 - 8 * i));
            }
            if (!NonZero(e.address) || !NonZero(e.mask))
                continue;
            bool seen = false;
            for (const IPAddressAndSubnet& o : out)
                seen = seen || (!std::memcmp(o.address, e.address, 4) && !std::memcmp(o.mask, e.mask, 4));
            if (!seen)
                out.push_back(e);
        }
    return out;
}

RadarThread::RadarThread(RadarManager3* manager, std::string address)
    : manager_(manager), address_(std::move(address))
{
}

RadarThread::~RadarThread()
{
    Shutdown();
    if (thread_.joinable())
        thread_.join();
}

// The flag is set under the lock, so a wake that arrives while the thread is busy is still seen at
// its next wait.
void RadarThread::Wake()
{
    {
        std::lock_guard lock(mutex_);
        signalled_ = true;
    }
    event_.notify_all();
}

// Stores the source name, at most 8 bytes, and asks Execute to run its start steps again. The
// thread itself is created on the first call, not in the constructor.
void RadarThread::SetSource(const std::string& name)
{
    {
        std::lock_guard lock(mutex_);
        source_ = name.substr(0, 8);
    }
    // A finished start stands at 13. Going back to 11 repeats only the search for the source and
    // its selection, not the library setup.
    if (step > 12)
        step = 11;
    restart_ = true;
    standbyReported_ = false;
    Wake();
    if (!thread_.joinable())
        thread_ = std::thread([this] { Execute(); });
}

void RadarThread::Shutdown()
{
    // Must precede Wake, so that the woken thread finds stop_ already set.
    stop_ = true;
    Wake();
}

void RadarThread::Send(int code, int stage, int error)
{
    if (manager_ && manager_->eventCallback)
        manager_->eventCallback(code, stage, error, 0, "");
}

// Looks for the chosen source among the hosts the library lists. Count results 0 and -2 are both
// accepted, but a failing name query ends the search with false. Nameless hosts are skipped, so an
// empty source never matches.
bool RadarThread::SourcePresent()
{
    int count = 0;
    const int r = RmGetSensorHostCount(&count);
    if ((r != 0 && r != -2) || count <= 0)
        return false;
    std::string source;
    {
        // Copied so that the mutex is not held during the library calls.
        std::lock_guard lock(mutex_);
        source = source_;
    }
    for (int i = 0; i < count; ++i) {
        char name[9] = {};
        if (RmGetSensorHostName(i, name) != 0)
            return false;
        name[8] = 0;
        if (name[0] && source == name)
            return true;
    }
    return false;
}

void RadarThread::Execute()
{
    std::string clientName;
    const IPAddressAndSubnet local = ChooseLocalAddress(ListLocalAddresses(), address_, &clientName);
    char client[9] = {};
    std::memcpy(client, clientName.c_str(), std::min<std::size_t>(8, clientName.size()));
    std::uint8_t common[128] = {};
    common[0] = 1;
    const char module[9] = {};
    while (!stop_) {
        if (restart_) {
            result = 0;
            Send(7);
            restart_ = false;
            std::string source;
            {
                std::lock_guard lock(mutex_);
                source = source_;
            }
            char sourceBuffer[9] = {};
            std::memcpy(sourceBuffer, source.c_str(), std::min<std::size_t>(8, source.size()));
            // Runs step k unless an earlier step failed or step already lies beyond k. Because
            // step is set before the call, a failure leaves it on the failing step: the error
            // event can name it, and the next restart resumes there.
            const auto run = [&](int k, auto op) {
                if (result == 0 && step < k + 1 && !stop_) {
                    step = k;
                    result = op();
                }
            };
            run(1, [&] {
                InitialITRON();
                return NcSetNetworkIpAddress(local.address[0], local.address[1], local.address[2],
                                             local.address[3]);
            });
            run(2, [&] {
                return NcSetNetworkSubnetMask(local.mask[0], local.mask[1], local.mask[2], local.mask[3]);
            });
            run(3, [&] { return NcInitialNavnetCommon(client, common); });
            run(4, [&] { return RmSetCommandCallbackFunc(RadarCommandCallback); });
            run(5, [&] { return RmSetCycleCallbackFunc(RadarCycleCallback); });
            run(6, [&] { return RmSetEchoCallbackFunc(RadarEchoCallback); });
            run(7, [&] { return RmSetServerClientMode(0); });
            run(8, [&] { return RmInitialModule(module, 0); });
            run(9, [&] { return RmSetEchoSweepTotal(1); });
            run(10, [&] {
                const int r = RmSetEchoInterpolationFunc(1);
                if (r == 0)
                    RmSetRadarSource(1, "", 0);
                // The library needs a moment before it lists its hosts.
                std::unique_lock lock(mutex_);
                // The predicate looks at stop_ only, so Shutdown ends this pause early while the
                // wake from SetSource does not.
                event_.wait_for(lock, std::chrono::milliseconds(std::min(5000, pollMs.load())),
                                [this] { return stop_.load(); });
                return r;
            });
            // -30 marks a source that is not listed, so that it is reported with event 6 instead
            // of as a library error.
            run(11, [&] { return SourcePresent() ? 0 : -30; });
            run(12, [&] { return RmSetRadarSource(0, sourceBuffer, 0); });
            if (result == 0)
                step = 13;
            else if (result == -30)
                Send(6);
            else
                Send(5, step, result);
        }
        // Polls until stopped or restarted. After a failed start step is not 13, so the loop
        // merely waits; Execute does not retry by itself.
        while (!stop_ && !restart_) {
            {
                std::unique_lock lock(mutex_);
                event_.wait_for(lock, std::chrono::milliseconds(pollMs.load()),
                                [this] { return signalled_; });
                signalled_ = false;
            }
            if (stop_ || restart_)
                break;
            if (manager_->Stopped() || step != 13)
                continue;
            int connections = 0;
            std::int16_t state = 99;
            int a = 0, b = 0, c = 0;
            const bool ok =
                RmGetConnectionEx(&connections, 0) == 0 && RmcGetTxStby(0, &state, &a, &b, &c) == 0;
            if (ok && connections > 0 && SourcePresent()) {
                if (state == 2) {
                    standbyReported_ = false;
                    if (!connected) {
                        manager_->SetOnline();
                        Send(0);
                    }
                } else {
                    if (connected)
                        manager_->SetOffline();
                    // The exchange makes event 8 go out once, until state 2 returns or SetSource
                    // resets the flag.
                    if (!standbyReported_.exchange(true))
                        Send(8);
                }
            } else if (connected) {
                manager_->SetOffline();
                Send(1);
            }
        }
    }
    // A failed step leaves step at its own number, so above 8 means RmInitialModule succeeded and
    // above 3 means NcInitialNavnetCommon did. They are ended in reverse order of their start.
    if (step > 8)
        RmEndModule(0);
    if (step > 3)
        NcEndNavnetCommon(0);
}

RadarDrawThread::RadarDrawThread(RadarManager3* manager) : manager_(manager)
{
    thread_ = std::thread([this] { Execute(); });
}

// The join is required: destroying a std::thread that is still joinable terminates the program.
RadarDrawThread::~RadarDrawThread()
{
    Finish();
    if (thread_.joinable())
        thread_.join();
}

void RadarDrawThread::Wake()
{
    {
        std::lock_guard lock(mutex_);
        signalled_ = true;
    }
    event_.notify_all();
}

void RadarDrawThread::Finish()
{
    stop_ = true;
    Wake();
}

void RadarDrawThread::Execute()
{
    while (!stop_) {
        {
            std::unique_lock lock(mutex_);
            // A timeout without a signal draws nothing and only leads back to the stop_ test.
            if (!event_.wait_for(lock, std::chrono::milliseconds(5000), [this] { return signalled_; }))
                continue;
            // Cleared before drawing, so a wake during a redraw causes one more pass, and several
            // wakes merge into one.
            signalled_ = false;
        }
        if (stop_)
            break;
        if (MapView* view = manager_->View())
            view->RenderRadarOverlay([this](QImage* scene, const RadarViewFrame& frame) {
                return manager_->RenderImage(scene, frame);
            });
    }
}
