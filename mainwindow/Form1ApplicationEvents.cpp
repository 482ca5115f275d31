// Every event of the application passes the main window first: while the bridge monitor shows an external
// video, a mouse press anywhere only brings the system's picture back; the screenshot hot key takes a
// screenshot wherever the focus is.
#include "mainwindow/Form1.h"
#include "common/Screenshot.h"
#include "state/MainIniValues.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <exception>

namespace {

class ApplicationMessages final : public QObject {
public:
    explicit ApplicationMessages(TForm1* form) : form_(form) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        return form_->ApplicationEvents1Message(event) || QObject::eventFilter(watched, event);
    }

private:
    TForm1* form_;
};

bool IsMonitorReturnPress(const QEvent* event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    const Qt::MouseButton button = static_cast<const QMouseEvent*>(event)->button();
    return button == Qt::LeftButton || button == Qt::MiddleButton || button == Qt::RightButton;
}

// Ctrl + Print Screen, and no other modifier.
bool IsScreenshotHotKey(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == Qt::Key_Print && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

} // namespace

void TForm1::InstallApplicationEvents()
{
    ApplicationEventsHook = new ApplicationMessages(this);
    qApp->installEventFilter(ApplicationEventsHook);
}

bool TForm1::ApplicationEvents1Message(QEvent* event)
{
    if (bridgeMonitor.ExternalVideoSelected) {
        if (!IsMonitorReturnPress(event))
            return false;
        RestoreMonitorInput();
        return true;
    }
    if (!bridgeMonitor.ScreenshotHotKeyRegistered || !IsScreenshotHotKey(event))
        return false;
    try {
        SaveScreenshot();
    } catch (const std::exception&) {
        // No screen or no writable folder: the key takes no picture.
    }
    ReloadScreenshotWindow();
    return true;
}
