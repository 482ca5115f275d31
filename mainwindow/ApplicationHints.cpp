// The application's help hints: a filter on the application shows every tool tip, for a fixed time, where the
// main window places it, and holds tips back while they are off.
#include "mainwindow/ApplicationHints.h"

#include <QApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>
#include <QWidget>

#include <utility>

namespace {

constexpr int kHintDisplayMs = 8000;
// A tip is drawn a little right of the point it is given; a placed edge is where it starts.
constexpr int kTipOffsetX = 2;

class HintFilter;
HintFilter* current = nullptr;

void ShowApplicationHint(QWidget* widget, const QString& text, QPoint at, const HintPlacer& placer)
{
    int maxWidth = 0;
    const QPoint wanted = at;
    if (placer)
        placer(at, maxWidth);
    if (at != wanted)
        at -= QPoint(kTipOffsetX, 0);
    QToolTip::showText(at, text, widget, QRect(), kHintDisplayMs);
    if (maxWidth <= 0)
        return;
    // The hint wraps within the width it was given.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* tip = qobject_cast<QLabel*>(w); tip && w->inherits("QTipLabel")) {
            tip->setWordWrap(true);
            tip->setMaximumWidth(maxWidth);
            tip->adjustSize();
        }
}

class HintFilter : public QObject {
public:
    HintFilter(QObject* owner, HintPlacer p) : QObject(owner), placer(std::move(p)) {}
    ~HintFilter() override
    {
        if (current == this)
            current = nullptr;
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip)
            return false;
        if (!shown)
            return true;
        if (!watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        const QString text = widget->toolTip();
        if (text.isEmpty())
            return false;
        ShowApplicationHint(widget, text, static_cast<QHelpEvent*>(event)->globalPos(), placer);
        return true;
    }
    bool shown = true;
    HintPlacer placer;
};

} // namespace

void InstallApplicationHints(QObject* owner, HintPlacer placer)
{
    if (current || !QCoreApplication::instance())
        return;
    current = new HintFilter(owner, std::move(placer));
    QCoreApplication::instance()->installEventFilter(current);
}

void SetApplicationHints(bool shown)
{
    if (current)
        current->shown = shown;
    if (!shown)
        QToolTip::hideText();
}

bool ApplicationHintsShown()
{
    return !current || current->shown;
}

