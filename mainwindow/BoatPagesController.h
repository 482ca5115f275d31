// The "Boat" and "Log" pages' controller: the wheel-over up-down's last position and the pages' one-second
// step. The main window owns one; its one-second step and the up-down's change forward here. The step is
// given the window; the up-down's rule needs none, so tests make the controller alone.
#pragma once

class TForm1;

class BoatPagesController {
public:
    // The deferred wheel-over text and the replay button's speed rule.
    void SecondTick(TForm1& form);
    // The direction of the up-down's change to `position` (-1 down, 0 none, +1 up); the position is then
    // remembered.
    int WheeloverStep(int position);

    int WheeloverShown = 0; // the up-down's last position, for the direction of a change
};
