// A panel that shows its chart view's last finished picture.
#include "chartengine/ChartPanel.h"

#include "chartengine/MapView.h"

#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

// Keeps the address of the owner's view pointer and reads it anew at each paint, so the view may
// be made or replaced later; that pointer variable must outlive the panel.
ChartPanel::ChartPanel(MapView* const* view, QWidget* parent) : QWidget(parent), view_(view)
{
    // Qt no longer clears the background, so paintEvent must cover the exposed area itself, hence
    // the black fill without a view.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ChartPanel::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QImage* composed = picture ? picture() : nullptr;
    // Source and target rectangle are the same, which only fits a picture of exactly the panel's
    // size.
    if (composed && composed->size() == size()) {
        painter.drawImage(event->rect(), *composed, event->rect());
        return;
    }
    MapView* view = view_ ? *view_ : nullptr;
    if (!view || !view->IsInitialized()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    view->Paint(&painter);
}

void ChartPanel::mousePressEvent(QMouseEvent* event)
{
    if (mousePress)
        mousePress(event);
    else
        QWidget::mousePressEvent(event);
}

void ChartPanel::mouseMoveEvent(QMouseEvent* event)
{
    if (mouseMove)
        mouseMove(event);
    else
        QWidget::mouseMoveEvent(event);
}

void ChartPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (mouseRelease)
        mouseRelease(event);
    else
        QWidget::mouseReleaseEvent(event);
}
