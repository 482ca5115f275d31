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

// The text of the settings box that names `file`, or empty when none came.
QString SettingsBoxText(const std::vector<RecordedBox>& boxes, const QString& file = {})
{
    for (const RecordedBox& b : boxes)
        if (b.caption == QStringLiteral("Settings") && b.text.contains(QDir::toNativeSeparators(file)))
            return b.text;
    return {};
}

QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void PutFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A damaged record gives the defaults without a word (Corvana.ini restores the settings); its bytes are kept
// aside all the same, and the exit writes a fresh record.
TEST_F(StartupFailuresTest, DamagedSettingsRecordIsKeptAsideWithoutAWord)
{
    QByteArray damaged(20032, '\x33'); // the right size, the wrong checksum
    PutFile(home.file(QStringLiteral("dta4.res")), damaged);
    PutFile(home.file(QStringLiteral("Corvana.ini")), "[ShipData]\r\nmmsi=257000123\r\n"); // the exit saves

    EXPECT_EQ(RunProgram(QStringLiteral("StartupFailures_DamagedSettings_"),
                         [] { return mainWindowState.InitialsLoaded; }),
              0);
    EXPECT_TRUE(Boxes(QStringLiteral("Settings")).empty()) << Boxes(QStringLiteral("Settings"))[0].text.toStdString();
    EXPECT_EQ(FileBytes(home.file(QStringLiteral("dta4.res.damaged"))), damaged);
    TSetupParameters saved{};
    EXPECT_EQ(ReadSettingsFile(home.file(QStringLiteral("dta4.res")), saved), SettingsFileState::Valid)
        << "the exit wrote a fresh record beside the kept one";
}

// No dta4.res and no Corvana.ini: the program starts on the defaults and no box comes before (or after)
// the main window shows.
TEST_F(StartupFailuresTest, MissingSettingsFilesGiveNoBox)
{
    bool shownBeforeBox = true;
    EXPECT_EQ(RunProgram(QStringLiteral("StartupFailures_NoSettings_"),
                         [&] {
                             shownBeforeBox = shownBeforeBox && (boxes.empty() || (Form1 && Form1->isVisible()));
                             return mainWindowState.InitialsLoaded;
                         }),
              0);
    EXPECT_TRUE(Boxes(QStringLiteral("Settings")).empty()) << Boxes(QStringLiteral("Settings"))[0].text.toStdString();
    EXPECT_TRUE(shownBeforeBox) << boxes.front().caption.toStdString() << ": " << boxes.front().text.toStdString();
}

// Settings files that are there but cannot be taken (a line beyond the bound, cut short, far too large as a
// sparse file): each is named with the reason, read as its defaults, and not written over by the exit's save.
// The display presets' file is kept aside, as its save would write over it.
TEST_F(StartupFailuresTest, DamagedSettingsFilesAreNamedAndNotWrittenOver)
{
    // A whole Corvana.ini as the program writes it: a first run with an MMSI saves it at exit.
    TSetupParameters r{};
    r.mmsi = 257000123;
    ASSERT_TRUE(WriteSettingsFile(home.file(QStringLiteral("dta4.res")), r));
    PutFile(home.file(QStringLiteral("Corvana.ini")), "[ShipData]\r\nmmsi=257000123\r\n");
    ASSERT_EQ(RunProgram(QStringLiteral("StartupFailures_FirstSave_"), [] { return mainWindowState.InitialsLoaded; }),
              0);
    const QByteArray whole = FileBytes(home.file(QStringLiteral("Corvana.ini")));
    ASSERT_GT(whole.size(), 1000);

    constexpr qint64 kSparse = qint64{2} << 30;
    const struct {
        const char* what;
        const char* file;
        QByteArray bytes; // empty: a sparse file of kSparse bytes
        const char* reason;
        const char* caption;
    } cases[] = {
        {"a line beyond the bound", "Corvana.ini",
         "[ShipData]\r\nmmsi=257000123\r\nname=" + QByteArray(100000, 'N') + "\r\n",
         "line 3 is longer than 65536 bytes", ".ini file write Error !"},
        {"its first 200 bytes", "Corvana.ini", whole.left(200), "it ends inside a line and has no section [",
         ".ini file write Error !"},
        {"a sparse main ini file", "Corvana.ini", {}, "the file is 2147483648 bytes, more than the 8388608",
         ".ini file write Error !"},
        {"a sparse language file", "english.lng", {}, "the file is 2147483648 bytes", nullptr},
        {"a sparse network file", "Network.ini", {}, "the file is 2147483648 bytes", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        ResetStartupState();
        ASSERT_TRUE(WriteSettingsFile(home.file(QStringLiteral("dta4.res")), r));
        const QString path = home.file(QString::fromLatin1(c.file));
        if (c.bytes.isEmpty()) {
            QFile sparse(path);
            ASSERT_TRUE(sparse.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_TRUE(sparse.resize(kSparse));
        } else {
            PutFile(path, c.bytes);
        }
        EXPECT_EQ(RunProgram(QStringLiteral("StartupFailures_Refused_"),
                             [&] { return mainWindowState.InitialsLoaded && !SettingsBoxText(boxes, path).isEmpty(); }),
                  0);
        const QString text = SettingsBoxText(boxes, path);
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(path) + QStringLiteral(" cannot be read (") +
                                  QString::fromLatin1(c.reason)))
            << text.toStdString();
        if (c.caption) {
            EXPECT_FALSE(Boxes(QString::fromLatin1(c.caption)).empty()) << "the refused save is reported";
        }
        if (c.bytes.isEmpty()) {
            EXPECT_EQ(QFileInfo(path).size(), kSparse);
            QFile::remove(path);
        } else {
            EXPECT_EQ(FileBytes(path), c.bytes);
        }
        PutFile(home.file(QStringLiteral("Corvana.ini")), whole);
    }

    // The display presets' file cut short in its fourth preset: named, kept aside, the defaults taken.
    const QString presets = home.file(QStringLiteral("MapConfig.ini"));
    QByteArray presetsWhole;
    for (int i = 0; i < 5; ++i)
        presetsWhole += "[" + QByteArray::number(i) + "]\r\nfour_shades=1\r\n";
    const QByteArray presetsCut = presetsWhole.left(presetsWhole.indexOf("[3]") + 10);
    boxes.clear();
    ResetStartupState();
    PutFile(presets, presetsCut);
    EXPECT_EQ(RunProgram(QStringLiteral("StartupFailures_PresetsCut_"),
                         [&] { return mainWindowState.InitialsLoaded && !SettingsBoxText(boxes, presets).isEmpty(); }),
              0);
    const QString text = SettingsBoxText(boxes, presets);
    EXPECT_TRUE(text.contains(QStringLiteral(" cannot be read (it ends inside a line and has no section [4]")))
        << text.toStdString();
    EXPECT_EQ(FileBytes(presets + QStringLiteral(".damaged")), presetsCut);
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
