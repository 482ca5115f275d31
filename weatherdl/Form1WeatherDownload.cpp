// Weather download.
#include "app/Form1.h"

// Empty, like the two methods below: calling them changes nothing.
void TForm1::CreateWeatherDownload()
{
}

void TForm1::LoadWeatherDownloadInitials()
{
}

void TForm1::WeatherDownloadSecondTick()
{
}
