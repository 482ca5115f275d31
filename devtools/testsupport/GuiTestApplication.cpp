#include "devtools/testsupport/GuiTestApplication.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <cstring>

namespace testsupport {
namespace {

struct ScreenFile {
    QString path;
    ~ScreenFile()
    {
        if (!path.isEmpty())
            QFile::remove(path);
    }
} screenFile;

// Points the offscreen platform at a file describing one screen of the given size.
void UseHeadlessScreen(const char* programName, QSize screen)
{
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen")
        return;
    screenFile.path = QDir::temp().filePath(QStringLiteral("%1_screen_%2.json")
                                                .arg(QLatin1String(programName))
                                                .arg(QCoreApplication::applicationPid()));
    QFile file(screenFile.path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QStringLiteral(R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": %1, "height": %2,
            "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                       .arg(screen.width())
                       .arg(screen.height())
                       .toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screenFile.path.toLocal8Bit());
}

class GuiApplicationEnvironment : public testing::Environment {
public:
    GuiApplicationEnvironment(const char* programName, QSize screen) : screen_(screen)
    {
        std::strncpy(arg0_, programName, sizeof(arg0_) - 1);
    }
    void SetUp() override
    {
        if (QCoreApplication::instance())
            return;
        if (screen_.isValid())
            UseHeadlessScreen(arg0_, screen_);
        app_ = new QApplication(argc_, argv_);
    }
    void TearDown() override
    {
        delete app_;
        app_ = nullptr;
    }

private:
    QSize screen_;
    int argc_ = 1;
    char arg0_[64] = {};
    char* argv_[2] = {arg0_, nullptr};
    QApplication* app_ = nullptr;
};

} // namespace

testing::Environment* AddGuiApplication(const char* programName, QSize screen)
{
    return testing::AddGlobalTestEnvironment(new GuiApplicationEnvironment(programName, screen));
}

} // namespace testsupport
