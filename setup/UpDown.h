// An up-down (a spin box) whose "changing" handler sees every new position first and may refuse it, for
// clicks, typed values and positions set from code alike.
#pragma once

#include <QSpinBox>

#include <functional>

class TUpDown : public QSpinBox {
public:
    // `changing` gets the new position; false refuses it and the up-down keeps the position it had when the
    // handler returned (which the handler may itself have set).
    TUpDown(QWidget* parent, const char* name, int minimum, int maximum,
            std::function<bool(int)> changing = {});

    // Sets the position as a click would, running the changing handler.
    void SetPosition(int position);
    int Position() const { return value(); }

private:
    void Changed(int position);

    std::function<bool(int)> changing_;
    int accepted_;
    bool reverting_ = false;
};
