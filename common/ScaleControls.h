// Tool-bar controls of the scale commands: a button that reports every mouse press with its button, the
// scale panel that reports pointer moves and clicks, and a watcher of a bar's size changes.
#pragma once

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

#include <functional>

// 0 left, 1 right, 2 middle, 3 any other.
inline int MouseButtonNumber(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 0;
    case Qt::RightButton:
        return 1;
    case Qt::MiddleButton:
        return 2;
    default:
        return 3;
    }
}

// A tool-bar button whose presses of any mouse button reach the command.
class PressButton : public QToolButton {
public:
    using QToolButton::QToolButton;
    std::function<void(int button)> mouseDown;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (mouseDown)
            mouseDown(MouseButtonNumber(event->button()));
        QToolButton::mousePressEvent(event);
    }
};

// The scale status panel: a bevelled caption that reports pointer moves over it and clicks on it.
class ScalePanel : public QLabel {
public:
    explicit ScalePanel(QWidget* parent) : QLabel(parent)
    {
        setMouseTracking(true);
        setAlignment(Qt::AlignCenter);
        setAutoFillBackground(true);
        setFocusPolicy(Qt::ClickFocus);
    }
    std::function<void(QMouseEvent*)> mouseMove;
    std::function<void()> click;

protected:
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (mouseMove)
            mouseMove(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && click)
            click();
    }
};

// Calls `resized` whenever a watched widget changes size.
class ResizeWatcher : public QObject {
public:
    ResizeWatcher(QObject* parent, std::function<void()> resized)
        : QObject(parent), resized_(std::move(resized))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && resized_)
            resized_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> resized_;
};

// Calls `clicked` on every left-button release over a watched widget.
class ClickWatcher : public QObject {
public:
    ClickWatcher(QObject* parent, std::function<void()> clicked)
        : QObject(parent), clicked_(std::move(clicked))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && clicked_)
            clicked_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> clicked_;
};
