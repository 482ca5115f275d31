// screenshot <file.png>: writes a picture of the whole screen of the display in force (DISPLAY).
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: screenshot <file.png>\n");
        return 2;
    }
    // Null when the platform reports no screen, so it is tested before the grab.
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        std::fprintf(stderr, "screenshot: no screen\n");
        return 1;
    }
    // Window id 0 stands for the whole screen rather than one window.
    const QPixmap picture = screen->grabWindow(0);
    // The result is not tested here, because a folder that could not be made shows up as a failed
    // save below.
    QDir().mkpath(QFileInfo(args[1]).absolutePath());
    if (picture.isNull() || !picture.save(args[1], "PNG")) {
        std::fprintf(stderr, "screenshot: cannot write %s\n", args[1].toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
