// The alert-list button's width follows its caption, which the language may change at any time.
#pragma once

#include <QAbstractButton>
#include <QEvent>
#include <QFontMetrics>

#include <algorithm>
#include <functional>

// The width that shows the whole caption.
inline int AlertButtonWidth(const QAbstractButton& button)
{
    return std::max(48, QFontMetrics(button.font()).horizontalAdvance(button.text()) + 16);
}

// Calls `refit` (later, not while painting) when the button is painted at a width its caption no longer
// fits: a new caption repaints the button.
class AlertButtonWatcher : public QObject {
public:
    AlertButtonWatcher(QAbstractButton* button, std::function<void()> refit)
        : QObject(button), button_(button), refit_(std::move(refit))
    {
        button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && button_->width() != AlertButtonWidth(*button_) && !pending_) {
            pending_ = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    pending_ = false;
                    refit_();
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QAbstractButton* button_;
    std::function<void()> refit_;
    bool pending_ = false;
};
