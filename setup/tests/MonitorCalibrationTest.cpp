// The monitor calibration group: the status the calibration files give, the monitor tools started on the
// monitor's line, and a calibration archive installed where the display program's colours come from.
#include "SetupTabsFixture.h"

#include "devtools/testsupport/FileDialogAnswer.h"
#include "platform/serial/PseudoTerminal.h"
#include "chartengine/ColorCalibrator.h"
#include "setup/InputTestMonitor.h"
#include "setup/MonitorCalibration.h"
#include "setup/SensorKinds.h"
#include "setup/SetupManager.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include <zip.h>

namespace {

// Drives the monitor calibration group of the set-up form with calibration files written under the
// home folder and a pseudo-terminal that an ini entry maps to a COM port. A test prepares settings
// and files, opens the form, shows TabSheet3 and clicks a button, then checks labels, message
// boxes, the tool log or the files left behind. ReadMonitorStatus is also called directly with a
// table of file combinations. One test follows an installed archive on into GetCalibratedTable,
// the reader of the display program. Tests that open the form repeatedly reset the settings before
// each opening and destroy the form afterwards.
class MonitorCalibrationTest : public SetupTabsFixture {
protected:
    // COM `port` leads to the pseudo-terminal (the monitor's line); the other ports lead nowhere.
    std::string MonitorLine(int port) const
    {
        // This opens a new section, so it has to come last in the ini text: a key appended after
        // it would belong to [Ports].
        return "[Ports]\r\nCOM" + std::to_string(port) + "=" + pty.SlavePath() + "\r\n";
    }
    QString ColorFile(const char* name) const
    {
        return home.file(QStringLiteral("Color/") + QLatin1String(name));
    }
    void WriteColor(const char* name, const std::string& text) const
    {
        // QFile creates the file but not its folder, so the folder has to exist first. A failed
        // assertion below leaves only this helper; the calling test is marked as failed but runs
        // on.
        QDir().mkpath(home.file(QStringLiteral("Color")));
        QFile f(ColorFile(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.data(), static_cast<qint64>(text.size()));
    }
    // A zip archive of (name, contents) entries.
    static bool MakeArchive(const QString& path,
                            const std::vector<std::pair<std::string, std::string>>& entries)
    {
        int error = 0;
        // ZIP_TRUNCATE drops what an existing file at this path holds, so the archive contains
        // just the given entries.
        zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        if (!z)
            return false;
        for (const auto& [name, text] : entries) {
            // The last argument 0 leaves the text owned by the caller, and libzip reads it only in
            // zip_close. The entries must therefore stay alive until then, which the reference
            // parameter ensures.
            zip_source_t* src = zip_source_buffer(z, text.data(), text.size(), 0);
            if (!src || zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE) < 0) {
                // A successful zip_file_add takes over the source, so it is freed here only
                // because the add failed; a null source is accepted. zip_discard then drops the
                // archive without writing it.
                zip_source_free(src);
                zip_discard(z);
                return false;
            }
        }
        // The file is written at this point, so a full disk or a bad path shows up here and not
        // when the entries are added.
        return zip_close(z) == 0;
    }
    // A day palette table whose first colour is RGB 11, 22, 33.
    static std::string DayPalette()
    {
        return "\r\n\r\n\r\nTable: DAY\r\n\r\nNODTA;grey;0.2800;0.3100;45.00;11;22;33;0.169;\r\n"
               "BKAJ2;grey;0.2800;0.3100;1.60;31;36;39;0.260;\r\n";
    }

    // GoogleTest builds a new fixture for each test, so each has its own line; within a test it
    // stays while forms come and go.
    PseudoTerminal pty;
};

// Each row sets up the colour folder from nothing and compares all four fields of the status. The
// rows also fix which finding wins when several could apply.
TEST_F(MonitorCalibrationTest, StatusFollowsTheCalibrationFiles)
{
    struct Case {
        const char* what;
        const char* typeFile;   // nullptr: none
        const char* monitorCfg; // [Monitor] Type; nullptr: no file
        const char* autoCfg;
        // Passed straight to ReadMonitorStatus; no port is opened in this test.
        bool port;
        const char* name;
        const char* type;
        const char* text;
        QColor colour;
    };
    const QColor lime(0, 255, 0);
    // The first row's files match each other, so it shows that a missing line outranks them. The
    // second shows that letter case is ignored when the name is compared with the type. A missing
    // Monitor.cfg gives an empty name, while an empty Type= gives "Unknown".
    const Case cases[] = {
        {"no line to the monitor", "BM24-X", "BM24-X cal", nullptr, false, "BM24-X cal", "BM24-X",
         "No serial line to monitor!", Qt::red},
        {"manual and verified", "BM24-X", "bm24-x manual", nullptr, true, "bm24-x manual", "BM24-X",
         "Manual calibration loaded and verified", lime},
        {"automatic and verified", "BM24-X", "old", "BM24-X automatic", true, "BM24-X automatic", "BM24-X",
         "Automatic calibration loaded and verified", lime},
        {"automatic file alone not consulted", "BM24-X", nullptr, "BM24-X automatic", true, "", "BM24-X",
         "Wrong manual calibration file loaded!", Qt::red},
        {"wrong automatic", "BM24-X", "x", "OTHER-1", true, "OTHER-1", "BM24-X",
         "Monitor contains wrong automatic calibration!", Qt::red},
        {"unidentified monitor", "JHXXT1XXXD", "any", nullptr, true, "any", "Unknown",
         "Manual calibration loaded but not verified", Qt::yellow},
        {"blank identification", "", "any", nullptr, true, "any", "Unknown",
         "Manual calibration loaded but not verified", Qt::yellow},
        {"empty calibration name", "BM24-X", "", nullptr, true, "Unknown", "BM24-X",
         "Calibration not performed!", Qt::red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Files of the previous row must go, or a nullptr row would find them and not a missing
        // file.
        QDir(home.file(QStringLiteral("Color"))).removeRecursively();
        QDir().mkpath(home.file(QStringLiteral("Color")));
        // The second line must not reach the type: the blank identification row still expects
        // "Unknown", not "second line".
        if (c.typeFile)
            WriteColor("HattelandDisplayType.txt", std::string(c.typeFile) + "\r\nsecond line\r\n");
        // An empty string is not nullptr, so that row does write a file, with nothing after
        // "Type=".
        if (c.monitorCfg)
            WriteColor("Monitor.cfg", std::string("[Monitor]\r\nType=") + c.monitorCfg + "\r\n");
        if (c.autoCfg)
            WriteColor("Auto_Monitor.cfg", std::string("[Monitor]\r\nType=") + c.autoCfg + "\r\n");
        const MonitorStatus st = ReadMonitorStatus(home.file(QStringLiteral("Color")), c.port);
        EXPECT_EQ(st.calibrationName, QString::fromLatin1(c.name));
        EXPECT_EQ(st.monitorType, QString::fromLatin1(c.type));
        EXPECT_EQ(st.text, QString::fromLatin1(c.text));
        EXPECT_EQ(st.colour, c.colour);
    }
}

TEST_F(MonitorCalibrationTest, ToolsRunOnTheMonitorLineWithItsBaudRate)
{
    const QString shots = QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("monitor-test"));
    QDir().mkpath(shots);
    // The tool keys go into the section that kCurrentIni leaves open, so they must stand before
    // MonitorLine, which starts [Ports].
    const std::string ini =
        std::string(kCurrentIni) + "monitor_test_tool=" CORVI_MONITORTOOL " test --interval 100 --shots " +
        shots.toStdString() +
        "\r\nmonitor_identify_tool=" CORVI_MONITORTOOL " identify --type BM19-TEST\r\n" + MonitorLine(12);
    // The first number is the baud code kept in the settings, the second the rate the tool has to
    // receive: code 4 is 19200, code 2 is 9600.
    for (const auto& [code, baud] : {std::pair{4, 19200}, {2, 9600}}) {
        SCOPED_TRACE(baud);
        ResetSettings();
        // The log is compared as a whole below, so lines from the first pass would make the second
        // one fail.
        QFile::remove(home.file(QStringLiteral("monitortool.log")));
        Open(
            [code = code](TSetupParameters& r) {
                r.sensor_port[kSlotMonitorControl] = 12;
                // port_baud counts from 0, so COM 12 is element 11, whereas sensor_port stores the
                // port number itself. The form differs in the same way: port_present[12] but
                // TestPortOpen(11).
                r.port_baud[11] = static_cast<std::uint8_t>(code);
            },
            ini);
        ASSERT_TRUE(form->port_present[12]) << "the monitor's test port is open";
        Page(form->TabSheet3);
        TMonitorCalibration& m = *form->monitorCalibration;
        ASSERT_TRUE(m.btnMonitorMenu->isEnabled());
        ASSERT_TRUE(m.btnMonitorDump->isEnabled());
        QTest::mouseClick(m.btnMonitorMenu, Qt::LeftButton);
        EXPECT_FALSE(form->monitor->TestPortOpen(11)) << "the tool gets the line";
        QTest::mouseClick(m.btnMonitorDump, Qt::LeftButton);
        const QString log = QString::fromLatin1(ReadFile(QStringLiteral("monitortool.log")));
        // Both placeholders take the same rate. The two lines also show that the tools ran in the
        // order of the clicks, with port number 12 and not index 11.
        EXPECT_EQ(log, QStringLiteral("test 12 %1\nidentify 12 %1\n").arg(baud));
        // The test writes no calibration files itself, so the type and status shown must come from
        // what the identify run left.
        EXPECT_EQ(m.txMonitorType->text(), QStringLiteral("BM19-TEST"));
        EXPECT_EQ(m.PanelMonitorStatus->text(), QStringLiteral("Automatic calibration loaded and verified"));
        Shot("setup-monitor-calibration.png");
        form.reset();
    }
    for (int n = 1; n <= 4; ++n)
        EXPECT_TRUE(QFileInfo::exists(QDir(shots).filePath(QStringLiteral("monitor-test-%1.png").arg(n))))
            << n;
}

// The rows cover no port (0), a COM port without a line (12), a number past the COM ports (13) and
// a mapped COM port (3). Only the last may enable the buttons.
TEST_F(MonitorCalibrationTest, ButtonsNeedTheMonitorOnAnOpenComPort)
{
    struct Case {
        int port;
        // Asks for a [Ports] entry, but the entry is left out for numbers above kLastComPort, so
        // row 13 gets none despite its true.
        bool open;
        bool enabled;
    };
    for (const Case& c :
         {Case{0, true, false}, Case{12, false, false}, Case{13, true, false}, Case{3, true, true}}) {
        SCOPED_TRACE(c.port);
        ResetSettings();
        Open(
            [&c](TSetupParameters& r) {
                r.sensor_port[kSlotMonitorControl] = static_cast<std::uint8_t>(c.port);
            },
            std::string(kCurrentIni) + (c.open && c.port <= kLastComPort ? MonitorLine(c.port) : ""));
        Page(form->TabSheet3);
        EXPECT_EQ(form->monitorCalibration->btnMonitorMenu->isEnabled(), c.enabled);
        EXPECT_EQ(form->monitorCalibration->btnMonitorDump->isEnabled(), c.enabled);
        form.reset();
    }
}

// An unconfigured tool yields an empty command, and RunAndWait answers an empty command with
// -9997. A program that does not exist gives 0, so 0 alone does not show that a tool ran.
TEST_F(MonitorCalibrationTest, NoToolConfiguredStartsNothing)
{
    EXPECT_EQ(RunAndWait({}, home.path()), -9997);
    EXPECT_TRUE(MonitorToolCommand(home.path(), "monitor_test_tool", 12, 9600).isEmpty());
    EXPECT_EQ(RunAndWait({home.file(QStringLiteral("no-such-tool"))}, home.path()), 0);
}

TEST_F(MonitorCalibrationTest, InstalledArchiveGivesTheDisplayProgramItsColours)
{
    const std::string palette = DayPalette();
    ASSERT_FALSE(palette.empty());
    const QString archive = home.file(QStringLiteral("ship.czp"));
    ASSERT_TRUE(
        MakeArchive(archive, {{"S52-DAY.PAL", palette}, {"Monitor.cfg", "[Monitor]\r\nType=BM24 ship\r\n"}}));
    // The monitor is assigned to COM 5 without a MonitorLine entry; the status expected below
    // still gets past "No serial line to monitor!".
    Open([](TSetupParameters& r) { r.sensor_port[kSlotMonitorControl] = 5; });
    // The archive's name "BM24 ship" contains this type, which is what makes the calibration count
    // as verified.
    WriteColor("HattelandDisplayType.txt", "BM24\r\n");
    Page(form->TabSheet3);
    answer = IDYES;
    {
        // The prepared answer has to exist before the click, because the file dialog is asked for
        // during it.
        testsupport::FileDialogAnswer dialog(archive);
        QTest::mouseClick(form->monitorCalibration->btnNewColorFiles, Qt::LeftButton);
        EXPECT_EQ(dialog.asked(), 1);
        EXPECT_EQ(dialog.shown().nameFilters, QStringList{QStringLiteral("Color Calibration File (*.czp)")});
    }
    EXPECT_TRUE(HasBox(QStringLiteral("The color calibration files have been updated.")));
    EXPECT_TRUE(QFileInfo::exists(ColorFile("newcolor.zip")));
    EXPECT_EQ(form->monitorCalibration->txMonitor->text(), QStringLiteral("BM24 ship"));
    EXPECT_EQ(form->monitorCalibration->PanelMonitorStatus->text(),
              QStringLiteral("Manual calibration loaded and verified"));

    // The display program's colour handling reads the installed day table.
    std::vector<tagCALCOLOR> colours;
    ASSERT_EQ(GetCalibratedTable(0, &colours, false, home.file(QStringLiteral("Color"))), 0);
    ASSERT_FALSE(colours.empty());
    EXPECT_EQ(colours.front().index, 0);
    // Red is in the lowest byte and blue in the third: 11 is 0x0B, 22 is 0x16 and 33 is 0x21,
    // giving 0x0021160B.
    EXPECT_EQ(colours.front().color, 0x0021160Bu) << "RGB 11, 22, 33";
}

// One form serves all three rows, so a change made by any of them would also show in the rows
// after it. The "kept" file is the marker.
TEST_F(MonitorCalibrationTest, RefusedOrDamagedArchivesLeaveTheColourFolderAlone)
{
    Open();
    WriteColor("Monitor.cfg", "[Monitor]\r\nType=kept\r\n");
    const QString good = home.file(QStringLiteral("good.czp"));
    ASSERT_TRUE(MakeArchive(good, {{"Monitor.cfg", "[Monitor]\r\nType=new\r\n"}}));
    // The harmless entry comes first on purpose: Monitor.cfg must stay unchanged, so the bad
    // second entry has to stop the installation before the first takes effect.
    const QString escaping = home.file(QStringLiteral("escaping.czp"));
    ASSERT_TRUE(
        MakeArchive(escaping, {{"Monitor.cfg", "[Monitor]\r\nType=new\r\n"}, {"../outside.txt", "x"}}));
    const QString damaged = home.file(QStringLiteral("damaged.czp"));
    // The text begins with the signature of a zip entry but has no archive structure behind it, so
    // a check of the first bytes alone would accept it.
    WriteFile(QStringLiteral("damaged.czp"), "PK\x03\x04 not an archive");

    struct Case {
        const char* what;
        QString archive;
        int answerYesNo;
        const char* box; // nullptr: none
    };
    const Case cases[] = {
        {"answered No", good, IDNO, nullptr},
        {"entry outside the folder", escaping, IDYES,
         "Setup was unable to install the color calibration file."},
        {"not an archive", damaged, IDYES, "Setup was unable to install the color calibration file."},
    };
    Page(form->TabSheet3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        answer = c.answerYesNo;
        {
            testsupport::FileDialogAnswer dialog(c.archive);
            QTest::mouseClick(form->monitorCalibration->btnNewColorFiles, Qt::LeftButton);
        }
        EXPECT_EQ(QString::fromLatin1(ReadFile(QStringLiteral("Color/Monitor.cfg"))),
                  QStringLiteral("[Monitor]\r\nType=kept\r\n"));
        EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("outside.txt"))));
        // Starts as true when no failure box is expected; otherwise a box must begin with the
        // text, which leaves room for details after it.
        bool found = c.box == nullptr;
        for (const RecordedBox& b : boxes)
            found = found || b.text.startsWith(QString::fromLatin1(c.box));
        EXPECT_TRUE(found);
        if (!c.box) {
            EXPECT_EQ(boxes.size(), 1u) << "only the question";
        }
    }
}

// Follows the line of COM 5 through release for the tool, two tab changes that leave it closed,
// and the reopening on TabSheet1.
TEST_F(MonitorCalibrationTest, TheMonitorLineIsTestedAgainOnceNmeaDataIsShown)
{
    ASSERT_TRUE(pty.IsValid());
    Open([](TSetupParameters& r) { r.sensor_port[kSlotMonitorControl] = 5; },
         std::string(kCurrentIni) + "monitor_test_tool=" CORVI_MONITORTOOL " test --interval 20\r\n" +
             MonitorLine(5));
    ASSERT_TRUE(form->port_present[5]);
    TMonitorCalibration& m = *form->monitorCalibration;
    Page(form->TabSheet3);
    ASSERT_TRUE(m.btnMonitorMenu->isEnabled());
    QTest::mouseClick(m.btnMonitorMenu, Qt::LeftButton);
    EXPECT_FALSE(form->monitor->TestPortOpen(4)) << "released for the tool";

    // Other tabs leave the line closed; the tool buttons follow it.
    Page(form->TabSheet2);
    Page(form->TabSheet3);
    EXPECT_FALSE(form->monitor->TestPortOpen(4));
    EXPECT_FALSE(m.btnMonitorMenu->isEnabled());
    EXPECT_FALSE(m.btnMonitorDump->isEnabled());
    EXPECT_TRUE(form->port_present[5]) << "the port is still there";

    // "Nmea Data" opens it again: the monitor's telegram goes out on it once more.
    pty.Read(1 << 16, 0);
    Page(form->TabSheet1);
    EXPECT_TRUE(form->monitor->TestPortOpen(4));
    // The length is given because the telegram contains a zero byte; without it the string would
    // end after five of the seven bytes.
    const std::string telegram("\x07\xFF"
                               "MAN\x00\x1D",
                               7);
    std::string sent;
    EXPECT_TRUE(testsupport::WaitUntil([&] {
        // Pieces are collected because one read may return only part of the telegram.
        sent += pty.Read(1 << 16, 0);
        return sent.find(telegram) != std::string::npos;
    }));
    Page(form->TabSheet3);
    EXPECT_TRUE(m.btnMonitorMenu->isEnabled());
    EXPECT_TRUE(m.btnMonitorDump->isEnabled());
}

} // namespace
