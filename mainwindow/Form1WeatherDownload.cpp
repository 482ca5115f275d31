// Weather download: the one download manager, made at start-up beside the weather window and bound to the
// data-centre client; it stores a pending request at exit and when the main window goes.
#include "mainwindow/Form1.h"

#include "weatherdl/WeatherDLFiles.h"
#include "weatherdl/WeatherDLManager.h"
#include "windows/weather/WeatherDlg2.h"

#include <string>

void TForm1::CreateWeatherDownload()
{
    // The folders the client, the configuration and the downloads are written to.
    MakeWeatherFolders();
    auto* manager = new WeatherDLManager;
    manager->ClientName = "Skarvon";
    // The version the data centre knows the client by, not the program's.
    manager->ClientVersion = "4.7.0.11";
    TWeatherDlg2* window = WeatherWindow;
    manager->onRequestFileSaved = [window](const QString& path) { window->RequestFileSaved(path); };
    window->WeatherDL = manager;
    manager->Init();
}

void TForm1::LoadWeatherDownloadInitials() {}

void TForm1::WeatherDownloadSecondTick() {}

void TForm1::StoreWeatherRequests()
{
    if (WeatherWindow && WeatherWindow->WeatherDL)
        WeatherWindow->WeatherDL->StoreRequests();
}

void TForm1::EndWeatherDownload()
{
    if (!WeatherWindow)
        return;
    WeatherWindow->StopDownloadTimer();
    WeatherDLManager* manager = WeatherWindow->WeatherDL;
    WeatherWindow->WeatherDL = nullptr;
    delete manager;
}
