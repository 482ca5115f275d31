// The three chart views created at start and the panels they draw in.
#pragma once

#include <QWidget>

#include <functional>

class QImage;
class QMouseEvent;
class QPainter;

class MapView;

// View ids of the engine.
constexpr int kMainViewId = 27;
constexpr int kMiniViewId = 28;
constexpr int kServerViewId = 29;

// The main, the overview (mini) and the server chart view; null before they are created.
extern MapView* g_map;
extern MapView* g_mini;
extern MapView* g_serv;

// Ticks of the one-second timer until the hold left on the main and the mini view is released (0 idle).
extern int ViewReleaseCountdown;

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
