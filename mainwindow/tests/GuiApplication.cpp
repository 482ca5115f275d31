// The chart-window tests run inside one widget application on a bridge-sized headless screen.
#include <QApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// The screen file of this process, removed when the process ends however it ends normally.
struct ScreenFile {
    QString path;
    ~ScreenFile()
    {
        if (!path.isEmpty())
            QFile::remove(path);
    }
} screenFile;

class GuiApplicationEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        if (QCoreApplication::instance())
            return;
        // A headless screen of a bridge display's size, so the start-up takes its normal road.
        // One file per process: the tests run in parallel.
        screenFile.path = QDir::temp().filePath(
            QStringLiteral("mainwindow_tests_screen_%1.json").arg(QCoreApplication::applicationPid()));
        const QString& config = screenFile.path;
        QFile file(config);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(R"({"screens": [{"name": "bridge", "x": 0, "y": 0, "width": 1920, "height": 1080,
                "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        file.close();
        if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
        app_ = new QApplication(argc_, argv_);
    }
    void TearDown() override
    {
        delete app_;
        app_ = nullptr;
    }

private:
    int argc_ = 1;
    // The lock files record the holder's program name, so it must be the executable's own.
    char arg0_[32] = "mainwindow_tests";
    char* argv_[2] = {arg0_, nullptr};
    QApplication* app_ = nullptr;
};

[[maybe_unused]] testing::Environment* const kEnvironment =
    testing::AddGlobalTestEnvironment(new GuiApplicationEnvironment);

} // namespace
