// Keys pressed in a chart information window.
#include "overlays/ChartInfoWindowKeys.h"

#include "app/Form1.h"
#include "common/KeyCodes.h"
#include "sensors/SensorDataAge.h"

#include <QKeyEvent>
#include <QWidget>

bool ChartInfoWindowKey(QWidget* window, QKeyEvent* event)
{
    NoteOperatorActivity(0);
    if (Form1 != nullptr && Form1->ExternalVideoSelected) {
        Form1->RestoreMonitorInput();
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        window->hide();
        return true;
    }
    int key = VirtualKeyOf(*event);
    if (Form1 == nullptr || key == 0)
        return false;
    Form1->FormKeyDown(Form1, key, ShiftBitsOf(event->modifiers()));
    return true;
}
