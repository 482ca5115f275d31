/*
 * Holds one cursor read-out choice, handed to all callers by reference.
 */
#include "weather/WeatherCursorInfo.h"

WeatherCursorInfo& WeatherCursorInfoChoice()
{
    static WeatherCursorInfo choice;
    return choice;
}
