// The radar overlay manager: settings, colour tables, echo intake and switching the overlay on and off.
#include "targets/RadarManager3.h"

#include "chartengine/MapView.h"
#include "platform/vcl/IniFile.h"
#include "platform/win/ProgramFolder.h"
#include "targets/RadarThreads.h"
#include "targets/RadarViewLink.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <numbers>

RadarManager3* g_radar = nullptr;

namespace {

// Held shared by the drawing threads while they call into the manager, alone while it is deleted.
std::shared_mutex radarLifetime;

// Spoke angles count 8192 steps to a full turn.
constexpr double kStepsPerRadian = 4096.0 / std::numbers::pi;

double NowSeconds()
{
    using namespace std::chrono;
    // Wall-clock seconds, because RenderImage compares lastSweep_ with the same clock.
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// Alpha of the single-colour ramp for an echo level.
double RampAlpha(int level, double transparency)
{
    if (level <= 134)
        return 0.0;
    if (level >= 246)
        return transparency;
    // Rises linearly between the two bounds: level 190 gives 56 / 112, half of the set
    // transparency value.
    const double ratio = (level - 134) / 112.0;
    return std::isfinite(ratio) && ratio > 0 ? transparency * std::min(1.0, ratio) : 0.0;
}

// A field of a colour-file value: three characters from a 1-based position, trimmed, read as a decimal.
int ColourField(const std::string& value, std::size_t position)
{
    // A value too short to reach the position, an empty field or any character that is not a digit
    // gives 0. A field that runs into a comma, such as "0,2", is therefore 0 as well.
    if (value.size() < position)
        return 0;
    std::string field = value.substr(position - 1, 3);
    field.erase(0, field.find_first_not_of(' '));
    field.erase(field.find_last_not_of(' ') + 1);
    if (field.empty())
        return 0;
    int n = 0;
    for (char c : field) {
        if (c < '0' || c > '9')
            return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

} // namespace

RadarManager3::RadarManager3() : spokes_(kRadarSpokeSlots), render_(kRadarSpokeSlots), tables_(3)
{
    // Fills the tables with the default green, so that Blend has valid content before a view and
    // its palette exist.
    BuildEchoTables(0x00EB00);
    ReadAdjustments(ProgramPath("radar_adj.ini").toStdString());
}

RadarManager3::~RadarManager3()
{
    // Set first, so that a picture being built ends at its next spoke. Both threads are then told
    // to end before either object is destroyed, since OnEcho on the radar library's thread reaches
    // drawThread_ through WakeDrawing.
    abort_ = true;
    if (drawThread_)
        drawThread_->Finish();
    if (radarThread_)
        radarThread_->Shutdown();
    drawThread_.reset();
    radarThread_.reset();
}

void RadarManager3::ReadAdjustments(const std::string& path)
{
    const IniFile ini(QString::fromStdString(path));
    constexpr std::string_view s = "Radar Adjustments";
    adjust_.gpThresholdNm = ini.ReadFloat(s, "gp_threshold_nm", 10.0);
    adjust_.maxGpEchoesCount = ini.ReadInteger(s, "max_gp_echoes_count", 40000);
    adjust_.mapFirstDrawtimeLimit = ini.ReadInteger(s, "map_first_drawtime_limit", 1000);
    adjust_.constWidthThreshold = ini.ReadInteger(s, "const_width_threshold", -1);
}

void RadarManager3::SetCorrection(int radar, double rangeMetres, double headingDegrees)
{
    if (radar != 0 || !std::isfinite(rangeMetres) || !std::isfinite(headingDegrees))
        return;
    headingOffset_ = headingDegrees * std::numbers::pi / 180.0;
    // Rounded down, also for negative offsets: 10 degrees are 227.6 steps and give 227, -10
    // degrees give -228.
    headingSteps_ = static_cast<int>(std::floor(headingOffset_ * kStepsPerRadian));
    rangeOffsetNm_ = rangeMetres / 1852.0;
    // Makes WalkSpokes rebuild its distance table, which has the range offset worked in.
    correctionChanged_ = true;
}

void RadarManager3::SetRadarSource(int radar, int number)
{
    if (radar != 0 || number < 1 || number > 8)
        return;
    const std::string name = number == 1 ? "RADAR" : "RADAR" + std::to_string(number - 1);
    const bool changed = name != sourceName_;
    sourceName_ = name;
    // While offline the name is only stored; Start hands it to the thread.
    if (changed && radarThread_ && online_)
        radarThread_->SetSource(name);
}

void RadarManager3::SetHighlight(bool on)
{
    if (!view_)
        return;
    highlight_ = on;
    UpdateEchoColour();
}

void RadarManager3::SetMultiColour(bool on)
{
    if (!view_)
        return;
    multiColour_ = on;
    UpdateEchoColour();
}

void RadarManager3::SetTransparency(float transparency)
{
    // Written as a negated range test so that a NaN is refused too.
    if (!view_ || !(transparency >= 0.0f && transparency <= 1.0f))
        return;
    transparency_ = transparency;
    UpdateEchoColour();
}

void RadarManager3::UpdateEchoColour()
{
    if (!view_)
        return;
    // Room for 63 colours of three bytes each; entry 33 occupies bytes 99 to 101.
    std::uint8_t table[189];
    if (!view_->GetColorTable(view_->PaletteType(), table))
        return;
    const int entry = highlight_ ? 33 : 34;
    BuildEchoTables(table[3 * entry] | (table[3 * entry + 1] << 8) | (table[3 * entry + 2] << 16));
}

void RadarManager3::BuildEchoTables(std::uint32_t colour)
{
    echoColour_ = colour;
    // LoadColourFile takes the same lock again on this thread, which works because the mutex is
    // recursive.
    std::lock_guard lock(pictureLock_);
    if (multiColour_ && LoadColourFile("default.rcl", view_ ? view_->PaletteType() : 0))
        return;
    if (multiColour_)
        return; // the tables keep their previous content
    lowerThreshold_ = 134;
    upperThreshold_ = 246;
    const int rgb[3] = {static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                        static_cast<int>((colour >> 16) & 0xFF)};
    // Each channel has a table indexed by background * 256 + level, so that composing needs one
    // look-up per channel. With green 235, level 190 (alpha 0.5 at transparency 1) and background
    // 100, the entry is 117.5 + 50, rounded down to 167.
    for (int level = 0; level < 256; ++level) {
        const double a = RampAlpha(level, transparency_);
        for (int c = 0; c < 3; ++c)
            for (int b = 0; b < 256; ++b)
                tables_[c][static_cast<std::size_t>(b) * 256 + level] =
                    static_cast<std::uint8_t>(std::min(255.0, std::floor(rgb[c] * a + b * (1 - a))));
    }
}

bool RadarManager3::LoadColourFile(const std::string& path, int scheme)
{
    const IniFile ini(QString::fromStdString(path));
    static constexpr const char* kSections[3] = {"DAY Radar Colors", "DUSK Radar Colors",
                                                 "NIGHT Radar Colors"};
    const std::vector<std::string> sections = ini.ReadSections();
    // All three sections must be there, even though one is used; leaving here comes before any
    // table or threshold is touched.
    for (const char* s : kSections)
        if (std::find(sections.begin(), sections.end(), s) == sections.end())
            return false;
    // Schemes 3 and 4 share the dusk and night sections with 1 and 2. A scheme outside 0 to 4
    // selects no section, and each level takes the default value.
    static constexpr int kSectionOfScheme[5] = {0, 1, 2, 1, 2};
    const char* section = scheme >= 0 && scheme <= 4 ? kSections[kSectionOfScheme[scheme]] : "";
    struct Entry {
        int r, g, b, a;
    };
    std::array<Entry, 256> entries{};
    for (int level = 0; level < 256; ++level) {
        // The default is shorter than 15 characters, so its alpha field reads as 0 and a missing
        // level is fully transparent.
        const std::string value = *section ? ini.ReadString(section, std::to_string(level), "0,0,0,0,255")
                                           : std::string("0,0,0,0,255");
        entries[level] = {ColourField(value, 3), ColourField(value, 7), ColourField(value, 11),
                          ColourField(value, 15)};
    }
    std::lock_guard lock(pictureLock_);
    for (int level = 0; level < 256; ++level) {
        const Entry& e = entries[level];
        // The alpha of the file is scaled by the set transparency: 255 at 0.5 gives 0.5.
        const double a = e.a / 255.0 * transparency_;
        const int rgb[3] = {e.r, e.g, e.b};
        for (int c = 0; c < 3; ++c)
            for (int b = 0; b < 256; ++b)
                tables_[c][static_cast<std::size_t>(b) * 256 + level] =
                    static_cast<std::uint8_t>(std::clamp(std::floor(rgb[c] * a + b * (1 - a)), 0.0, 255.0));
    }
    const Entry& top = entries[255];
    echoColour_ = (top.r & 0xFF) | ((top.g & 0xFF) << 8) | ((top.b & 0xFF) << 16);
    // Ends on the last of the fully transparent levels counted up from 0. If 0 to 134 are
    // transparent the threshold is 134, and WalkSpokes, which tests for greater, starts drawing at
    // 135.
    for (int level = 0; level < 256 && entries[level].a == 0; ++level)
        lowerThreshold_ = level;
    // Searches down for the first level that differs from level 255. If 240 to 255 are equal and
    // 239 differs, the threshold becomes 240, the lowest level with the top colour.
    for (int level = 255; level >= 0; --level) {
        const Entry& e = entries[level];
        if (e.r != top.r || e.g != top.g || e.b != top.b || e.a != top.a) {
            upperThreshold_ = std::min(level + 1, 255);
            break;
        }
    }
    return true;
}

// The lock is taken before g_radar is read, because hold_ is declared before radar_. The pointer
// may be null.
RadarManagerUse::RadarManagerUse() : hold_(radarLifetime), radar_(g_radar) {}

void DeleteRadarManager()
{
    RadarManager3* radar = nullptr;
    {
        // Waits until the last RadarManagerUse is gone. The delete itself runs after the lock is
        // released, so that a holder created meanwhile gets null at once instead of waiting for
        // the destructor.
        const std::unique_lock alone(radarLifetime);
        radar = g_radar;
        g_radar = nullptr;
    }
    delete radar;
}

void RadarManager3::RunOnView(std::function<void(MapView*)> call)
{
    QCoreApplication* app = QCoreApplication::instance();
    // On the application's thread, or with no application object, the call runs at once; from
    // other threads it is queued and this method returns before it has run.
    if (!app || QThread::currentThread() == app->thread()) {
        if (view_)
            call(view_);
        return;
    }
    QMetaObject::invokeMethod(
        app,
        [this, call = std::move(call)] {
            // The manager may have been deleted while the call was queued, so the pointers are
            // compared before a member is read.
            if (g_radar == this && view_)
                call(view_);
        },
        Qt::QueuedConnection);
}

void RadarManager3::Start(MapView* view, const std::string& address)
{
    if (!view)
        return;
    view_ = view;
    view->SetRadarLink(&RadarLinkOfViews());
    stopped_ = false;
    if (!radarThread_) {
        radarThread_ = std::make_unique<RadarThread>(this, address);
        radarThread_->SetSource(sourceName_);
    } else if (online_) {
        // SetOnline has already run for this connection, so the overlay is switched on here for
        // the view just given.
        RunOnView([](MapView* v) {
            v->SetRadarOverlay(true);
            v->BeginUpdate();
            v->EndUpdate();
        });
    } else {
        radarThread_->SetSource(sourceName_);
    }
    if (!drawThread_)
        drawThread_ = std::make_unique<RadarDrawThread>(this);
}

void RadarManager3::Stop()
{
    // OnEcho drops its spokes from here on and a picture being built is given up. The threads
    // stay, so Start can carry on with them.
    stopped_ = true;
    abort_ = true;
    SetOffline();
}

void RadarManager3::SetOnline()
{
    online_ = true;
    if (radarThread_)
        radarThread_->connected = true;
    RunOnView([](MapView* v) {
        v->SetRadarOverlay(true);
        v->BeginUpdate();
        v->EndUpdate();
    });
}

void RadarManager3::SetOffline()
{
    online_ = false;
    RunOnView([](MapView* v) {
        v->SetRadarOverlay(false);
        v->BeginUpdate();
        v->EndUpdate();
    });
    if (radarThread_)
        radarThread_->connected = false;
}

void RadarManager3::OnEcho(int count, int samplesPerRange, int rangeCode, int angle, int angleOffset,
                           const std::uint8_t* samples)
{
    if (!samples || stopped_ || angle < 0 || angle > 8191 || count < 0)
        return;
    bool completed = false;
    {
        std::lock_guard lock(spokeLock_);
        // Two neighbouring angles share a slot: 100 and 101 both go to slot 50, and the later one
        // replaces the earlier.
        RadarSpoke& s = spokes_[static_cast<std::size_t>(angle / 2)];
        // Samples beyond the size of the array are dropped; the stored count is the shortened one.
        const int n = std::min(count, kRadarMaxSamples);
        s.count = static_cast<std::uint16_t>(n);
        s.samplesPerRange = static_cast<std::uint16_t>(samplesPerRange);
        s.angle = static_cast<std::uint16_t>(angle);
        s.angleOffset = static_cast<std::uint16_t>(angleOffset);
        s.rangeCode = static_cast<std::uint16_t>(rangeCode);
        std::memcpy(s.samples.data(), samples, static_cast<std::size_t>(n));
        // An angle smaller than the last one means that the antenna has begun a new turn, for
        // example 2 after 8190.
        if (angle < lastAngle_) {
            if (!firstSweepSeen_) {
                firstSweepSeen_ = true;
            } else {
                lastAngle_ = angle;
                completed = true;
            }
        } else {
            lastAngle_ = angle;
        }
    }
    if (!completed)
        return;
    ++sweeps_;
    lastSweep_ = NowSeconds();
    // The first sweep after a view change does not wake the drawing; CaptureScene does so once the
    // redrawn chart has been captured.
    if (viewChanged_.exchange(false))
        return;
    WakeDrawing();
}

void RadarManager3::SetLastSweepNow()
{
    lastSweep_ = NowSeconds();
}

RadarSpoke RadarManager3::StoredSpoke(int slot)
{
    std::lock_guard lock(spokeLock_);
    // Slots outside the store are clamped to its first or last record.
    return spokes_[static_cast<std::size_t>(std::clamp(slot, 0, kRadarSpokeSlots - 1))];
}

void RadarManager3::NoteViewChanged()
{
    abort_ = true;
    viewChanged_ = true;
}

void RadarManager3::WakeDrawing()
{
    if (drawThread_)
        drawThread_->Wake();
}
