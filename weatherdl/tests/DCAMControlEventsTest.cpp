// The data-centre client's events as the download manager takes them: argument checks, the folders it
// answers, the path of a request file, and events after the owner has let go.
#include "devtools/testsupport/TestSupport.h"
#include "weatherdl/DCAMControlEvents.h"
#include "weatherdl/DCAMResults.h"
#include "weatherdl/WeatherDLFiles.h"
#include "weatherdl/WeatherDLManager.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

namespace {

TEST(DCAMControlEvents, ArgumentsAreCheckedBeforeAnyHandlerRuns)
{
    testsupport::TempProgramFolder folder;
    WeatherDLManager owner;
    DCAMControlEventsSink sink(&owner);
    std::string text = "unchanged";
    const struct {
        const char* name;
        int dispid;
        std::vector<DCAMEventArg> args;
        bool noArgs;
        int32_t result;
    } cases[] = {
        {"path by value", 1, {std::string("x")}, false, dcam::kTypeMismatch},
        {"saved path by reference", 5, {&text, std::string()}, false, dcam::kTypeMismatch},
        {"saved path alone", 5, {std::string("x")}, false, dcam::kParamNotFound},
        {"unknown event with arguments", 7, {&text}, false, dcam::kMemberNotFound},
        {"unknown event without", 7, {}, true, dcam::kParamNotFound},
        {"folder event without", 3, {}, true, dcam::kParamNotFound},
        {"idle event without", 2, {}, true, dcam::kOk},
        {"null folder reference", 4, {static_cast<std::string*>(nullptr)}, false, dcam::kInvalidArg},
    };
    for (auto c : cases) {
        EXPECT_EQ(sink.InvokeEvent(c.dispid, c.noArgs ? nullptr : &c.args), c.result) << c.name;
        EXPECT_EQ(text, "unchanged") << c.name;
    }
}

TEST(DCAMControlEvents, FoldersAndRequestFilePaths)
{
    testsupport::TempProgramFolder folder;
    WeatherDLManager owner;
    owner.WeatherFolder = "unused";
    DCAMControlEventsSink sink(&owner);
    auto ask = [&](int dispid, std::string value) {
        std::vector<DCAMEventArg> args{&value};
        EXPECT_EQ(sink.InvokeEvent(dispid, &args), dcam::kOk);
        return QString::fromStdString(value);
    };
    EXPECT_EQ(ask(3, "whatever"), WeatherSendFolder());
    EXPECT_EQ(ask(4, ""), WeatherReceivedFolder());
    // No weather window: request files go to the program's folder, under the proposed name.
    const QString program = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    const struct {
        const char* proposed;
        QString answer;
    } paths[] = {
        {"C:\\Temp\\request_39088.xml", program + QStringLiteral("request_39088.xml")},
        {"", program + QStringLiteral("Request.xml")},
        {"C:\\Temp\\", program},
        {"/tmp/r.xml", program + QStringLiteral("r.xml")},
    };
    for (const auto& p : paths)
        EXPECT_EQ(ask(1, p.proposed), p.answer) << p.proposed;

    // Once the owner has let go, events are answered and nothing changes.
    sink.ClearOwner();
    std::string untouched = "kept";
    std::vector<DCAMEventArg> args{&untouched};
    EXPECT_EQ(sink.InvokeEvent(3, &args), dcam::kOk);
    EXPECT_EQ(untouched, "kept");
}

} // namespace
