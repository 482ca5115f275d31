// The weather graph as a JPEG picture, saved with Ctrl+S while the timeline page is open.
#include "windows/weather/WeatherDlg2.h"

#include "platform/vcl/SaveDialog.h"
#include "platform/win/ProgramFolder.h"
#include "weather/WeatherGraph.h"

#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QSaveFile>
#include <QShortcut>

QString WeatherGraphFileName(const QDateTime& at)
{
    const QDate d = at.date();
    const QTime t = at.time();
    return QString::asprintf("Weather Graph %02d%02d%02d-%02d%02d.jpg", d.year() - 2000, d.month(), d.day(), t.hour(),
                             t.minute());
}

void TWeatherDlg2::BuildGraphPicture()
{
    auto* save = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    save->setContext(Qt::WindowShortcut);
    connect(save, &QShortcut::activated, this, [this] { SaveGraphImage(); });
    auto* saveShift = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), this);
    saveShift->setContext(Qt::WindowShortcut);
    connect(saveShift, &QShortcut::activated, this, [this] { SaveGraphImage(); });
}

void TWeatherDlg2::SaveGraphImage()
{
    if (!TimelineShown)
        return;
    const QString folder = ProgramPath("Screens");
    QDir().mkpath(folder);
    TSaveDialog dialog;
    dialog.Title = QStringLiteral("Save Weather Graph Image");
    dialog.Filter = QStringLiteral("JPEG Image|*.jpg");
    dialog.FileName = QDir(folder).filePath(WeatherGraphFileName(QDateTime::currentDateTime()));
    if (!dialog.Execute(this))
        return;
    const QImage picture = CMWGraph->grab().toImage();
    // Written aside and renamed, so a failed save leaves no half picture.
    QSaveFile file(dialog.FileName);
    if (file.open(QIODevice::WriteOnly) && picture.save(&file, "JPG"))
        file.commit();
}
