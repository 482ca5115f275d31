// Timer components with numbered timers, each with its own interval and enable flag, firing on the GUI
// thread. The thread-driven variant of the original only posted a message to the GUI thread, so both
// kinds are the same here.
#pragma once

#include <QObject>
#include <QTimer>

#include <array>
#include <functional>

class TiTimers : public QObject {
public:
    static constexpr int kMaxTimers = 8;

    // `count` timers numbered 1..count, all disabled, 1000 ms each.
    explicit TiTimers(int count, QObject* parent = nullptr);

    int Count() const { return count_; }
    void SetInterval(int number, int ms);
    int Interval(int number) const;
    // Enabling a running timer leaves its phase alone.
    void SetEnabled(int number, bool enabled);
    bool Enabled(int number) const;
    // The handler of a timer, run on each firing.
    void SetHandler(int number, std::function<void()> handler);
    // Runs the handler of a timer as a firing would, whether or not it is enabled.
    void Fire(int number);

private:
    QTimer* At(int number) const;

    int count_;
    std::array<QTimer*, kMaxTimers> timers_{};
    std::array<std::function<void()>, kMaxTimers> handlers_{};
};

using TiThreadTimers = TiTimers;
