// A latitude or longitude in degrees as the weather window's pages write it.
#pragma once

#include <QString>

QString WeatherCoordinateText(double degrees, bool longitude);
