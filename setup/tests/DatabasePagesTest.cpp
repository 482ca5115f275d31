// The chart database pages of the "Chart Installation / Misc" tab: a database found on a drive (at its root
// or one folder below) is installed with the wait window standing in for the form; installed databases are
// chosen from the list, made default or removed, and the answers and results are worded as the page says.
#include "SetupFixture.h"

#include "devtools/cm93medium/CM93Medium.h"
#include "engine/ChartEngineClasses.h"
#include "engine/store/DatabaseMedium.h"
#include "engine/store/DatabaseRegistry.h"
#include "engine/store/InstalledDatabases.h"
#include "platform/serial/PseudoTerminal.h"
#include "setup/DatabasePages.h"
#include "setup/InputTestMonitor.h"
#include "setup/MonitorCalibration.h"
#include "setup/SensorKinds.h"
#include "setup/SetupForm.h"
#include "setup/SetupManager.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <tuple>

namespace fs = std::filesystem;

namespace {

class DatabasePagesTest : public SetupFixture {
protected:
    static void SetUpTestSuite()
    {
        source = new QTemporaryDir();
        std::string error;
        ASSERT_TRUE(cm93medium::Make(source->path(), "World", 3, CORVI_DEMO_CHARTS_DIR, &error)) << error;
    }
    static void TearDownTestSuite()
    {
        delete source;
        source = nullptr;
    }
    void SetUp() override
    {
        SetupFixture::SetUp();
        RegisterChartEngineClasses();
        RegisterInstalledDatabasesClass();
        ASSERT_NO_FATAL_FAILURE(WriteStationWithDrives());
    }
    void TearDown() override
    {
        form.reset();
        SetupFixture::TearDown();
    }
    // A copy of the suite's medium below `relative` of the program folder, named and numbered as asked.
    void Medium(const char* relative, const std::string& name, int edition)
    {
        const fs::path to = fs::path(home.path().toStdString()) / relative;
        fs::create_directories(to);
        fs::copy(fs::path(source->path().toStdString()) / "World", to / name, fs::copy_options::recursive);
        ASSERT_TRUE(ce::WriteMediumDescription(QString::fromStdString(to.string()), name, edition));
    }
    void OpenPages()
    {
        form = std::make_unique<TSetupForm>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->PageControl1->setCurrentWidget(form->TabSheet3);
        pages = form->databasePages;
        ASSERT_EQ(pages->currentWidget(), pages->TabDBMain);
    }
    void Click(QAbstractButton* button)
    {
        ASSERT_TRUE(button->isVisible()) << button->text().toStdString();
        if (qobject_cast<QRadioButton*>(button))
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
        else
            QTest::mouseClick(button, Qt::LeftButton);
    }
    void ChooseDrive(int item)
    {
        QComboBox* drives = pages->DriveSelect;
        drives->setFocus();
        // A drive already shown is examined only when chosen again: away and back.
        if (drives->currentIndex() == item)
            QTest::keyClick(drives, item + 1 < drives->count() ? Qt::Key_Down : Qt::Key_Up);
        while (drives->currentIndex() < item)
            QTest::keyClick(drives, Qt::Key_Down);
        while (drives->currentIndex() > item)
            QTest::keyClick(drives, Qt::Key_Up);
    }
    void ChooseInstalled(const QString& text)
    {
        const auto items = pages->ListInstalledDBs->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << text.toStdString();
        const QRect r = pages->ListInstalledDBs->visualItemRect(items[0]);
        QTest::mouseClick(pages->ListInstalledDBs->viewport(), Qt::LeftButton, {}, r.center());
    }
    QStringList InstalledItems() const
    {
        QStringList items;
        for (int i = 0; i < pages->ListInstalledDBs->count(); ++i)
            items << pages->ListInstalledDBs->item(i)->text();
        return items;
    }
    void Shot(QWidget* w, const char* name)
    {
        w->grab().save(QDir(testsupport::TestOutputDir()).filePath(QString::fromLatin1(name)));
    }

    static QTemporaryDir* source;
    std::unique_ptr<TSetupForm> form;
    TDatabasePages* pages = nullptr;
};

QTemporaryDir* DatabasePagesTest::source = nullptr;

TEST_F(DatabasePagesTest, ADatabaseOneFolderBelowTheDriveIsFoundAndInstalled)
{
    Medium("drive_C/disc", "World", 3);
    ASSERT_NO_FATAL_FAILURE(OpenPages());
    EXPECT_EQ(pages->statusText->text(),
              QStringLiteral(
                  "At least one chart database must be installed to harddisk before Skarvon can be used."));
    EXPECT_FALSE(pages->imgMapsInstalled->isVisible());
    Shot(form.get(), "setup_database_main.png");

    Click(pages->btnInstallMaps);
    ASSERT_EQ(pages->currentWidget(), pages->TabDBDB);
    EXPECT_EQ(pages->lbInstalled->text(), QStringLiteral("No chart databases installed."));
    EXPECT_EQ(pages->lbFound->text(), QStringLiteral("Found: World(3)"));
    EXPECT_EQ(pages->lbFoundText->text(), QStringLiteral("This Database has not been installed yet."));
    EXPECT_TRUE(pages->rbInstall->isChecked());
    EXPECT_FALSE(pages->rbRemove->isVisible());
    Shot(form.get(), "setup_database_found.png");

    // The wait window stands in for the form while the database is copied.
    bool waitShown = false, formHidden = false;
    SetMessageBoxHandler([&](const QString& text, const QString& caption, unsigned flags) {
        waitShown = pages->waitWin->isVisible();
        formHidden = !form->isVisible();
        if (waitShown)
            Shot(pages->waitWin, "setup_database_wait.png");
        boxes.push_back({text, caption, flags});
        return IDOK;
    });
    Click(pages->btnDBExecute);
    EXPECT_TRUE(waitShown);
    EXPECT_TRUE(formHidden);
    EXPECT_EQ(pages->waitWin->WaitHeader->text(), QStringLiteral("Installing World(3)"));
    EXPECT_FALSE(pages->waitWin->isVisible());
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(pages->isVisible()) << "back on the page";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("The chart database has been successfully installed."));
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Completed"));
    EXPECT_EQ(InstalledItems(), QStringList{QStringLiteral("World (3,Default)")});
    ASSERT_TRUE(ce::DatabaseRegistry::Find("World").has_value());
    // The drive choice starts over on the second drive.
    EXPECT_EQ(pages->DriveSelect->currentIndex(), 1);

    // An empty drive: nothing found, the installed databases offered instead.
    ChooseDrive(1);
    EXPECT_EQ(pages->lbFound->text(), QStringLiteral("No Chart Database Found"));
    EXPECT_EQ(pages->lbFoundText->text(),
              QStringLiteral("The specified drive does not contain any Databases."));
    EXPECT_TRUE(pages->btnDBOverride->isVisible());
    EXPECT_FALSE(pages->btnDBExecute->isVisible());

    // The default base database is protected: no action.
    Click(pages->btnDBOverride);
    EXPECT_EQ(pages->lbHeader->text(), QStringLiteral("Select a Database"));
    ChooseInstalled(QStringLiteral("World (3,Default)"));
    EXPECT_EQ(pages->lbFound->text(), QStringLiteral("Selected: World(3)"));
    EXPECT_FALSE(pages->rbRemove->isVisible());
    EXPECT_FALSE(pages->rbDefault->isVisible());
    EXPECT_EQ(pages->lbDefaultText->text(),
              QStringLiteral("This database is protected. In order to remove this "
                             "database, you must insert the chart CD."));

    // Back on the main page the system is ready.
    Click(pages->btnReturn);
    EXPECT_EQ(pages->statusText->text(), QStringLiteral("The chart system is ready for use."));
    EXPECT_TRUE(pages->imgMapsInstalled->isVisible());
}

TEST_F(DatabasePagesTest, InstalledDatabasesAreMadeDefaultAndRemovedAfterTheWarning)
{
    Medium("drive_C", "World", 3);
    Medium("drive_E", "Baltic", 1);
    ASSERT_NO_FATAL_FAILURE(OpenPages());
    Click(pages->btnInstallMaps);
    Click(pages->btnDBExecute); // World from C:
    ChooseDrive(2);
    ASSERT_TRUE(pages->rbInstall->isChecked());
    Click(pages->btnDBExecute); // Baltic from E:
    EXPECT_EQ(InstalledItems(),
              (QStringList{QStringLiteral("Baltic (1)"), QStringLiteral("World (3,Default)")}));

    // A newer edition on the drive offers the update; "No" to the warning changes nothing.
    Medium("drive_D", "World", 4);
    ChooseDrive(1);
    EXPECT_EQ(pages->lbFoundText->text(),
              QStringLiteral("This Database is a newer edition of an installed DB."));
    EXPECT_TRUE(pages->rbUpdate->isVisible());
    EXPECT_TRUE(pages->rbRemove->isVisible());
    EXPECT_FALSE(pages->rbDefault->isVisible()) << "World is the default";
    EXPECT_TRUE(pages->rbUpdate->isChecked());
    boxes.clear();
    answer = IDNO;
    Click(pages->btnDBExecute);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("WARNING"));
    EXPECT_TRUE(pages->rbUpdate->isVisible()) << "the page is unchanged";
    EXPECT_EQ(ce::DatabaseRegistry::Find("World")->edition, 3);

    // A non-default installed database: Remove and Set as Default, the latter chosen. The installed list is
    // offered where a drive holds nothing (F: is not set up here).
    ChooseDrive(3);
    EXPECT_EQ(pages->lbFound->text(), QStringLiteral("No Chart Database Found"));
    Click(pages->btnDBOverride);
    ChooseInstalled(QStringLiteral("Baltic (1)"));
    EXPECT_TRUE(pages->rbRemove->isVisible());
    EXPECT_TRUE(pages->rbDefault->isVisible());
    EXPECT_TRUE(pages->rbDefault->isChecked());
    Shot(form.get(), "setup_database_installed.png");
    boxes.clear();
    answer = IDOK;
    Click(pages->btnDBExecute);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("The chart database has been set as default."));
    EXPECT_EQ(InstalledItems(),
              (QStringList{QStringLiteral("Baltic (1,Default)"), QStringLiteral("World (3)")}));

    // Removing asks first; the database's folder inside the databases root goes with it.
    const auto baltic = ce::DatabaseRegistry::Find("Baltic");
    ASSERT_TRUE(baltic.has_value());
    ChooseInstalled(QStringLiteral("Baltic (1,Default)"));
    EXPECT_TRUE(pages->rbRemove->isChecked());
    EXPECT_FALSE(pages->rbDefault->isVisible());
    boxes.clear();
    answer = IDYES;
    Click(pages->btnDBExecute);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text,
              QStringLiteral("The chart database and all attached chart licenses will be erased from "
                             "the harddisk! Proceed?"));
    EXPECT_EQ(boxes[1].text, QStringLiteral("The chart database has been successfully removed."));
    EXPECT_EQ(InstalledItems(), QStringList{QStringLiteral("World (3)")});
    EXPECT_FALSE(ce::DatabaseRegistry::Find("Baltic").has_value());
    EXPECT_FALSE(QFileInfo::exists(baltic->folder));
    EXPECT_TRUE(QFileInfo::exists(home.file(QStringLiteral("drive_E/Baltic")))) << "the medium stays";
}

TEST_F(DatabasePagesTest, TheWaitWindowsBarFollowsTheCopyOfAnInstallAndAnUpdate)
{
    Medium("drive_C", "World", 3);
    Medium("drive_D", "World", 4);
    ASSERT_NO_FATAL_FAILURE(OpenPages());
    Click(pages->btnInstallMaps);

    // What the bar shows, and whether the wait window stood in for the form while it changed.
    std::vector<int> shown;
    bool allWhileWaiting = true;
    QObject::connect(pages->waitWin->ProgressBar1, &QProgressBar::valueChanged, form.get(), [&](int value) {
        shown.push_back(value);
        allWhileWaiting = allWhileWaiting && pages->waitWin->isVisible() && !form->isVisible();
    });
    answer = IDYES;
    for (const auto& [what, drive, header] :
         {std::tuple{"install", 0, "Installing World(3)"}, std::tuple{"update", 1, "Updating World to 4"}}) {
        SCOPED_TRACE(what);
        ChooseDrive(drive);
        shown.clear();
        Click(pages->btnDBExecute);
        EXPECT_EQ(pages->waitWin->WaitHeader->text(), QString::fromLatin1(header));
        ASSERT_GE(shown.size(), 2u);
        EXPECT_EQ(shown.front(), 0) << "a new bar starts empty";
        EXPECT_EQ(shown.back(), 100);
        EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](int v) { return v > 0 && v < 100; }))
            << "steps between the ends";
        EXPECT_TRUE(allWhileWaiting);
    }
    EXPECT_EQ(ce::DatabaseRegistry::Find("World")->edition, 4);

    // Events outside a wait (or out of range) leave the bar alone.
    shown.clear();
    SetupManager->Progress(50);
    pages->waitWin->show();
    SetupManager->Progress(101);
    SetupManager->Progress(-1);
    pages->waitWin->hide();
    EXPECT_EQ(shown, std::vector<int>{0}) << "only the window's own reset on showing";
}

TEST_F(DatabasePagesTest, AfterAnInstallNmeaDataStillOpensTheMonitorLineAgain)
{
    // The monitor on COM 5, a pseudo-terminal, and the monitor tool's stand-in.
    PseudoTerminal pty;
    ASSERT_TRUE(pty.IsValid());
    Medium("drive_C", "World", 3);
    ASSERT_NO_FATAL_FAILURE(
        WriteValidRecord([](TSetupParameters& r) { r.sensor_port[kSlotMonitorControl] = 5; }));
    QByteArray ini = ReadFile(QStringLiteral("Corvana.ini"));
    ini.replace("[Setup]\r\n", "[Setup]\r\nmonitor_test_tool=" CORVI_MONITORTOOL " test --interval 20\r\n");
    ini += "[Ports]\r\nCOM5=" + QByteArray::fromStdString(pty.SlavePath()) + "\r\n";
    ASSERT_NO_FATAL_FAILURE(WriteFile(QStringLiteral("Corvana.ini"), ini.toStdString()));
    ASSERT_NO_FATAL_FAILURE(OpenPages());
    ASSERT_TRUE(testsupport::WaitUntil([this] { return form->monitor->TestPortOpen(4); }));

    // The wait window hands the chart tab back to the form; the tool then takes the monitor's line.
    Click(pages->btnInstallMaps);
    Click(pages->btnDBExecute);
    ASSERT_TRUE(HasBox(QStringLiteral("The chart database has been successfully installed.")));
    ASSERT_EQ(form->PageControl1->currentWidget(), form->TabSheet3);
    ASSERT_TRUE(form->monitorCalibration->btnMonitorMenu->isEnabled());
    Click(form->monitorCalibration->btnMonitorMenu);
    ASSERT_FALSE(form->monitor->TestPortOpen(4));

    form->PageControl1->setCurrentWidget(form->TabSheet1);
    EXPECT_TRUE(form->monitor->TestPortOpen(4));
}

// What a drive's item calls it, by the file system that holds the drive's folder.
TEST(DriveKindTest, FileSystemsGiveTheKindOfTheDrive)
{
    const std::pair<const char*, const char*> cases[] = {
        {"iso9660", "CD/DVD"}, {"udf", "CD/DVD"},    {"tmpfs", "RAM - disk"}, {"nfs4", "network"},
        {"cifs", "network"},   {"ext4", "harddisk"}, {"vfat", "harddisk"},    {"", "unknown type"},
    };
    for (const auto& [type, kind] : cases)
        EXPECT_STREQ(DriveKindOfFileSystem(QByteArray(type)), kind) << type;
    // A removable disk with a file system of its own is a stick; a CD stays a CD.
    EXPECT_STREQ(DriveKindOfFileSystem("vfat", true), "USB - stick");
    EXPECT_STREQ(DriveKindOfFileSystem("iso9660", true), "CD/DVD");
    EXPECT_STREQ(DriveKindOfFileSystem("", true), "unknown type");
    EXPECT_FALSE(RemovableDevice("tmpfs"));
    EXPECT_FALSE(RemovableDevice("/dev/../etc/passwd"));
}

} // namespace
