// Message boxes of the original platform over QMessageBox.
#include "platform/vcl/MessageBox.h"

#include <QApplication>
#include <QCursor>
#include <QMessageBox>

#include <cstdio>

namespace {

MessageBoxHandler& Handler()
{
    static MessageBoxHandler handler;
    return handler;
}

} // namespace

void SetMessageBoxHandler(MessageBoxHandler handler)
{
    Handler() = std::move(handler);
}

int ShowMessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned flags)
{
    if (Handler())
        return Handler()(text, caption, flags);
    const unsigned buttons = flags & 0xF;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return buttons == MB_YESNO ? IDYES : IDOK;

    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (flags & 0xF0) {
    case MB_ICONERROR:
        icon = QMessageBox::Critical;
        break;
    case MB_ICONQUESTION:
        icon = QMessageBox::Question;
        break;
    case MB_ICONWARNING:
        icon = QMessageBox::Warning;
        break;
    case MB_ICONINFORMATION:
        icon = QMessageBox::Information;
        break;
    default:
        break;
    }
    // On a platform without a screen no one sees the box: its text goes to the log, so a run that waits for
    // an answer tells why.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        std::fprintf(stderr, "<MessageBox> %s: %s\n", qPrintable(caption), qPrintable(text));
    QMessageBox box(icon, caption, text, QMessageBox::NoButton, owner);
    if (buttons == MB_YESNO) {
        box.addButton(QMessageBox::Yes);
        box.addButton(QMessageBox::No);
    } else if (buttons == MB_OKCANCEL) {
        box.addButton(QMessageBox::Ok);
        box.addButton(QMessageBox::Cancel);
    } else {
        box.addButton(QMessageBox::Ok);
    }
    if (flags & MB_TOPMOST)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.setWindowModality(Qt::ApplicationModal);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    case QMessageBox::Cancel:
        return IDCANCEL;
    default:
        return IDOK;
    }
}

void MovePointerToConfirmation(const QWidget* window)
{
    if (!window)
        return;
    const QPoint centre((window->width() + 1) / 2, (window->height() + 1) / 2);
    QCursor::setPos(window->mapToGlobal(QPoint(centre.x() - 25, centre.y() + 60)));
}
