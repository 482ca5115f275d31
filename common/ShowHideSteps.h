// A window with steps of its own once it is shown and once it is hidden.
#pragma once

#include <QHideEvent>
#include <QShowEvent>

// `Base` is the window's Qt class; its own handling of the event runs first.
template <class Base> class ShowHideSteps : public Base {
public:
    using Base::Base;

    virtual void FormShow() = 0;
    virtual void FormHide() = 0;

protected:
    void showEvent(QShowEvent* event) override
    {
        Base::showEvent(event);
        FormShow();
    }
    void hideEvent(QHideEvent* event) override
    {
        Base::hideEvent(event);
        FormHide();
    }
};
