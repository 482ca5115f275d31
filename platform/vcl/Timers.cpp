// Timer components with numbered timers.
#include "platform/vcl/Timers.h"

#include <algorithm>

// The count is clamped, so 0 gives one timer and 12 gives eight. The timers are children of this
// object and go with it.
TiTimers::TiTimers(int count, QObject* parent) : QObject(parent), count_(std::clamp(count, 1, kMaxTimers))
{
    for (int i = 0; i < count_; ++i) {
        timers_[i] = new QTimer(this);
        timers_[i]->setInterval(1000);
        QObject::connect(timers_[i], &QTimer::timeout, this, [this, i] { Fire(i + 1); });
    }
}

// Turns a number from 1 into an array index. The methods below check through it, so an unknown
// number changes nothing and reads as 0 or false.
QTimer* TiTimers::At(int number) const
{
    return (number >= 1 && number <= count_) ? timers_[number - 1] : nullptr;
}

void TiTimers::SetInterval(int number, int ms)
{
    if (QTimer* t = At(number))
        t->setInterval(std::max(ms, 1));
}

int TiTimers::Interval(int number) const
{
    const QTimer* t = At(number);
    return t ? t->interval() : 0;
}

void TiTimers::SetEnabled(int number, bool enabled)
{
    QTimer* t = At(number);
    // QTimer::start on a running timer would begin its period afresh, hence the early return.
    if (!t || t->isActive() == enabled)
        return;
    if (enabled)
        t->start();
    else
        t->stop();
}

bool TiTimers::Enabled(int number) const
{
    const QTimer* t = At(number);
    return t && t->isActive();
}

void TiTimers::SetHandler(int number, std::function<void()> handler)
{
    if (At(number))
        handlers_[number - 1] = std::move(handler);
}

void TiTimers::Fire(int number)
{
    if (!At(number))
        return;
    // A copy, so a handler may replace itself.
    const std::function<void()> handler = handlers_[number - 1];
    // Calling an empty std::function would throw, and a timer may run without a handler.
    if (handler)
        handler();
}
