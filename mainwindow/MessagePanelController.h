// The controller of the main window's message panel: the kind of message shown, its colour level and the
// countdown; showing and hiding the panel, the one-second countdown step, what an unanswered message does
// when the countdown runs out and what its buttons do. The main window owns one.
#pragma once

#include <string>

class TForm1;

class MessagePanelController {
public:
    explicit MessagePanelController(TForm1& form) : form_(form) {}

    void Show(const std::string& line1, const std::string& line2, const std::string& button1Text,
              const std::string& button2Text, int level, bool centred, int seconds, int kind);
    // Colour level 0..2 (-1 keeps the current one).
    void SetColour(int level);
    void Hide();
    // The one-second tick's countdown step.
    void SecondTick();
    void Countdown(int secondsLeft);
    void Timeout();
    void Button1Click();
    void Button2Click();

    int MessagePanelKind = 0;
    int MessagePanelLevel = 0;
    // Seconds left on the panel's countdown; -1 while none runs.
    int MessagePanelSeconds = -1;

private:
    TForm1& form_;
};
