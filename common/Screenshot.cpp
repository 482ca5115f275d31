// Screenshots of the whole screen into the Screens folder of the program folder.
#include "common/Screenshot.h"

#include "common/DayCountDate.h"
#include "common/SystemValues.h"
#include "platform/win/Cp1252.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPixmap>
#include <QSaveFile>
#include <QScreen>

#include <cstdio>
#include <stdexcept>

QImage GrabWholeScreen()
{
    // The cast gives null without an application object or with one that has no GUI, so
    // primaryScreen is asked only when a GUI application exists.
    QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                          ? QGuiApplication::primaryScreen()
                          : nullptr;
    if (!screen)
        return {};
    // A picture of the program's screen size receives the copy of the whole screen.
    const QPixmap grab = screen->grabWindow(0);
    // Both sizes are 0 until they are set; the picture then takes the size of the grab, or of the
    // screen's geometry when the grab failed.
    QSize size(SystemValues.ScreenWidth, SystemValues.ScreenHeight);
    if (size.isEmpty())
        size = grab.isNull() ? screen->geometry().size() : grab.size();
    if (size.isEmpty())
        return {};
    QImage picture(size, QImage::Format_RGB32);
    // The grab is drawn unscaled from the top left corner: black remains where it is smaller than
    // the picture or missing, and what reaches beyond the picture is cut off.
    picture.fill(Qt::black);
    if (!grab.isNull()) {
        QPainter painter(&picture);
        painter.drawPixmap(0, 0, grab);
    }
    return picture;
}

void SaveScreenshot()
{
    if (SystemValues.ProgramFolder.empty())
        throw std::runtime_error("SaveScreenshot: the program folder is not set");

    DateTimeParts now;
    DecodeDayCountDate(DayCountNow(), now);
    char name[32];
    // 5 March 2024, 14:07:09 gives "240305140709.jpg". A second shot within the same second gets
    // the same name and replaces the first.
    std::snprintf(name, sizeof name, "%02d%02d%02d%02d%02d%02d.jpg", now.year - 2000, now.month, now.day,
                  now.hour, now.minute, now.second);

    const QImage picture = GrabWholeScreen();
    if (picture.isNull())
        throw std::runtime_error("SaveScreenshot: no screen to copy");

    const QString folder = FromCp1252(SystemValues.ProgramFolder) + QStringLiteral("/Screens");
    if (!QDir().mkpath(folder))
        throw std::runtime_error("SaveScreenshot: cannot create the Screens folder");
    // The data goes to a temporary file that takes the final name only in commit(), so a throw
    // before that leaves no half-written picture.
    QSaveFile file(folder + QLatin1Char('/') + QString::fromLatin1(name));
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("SaveScreenshot: cannot open the file");
    QImageWriter writer(&file, "jpg");
    if (!writer.write(picture) || !file.commit())
        throw std::runtime_error("SaveScreenshot: cannot write the file");
}
