// Weather download: the one download manager, made at start-up beside the weather window and bound to the
// data-centre client; it stores a pending request when the main window goes.
#include "mainwindow/Form1.h"

#include "weatherdl/WeatherDLFiles.h"
#include "weatherdl/WeatherDLManager.h"
#include "windows/weather/WeatherDlg2.h"

#include <QSysInfo>

void TForm1::CreateWeatherDownload()
{
    // The folders the client, the configuration and the downloads are written to.
    MakeWeatherFolders();
    auto* manager = new WeatherDLManager;
    manager->ClientName = "Skarvon";
    // The version the data centre knows the client by, not the program's.
    manager->ClientVersion = "4.7.0.11";
    // The installation's own identifier binds the client; no account is built in.
    QByteArray id = QSysInfo::machineUniqueId();
    if (id.isEmpty())
        id = QSysInfo::machineHostName().toUtf8();
    manager->SystemId = id.toStdString();
    TWeatherDlg2* window = WeatherWindow;
    manager->onRequestFileSaved = [window](const QString& path) { window->RequestFileSaved(path); };
    window->WeatherDL = manager;
    manager->Init();
}

void TForm1::LoadWeatherDownloadInitials() {}

void TForm1::WeatherDownloadSecondTick() {}

void TForm1::EndWeatherDownload()
{
    if (!WeatherWindow)
        return;
    WeatherWindow->StopDownloadTimer();
    WeatherDLManager* manager = WeatherWindow->WeatherDL;
    WeatherWindow->WeatherDL = nullptr;
    delete manager;
}
