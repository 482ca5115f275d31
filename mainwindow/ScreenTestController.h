// The controller of the service screen test (Ctrl+Alt+Shift+T): whether the test runs and whether it took
// the World charts away; its start, its keys and its end. The main window owns one.
#pragma once

class TForm1;

class ScreenTestController {
public:
    explicit ScreenTestController(TForm1& form) : form_(form) {}

    // T with Ctrl+Alt+Shift starts the test; T while it runs puts the chart back at the test place.
    void KeyT(int shift);
    // The bars, the panels, the charts and Auto back as before the test.
    void End();
    // While the test runs: its keys (patterns A..E, test positions 0..9, Ctrl+D the defaults page). True
    // when the key was the test's.
    bool Key(int key, int shift);

    bool ScreenTestMode = false;
    bool ScreenTestWorldRemoved = false;

private:
    TForm1& form_;
};
