// The picture of the mariner's objects over the chart.
#include "overlays/UserObjectLayer.h"

#include "platform/vcl/PictureMemory.h"
#include "state/StartupSteps.h"
#include "state/TickClock.h"
#include "userdb/TrackWindow.h"
#include "overlays/UserObjectPasses.h"
#include "userdb/UserObjectDrawing.h"

#include <QDateTime>

#include <QImage>
#include <QPainter>

namespace {

// What the picture was drawn for.
struct LayerKey {
    TRect rect;
    GeoPoint topLeft, bottomRight;
    double scale = 0.0;
    int scaleStep = 0;
    std::int32_t minute = 0;
    bool operator==(const LayerKey&) const = default;
};

QImage picture;
LayerKey drawnFor;
bool invalid = true;
std::function<void()> drawnHook;

} // namespace

void SetUserObjectsDrawnHook(std::function<void()> hook)
{
    drawnHook = std::move(hook);
}

void InvalidateUserObjectLayer()
{
    invalid = true;
}

bool UserObjectLayerInvalid()
{
    return invalid || UserDrawing.UserObjectRedrawReason != 0;
}

void PaintUserObjectLayer(QPainter& canvas, OverlayContext view, double chartScale)
{
    view.scaleStepIndex = StartupSteps.ScaleStepIndex;
    const TRect& r = view.chartRect;
    if (chartScale == 0.0 || r.right <= r.left || r.bottom <= r.top)
        return;
    const LayerKey key{r,          view.Geo({r.left, r.top}),   view.Geo({r.right, r.bottom}),
                       chartScale, StartupSteps.ScaleStepIndex, tickClock.TickTime / 60};
    if (invalid || UserDrawing.UserObjectRedrawReason != 0 || !(key == drawnFor) || picture.isNull()) {
        invalid = false;
        UserDrawing.UserObjectRedrawReason = 0;
        drawnFor = key;
        // The picture is cleared and drawn over again; a new one only when the chart's size changes.
        const QSize size(r.right - r.left, r.bottom - r.top);
        if (picture.size() != size)
            picture = MakeRecycledImage(size, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        SetUserObjectView({view, chartScale});
        // The tracks shown are those of the chosen period, whether or not the past-track window is open.
        ApplyTrackPeriod(QDateTime::currentSecsSinceEpoch());
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing, false);
        DrawUserObjectPasses(p);
        if (drawnHook)
            drawnHook();
    }
    canvas.drawImage(r.left, r.top, picture);
}
