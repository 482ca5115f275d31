// Events of the read-out panels.
#include "mainwindow/ReadoutPanelEvents.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace {

// A widget with no entry is passed over, and so is one with an empty handler, because calling an
// empty std::function throws.
void Run(const std::map<QObject*, std::function<void()>>& handlers, QObject* watched)
{
    const auto it = handlers.find(watched);
    if (it != handlers.end() && it->second)
        it->second();
}

} // namespace

void ReadoutPanelEvents::OnClick(QObject* widget, std::function<void()> handler)
{
    // Registering a widget again replaces its handler; Qt keeps this filter once per widget, so
    // events do not arrive twice.
    clicks_[widget] = std::move(handler);
    widget->installEventFilter(this);
}

void ReadoutPanelEvents::OnMouseDown(QObject* widget, std::function<void()> handler)
{
    mouseDowns_[widget] = handler;
    widget->installEventFilter(this);
    // A spin box takes the press in its line edit child.
    for (QObject* child : widget->findChildren<QWidget*>()) {
        // The children are looked up now, so one created later is not covered.
        mouseDowns_[child] = handler;
        child->installEventFilter(this);
    }
}

void ReadoutPanelEvents::OnKeyUp(QObject* widget, std::function<void()> handler)
{
    keyUps_[widget] = std::move(handler);
    widget->installEventFilter(this);
}

bool ReadoutPanelEvents::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        Run(mouseDowns_, watched);
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            Run(clicks_, watched);
        break;
    case QEvent::KeyRelease:
        Run(keyUps_, watched);
        break;
    default:
        break;
    }
    // The base class returns false, so the widget still handles the event after the handler has
    // run.
    return QObject::eventFilter(watched, event);
}
