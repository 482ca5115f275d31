// Every test of the set-up program runs inside one widget application on a 96 dpi headless screen.
#include <QApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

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
        // One screen file per process: the tests run in parallel.
        screenFile.path = QDir::temp().filePath(
            QStringLiteral("setup_tests_screen_%1.json").arg(QCoreApplication::applicationPid()));
        QFile file(screenFile.path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(R"({"screens": [{"name": "service", "x": 0, "y": 0, "width": 1280, "height": 1024,
                "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        file.close();
        if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screenFile.path.toLocal8Bit());
        app_ = new QApplication(argc_, argv_);
    }
    void TearDown() override
    {
        delete app_;
        app_ = nullptr;
    }

private:
    int argc_ = 1;
    char arg0_[32] = "setup_tests";
    char* argv_[2] = {arg0_, nullptr};
    QApplication* app_ = nullptr;
};

[[maybe_unused]] testing::Environment* const kEnvironment =
    testing::AddGlobalTestEnvironment(new GuiApplicationEnvironment);

} // namespace
