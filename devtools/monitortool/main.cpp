// monitortool test|identify [--type TEXT] [--shots FOLDER] [--interval MS] <port> <baud>
// Stands in for the monitor tools. Every run appends "<mode> <port> <baud>" to "monitortool.log" in the
// working folder.
//   test      shows the test pictures full screen one after another (any key or 1.5 s, or --interval, moves
//   on, Escape
//             ends); with --shots each picture is also saved there as monitor-test-<n>.png.
//   identify  names the monitor in Color/HattelandDisplayType.txt (--type, default "BM24-DEMO") and loads
//             its automatic calibration name into Color/Auto_Monitor.cfg (and Color/Monitor.cfg when absent).
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPainter>
#include <QSaveFile>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>

namespace {

bool Save(const QString& path, const QByteArray& bytes)
{
    QSaveFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}

// The pictures: colour bars, a grey ramp, a fine checkerboard for focus and geometry, a white field.
void PaintPicture(QPainter& p, const QRect& r, int n)
{
    switch (n) {
    case 0: {
        const QColor bars[] = {Qt::white,   Qt::yellow, Qt::cyan, Qt::green,
                               Qt::magenta, Qt::red,    Qt::blue, Qt::black};
        const int w = r.width() / 8 + 1;
        for (int i = 0; i < 8; ++i)
            p.fillRect(i * w, 0, w, r.height(), bars[i]);
        break;
    }
    case 1: {
        const int steps = 16;
        const int w = r.width() / steps + 1;
        for (int i = 0; i < steps; ++i)
            p.fillRect(i * w, 0, w, r.height(), QColor::fromRgb(i * 17, i * 17, i * 17));
        break;
    }
    case 2:
        for (int y = 0; y < r.height(); y += 8)
            for (int x = 0; x < r.width(); x += 8)
                p.fillRect(x, y, 8, 8, ((x + y) / 8) % 2 ? Qt::black : Qt::white);
        break;
    default:
        p.fillRect(r, Qt::white);
        break;
    }
}

constexpr int kPictures = 4;

class TestPictures : public QWidget {
public:
    TestPictures(QString shots, int interval) : shots_(std::move(shots))
    {
        setWindowTitle(QStringLiteral("SComSkarvon"));
        timer_.setInterval(interval);
        connect(&timer_, &QTimer::timeout, this, [this] { Next(); });
        timer_.start();
        QTimer::singleShot(0, this, [this] { SaveShot(); });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        PaintPicture(p, rect(), picture_);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Escape)
            close();
        else
            Next();
    }

private:
    void SaveShot()
    {
        if (!shots_.isEmpty())
            grab().save(QDir(shots_).filePath(QStringLiteral("monitor-test-%1.png").arg(picture_ + 1)));
    }
    void Next()
    {
        if (++picture_ >= kPictures) {
            close();
            return;
        }
        update();
        SaveShot();
    }

    QString shots_;
    QTimer timer_;
    int picture_ = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString type = QStringLiteral("BM24-DEMO");
    QString shots;
    QString interval = QStringLiteral("1500");
    for (const QString& option :
         {QStringLiteral("--type"), QStringLiteral("--shots"), QStringLiteral("--interval")}) {
        const int at = static_cast<int>(args.indexOf(option));
        if (at >= 0 && at + 1 < args.size()) {
            (option == QStringLiteral("--type")    ? type
             : option == QStringLiteral("--shots") ? shots
                                                   : interval) = args.at(at + 1);
            args.remove(at, 2);
        }
    }
    if (args.size() != 3 || (args[0] != QStringLiteral("test") && args[0] != QStringLiteral("identify"))) {
        std::fprintf(stderr, "usage: monitortool test|identify [--type TEXT] [--shots FOLDER] [--interval "
                             "MS] <port> <baud>\n");
        return 2;
    }
    QFile log(QStringLiteral("monitortool.log"));
    if (log.open(QIODevice::Append | QIODevice::Text))
        log.write((args.join(QLatin1Char(' ')) + QLatin1Char('\n')).toLatin1());
    log.close();

    if (args[0] == QStringLiteral("identify")) {
        QDir().mkpath(QStringLiteral("Color"));
        const QByteArray name = type.toLatin1();
        const QByteArray cfg = "[Monitor]\r\nType=" + name + " automatic\r\n";
        bool ok = Save(QStringLiteral("Color/HattelandDisplayType.txt"), name + "\r\n") &&
                  Save(QStringLiteral("Color/Auto_Monitor.cfg"), cfg);
        if (!QFile::exists(QStringLiteral("Color/Monitor.cfg")))
            ok = ok && Save(QStringLiteral("Color/Monitor.cfg"), cfg);
        return ok ? 0 : 1;
    }
    TestPictures pictures(shots, std::clamp(interval.toInt(), 10, 60000));
    pictures.showFullScreen();
    return app.exec();
}
