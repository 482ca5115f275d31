// Master pictures in the design colours: drawn without smoothing, so every pixel is a design colour the
// recolouring knows (or the white ground, which becomes transparent).
#include "common/GlyphImages.h"

#include "platform/vcl/ImageList.h"

#include <QPainter>
#include <QPolygon>

#include <functional>

namespace {

const QColor kRed(255, 0, 0);
const QColor kYellow(255, 255, 0);
const QColor kGreen(0, 255, 0);
const QColor kDarkGreen(0, 128, 0);
const QColor kBlack(0, 0, 0);
const QColor kGrey(128, 128, 128);
const QColor kSilver(192, 192, 192);
const QColor kWhite(254, 254, 254); // the glyph white; pure white is the transparent ground
const QColor kBlue(0, 0, 255);

QImage Glyph(const std::function<void(QPainter&)>& draw)
{
    QImage image(kToolBarGlyphSize, kToolBarGlyphSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (draw) {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        draw(p);
    }
    return image;
}

// A chart sheet: blue sea, yellow land, black frame.
void ChartSheet(QPainter& p)
{
    p.fillRect(4, 4, 24, 24, kBlue);
    p.setPen(Qt::NoPen);
    p.setBrush(kYellow);
    p.drawPolygon(QPolygon({QPoint(4, 4), QPoint(18, 4), QPoint(12, 14), QPoint(4, 18)}));
    p.setPen(kBlack);
    p.setBrush(Qt::NoBrush);
    p.drawRect(4, 4, 23, 23);
}

// A ship seen from above with an arrow ahead in `arrow`.
void ShipAhead(QPainter& p, const QColor& arrow)
{
    p.setPen(kBlack);
    p.setBrush(kSilver);
    p.drawPolygon(QPolygon({QPoint(16, 12), QPoint(21, 18), QPoint(21, 29), QPoint(11, 29), QPoint(11, 18)}));
    p.setPen(Qt::NoPen);
    p.setBrush(arrow);
    p.drawPolygon(QPolygon({QPoint(16, 1), QPoint(23, 9), QPoint(9, 9)}));
}

// A radar screen; `selected` shows the sweep lit.
void RadarScreen(QPainter& p, bool selected)
{
    p.setPen(kBlack);
    p.setBrush(selected ? kDarkGreen : kGrey);
    p.drawEllipse(3, 3, 26, 26);
    p.setPen(QPen(selected ? kGreen : kWhite, 2));
    p.drawLine(16, 16, 26, 8);
    if (selected) {
        p.setPen(Qt::NoPen);
        p.setBrush(kRed);
        p.drawRect(20, 18, 4, 4);
    }
}

// The Base display: the chart sheet with sea and land only.
void BaseSheet(QPainter& p)
{
    p.fillRect(4, 4, 24, 24, kBlue);
    p.setPen(Qt::NoPen);
    p.setBrush(kYellow);
    p.drawRect(4, 4, 10, 24);
    p.setPen(kBlack);
    p.setBrush(Qt::NoBrush);
    p.drawRect(4, 4, 23, 23);
}

// The Standard display: the chart sheet with a depth contour and a buoy.
void StandardSheet(QPainter& p)
{
    ChartSheet(p);
    p.setPen(QPen(kWhite, 2));
    p.drawPolyline(QPolygon({QPoint(6, 24), QPoint(14, 20), QPoint(22, 12), QPoint(26, 6)}));
    p.setPen(kBlack);
    p.setBrush(kRed);
    p.drawEllipse(19, 20, 5, 5);
}

} // namespace

void DrawToolBarMasters(TImageList* list)
{
    if (!list)
        return;
    for (int i = 0; i < kToolBarGlyphCount; ++i) {
        switch (i) {
        case kGlyphStd:
            list->Add(Glyph(ChartSheet));
            break;
        case kGlyphAuto:
            list->Add(Glyph([](QPainter& p) { ShipAhead(p, kGreen); }));
            break;
        case kGlyphAutoOn:
            list->Add(Glyph([](QPainter& p) { ShipAhead(p, kRed); }));
            break;
        case kGlyphRadar:
            list->Add(Glyph([](QPainter& p) { RadarScreen(p, false); }));
            break;
        case kGlyphRadarSelected:
            list->Add(Glyph([](QPainter& p) { RadarScreen(p, true); }));
            break;
        case kGlyphStdBase:
            list->Add(Glyph(BaseSheet));
            break;
        case kGlyphStdStandard:
            list->Add(Glyph(StandardSheet));
            break;
        default:
            list->Add(Glyph(nullptr));
        }
    }
}

QImage SchemeCursorPicture(int which)
{
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(QColor(0, 0, 255));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(255, 0, 0));
    p.drawLine(16, 2, 16, 12);
    p.drawLine(16, 20, 16, 30);
    p.drawLine(2, 16, 12, 16);
    p.drawLine(20, 16, 30, 16);
    if (which == 1)
        p.drawEllipse(10, 10, 12, 12);
    return image;
}
