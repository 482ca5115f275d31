// The settings archive: written to the service drive when the form closes, restored through "Restore saved
// default values" on the Specification tab; damaged and foreign archives are refused before anything is
// overwritten.
#include "SetupFixture.h"

#include "devtools/testsupport/FileDialogAnswer.h"
#include "setup/SettingsBackup.h"
#include "setup/SetupForm.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <zip.h>

#include <map>
#include <memory>

namespace {

using Files = std::map<std::string, std::string>;

// Writes an archive of the given members (stored, so tests can damage their bytes).
QByteArray MakeArchive(const Files& members)
{
    // Receives errors from creating the source and opening the archive, the calls made before
    // there is a zip_t to hold them.
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    // ZIP_TRUNCATE starts an empty archive in the buffer instead of reading one from it.
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    // zip_close drops the archive's own reference to the buffer. This second reference keeps the
    // finished bytes readable until zip_source_free below gives it up.
    zip_source_keep(buffer);
    for (const auto& [name, bytes] : members) {
        // The last argument 0 means that libzip neither copies nor frees the bytes. They belong to
        // members and must stay alive until zip_close reads them.
        zip_source_t* s = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        const zip_int64_t index = zip_file_add(archive, name.c_str(), s, ZIP_FL_ENC_UTF_8);
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    // The archive is written into the buffer only here; the calls before it just queue the
    // members.
    zip_close(archive);
    QByteArray out;
    zip_stat_t st;
    // The size is known only after the close. If either call fails, the result stays an empty
    // array.
    if (zip_source_stat(buffer, &st) == 0 && zip_source_open(buffer) == 0) {
        out.resize(static_cast<qsizetype>(st.size));
        zip_source_read(buffer, out.data(), st.size);
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    zip_error_fini(&error);
    return out;
}

// Reads an archive back into a map from member name to bytes. A file that cannot be opened gives
// an empty map, and a later at() on a missing name throws, which fails the test. The reason text
// is dropped.
Files ArchiveFiles(const QString& path)
{
    QFile f(path);
    Files files;
    if (!f.open(QIODevice::ReadOnly))
        return files;
    QString why;
    for (const ArchiveEntry& e : ReadSettingsArchive(f.readAll(), &why))
        files[e.name.toStdString()] = e.bytes.toStdString();
    return files;
}

// A station with drives C, D and E, a network file, two program files and a Color folder. Tests
// mark a drive, open and close the form to get a backup, or restore a file through the button, and
// then compare file contents.
class SettingsBackupTest : public SetupFixture {
protected:
    void SetUp() override
    {
        SetupFixture::SetUp();
        // A failed ASSERT inside a helper returns from that helper only; this wrapper stops the
        // SetUp as well.
        ASSERT_NO_FATAL_FAILURE(WriteStationWithDrives());
        WriteFile(QStringLiteral("Network.ini"), "[Network]\r\nsystem_function_id=EI0001\r\n");
        WriteFile(QStringLiteral("nmea24.res"), "nmea");
        WriteFile(QStringLiteral("VrlConn.exe"), "program");
        QDir().mkpath(home.file(QStringLiteral("Color")));
        WriteFile(QStringLiteral("Color/s52-day.pal"), "day");
        WriteFile(QStringLiteral("Color/HattelandDisplayType.txt"), "station type");
    }
    void TearDown() override
    {
        form.reset();
        SetupFixture::TearDown();
    }
    // An empty dravn.xxx is what makes a drive folder a service drive.
    void Mark(char drive) const
    {
        WriteFile(QStringLiteral("drive_%1/dravn.xxx").arg(QLatin1Char(drive)), "");
    }
    QString Archive(char drive) const
    {
        // The number comes from the SystemID CMS00421 in the registry.ini that the base fixture
        // writes.
        return home.file(QStringLiteral("drive_%1/V-setup-00421.vsz").arg(QLatin1Char(drive)));
    }
    void OpenAndClose()
    {
        form = std::make_unique<TSetupForm>();
        form->show();
        // Waits until the window is really on screen, so that the close acts on a form that has
        // been shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->close();
        form.reset();
    }
    // Opens the form and restores `file` through the button.
    void Restore(const QString& file)
    {
        form = std::make_unique<TSetupForm>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->PageControl1->setCurrentWidget(form->TabSheet2);
        // Must exist before the click: the click opens the dialog, and the answer is checked as
        // soon as the click returns.
        testsupport::FileDialogAnswer answer(file);
        QTest::mouseClick(form->btnReadDefaults, Qt::LeftButton);
        ASSERT_TRUE(answer.answered());
        // Copied to a member because the answer object ends with this method. The form stays open
        // so that a test can still look at it.
        shown = answer.shown();
    }
    // Every file of the program folder with its bytes.
    Files Snapshot() const
    {
        Files files;
        QDir dir(home.path());
        // QDir::Files leaves out subfolders and hidden files, so the drive folders are not
        // compared; the Color folder is added separately below.
        for (const QString& name : dir.entryList(QDir::Files))
            files[name.toStdString()] = ReadFile(name).toStdString();
        for (const QString& name : QDir(home.file(QStringLiteral("Color"))).entryList(QDir::Files))
            files["Color/" + name.toStdString()] = ReadFile(QStringLiteral("Color/") + name).toStdString();
        return files;
    }

    std::unique_ptr<TSetupForm> form;
    testsupport::ShownFileDialog shown; // by the last restore
};

TEST_F(SettingsBackupTest, ClosingWritesTheArchiveToTheFirstServiceDrive)
{
    ASSERT_NO_FATAL_FAILURE(OpenAndClose());
    // Nothing is marked yet, so a close alone must not make an archive.
    EXPECT_FALSE(QFile::exists(Archive('D'))) << "no service drive: no backup";

    Mark('D');
    Mark('E');
    // Both D and E are marked now; only the first one gets the file.
    ASSERT_NO_FATAL_FAILURE(OpenAndClose());
    ASSERT_TRUE(QFile::exists(Archive('D')));
    EXPECT_FALSE(QFile::exists(Archive('E')));
    const Files files = ArchiveFiles(Archive('D'));
    std::vector<std::string> names;
    for (const auto& [name, bytes] : files)
        names.push_back(name);
    // The map sorts by byte value, so capitals come before small letters. Files from the Color
    // folder are listed without their folder, and registry.ini is not among them.
    EXPECT_EQ(names, (std::vector<std::string>{"Corvana.ini", "HattelandDisplayType.txt", "Network.ini",
                                               "VrlConn.exe", "dta4.res", "nmea24.res", "s52-day.pal"}));
    EXPECT_EQ(files.at("nmea24.res"), "nmea");

    // The second close replaces the first archive; nothing is left aside.
    WriteFile(QStringLiteral("nmea24.res"), "changed");
    ASSERT_NO_FATAL_FAILURE(OpenAndClose());
    EXPECT_EQ(ArchiveFiles(Archive('D')).at("nmea24.res"), "changed");
    // The two files are the marker and the archive, so no temporary file remains.
    EXPECT_EQ(QDir(home.file(QStringLiteral("drive_D"))).entryList(QDir::Files).size(), 2);

    // A read-only marker stops the backup.
    QFile::setPermissions(home.file(QStringLiteral("drive_D/dravn.xxx")), QFileDevice::ReadOwner);
    WriteFile(QStringLiteral("nmea24.res"), "not carried");
    ASSERT_NO_FATAL_FAILURE(OpenAndClose());
    EXPECT_EQ(ArchiveFiles(Archive('D')).at("nmea24.res"), "changed");
}

TEST_F(SettingsBackupTest, ARestoreKeepsTheStationsOwnRecordAndMonitorType)
{
    // Taken before the restore, to compare with the record afterwards.
    const std::string ownRecord = ReadFile(QStringLiteral("dta4.res")).toStdString();
    const QString file = home.file(QStringLiteral("other.vsz"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // Another station's set; its colour set lacks Monitor.cfg.
        out.write(MakeArchive({{"Corvana.ini", "[Setup]\r\nrelease_ver=0\r\nrestored=1\r\n"},
                               {"Dta4.res", "other station"},
                               {"HattelandDisplayType.txt", "other type"},
                               {"conf.res", "conf"},
                               {"s52-day.pal", "d"},
                               {"s52-dusk.pal", "k"},
                               {"s52-night.pal", "n"}}));
    }
    // With only E marked, the dialog has to open in drive_E.
    Mark('E');
    ASSERT_NO_FATAL_FAILURE(Restore(file));
    EXPECT_EQ(shown.title,
              QStringLiteral("Restore to 00421: Locate setup-file to restore from, and click OPEN."));
    EXPECT_EQ(shown.folder, home.file(QStringLiteral("drive_E")));
    // A restore that succeeds shows no box.
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(ReadFile(QStringLiteral("Corvana.ini")).contains("restored=1"));
    EXPECT_EQ(ReadFile(QStringLiteral("dta4.res")).toStdString(), ownRecord);
    // The member is spelled Dta4.res. On a file system that tells case apart it could land beside
    // dta4.res, so both names are checked.
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("Dta4.res"))));
    EXPECT_EQ(ReadFile(QStringLiteral("Color/HattelandDisplayType.txt")), "station type");
    EXPECT_EQ(ReadFile(QStringLiteral("conf.res")), "conf");
    // The incomplete colour set lands beside the program, the Color folder unchanged.
    EXPECT_EQ(ReadFile(QStringLiteral("s52-dusk.pal")), "k");
    EXPECT_EQ(ReadFile(QStringLiteral("Color/s52-day.pal")), "day");
    EXPECT_TRUE(QFile::exists(home.file(QStringLiteral("restorefiles.zip"))));
    form->grab().save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("setup_restore.png")));
}

TEST_F(SettingsBackupTest, AWrongFileTypeIsRefused)
{
    const QString file = home.file(QStringLiteral("settings.zip"));
    // The content is a real archive with Corvana.ini in it, so the file name alone is the ground
    // for refusal.
    WriteFile(QStringLiteral("settings.zip"), MakeArchive({{"Corvana.ini", "x"}}).toStdString());
    const Files before = Snapshot();
    ASSERT_NO_FATAL_FAILURE(Restore(file));
    EXPECT_TRUE(HasBox(QStringLiteral("File must have .vsz extention")));
    EXPECT_EQ(boxes.at(0).caption, QStringLiteral("Wrong file type!"));
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(SettingsBackupTest, DamagedAndForeignArchivesChangeNothing)
{
    const Files good = {{"Corvana.ini", "[Setup]\r\nrestored=1\r\n"}, {"conf.res", "0123456789abcdef"}};
    QByteArray crc = MakeArchive(good);
    // The member is stored uncompressed, so its text can be found in the archive. Changing the 3
    // to X keeps every length and offset as it was.
    crc[crc.indexOf("0123456789abcdef") + 3] = 'X'; // stored bytes no longer match their CRC
    // Half of this is used for the short case; a zip keeps its directory at the end, so the cut
    // removes it.
    const QByteArray whole = MakeArchive(good);
    const std::pair<const char*, QByteArray> cases[] = {
        {"not an archive", QByteArray("PK\x03\x04 this is not a zip file at all")},
        {"cut short", whole.left(whole.size() / 2)},
        {"empty file", QByteArray()},
        {"damaged member", crc},
        {"no settings in it", MakeArchive({{"conf.res", "x"}})},
        {"foreign member", MakeArchive({{"Corvana.ini", "x"}, {"autorun.sh", "x"}})},
        {"member in a folder", MakeArchive({{"Corvana.ini", "x"}, {"sub/Network.ini", "x"}})},
        {"member climbing out", MakeArchive({{"Corvana.ini", "x"}, {"../Network.ini", "x"}})},
        {"absolute member", MakeArchive({{"Corvana.ini", "x"}, {"/tmp/Network.ini", "x"}})},
        {"the registry", MakeArchive({{"Corvana.ini", "x"}, {"registry.ini", "x"}})},
        {"the same file twice", MakeArchive({{"Corvana.ini", "x"}, {"CORVANA.INI", "y"}})},
    };
    for (const auto& [what, bytes] : cases) {
        WriteFile(QStringLiteral("bad.vsz"), bytes.toStdString());
        // Taken after bad.vsz is written, because that file lies in the program folder and is part
        // of the snapshot.
        const Files before = Snapshot();
        boxes.clear();
        ASSERT_NO_FATAL_FAILURE(Restore(home.file(QStringLiteral("bad.vsz"))));
        // The form goes first, so a file written while it is destroyed would show in the
        // comparison too.
        form.reset();
        EXPECT_EQ(Snapshot(), before) << what;
        // Stops here unless there is exactly one box, since the next line reads boxes[0].
        ASSERT_EQ(boxes.size(), 1u) << what;
        EXPECT_EQ(boxes[0].caption, QStringLiteral("Restore refused")) << what;
    }
}

TEST_F(SettingsBackupTest, AFileThatCannotBePutInPlaceLeavesEveryFileAsItWas)
{
    // Members go into place in the archive's order; the last one meets a folder in its place, after the
    // first two were renamed.
    const QString file = home.file(QStringLiteral("blocked.vsz"));
    // MakeArchive adds members in map order. Capitals sort before small letters, so conf.res comes
    // last, after Corvana.ini and Network.ini.
    WriteFile(QStringLiteral("blocked.vsz"),
              MakeArchive({{"Corvana.ini", "[Setup]\r\nrestored=1\r\n"},
                           {"Network.ini", "[Network]\r\nsystem_function_id=EI0099\r\n"},
                           {"conf.res", "conf"}})
                  .toStdString());
    // The inner folder keeps conf.res from being empty, so neither a rename over it nor a plain
    // folder removal can clear the way.
    ASSERT_TRUE(QDir().mkpath(home.file(QStringLiteral("conf.res/inside"))));
    const Files before = Snapshot();
    ASSERT_NO_FATAL_FAILURE(Restore(file));
    // A temporary or set-aside file left in the program folder would be an extra entry here and
    // fail the comparison.
    EXPECT_EQ(Snapshot(), before) << "the renamed files are put back, nothing is left aside";
    EXPECT_FALSE(ReadFile(QStringLiteral("Corvana.ini")).contains("restored=1"));
    EXPECT_TRUE(HasBox(QStringLiteral("The settings could not be written. Nothing was restored.")));
}

} // namespace
