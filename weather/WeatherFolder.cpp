/*
 * Locates the weather folder by asking ProgramPath for "Weather" each call.
 */
#include "weather/WeatherFolder.h"

#include "platform/win/ProgramFolder.h"

QString WeatherFolder()
{
    return ProgramPath("Weather");
}
