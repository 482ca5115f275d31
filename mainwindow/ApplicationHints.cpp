// The application's help hints: a filter on the application holds tool tips back while they are off.
#include "mainwindow/ApplicationHints.h"

#include <QApplication>
#include <QEvent>
#include <QToolTip>

namespace {

bool hintsShown = true;

class HintFilter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        return !hintsShown && event->type() == QEvent::ToolTip;
    }
};

} // namespace

void SetApplicationHints(bool shown)
{
    static HintFilter* filter = nullptr;
    hintsShown = shown;
    if (!filter && QCoreApplication::instance()) {
        filter = new HintFilter();
        filter->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(filter);
    }
    if (!shown)
        QToolTip::hideText();
}

bool ApplicationHintsShown()
{
    return hintsShown;
}
