// The application's help hints: a filter on the application holds tool tips back while they are off.
#include "mainwindow/ApplicationHints.h"

#include <QCoreApplication>
#include <QEvent>
#include <QToolTip>

namespace {

class HintFilter;
HintFilter* current = nullptr;

class HintFilter : public QObject {
public:
    explicit HintFilter(QObject* owner) : QObject(owner) {}
    ~HintFilter() override
    {
        if (current == this)
            current = nullptr;
    }
    bool eventFilter(QObject*, QEvent* event) override { return !shown && event->type() == QEvent::ToolTip; }
    bool shown = true;
};

} // namespace

void InstallApplicationHints(QObject* owner)
{
    if (current || !QCoreApplication::instance())
        return;
    current = new HintFilter(owner);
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
