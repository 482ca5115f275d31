/*
 * Shows one decoded picture centred in the widget at the current zoom, under a black layer for the
 * shading; setters store a value and request a repaint.
 */
#include "aio/inspector/PicrepView.h"

#include <QPainter>

#include <algorithm>

TPicrepView::TPicrepView(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
}

bool TPicrepView::SetPicture(const QByteArray& bytes)
{
    picture_ = QImage::fromData(bytes);
    update();
    return !picture_.isNull();
}

void TPicrepView::Clear()
{
    picture_ = QImage();
    update();
}

void TPicrepView::SetZoom(int percent)
{
    // Steps above 1000 are refused too, not clamped as the shading is.
    if (percent < 10 || percent > 1000 || percent == zoom_)
        return;
    zoom_ = percent;
    update();
}

void TPicrepView::SetShading(int percent)
{
    percent = std::clamp(percent, 0, 100);
    if (percent == shading_)
        return;
    shading_ = percent;
    update();
}

void TPicrepView::paintEvent(QPaintEvent*)
{
    if (picture_.isNull())
        return;
    QPainter painter(this);
    // At zoom 50 a 400 by 300 picture takes 200 by 150, starting at x = 200 in a widget 600 wide.
    const QSize size = picture_.size() * zoom_ / 100;
    const QRect place(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(place, picture_);
    // Shading 75 gives an alpha of 191.
    if (shading_ > 0)
        painter.fillRect(place, QColor(0, 0, 0, shading_ * 255 / 100));
}

int PictureShadingOfScheme(int scheme)
{
    static constexpr int kShading[] = {0, 75, 90, 75, 90};
    return scheme >= 0 && scheme < 5 ? kShading[scheme] : -1;
}
