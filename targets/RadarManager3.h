// The radar overlay manager: keeps the latest echo spoke of every bearing from the radar library, turns
// them into a translucent radar picture and blends it into the main chart view between the chart layers
// below the radar and those above it.
#pragma once

#include "chartengine/ViewRadarLink.h"
#include "common/ScreenTypes.h"
#include "engine/TGeoProjectionInit.h"
#include "platform/geodesy/GeoTypes.h"

#include <QImage>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

class MapView;
class RadarThread;
class RadarDrawThread;

constexpr int kRadarSpokeSlots = 4096;
constexpr int kRadarMaxSamples = 1024;

struct RadarSpoke {
    std::array<std::uint8_t, kRadarMaxSamples> samples{};
    std::uint16_t count = 0;
    std::uint16_t samplesPerRange = 0; // 0 stands for 496
    std::uint16_t angle = 0;
    std::uint16_t angleOffset = 0;
    std::uint16_t rangeCode = 0;
};

// The settings of radar_adj.ini, section [Radar Adjustments].
struct RadarAdjustments {
    double gpThresholdNm = 10.0;
    int maxGpEchoesCount = 40000;
    int mapFirstDrawtimeLimit = 1000;
    int constWidthThreshold = -1;
};

// Event callback: (event code, stage, error, reserved, text).
using RadarEventCallback = std::function<int(int, int, int, int, const char*)>;

class RadarManager3 {
public:
    RadarManager3();
    ~RadarManager3();
    RadarManager3(const RadarManager3&) = delete;
    RadarManager3& operator=(const RadarManager3&) = delete;

    RadarEventCallback eventCallback;

    // Radar 0 only: range offset in metres, heading offset in degrees.
    void SetCorrection(int radar, double rangeMetres, double headingDegrees);
    // Radar 0 only, numbers 1..8: "RADAR", "RADAR1" .. "RADAR7".
    void SetRadarSource(int radar, int number);
    void SetHighlight(bool on);
    void SetMultiColour(bool on);
    void SetTransparency(float transparency);
    void UpdateEchoColour();
    // Colour reference order: red in the low byte.
    void BuildEchoTables(std::uint32_t colour);
    // Tables from a colour file for a chart scheme number; false (nothing changed) when the file lacks one of
    // the three sections.
    bool LoadColourFile(const std::string& path, int scheme);
    // Reads the adjustments file (missing file or keys: defaults).
    void ReadAdjustments(const std::string& path);

    void Start(MapView* view, const std::string& address);
    void Stop();
    void SetOnline();
    void SetOffline();
    // The echo intake, on the radar library's thread.
    void OnEcho(int count, int samplesPerRange, int rangeCode, int angle, int angleOffset,
                const std::uint8_t* samples);

    // The chart view's two capture points and the picture building (see RadarPicture.cpp).
    void CaptureRadarStage(const QImage& stage);
    void CaptureScene(const QImage& scene);
    bool RenderImage(QImage* scene, const RadarViewFrame& frame);
    // An update bracket of the view closed: a picture being built is stale and the next sweep waits for
    // the redraw.
    void NoteViewChanged();
    // Wakes the drawing thread (after a capture or a sweep).
    void WakeDrawing();

    // Read-outs.
    bool Online() const { return online_; }
    bool Stopped() const { return stopped_; }
    MapView* View() const { return view_; }
    const std::string& SourceName() const { return sourceName_; }
    double HeadingOffset() const { return headingOffset_; }
    int HeadingOffsetSteps() const { return headingSteps_; }
    double RangeOffsetNm() const { return rangeOffsetNm_; }
    double Transparency() const { return transparency_; }
    bool Highlight() const { return highlight_; }
    bool MultiColour() const { return multiColour_; }
    std::uint32_t EchoColour() const { return echoColour_; }
    int LowerThreshold() const { return lowerThreshold_; }
    int UpperThreshold() const { return upperThreshold_; }
    std::uint8_t Blend(int channel, int background, int level) const
    {
        return tables_[channel][static_cast<std::size_t>(background) * 256 + static_cast<std::size_t>(level)];
    }
    std::uint32_t SweepCount() const { return sweeps_; }
    std::uint32_t LastPictureMs() const { return lastPictureMs_; }
    double RangeNm() const { return range_; }
    double SampleSpacing() const { return spacing_; }
    const std::vector<double>& DistanceTable() const { return distances_; }
    const RadarAdjustments& Adjustments() const { return adjust_; }
    RadarThread* Thread() const { return radarThread_.get(); }
    // The radar position written by the main window (0/0: none).
    GeoPoint position;
    // Pictures built so far, for the owner's status.
    std::uint32_t PicturesBuilt() const { return pictures_; }
    // The spoke store's record of a slot (a copy, under the lock).
    RadarSpoke StoredSpoke(int slot);

    // Picture building pieces, open for the benchmark and tests.
    // Runs the spokes of the render copy into the level map (width x height) around an origin pixel.
    struct Geometry {
        double ox = 0, oy = 0; // origin pixel, window centre origin, y up
        double kx = 1, kyUp = 1, kyDown = 1;
        int rotationSteps = 0;
        double rotation = 0;
        GeoPoint origin;
        std::function<bool(const GeoPoint&, double*, double*)> toPixel; // geodesic placement of far runs
    };
    void WalkSpokes(const Geometry& g);
    void FinishAndCompose(QImage* out);
    std::vector<std::uint8_t>& LevelMap() { return levels_; }
    void SetPictureSize(int width, int height);
    std::vector<RadarSpoke>& RenderCopy() { return render_; }
    void SetLastSweepNow();

private:
    friend class RadarThread;
    friend class RadarDrawThread;
    void DrawRun(const Geometry& g, double d0, double d1, bool far, std::uint8_t level, double sine,
                 double cosine, double ky, double bearing);
    void RunOnView(std::function<void(MapView*)> call);

    MapView* view_ = nullptr;
    std::string sourceName_ = "RADAR";
    std::vector<RadarSpoke> spokes_;
    std::vector<RadarSpoke> render_;
    std::vector<std::uint8_t> levels_;
    std::vector<double> distances_;
    std::uint32_t echoColour_ = 0x00EB00; // RGB 0, 235, 0 as colour reference: green in the middle byte
    float transparency_ = 1.0f;
    bool highlight_ = false;
    bool multiColour_ = false;
    int lowerThreshold_ = 134;
    int upperThreshold_ = 240;
    double range_ = 1.0;
    double headingOffset_ = 0.0;
    int headingSteps_ = 0;
    double rangeOffsetNm_ = 0.0;
    RadarAdjustments adjust_;

    std::atomic<bool> stopped_{false}, online_{false}, viewChanged_{false}, backgroundReady_{false},
        correctionChanged_{false}, firstSweepSeen_{false}, abort_{false}, mapFirst_{false};
    std::atomic<std::uint32_t> sweeps_{0};
    std::atomic<double> lastSweep_{0.0}; // seconds since the epoch
    int lastAngle_ = 0;
    std::atomic<std::uint32_t> lastPictureMs_{0};
    std::atomic<std::uint32_t> pictures_{0};
    int farRuns_ = 0, previousFarRuns_ = 1000000;
    std::uint16_t keyRange_ = 255, keySamples_ = 0;
    double spacing_ = 1.0, halfSpacing_ = 0.5;
    double constWidthDistance_ = 0;
    int constWidth_ = 1;
    double arcFactor_ = 0;

    std::unique_ptr<RadarThread> radarThread_;
    std::unique_ptr<RadarDrawThread> drawThread_;
    std::mutex spokeLock_;
    std::recursive_mutex pictureLock_;
    QImage background_, scene_, composed_;
    bool backgroundCaptured_ = false;
    int width_ = 0, height_ = 0;
    std::vector<std::array<std::uint8_t, 65536>> tables_;
};

// The one radar overlay manager, null when none exists.
extern RadarManager3* g_radar;

// The manager as the views' drawing threads use it: while a holder lives, the manager is not deleted.
class RadarManagerUse {
public:
    RadarManagerUse();
    RadarManager3* get() const { return radar_; }

private:
    std::shared_lock<std::shared_mutex> hold_;
    RadarManager3* radar_;
};

// Ends the one manager once no drawing thread holds it; g_radar is null from then on.
void DeleteRadarManager();

// Segment tests of the picture building: whether a segment touches a rectangle (corners in any order).
bool SegmentIntersectsRect(TPoint a, TPoint b, TPoint corner, TPoint opposite);
// 0 apart, 1 touching or crossing, 2 both ends equal and inside.
int SegmentRectTest(TPoint a, TPoint b, TPoint corner, TPoint opposite);
// Raises the level map along a line of `width` pixels (map rows top first; y of the points downwards).
void DrawThickLine(TPoint from, TPoint to, std::uint8_t level, std::uint8_t* map, int width, int height,
                   int lineWidth);
