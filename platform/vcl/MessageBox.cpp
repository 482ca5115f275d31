// Message boxes of the original platform over QMessageBox.
#include "platform/vcl/MessageBox.h"

#include <QApplication>
#include <QCursor>
#include <QMessageBox>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <future>
#include <memory>

namespace {

// A function-local static is built on first use, so a handler can be set before main begins. While
// it is empty the real box is shown.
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

namespace {

// The box for the flag word, its text also logged where no one can see it.
QMessageBox* BuildBox(QWidget* owner, const QString& text, const QString& caption, unsigned flags)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The icon is a number held in bits 4 to 7, not a set of single flags: MB_ICONWARNING (0x30)
    // contains the bits of both MB_ICONERROR and MB_ICONQUESTION. The whole field therefore has to
    // be compared.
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
    auto* box = new QMessageBox(icon, caption, text, QMessageBox::NoButton, owner);
    // The button choice is likewise a number, in the low four bits: MB_YESNO | MB_TOPMOST is
    // 0x40004 and leaves 4. A value not handled below gets a lone OK button.
    const unsigned buttons = flags & 0xF;
    if (buttons == MB_YESNO) {
        box->addButton(QMessageBox::Yes);
        box->addButton(QMessageBox::No);
    } else if (buttons == MB_OKCANCEL) {
        box->addButton(QMessageBox::Ok);
        box->addButton(QMessageBox::Cancel);
    } else {
        box->addButton(QMessageBox::Ok);
    }
    if (flags & MB_TOPMOST)
        box->setWindowFlag(Qt::WindowStaysOnTopHint);
    return box;
}

int AnswerOf(int button)
{
    switch (button) {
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

} // namespace

int ShowMessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned flags)
{
    // The handler is asked before the application check, so it can answer without any
    // QApplication; it is not given the owner.
    if (Handler())
        return Handler()(text, caption, flags);
    const unsigned buttons = flags & 0xF;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return buttons == MB_YESNO ? IDYES : IDOK;
    const std::unique_ptr<QMessageBox> box(BuildBox(owner, text, caption, flags));
    box->setWindowModality(Qt::ApplicationModal);
    return AnswerOf(box->exec());
}

// Posts the box to the GUI thread's event loop and sleeps on a future until it is answered. The
// GUI thread itself has to take the direct path, because waiting here would stop the loop that
// shows the box.
int ShowThreadMessageBox(const QString& text, const QString& caption, unsigned flags)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        return ShowMessageBox(nullptr, text, caption, flags);
    // The answer is given once: by a button, or by the box going away unanswered.
    struct Answer {
        std::promise<int> promise;
        // A second set_value on a promise throws, and a normal close reports twice: finished
        // first, then destroyed. The flag lets only the first through, so Yes stays IDYES.
        std::atomic_flag given;
        void Give(int value)
        {
            if (!given.test_and_set())
                promise.set_value(value);
        }
    };
    // Shared, because the connections may still hold the answer after the waiting thread has
    // returned.
    const auto answer = std::make_shared<Answer>();
    std::future<int> result = answer->promise.get_future();
    QMetaObject::invokeMethod(
        app,
        [=] {
            if (Handler() || !qobject_cast<QApplication*>(QCoreApplication::instance())) {
                answer->Give(ShowMessageBox(nullptr, text, caption, flags));
                return;
            }
            QMessageBox* box = BuildBox(nullptr, text, caption, flags);
            // show() returns at once and nothing else owns the box, so it deletes itself when
            // closed.
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->setWindowModality(Qt::NonModal);
            QObject::connect(box, &QMessageBox::finished, box,
                             [answer](int button) { answer->Give(AnswerOf(button)); });
            // A box destroyed without finishing would otherwise leave the worker waiting.
            QObject::connect(box, &QObject::destroyed, [answer] { answer->Give(IDOK); });
            box->show();
        },
        Qt::QueuedConnection);
    return result.get();
}

void MovePointerToConfirmation(const QWidget* window)
{
    if (!window)
        return;
    // Halves are rounded up: a 401 by 300 window has its centre at (201, 150), which puts the
    // pointer at (176, 210) before mapping to the screen.
    const QPoint centre((window->width() + 1) / 2, (window->height() + 1) / 2);
    QCursor::setPos(window->mapToGlobal(QPoint(centre.x() - 25, centre.y() + 60)));
}
