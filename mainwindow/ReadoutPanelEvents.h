// The events of the read-out panels that Qt's widgets give no signal for: clicks on labels, a mouse press
// on a control before it acts, and the key release in an edit.
#pragma once

#include <QObject>

#include <functional>
#include <map>

class ReadoutPanelEvents : public QObject {
public:
    explicit ReadoutPanelEvents(QObject* parent) : QObject(parent) {}
    // A left-button release over the widget.
    void OnClick(QObject* widget, std::function<void()> handler);
    // Any button pressed on the widget or one of its children (a spin box's arrows and text).
    void OnMouseDown(QObject* widget, std::function<void()> handler);
    void OnKeyUp(QObject* widget, std::function<void()> handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::map<QObject*, std::function<void()>> clicks_, mouseDowns_, keyUps_;
};
