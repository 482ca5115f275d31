// What the weather window asks of the weather read-out beside the chart cursor: the window writes it, the
// chart's overlay reads it.
#pragma once

struct WeatherCursorInfo {
    // The window's cursor-information mode (0 none, 1 cyclones, 2 shown quantities, 3 all, 4 detailed); none
    // while there is no window.
    int mode = 0;
    // The timeline page's route departure pickers are on screen.
    bool routeTimeShown = false;
};

// The one weather window's choice.
WeatherCursorInfo& WeatherCursorInfoChoice();
