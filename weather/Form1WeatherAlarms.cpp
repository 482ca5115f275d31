// Weather alarms and download set-up.
#include "app/Form1.h"

void TForm1::CreateWeatherAlarms()
{
}

void TForm1::LoadWeatherAlarmsInitials()
{
}

void TForm1::WeatherAlarmsSecondTick()
{
}
