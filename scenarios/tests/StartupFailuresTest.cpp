// What the operator is told when the program cannot start as installed: a missing or empty program folder
// and a damaged user-object database, kept aside. The real boxes are shown, pictured and closed by the test.
#include "app/ProgramEntry.h"

#include "common/SystemValues.h"
#include "devtools/demohome/DemoHome.h"
#include "platform/isam/IsamTypes.h"
#include "scenarios/fixture/StartupFixture.h"
#include "state/SetupParametersFile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace {

// Closes every message box as it comes up, after recording its text and leaving a picture of it.
class BoxCloser : public QObject {
public:
    BoxCloser(std::vector<RecordedBox>& boxes, QString picturePrefix)
        : boxes_(boxes), prefix_(std::move(picturePrefix))
    {
        timer_.setInterval(20);
        connect(&timer_, &QTimer::timeout, this, &BoxCloser::Poll);
        timer_.start();
    }

private:
    void Poll()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible() || box->buttons().isEmpty())
                continue;
            boxes_.push_back({box->text(), box->windowTitle(), 0});
            const QString picture = QDir(testsupport::TestOutputDir())
                                        .filePath(prefix_ + QString::number(boxes_.size()) + ".png");
            EXPECT_TRUE(box->grab().save(picture)) << picture.toStdString();
            box->buttons().front()->click();
            return;
        }
    }

    std::vector<RecordedBox>& boxes_;
    QString prefix_;
    QTimer timer_;
};

class StartupFailuresTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        SetMessageBoxHandler({}); // the real boxes
    }

    // Runs the program entry; its window is closed once `until` holds. A run that never ends fails the test
    // instead of hanging it.
    int RunProgram(const QString& picturePrefix, std::function<bool()> until = {})
    {
        // An earlier test that closed its main window outside the application's loop left the quit flag
        // set, which would end the first box's loop at once; one pass of the application's loop clears it.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        BoxCloser closer(boxes, picturePrefix);
        QTimer poll;
        QDeadlineTimer deadline(180000);
        poll.setInterval(50);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (deadline.hasExpired()) {
                ADD_FAILURE() << "the program did not end";
                if (Form1)
                    Form1->close();
            } else if (until && until() && Form1) {
                Form1->close();
            }
        });
        poll.start();
        std::string arg0 = "corvi3";
        std::string arg1 = "/NOSPLASH";
        char* argv[] = {arg0.data(), arg1.data(), nullptr};
        int argc = 2;
        return ProgramEntry(argc, argv);
    }

    // The boxes whose caption is not the screen-size warning a small test screen may give.
    std::vector<RecordedBox> Boxes(const QString& caption) const
    {
        std::vector<RecordedBox> found;
        for (const RecordedBox& b : boxes)
            if (b.caption == caption)
                found.push_back(b);
        return found;
    }
};

TEST_F(StartupFailuresTest, MissingProgramFolderIsNamedAndNothingIsMade)
{
    const QString missing = home.file(QStringLiteral("not-installed"));
    qputenv("CORVI3_HOME", QFile::encodeName(missing));
    EXPECT_EQ(RunProgram(QStringLiteral("StartupFailures_MissingFolder_")), 0) << "every path ends with 0";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Skarvon"));
    EXPECT_TRUE(boxes[0].text.contains(QDir::toNativeSeparators(missing))) << boxes[0].text.toStdString();
    EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("does not exist"))) << boxes[0].text.toStdString();
    EXPECT_EQ(Form1, nullptr) << "no window is made";
    EXPECT_FALSE(QDir(missing).exists()) << "nothing is created in its place";
}

// The built program says the same on its error output, for whoever started it.
TEST_F(StartupFailuresTest, BuiltProgramNamesTheMissingFolder)
{
    const QString missing = home.file(QStringLiteral("not-installed"));
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CORVI3_HOME"), missing);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(CORVI3_EXE), {});
    program.setReadChannel(QProcess::StandardError);
    ASSERT_TRUE(program.waitForStarted(60000));
    QString said;
    const QString line = QStringLiteral("corvi3: The program folder ") + missing + " does not exist.\n";
    while (!said.contains(line) && program.waitForReadyRead(60000))
        said += QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_TRUE(said.contains(line)) << said.toStdString();
    // Its box waits for the operator; the test ends the process instead.
    program.kill();
    program.waitForFinished(60000);
}

TEST_F(StartupFailuresTest, EmptyProgramFolderSaysWhatIsMissingAndWhere)
{
    EXPECT_EQ(RunProgram(QStringLiteral("StartupFailures_EmptyFolder_"),
                         [] { return mainWindowState.InitialsLoaded; }),
              0);
    const std::vector<RecordedBox> charts = Boxes(QStringLiteral("C-Map"));
    ASSERT_EQ(charts.size(), 2u);
    const QString registry = QDir::toNativeSeparators(home.file(QStringLiteral("registry.ini")));
    const QString language = QDir::toNativeSeparators(home.file(QStringLiteral("english.lng")));
    const char* numbers[] = {"Error:102", "Error:115"};
    for (size_t i = 0; i < charts.size(); ++i)
        EXPECT_EQ(charts[i].text, QString::fromLatin1(numbers[i]) + "\nNo chart database is registered in " +
                                      registry + ".\nLanguage file not found: " + language)
            << charts[i].text.toStdString();
    EXPECT_FALSE(startupState.FatalStop) << "the start-up goes on without charts";
}

TEST_F(StartupFailuresTest, DamagedUserObjectFileIsKeptAsideAndTheProgramStartsWithAFreshOne)
{
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Data_A")));
    // The object file's records overwritten by noise; its index as it was.
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(home.file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    QByteArray noise(12288, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 7919 + 13) % 251);
    const QByteArray index(20480, '\x21');
    ASSERT_NO_FATAL_FAILURE(write(QStringLiteral("Data_A/id.dat"), noise));
    ASSERT_NO_FATAL_FAILURE(write(QStringLiteral("Data_A/id.idx"), index));

    EXPECT_EQ(RunProgram(QStringLiteral("StartupFailures_DamagedDatabase_"),
                         [] { return mainWindowState.InitialsLoaded; }),
              0);
    EXPECT_FALSE(startupState.FatalStop) << "the start-up goes on";
    EXPECT_TRUE(Boxes(QStringLiteral("db CreateId ERROR")).empty());
    const std::vector<RecordedBox> told = Boxes(QStringLiteral("User database"));
    ASSERT_EQ(told.size(), 1u);
    const QString data = QDir::toNativeSeparators(home.file(QStringLiteral("Data_A/id.dat")));
    EXPECT_TRUE(told[0].text.contains(data + " cannot be read")) << told[0].text.toStdString();
    EXPECT_TRUE(told[0].text.contains("kept as " + data + ".damaged")) << told[0].text.toStdString();
    // Both damaged files are kept as they were; a fresh database took their place.
    auto bytes = [&](const QString& name) {
        QFile f(home.file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    EXPECT_EQ(bytes(QStringLiteral("Data_A/id.dat.damaged")), noise);
    EXPECT_EQ(bytes(QStringLiteral("Data_A/id.idx.damaged")), index);
    EXPECT_NE(bytes(QStringLiteral("Data_A/id.dat")), noise);
    EXPECT_GT(QFileInfo(home.file(QStringLiteral("Data_A/id.idx"))).size(), 0);
}

TEST_F(StartupFailuresTest, UserObjectFilesThatCannotBeMadeShowOneStopBox)
{
    // The folder of the user-object files is taken by a plain file.
    QFile blocker(home.file(QStringLiteral("Data_A")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(RunProgram(QStringLiteral("StartupFailures_NoDatabaseFolder_")), 0) << "a stop message too";
    const std::vector<RecordedBox> db = Boxes(QStringLiteral("db CreateId ERROR"));
    ASSERT_EQ(db.size(), 1u);
    EXPECT_TRUE(db[0].text.startsWith(QStringLiteral("Error:") + QString::number(kIsamCreateFailed) + "\n"))
        << db[0].text.toStdString();
    EXPECT_EQ(boxes.back().caption, QStringLiteral("db CreateId ERROR")) << "the other files add no boxes";
    EXPECT_TRUE(startupState.FatalStop);
}

// The settings box of a start on defaults: its text, or empty when none came.
QString SettingsBoxText(const std::vector<RecordedBox>& boxes)
{
    for (const RecordedBox& b : boxes)
        if (b.caption == QStringLiteral("Settings"))
            return b.text;
    return {};
}

TEST_F(StartupFailuresTest, DamagedSettingsRecordIsKeptAsideAndTheOperatorIsTold)
{
    QByteArray damaged(20032, '\x33'); // the right size, the wrong checksum
    QFile record(home.file(QStringLiteral("dta4.res")));
    ASSERT_TRUE(record.open(QIODevice::WriteOnly));
    record.write(damaged);
    record.close();
    QFile ini(home.file(QStringLiteral("Corvana.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[ShipData]\r\nmmsi=257000123\r\n"); // an MMSI: the exit saves a record
    ini.close();

    EXPECT_EQ(RunProgram(QStringLiteral("StartupFailures_DamagedSettings_"),
                         [] { return mainWindowState.InitialsLoaded; }),
              0);
    const QString text = SettingsBoxText(boxes);
    const QString kept = home.file(QStringLiteral("dta4.res.damaged"));
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(home.file(QStringLiteral("dta4.res"))) +
                              QStringLiteral(" is damaged: its checksum does not match its contents")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("It is kept as ") + QDir::toNativeSeparators(kept)))
        << text.toStdString();
    QFile aside(kept);
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), damaged);
    TSetupParameters saved{};
    EXPECT_EQ(ReadSettingsFile(home.file(QStringLiteral("dta4.res")), saved), SettingsFileState::Valid)
        << "the exit wrote a fresh record beside the kept one";
}

TEST_F(StartupFailuresTest, MissingAndRefusedSettingsFilesAreNamed)
{
    EXPECT_EQ(RunProgram(QStringLiteral("StartupFailures_NoSettings_"),
                         [] { return mainWindowState.InitialsLoaded; }),
              0);
    QString text = SettingsBoxText(boxes);
    for (const char* name : {"dta4.res", "Corvana.ini"})
        EXPECT_TRUE(text.contains(QStringLiteral("The settings file ") +
                                  QDir::toNativeSeparators(home.file(QString::fromLatin1(name))) +
                                  QStringLiteral(" was not found")))
            << name << ": " << text.toStdString();

    // A Corvana.ini with a line beyond the bound is refused, named, and not rewritten by the exit's save
    // (the record's MMSI makes the settings savable).
    boxes.clear();
    ResetStartupState();
    TSetupParameters r{};
    r.mmsi = 257000123;
    ASSERT_TRUE(WriteSettingsFile(home.file(QStringLiteral("dta4.res")), r));
    QByteArray huge = "[ShipData]\r\nmmsi=257000123\r\nname=" + QByteArray(100000, 'N') + "\r\n";
    QFile ini(home.file(QStringLiteral("Corvana.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(huge);
    ini.close();
    EXPECT_EQ(RunProgram(QStringLiteral("StartupFailures_RefusedIni_"),
                         [] { return mainWindowState.InitialsLoaded; }),
              0);
    text = SettingsBoxText(boxes);
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(home.file(QStringLiteral("Corvana.ini"))) +
                              QStringLiteral(" cannot be read (line 3 is longer than 65536 bytes)")))
        << text.toStdString();
    EXPECT_FALSE(Boxes(QStringLiteral(".ini file write Error !")).empty()) << "the refused save is reported";
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(), huge);
}

// A registry file cut short at different places: each start names the registry file and what it lacks.
TEST_F(StartupFailuresTest, RegistryCutShortSaysWhatIsMissingAndWhere)
{
    std::string error;
    ASSERT_TRUE(demohome::Prepare(home.path(), QStringLiteral(CORVI_DEMO_CHARTS_DIR), &error)) << error;
    const QString registryPath = home.file(QStringLiteral("registry.ini"));
    QFile registry(registryPath);
    ASSERT_TRUE(registry.open(QIODevice::ReadOnly));
    const QByteArray whole = registry.readAll();
    registry.close();
    const QString registryText = QDir::toNativeSeparators(registryPath);
    const struct {
        const char* what;
        const char* cutAt; // the file ends this many bytes after the first place of this text
        int after;
        const char* caption;
        QString said;
    } cases[] = {
        {"before the presentation libraries", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\C-Map\\Topics", 0, "C-Map",
         QStringLiteral(
             "No chart presentation library is registered (key HKEY_LOCAL_MACHINE\\SOFTWARE\\C-Map\\"
             "Topics\\{4C0D7C80-BE95-11D2-8D71-008048C219D3}\\Pres): charts cannot be drawn.")},
        {"before the current database", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\C-Map\\CM93v3\\Enum", 0, "C-Map",
         QStringLiteral("The current chart database is missing (key "
                        "HKEY_LOCAL_MACHINE\\SOFTWARE\\C-Map\\CM93v3\\Enum, default value).")},
        {"in the current database's name", "@=sz:D", 6, "C-Map",
         QStringLiteral(
             "The current chart database D (key HKEY_LOCAL_MACHINE\\SOFTWARE\\C-Map\\CM93v3\\Enum) is "
             "not registered.")},
        {"in the database's folder", "/Charts/Demo/", 4, "C-Map",
         QStringLiteral(
             "A selected chart database cannot be loaded.\nThe chart database Demo registered in ") +
             registryText + QStringLiteral(" cannot be opened from ") +
             QDir::toNativeSeparators(home.file(QStringLiteral("Cha/"))) +
             QStringLiteral(": the folder does not exist.")},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int at = whole.indexOf(c.cutAt);
        ASSERT_GE(at, 0);
        ASSERT_TRUE(registry.open(QIODevice::WriteOnly | QIODevice::Truncate));
        registry.write(whole.left(at + c.after));
        registry.close();
        boxes.clear();
        ResetStartupState();
        EXPECT_EQ(RunProgram(QStringLiteral("StartupFailures_Registry%1_").arg(++n),
                             [] { return mainWindowState.InitialsLoaded; }),
                  0);
        bool told = false;
        for (const RecordedBox& b : Boxes(QString::fromLatin1(c.caption))) {
            if (!b.text.contains(c.said))
                continue;
            told = true;
            EXPECT_TRUE(b.text.contains(registryText)) << b.text.toStdString();
        }
        EXPECT_TRUE(told) << "expected a box saying: " << c.said.toStdString();
    }
}

} // namespace
