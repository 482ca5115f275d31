// A chart view stand-in for the overlay tests: a local equirectangular projection around a centre, white
// pictures to draw on, pixel look-ups and the pictures saved for a person to look at.
#pragma once

#include "common/Colours.h"
#include "overlays/OverlayContext.h"
#include "platform/geodesy/cmgbase.h"

#include <QImage>
#include <QString>

#include <cmath>

namespace overlaytest {

// pixelsPerNm pixels per minute of latitude; the centre position lies at the image centre.
inline OverlayContext MakeView(int width, int height, double pixelsPerNm, double lonDeg = 10.0,
                               double latDeg = 0.0)
{
    OverlayContext v;
    v.chartRect = {0, 0, width, height};
    v.pixelsPerNm = pixelsPerNm;
    v.screenPixelsPerMm = 3.78;
    const double cosLat = std::cos(latDeg * M_PI / 180);
    const double cx = width / 2.0, cy = height / 2.0;
    v.geoToPoint = [=](const GeoPoint& g) {
        double dLon = nrm2deg(g.lon) - lonDeg;
        if (dLon > 180)
            dLon -= 360;
        if (dLon < -180)
            dLon += 360;
        const double x = cx + dLon * 60 * pixelsPerNm * cosLat;
        const double y = cy - (nrm2deg(g.lat) - latDeg) * 60 * pixelsPerNm;
        return TPoint{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
    };
    v.pointToGeo = [=](const TPoint& p) {
        const double lon = lonDeg + (p.x - cx) / (60 * pixelsPerNm * cosLat);
        const double lat = latDeg - (p.y - cy) / (60 * pixelsPerNm);
        return GeoPoint{deg2nrm(lon), deg2nrm(lat)};
    };
    return v;
}

inline GeoPoint Deg(double lonDeg, double latDeg)
{
    return GeoPoint{deg2nrm(lonDeg), deg2nrm(latDeg)};
}

inline QImage WhiteImage(int width, int height, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(width, height, format);
    image.fill(Qt::white);
    return image;
}

inline QRgb Rgb(TColor c)
{
    return qRgb(RedOf(c), GreenOf(c), BlueOf(c));
}

inline bool IsColour(const QImage& image, int x, int y, TColor c)
{
    return image.rect().contains(x, y) && (image.pixel(x, y) & 0xFFFFFF) == (Rgb(c) & 0xFFFFFF);
}

// Pixels of the colour within distance d (square) of (x, y).
inline int CountNear(const QImage& image, int x, int y, int d, TColor c)
{
    int n = 0;
    for (int yy = y - d; yy <= y + d; ++yy)
        for (int xx = x - d; xx <= x + d; ++xx)
            n += IsColour(image, xx, yy, c) ? 1 : 0;
    return n;
}

inline int CountIn(const QImage& image, const QRect& r, TColor c)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += IsColour(image, x, y, c) ? 1 : 0;
    return n;
}

// Pixels that are not white.
inline int CountInk(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
    return n;
}

void SavePicture(const QImage& image, const QString& name);
// Distinct, recognisable drawing and user colours.
void SetTestColours();

} // namespace overlaytest
