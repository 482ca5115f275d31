// A panel a chart view draws in.
#pragma once

#include <QWidget>

#include <functional>

class MapView;
class QImage;
class QMouseEvent;

// A panel that shows the last finished picture of its chart view.
class ChartPanel : public QWidget {
public:
    explicit ChartPanel(MapView* const* view, QWidget* parent = nullptr);
    // The composed picture to show instead of the engine's (the main window's chart window); the engine
    // picture is shown while there is none of the panel's size.
    std::function<const QImage*()> picture;
    // The panel's mouse events, handed on as they come (none when empty).
    std::function<void(QMouseEvent*)> mousePress, mouseMove, mouseRelease;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    MapView* const* view_;
};
