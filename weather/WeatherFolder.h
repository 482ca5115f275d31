// The weather folder of the installation.
#pragma once

#include <QString>

// Where forecast and cyclone files are kept, with the download's own folders beneath.
QString WeatherFolder();
