// Screen <-> chart conversions, the view state (centre, scale, rotation, selection scale) and the small
// settings beside it.
#include "chartengine/MapManagerLink.h"
#include "chartengine/MapView.h"
#include "engine/IGeoProjection.h"
#include "engine/IMapViewport.h"
#include "platform/geodesy/cmgbase.h"

#include <cmath>

namespace {

// PutState keeps the scale between 1 and this limit, which also fits a 32-bit integer, so the cast
// after floor cannot overflow.
constexpr double kMaxScale = 500000000.0;

// The client area's half width and height, where projection units (from the centre, up) meet screen
// pixels (from the top left, down); E_NOINTERFACE without a projection, S_FALSE without a client area.
HRESULT ScreenCentre(const MapView& view, bool projected, int& hw, int& hh)
{
    // Callers test for S_OK itself, because S_FALSE counts as success yet leaves hw and hh unset.
    if (!projected)
        return E_NOINTERFACE;
    TRect client;
    if (!view.ClientRect(&client))
        return S_FALSE;
    hw = (client.right - client.left) >> 1;
    hh = (client.bottom - client.top) >> 1;
    return S_OK;
}

} // namespace

// Screen pixels become offsets from the client centre with y turned upwards, then go through the
// viewport and the projection. In an 800 by 600 client area, pixel (500, 100) becomes (100, 200).
// On an error or S_FALSE the outputs are left as they were.
HRESULT MapView::ScreenToGeo(int x, int y, std::int32_t* lat, std::int32_t* lon)
{
    if (!lat || !lon)
        return E_POINTER;
    int hw = 0;
    int hh = 0;
    if (const HRESULT hr = ScreenCentre(*this, pictureProjection_ != nullptr, hw, hh); hr != S_OK)
        return hr;
    TMSPoint p{x - hw, hh - y};
    // The viewport step is optional and works in place; without a viewport the centred pixels are
    // taken as projection units directly.
    if (pictureViewport_)
        pictureViewport_->DevToProj(&p, &p, 1);
    GeoPoint g;
    pictureProjection_->ProjToGeo(&p, &g, 1);
    *lat = g.lat;
    *lon = g.lon;
    return S_OK;
}

// Runs the steps of ScreenToGeo in reverse: projection first, then the viewport, then the shift
// back to the top-left origin. Unlike ScreenToGeo it zeroes its outputs before anything can fail,
// so a failed call reads as (0, 0).
HRESULT MapView::GeoToScreen(std::int32_t lat, std::int32_t lon, int* x, int* y)
{
    if (!x || !y)
        return E_POINTER;
    *x = 0;
    *y = 0;
    int hw = 0;
    int hh = 0;
    if (const HRESULT hr = ScreenCentre(*this, pictureProjection_ != nullptr, hw, hh); hr != S_OK)
        return hr;
    // GeoPoint takes longitude first, the opposite of this method's parameter order.
    const GeoPoint g{lon, lat};
    TMSPoint p{};
    pictureProjection_->GeoToProj(&g, &p, 1);
    if (pictureViewport_)
        pictureViewport_->ProjToDev(&p, &p, 1);
    *x = hw + p.x;
    *y = hh - p.y;
    return S_OK;
}

HRESULT MapView::GeoToScreenDeg(double lat, double lon, int* x, int* y)
{
    return GeoToScreen(deg2nrm(lat), deg2nrm(lon), x, y);
}

bool MapView::PointToGeo(const TPoint* point, GeoPoint* geo)
{
    if (!point || !geo)
        return false;
    // S_FALSE would pass a SUCCEEDED test although no position was written, so only S_OK counts.
    return ScreenToGeo(point->x, point->y, &geo->lat, &geo->lon) == S_OK;
}

bool MapView::GeoToPoint(const GeoPoint* geo, TPoint* point)
{
    if (!point || !geo)
        return false;
    return GeoToScreen(geo->lat, geo->lon, &point->x, &point->y) == S_OK;
}

bool MapView::ScreenRectToGeo(const TRect* rect, GeoRect* geo)
{
    if (!rect || !geo || !pictureProjection_)
        return false;
    TRect client;
    if (!ClientRect(&client))
        return true;
    if (!pictureViewport_)
        return false;
    const int hw = (client.right - client.left) >> 1;
    const int hh = (client.bottom - client.top) >> 1;
    // The flip makes top the larger value: with hh = 300, screen rows 100 to 500 become 200 down
    // to -200.
    const TMSRect device{rect->left - hw, hh - rect->top, rect->right - hw, hh - rect->bottom};
    TMSRect projected = device;
    pictureViewport_->DevRectToProj(&device, &projected, 1);
    pictureProjection_->ProjRectToGeo(&projected, geo, 1);
    return true;
}

// The one path by which SetCentre, SetScale and SetRotation change the view. A scale of 0 asks for
// the chart's own scale and DBL_MAX for the best one; whatever results is held within 1 to
// 500000000.
HRESULT MapView::PutState(double scaleIn, std::int32_t lon, std::int32_t lat, double rotation,
                          std::uint32_t selScale)
{
    double s = scaleIn;
    if (s == 0.0)
        s = GetChartScaleAt(nullptr);
    else if (s == DBL_MAX)
        s = GetBestScaleAt(nullptr, false);
    // Written as a negated test so that NaN also ends up as 1.
    if (!(s >= 1.0))
        s = 1.0;
    else if (s > kMaxScale)
        s = kMaxScale;
    const std::int32_t newScale = static_cast<std::int32_t>(std::floor(s));
    const bool centreChanged = lon != centre.lon || lat != centre.lat;
    // A negative rotation gains one full turn, so -90 is stored as 270; values of 360 or more are
    // not reduced here.
    if (rotation < 0.0)
        rotation += 360.0;
    if (selScale != 0 && selScale > 500000000u)
        selScale = 500000000u;
    // The test looks at the scale as passed in, not the resolved one. Without the overview layer,
    // a scale of 30000000 with selScale 0 stays at 30000000, but selScale becomes 20000000.
    const std::uint32_t cap = overviewLayer_ ? 7200002u : 20000000u;
    // DBL_MAX asks for the best chart scale; it is no display scale beyond the cap.
    if ((scaleIn > cap && scaleIn != DBL_MAX) || selScale > cap)
        selScale = cap;
    // Scales compare as whole numbers, so 25000.7 against a current 25000 is no change and causes
    // no update.
    if (selScale == selScale_ && rotation == rotation_ && !centreChanged && newScale == scale)
        return S_OK;

    BeginUpdate();
    if (newScale != scale)
        scaleChangeCentre_ = {lon, lat};
    scaleD_ = s;
    scale = newScale;
    rotation_ = rotation;
    selScale_ = selScale;
    centre = {lon, lat};
    // Distance and bearing are worked out only for view 27 with a known ship, from the new centre,
    // so centre must be assigned first.
    if (viewId_ == 27 && ownShipKnown_) {
        double distance = 0.0, azimuth = 0.0;
        InvPosComputation(&centre, &ownShip_, &distance, &azimuth, 0);
        ownShipDistance_ = distance;
        ownShipBearing_ = rad2deg(azimuth);
    } else {
        // Only the distance gets this filler value; the bearing keeps its last result.
        ownShipDistance_ = 99999.0;
    }
    // ApplyState runs while scaleD_ still holds the fraction; afterwards it is cut to the whole
    // scale, so a state read by GetState can be passed back to PutState and compare equal.
    ApplyState(false);
    scaleD_ = scale;
    EndUpdate();
    return S_OK;
}

// Any output pointer may be null when the caller doesn't need that value.
HRESULT MapView::GetState(double* scaleOut, std::int32_t* lon, std::int32_t* lat, double* rotation,
                          std::uint32_t* selScale)
{
    if (scaleOut)
        *scaleOut = scaleD_;
    if (lon)
        *lon = centre.lon;
    if (lat)
        *lat = centre.lat;
    if (rotation)
        *rotation = rotation_;
    if (selScale)
        *selScale = selScale_;
    return S_OK;
}

// False also means that the centre was already there, not just that the view wasn't ready. The
// other state values are read and passed back unchanged.
bool MapView::SetCentre(const GeoPoint* c)
{
    if (!IsReady() || !c)
        return false;
    double s, r;
    std::int32_t lon, lat;
    std::uint32_t sel;
    GetState(&s, &lon, &lat, &r, &sel);
    if (lon == c->lon && lat == c->lat)
        return false;
    PutState(s, c->lon, c->lat, r, sel);
    return true;
}

bool MapView::SetCentreAtPoint(const TPoint* point)
{
    GeoPoint g;
    if (!IsReady() || !PointToGeo(point, &g))
        return false;
    return SetCentre(&g);
}

// Replaces the selection scale along with the scale, while centre and rotation are kept. The
// special values 0 and DBL_MAX work here too, and the result is true even when nothing changed.
bool MapView::SetScale(double s, std::uint32_t selScale)
{
    if (!IsReady())
        return false;
    double old, r;
    std::int32_t lon, lat;
    GetState(&old, &lon, &lat, &r, nullptr);
    PutState(s, lon, lat, r, selScale);
    return true;
}

double MapView::GetScale()
{
    return IsReady() ? scaleD_ : 0.0;
}

// Accepts -360 up to but not including 360, which PutState's single added turn brings into 0 to
// 360.
bool MapView::SetRotation(double r)
{
    if (!IsReady() || r < -360.0 || r >= 360.0)
        return false;
    double s, old;
    std::int32_t lon, lat;
    std::uint32_t sel;
    GetState(&s, &lon, &lat, &old, &sel);
    PutState(s, lon, lat, r, sel);
    return true;
}

bool MapView::SelectPresentation(bool s52)
{
    if (!IsReady())
        return false;
    BeginUpdate();
    const int result = manager_->SetViewPresentation(this, s52 ? "S52" : "C-Map");
    EndUpdate();
    return result == 0;
}

// Derives pixels per metre from a diagonal in inches. For 24 inches at 16:9 and 1920 pixels
// across, k is about 1.307, the width about 0.531 m and the density about 3613 pixels per metre.
bool MapView::SetScreenGeometry(double diagonal, double aspectW, double aspectH, int width, int height)
{
    if (!IsReady())
        return false;
    const double k = std::sqrt(diagonal * diagonal / (aspectW * aspectW + aspectH * aspectH));
    const double widthM = aspectW * k * 0.0254;
    const double heightM = aspectH * k * 0.0254;
    // The negated tests also reject the NaN that a zero aspect pair produces.
    if (!(widthM > 0.0) || !(heightM > 0.0) || width <= 0 || height <= 0)
        return false;
    // The densities are stored before the projection check, so they stay updated even when the
    // method then returns false for want of a projection or viewport.
    densityX_ = width / widthM;
    densityY_ = height / heightM;
    if (!pictureProjection_ || !pictureViewport_)
        return false;
    // The horizontal density, rounded down, serves both axes.
    const int d = static_cast<int>(std::floor(densityX_));
    SetPixelDensity(d, d);
    return true;
}

int MapView::SetSymbolSize(int width, int height)
{
    if (!IsReady())
        return 0;
    return manager_->SetSymbolSize(width, height);
}

// Categories are cumulative: 0 leaves only group 10000 on, 1 adds 20000 and 2 adds 30000. A value
// of 5 is treated as 2.
bool MapView::PutDisplay(int category)
{
    BeginUpdate();
    displayCategory_ = std::clamp(category, 0, 2);
    {
        ScopedLock lock(*viewingGroupLock_);
        // Only a tree numbered 0 follows the category; with another number the category is stored
        // and the groups stay as they are.
        if (viewingTree_.number == 0) {
            viewingTree_.SwitchOn(10000, true, false);
            if (displayCategory_ >= 1)
                viewingTree_.SwitchOn(20000, true, false);
            else
                viewingTree_.SwitchOff(20000, true, false);
            if (displayCategory_ >= 2)
                viewingTree_.SwitchOn(30000, true, false);
            else
                viewingTree_.SwitchOff(30000, true, false);
        }
    }
    EndUpdate();
    return true;
}

int MapView::PutDisplaySettings(const TMapDisplaySettings& settings)
{
    BeginUpdate();
    ApplyDisplaySettingsRecord(settings);
    return EndUpdate();
}

// Overwrites the whole record first, so a parameter not set below has the value that the record's
// own initialisation gives it.
void MapView::GetDefaultDisplaySettings(TMapDisplaySettings* settings)
{
    if (!settings)
        return;
    *settings = TMapDisplaySettings{};
    for (int id : {0, 1, 2, 7})
        settings->SetParam(id, 30.0);
    settings->SetParam(23, 2.0);
    settings->SetParam(8, 1);
    settings->SetParam(10, 2);
    settings->SetParam(24, 1);
    settings->SetParam(54, 1);
    settings->SetParam(55, 1);
    settings->SetParam(44, 1);
    settings->SetParam(51, 2.0);
    settings->SetParam(52, 401769.0);
    settings->SetParam(88, 1);
}

bool MapView::PutObjectClassFilter(const TMapObjectClassFilter* filter)
{
    if (!IsReady() || !filter)
        return false;
    BeginUpdate();
    objectFilter_ = *filter;
    // SetupQuery reads this flag, so a filter with nothing set turns filtering off instead of
    // being handed to the queries.
    objectFilterActive_ = objectFilter_.AnySet() ? 1 : 0;
    EndUpdate();
    return true;
}
