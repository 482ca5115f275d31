#include "devtools/testsupport/GuiTestApplication.h"

#include <QApplication>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

namespace testsupport {
namespace {

// The screen description lives in an anonymous in-memory file of this process: nothing is left on disk,
// even when the test program is killed. The platform reads it through /proc by the file's descriptor, and
// so do the programs a test starts with this environment while the test program runs.
int screenDescription = -1;

// Points the offscreen platform at a description of one screen of the given size.
void UseHeadlessScreen(const char* programName, QSize screen)
{
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen")
        return;
    const QByteArray json =
        QStringLiteral(R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": %1, "height": %2,
            "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
            .arg(screen.width())
            .arg(screen.height())
            .toUtf8();
    const QByteArray name = QByteArray(programName) + "_screen";
    screenDescription = memfd_create(name.constData(), 0);
    if (screenDescription < 0)
        return;
    qint64 written = 0;
    while (written < json.size()) {
        const ssize_t n = write(screenDescription, json.constData() + written, json.size() - written);
        if (n <= 0)
            return;
        written += n;
    }
    qputenv("QT_QPA_PLATFORM", QStringLiteral("offscreen:configfile=/proc/%1/fd/%2")
                                   .arg(QCoreApplication::applicationPid())
                                   .arg(screenDescription)
                                   .toLocal8Bit());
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
