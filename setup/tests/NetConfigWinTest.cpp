// The network configuration window: validation, Network.ini, locking and the error codes.
#include "SetupFixture.h"

#include "net450/NetworkConfig.h"
#include "platform/vcl/IniFile.h"
#include "setup/NetConfigWin.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace {

// Exercises the network configuration window from typed text to Network.ini and back. Tests open a
// window, fill its four fields and use the save, lock or close button, then look at button states,
// error texts and the file. Destroying the window and opening another stands for a restart, since
// the new one can know only what was stored. The fixture's answer value replies to the questions,
// and boxes records them.
class NetConfigWinTest : public SetupFixture {
protected:
    // FormShow is called directly, so the fields are loaded although the window itself is not
    // shown. Tests reset win before opening again, because the assignment would otherwise build
    // the new window while the old one still exists.
    void Open()
    {
        win = std::make_unique<TNetConfigWin>();
        win->FormShow();
    }
    // Callers check the buttons directly afterwards, so validation has to follow from the edits
    // themselves, without a further call.
    void Fill(const char* sfi, const char* iec, const char* backup, const char* own)
    {
        win->EditSFI->setText(QString::fromLatin1(sfi));
        win->cmbIECIP->setEditText(QString::fromLatin1(iec));
        win->cmbBackupIECIP->setEditText(QString::fromLatin1(backup));
        win->cmbSkarvonIP->setEditText(QString::fromLatin1(own));
    }
    // Maroon text on a field's label is how the window marks an entry it rejects.
    static bool Maroon(const QLabel* label)
    {
        return label->palette().color(QPalette::WindowText) == QColor(128, 0, 0);
    }
    IniFile Ini() const { return IniFile(home.file(QStringLiteral("Network.ini"))); }

    std::unique_ptr<TNetConfigWin> win;
};

// Surrounding blanks are accepted, but there must be exactly four parts of one to three digits,
// none above 255. "010.000.000.0001" fails on the length of its last part, although its value is
// only 1.
TEST_F(NetConfigWinTest, AddressCheck)
{
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {{"10.0.0.1", true},          {" 192.168.1.255 ", true},  {"0.0.0.0", true},
                 {"10.0.1", false},           {"10.0.0.1.5", false},      {"10..0.1", false},
                 {"10.0.0.256", false},       {"10.0.0.x", false},        {"", false},
                 {"100.100.100.1000", false}, {"010.000.000.0001", false}};
    for (const Case& c : cases)
        EXPECT_EQ(TNetConfigWin::IsValidIp(c.text), c.valid) << c.text;
}

// Without a file the identifier falls back to EI9999, which could be saved; it is the empty
// station address that keeps Save off.
TEST_F(NetConfigWinTest, MissingFileShowsDefaultsAndRefusesToSave)
{
    Open();
    EXPECT_EQ(win->EditSFI->text(), QStringLiteral("EI9999"));
    EXPECT_EQ(win->cmbIECIP->currentText(), QString());
    EXPECT_TRUE(Maroon(win->lblSkarvonIP));
    EXPECT_FALSE(win->ButtonSave->isEnabled());
    EXPECT_EQ(win->LastError(),
              "Error NCF-613: Invalid system_function_id in network config, please reconfigure");
}

TEST_F(NetConfigWinTest, InvalidIdentifiersAndAddressesKeepSaveAndLockOff)
{
    Open();
    struct Case {
        const char* sfi;
        const char* iec;
        const char* backup;
        const char* own;
        bool valid;
    } cases[] = {
        {"EC0042", "10.0.0.2", "", "172.31.3.5", true},
        {"EI0042", "", "", "0.0.0.0", true},
        {"EI0042", "0.0.0.0", "", "0.0.0.0", true},        // the station address 0.0.0.0 may equal it
        {"XY0042", "10.0.0.2", "", "172.31.3.5", false},   // other leading letters
        {"EI00A2", "10.0.0.2", "", "172.31.3.5", false},   // a letter among the digits
        {"EI004", "10.0.0.2", "", "172.31.3.5", false},    // five characters
        {"EI0042", "10.0.0.2", "", "", false},             // no station address
        {"EI0042", "172.31.3.5", "", "172.31.3.5", false}, // station address equal to the IEC address
        {"EI0042", "10.0.0.2", "10.0.0.2", "172.31.3.5", false},
        {"EI0042", "10.0.0.2", "172.31.3.5", "172.31.3.5", false},
        {"EI0042", "10.0.0.300", "", "172.31.3.5", false},
    };
    for (const Case& c : cases) {
        Fill(c.sfi, c.iec, c.backup, c.own);
        EXPECT_EQ(win->Valid(), c.valid) << c.sfi << " " << c.iec << " " << c.backup << " " << c.own;
        EXPECT_EQ(win->ButtonSave->isEnabled(), c.valid);
        EXPECT_EQ(win->ButtonLock->isEnabled(), c.valid);
        // The identifier's error label depends on the identifier alone, so it stays hidden in rows
        // that fail on an address. isHidden is used because isVisible is false for every child of
        // a window that is not shown.
        EXPECT_EQ(win->lblErrorSFI->isHidden(), TNetConfigWin::IsValidSfi(c.sfi)) << c.sfi;
    }
    // When two addresses collide, both labels are marked, while the empty backup address is not.
    Fill("EI0042", "172.31.3.5", "", "172.31.3.5");
    EXPECT_TRUE(Maroon(win->lblIECIP));
    EXPECT_TRUE(Maroon(win->lblSkarvonIP));
    EXPECT_FALSE(Maroon(win->lblBackupIECIP));
    Fill("EI9999", "10.0.0.2", "", "172.31.3.5");
    EXPECT_TRUE(win->ButtonSave->isEnabled());
    EXPECT_FALSE(win->ButtonLock->isEnabled()) << "EI9999 is saved but never locked";
}

// Checks the file by key, then through a second window, then through LoadNetworkConfig, which
// fills the global NetConfig.
TEST_F(NetConfigWinTest, SavedValuesAreReadBackByBothPrograms)
{
    Open();
    Fill("EC1234", "10.0.0.2", "10.0.1.2", "172.31.3.5");
    win->ButtonSave->click();
    const IniFile ini = Ini();
    EXPECT_EQ(ini.ReadString("Network", "system_function_id", ""), "EC1234");
    EXPECT_EQ(ini.ReadString("Network", "iec_ip", ""), "10.0.0.2");
    EXPECT_EQ(ini.ReadString("Network", "backup_iec_ip", ""), "10.0.1.2");
    EXPECT_EQ(ini.ReadString("Network", "skarvon_ip", ""), "172.31.3.5");
    EXPECT_EQ(ini.ReadString("Network", "locked", ""), "0");
    EXPECT_FALSE(win->Changed());
    // Saving leaves nothing unsaved, so Save goes off although the entries are valid.
    EXPECT_FALSE(win->ButtonSave->isEnabled());

    win.reset();
    Open();
    EXPECT_EQ(win->EditSFI->text(), QStringLiteral("EC1234"));
    EXPECT_EQ(win->cmbBackupIECIP->currentText(), QStringLiteral("10.0.1.2"));

    LoadNetworkConfig();
    EXPECT_EQ(NetConfig.system_function_id, "EC1234");
    EXPECT_EQ(NetConfig.skarvon_ip, "172.31.3.5");
    // NetConfig is global and would carry these values into later tests.
    NetConfig = {};
}

TEST_F(NetConfigWinTest, LockingNeedsTwoYesAnswersAndThenOnlyDisplays)
{
    Open();
    Fill("EI0042", "10.0.0.2", "", "172.31.3.5");
    // One refusal is enough to leave the configuration unlocked; the same answer value is used for
    // both questions in the second attempt.
    answer = IDNO;
    win->ButtonLockClick();
    EXPECT_FALSE(win->Locked());
    answer = IDYES;
    win->ButtonLockClick();
    EXPECT_TRUE(win->Locked());
    EXPECT_EQ(win->Net450StatusText, " Network configuration locked");
    // Save was never clicked here, so locking writes the file by itself.
    EXPECT_EQ(Ini().ReadString("Network", "locked", ""), "1");

    win.reset();
    Open();
    EXPECT_EQ(win->ButtonLock->text(), QStringLiteral("Locked"));
    EXPECT_FALSE(win->EditSFI->isEnabled());
    EXPECT_FALSE(win->cmbSkarvonIP->isEnabled());
    EXPECT_FALSE(win->ButtonSave->isEnabled());

    // A stored identifier that fails the test clears the lock.
    WriteFile(QStringLiteral("Network.ini"), "[Network]\r\nsystem_function_id=ei0042\r\nlocked=1\r\n");
    win.reset();
    Open();
    EXPECT_FALSE(win->Locked());
    // EI0042 is accepted elsewhere, so it is the lower-case letters that fail. The window shows
    // the default identifier and disregards the stored locked=1.
    EXPECT_EQ(win->EditSFI->text(), QStringLiteral("EI9999"));
}

TEST_F(NetConfigWinTest, UnreadableAndUnwritableFilesGiveTheirCodes)
{
    // A folder with the file's name makes both reading and writing fail, whatever permissions the
    // user running the tests has.
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("Network.ini")));
    Open();
    EXPECT_EQ(win->LastError(), "Error NCF-612: Failed to read network config file");
    Fill("EI0042", "10.0.0.2", "", "172.31.3.5");
    win->ButtonSave->click();
    EXPECT_EQ(win->Net450StatusText, " Error QXE-609: Failed to write network config file");
    EXPECT_NE(ReadFile(QStringLiteral("T450Receiver.log")).indexOf("Error QXE-609"), -1);
}

TEST_F(NetConfigWinTest, ClosingWithUnsavedChangesAsks)
{
    Open();
    // The window must really be shown here, or isVisible would be false before and after closing.
    win->show();
    Fill("EI0042", "10.0.0.2", "", "172.31.3.5");
    answer = IDNO;
    win->ButtonCloseClick();
    EXPECT_TRUE(win->isVisible());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              QStringLiteral("You have unsaved network config changes. Close without saving?"));
    answer = IDYES;
    win->ButtonCloseClick();
    EXPECT_FALSE(win->isVisible());
}

} // namespace
