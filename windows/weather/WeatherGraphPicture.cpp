// The weather graph as a JPEG picture, saved with Ctrl+S while the timeline page is open, and the window's
// key preview.
#include "windows/weather/WeatherDlg2.h"

#include "platform/vcl/SaveDialog.h"
#include "platform/win/ProgramFolder.h"
#include "sensors/SensorDataAge.h"
#include "weather/WeatherGraph.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QSaveFile>
#include <QKeyEvent>
#include <QWindow>

QString WeatherGraphFileName(const QDateTime& at)
{
    const QDate d = at.date();
    const QTime t = at.time();
    return QString::asprintf("Weather Graph %02d%02d%02d-%02d%02d.jpg", d.year() - 2000, d.month(), d.day(), t.hour(),
                             t.minute());
}

namespace {

// The window sees every key before its controls: each press is operator activity, and Ctrl+S with any other
// modifiers saves the graph.
class WeatherKeyPreview final : public QObject {
public:
    explicit WeatherKeyPreview(TWeatherDlg2* window) : QObject(window), window_(window) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWindowType() || watched != window_->windowHandle())
            return false;
        NoteOperatorActivity(0);
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->key() != Qt::Key_S || !(key->modifiers() & Qt::ControlModifier))
            return false;
        window_->SaveGraphImage();
        return true;
    }

private:
    TWeatherDlg2* window_;
};

} // namespace

void TWeatherDlg2::BuildGraphPicture()
{
    qApp->installEventFilter(new WeatherKeyPreview(this));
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
