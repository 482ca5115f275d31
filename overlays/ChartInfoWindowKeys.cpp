// Keys pressed in a chart information window.
#include "overlays/ChartInfoWindowKeys.h"

#include "common/KeyCodes.h"
#include "sensors/OperatorKey.h"
#include "state/MainWindowLink.h"

#include <QKeyEvent>
#include <QWidget>

bool ChartInfoWindowKey(QWidget* window, QKeyEvent* event)
{
    if (NoteOperatorKey())
        return true;
    if (event->key() == Qt::Key_Escape) {
        window->hide();
        return true;
    }
    int key = VirtualKeyOf(*event);
    MainWindowLink* main = MainWindow();
    if (main == nullptr || key == 0)
        return false;
    // Forwarded without a sender: the focus stays where the operator left it.
    main->FormKeyDown(nullptr, key, ShiftBitsOf(event->modifiers()));
    return true;
}
