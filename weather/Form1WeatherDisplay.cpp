// Weather display.
#include "app/Form1.h"

// The three weather display functions have empty bodies and change nothing.
void TForm1::CreateWeatherDisplay() {}

void TForm1::LoadWeatherDisplayInitials() {}

void TForm1::WeatherDisplaySecondTick() {}
