// NAVTEX in the running program: messages from the receiver's serial port are stored, listed and filtered
// in the NAVTEX window and marked on the chart; the receiver is asked for its masks, which the window
// shows; the store is saved beside the program and read at the next start.
#include "common/ScaleControls.h"
#include "platform/serial/PseudoTerminal.h"
#include "platform/vcl/IniFile.h"
#include "scenarios/fixture/StartupFixture.h"
#include "sensors/DispatcherHandlers.h"
#include "sensors/NavtexMask.h"
#include "sensors/NavtexSentences.h"
#include "sensors/NavtexStore.h"
#include "sensors/SerialPortTable.h"
#include "sensors/tests/SerialTestSupport.h"
#include "state/MainIniValues.h"
#include "state/SetupParameters.h"
#include "state/UiColours.h"
#include "tools/NavtexDlg.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>
#include <string>

namespace {

using sensortest::WithChecksum;

// Near the demo ship, inside the first chart picture.
constexpr const char* kWarningText = "GALE_WARNING_NEAR_58-54.4N_010-39.5E_AND_58-55.0N_010-37.0E";

class NavtexWindowTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        saved = SetupParameters;
        std::copy(std::begin(MainIniValues.NavtexAreaMask), std::end(MainIniValues.NavtexAreaMask),
                  savedArea);
        std::copy(std::begin(MainIniValues.NavtexTypeMask), std::end(MainIniValues.NavtexTypeMask),
                  savedType);
        ASSERT_NO_FATAL_FAILURE(PrepareDemoHome());
        ASSERT_TRUE(receiver.IsValid());
        // The NAVTEX receiver on COM5, NAVTEX enabled, the list showing all messages.
        IniFile ini(home.file(QStringLiteral("Corvana.ini")));
        ini.WriteString("Ports", "COM5", receiver.SlavePath());
        ini.WriteBool("NmeaPort", "port_active_5", true);
        ini.WriteInteger("NmeaPort", "sensor_port_26", 5);
        ini.WriteInteger("Setup", "show_navtex", 1);
        const QDate today = QDate::currentDate();
        date = QString::asprintf("%02d,%02d,%04d", today.day(), today.month(), today.year()).toStdString();
    }
    void TearDown() override
    {
        delete NavtexDlg;
        CloseComPorts();
        StartupFixture::TearDown();
        ClearNavtexMessages();
        ResetNavtexCollection();
        NavtexReceiverMasks.clear();
        DispatcherHandlers.NavtexMaskQueryCountdown = 0;
        SetupParameters = saved;
        std::copy(std::begin(savedArea), std::end(savedArea), MainIniValues.NavtexAreaMask);
        std::copy(std::begin(savedType), std::end(savedType), MainIniValues.NavtexTypeMask);
    }
    // The window made after the main window, as the program creates its windows.
    void Start()
    {
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        new TNavtexDlg();
        ASSERT_TRUE(WaitForSettledChart());
    }
    std::string Nrx(int total, int number, int id, const char* code, const std::string& text)
    {
        char head[96];
        if (number == 1)
            std::snprintf(head, sizeof head, "$CRNRX,%03d,%03d,%02d,%s,2,101500,%s,241,0,A,", total, number,
                          id, code, date.c_str());
        else
            std::snprintf(head, sizeof head, "$CRNRX,%03d,%03d,%02d,,,,,,,,,,", total, number, id);
        return WithChecksum(head + text);
    }
    static int Stored()
    {
        int n = 0;
        for (int i = 0; i < kNavtexRingSize; ++i)
            n += !DispatcherHandlers.NavtexStore.NavtexMessages[i].text.empty();
        return n;
    }
    // Runs the main cycle until `n` messages are stored, then the second tick that lists them.
    static bool CycleUntilStored(int n)
    {
        const bool stored = testsupport::WaitUntil([n] {
            Form1->iTimers1Timer1(nullptr);
            return Stored() >= n;
        });
        Form1->iTimers1Timer3(nullptr);
        return stored;
    }
    static int SlotOf(const char* code)
    {
        for (int i = 0; i < kNavtexRingSize; ++i)
            if (std::strcmp(DispatcherHandlers.NavtexStore.NavtexMessages[i].code, code) == 0 &&
                !DispatcherHandlers.NavtexStore.NavtexMessages[i].text.empty())
                return i;
        return -1;
    }
    static QStringList ListedCodes()
    {
        QStringList codes;
        for (int row = 1; row < NavtexDlg->Grid->rowCount() && NavtexDlg->RowSlot(row) >= 0; ++row)
            codes << NavtexDlg->Grid->item(row, 0)->text();
        return codes;
    }
    static void ClickRow(int row)
    {
        QTableWidget* grid = NavtexDlg->Grid;
        grid->scrollToItem(grid->item(row, 4));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualItemRect(grid->item(row, 4)).center());
    }
    // The chart window as it shows now, after the main cycle took up a fresh picture.
    static QImage ChartPicture()
    {
        mainWindowState.ChartRedrawRequest = true;
        testsupport::WaitUntil([] {
            Form1->iTimers1Timer1(nullptr);
            return !mainWindowState.ChartRedrawRequest;
        });
        for (int i = 0; i < 3; ++i)
            Form1->iTimers1Timer1(nullptr);
        return Form1->MapPanel->grab().toImage();
    }

    PseudoTerminal receiver;
    TSetupParameters saved{};
    bool savedArea[kNavtexMaskFlags] = {};
    bool savedType[kNavtexMaskFlags] = {};
    std::string date;
};

TEST_F(NavtexWindowTest, ReceivedMessagesAreListedFilteredAndMarkedOnTheChart)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    QTest::mouseClick(Form1->NavtexBtn, Qt::LeftButton); // the marks shown with the window
    const QImage before = ChartPicture();
    // A warning in three parts sent out of order, a forecast without position, a message of serial 00.
    receiver.Write(Nrx(3, 1, 1, "IA12", "GALE_WARNING_NEAR_"));
    receiver.Write(Nrx(3, 3, 1, "", "_AND_58-55.0N_010-37.0E"));
    receiver.Write(Nrx(3, 2, 1, "", "58-54.4N_010-39.5E"));
    receiver.Write(Nrx(1, 1, 2, "IE34", "FORECAST_WIND_SW_5"));
    receiver.Write(Nrx(1, 1, 3, "IB00", "URGENT_MET_WARNING"));
    ASSERT_TRUE(CycleUntilStored(3));
    const int warning = SlotOf("IA12");
    ASSERT_GE(warning, 0);
    EXPECT_EQ(DispatcherHandlers.NavtexStore.NavtexMessages[warning].text,
              "GALE WARNING NEAR 58-54.4N 010-39.5E AND 58-55.0N 010-37.0E");
    ASSERT_EQ(DispatcherHandlers.NavtexStore.NavtexMessages[warning].positions.size(), 2u);

    // The open window lists them newest first, all three new.
    ASSERT_TRUE(NavtexDlg->isVisible());
    EXPECT_TRUE(Form1->toolBarController.NavtexWanted);
    EXPECT_EQ(ListedCodes(), (QStringList{"IB00", "IE34", "IA12"}));
    EXPECT_EQ(NavtexDlg->windowTitle(), "Navtex (3 new messages)");
    EXPECT_EQ(NavtexDlg->Grid->item(3, 3)->text(), "A nav warning");
    EXPECT_EQ(NavtexDlg->Grid->item(3, 2)->text(), "518");
    EXPECT_EQ(NavtexDlg->Grid->item(3, 1)->text().right(5), "10:15");

    // Both positions of the warning are marked on the chart: the marks change the picture there.
    const QImage marked = ChartPicture();
    const navtexmsgtyp& m = DispatcherHandlers.NavtexStore.NavtexMessages[warning];
    ASSERT_EQ(m.screenPoints.size(), 2u);
    for (const NavtexScreenPoint& p : m.screenPoints) {
        EXPECT_TRUE(QRect(0, 0, marked.width(), marked.height()).contains(p.x, p.y));
        TPoint expected;
        ASSERT_TRUE(g_map->GeoToPoint(&m.positions[&p - m.screenPoints.data()], &expected));
        EXPECT_EQ(p.x, expected.x);
        EXPECT_EQ(p.y, expected.y);
        int changed = 0;
        for (int y = p.y - 8; y <= p.y + 8; ++y)
            for (int x = p.x - 12; x <= p.x + 12; ++x)
                changed += marked.valid(x, y) && marked.pixel(x, y) != before.pixel(x, y);
        EXPECT_GT(changed, 20) << p.x << "," << p.y;
    }
    marked.save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("NavtexMarksOnChart.png")));

    // Reading the warning: the text opens, the chart command is offered, the caption counts one less.
    ClickRow(3);
    EXPECT_EQ(NavtexDlg->m_selectedSlot, warning);
    EXPECT_TRUE(NavtexDlg->Memo1->isVisible());
    EXPECT_TRUE(DispatcherHandlers.NavtexStore.NavtexMessages[warning].read);
    EXPECT_TRUE(NavtexDlg->btnChart->isEnabled());
    EXPECT_EQ(NavtexDlg->windowTitle(), "Navtex (2 new messages)");
    QDir(testsupport::TestOutputDir()).mkpath(QStringLiteral("."));
    NavtexDlg->grab().save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("NavtexDlg.png")));

    // No types selected: only the message of serial 00 stays, whatever its type.
    EXPECT_EQ(NavtexDlg->btnAllTypes->text(), "none");
    QTest::mouseClick(NavtexDlg->btnAllTypes, Qt::LeftButton);
    EXPECT_EQ(NavtexDlg->btnAllTypes->text(), "all");
    EXPECT_EQ(ListedCodes(), QStringList{"IB00"});
    EXPECT_FALSE(
        DispatcherHandlers.NavtexStore.NavtexMessages[warning].listed); // so its marks go from the chart
    QTest::mouseClick(NavtexDlg->btnAllTypes, Qt::LeftButton);
    // Mode "New" leaves the read warning out once another message is selected; "All" lists it again.
    QTest::mouseClick(NavtexDlg->rbNew, Qt::LeftButton);
    EXPECT_FALSE(SetupParameters.navtex_all);
    EXPECT_EQ(ListedCodes(), (QStringList{"IB00", "IE34"}));
    QTest::mouseClick(NavtexDlg->rbAll, Qt::LeftButton);
    EXPECT_TRUE(SetupParameters.navtex_all);
    EXPECT_EQ(ListedCodes(), (QStringList{"IB00", "IE34", "IA12"}));

    // A second click on the selected message opens or closes its text.
    ClickRow(3);
    EXPECT_EQ(NavtexDlg->m_selectedSlot, warning);
    const bool open = NavtexDlg->Memo1->isVisible();
    ClickRow(3);
    EXPECT_NE(NavtexDlg->Memo1->isVisible(), open);
    if (!NavtexDlg->Memo1->isVisible())
        ClickRow(3);
    // The chart command centres the chart on the warning's position, automatic mode off.
    ASSERT_TRUE(NavtexDlg->btnChart->isVisible());
    QTest::mouseClick(NavtexDlg->btnChart, Qt::LeftButton);
    EXPECT_FALSE(Form1->AutoBtn->isChecked());
    ASSERT_TRUE(WaitForSettledChart());
    TPoint centre;
    ASSERT_TRUE(g_map->GeoToPoint(&DispatcherHandlers.NavtexStore.NavtexMessages[warning].position, &centre));
    EXPECT_NEAR(centre.x, Form1->MapPanel->width() / 2, 2);
    EXPECT_NEAR(centre.y, Form1->MapPanel->height() / 2, 2);

    // Two notes make one block of operator notes, each line with its date and time.
    for (const char* note : {"checked with chart", "reported to master"}) {
        QTest::mouseClick(NavtexDlg->btnNote, Qt::LeftButton);
        ASSERT_TRUE(NavtexDlg->PanelNote->isVisible());
        EXPECT_FALSE(NavtexDlg->ButtonAddNote->isEnabled());
        NavtexDlg->EditNote->clear();
        QTest::keyClicks(NavtexDlg->EditNote, QString::fromLatin1(note));
        EXPECT_TRUE(NavtexDlg->ButtonAddNote->isEnabled());
        QTest::keyClick(NavtexDlg->EditNote, Qt::Key_Return);
        EXPECT_FALSE(NavtexDlg->PanelNote->isVisible());
    }
    const std::string& noted = DispatcherHandlers.NavtexStore.NavtexMessages[warning].text;
    const std::size_t notes =
        noted.find("\n------------------------------\nOperator Notes:\nchecked with chart (");
    ASSERT_NE(notes, std::string::npos) << noted;
    EXPECT_EQ(noted.find("Operator Notes:", notes + 40), std::string::npos);
    EXPECT_NE(noted.find(")\nreported to master (", notes), std::string::npos) << noted;
    EXPECT_EQ(noted.back(), '\n');
    // The print goes out as the window shows the text.
    std::vector<QStringList> printed;
    NavtexDlg->printPages = [&](const std::vector<QStringList>& pages) { printed = pages; };
    QTest::mouseClick(NavtexDlg->btnPrint, Qt::LeftButton);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].front(), "GALE WARNING NEAR 58-54.4N 010-39.5E AND 58-55.0N 010-37.0E");

    // A kept message; closing the window saves the store, which the next start reads.
    QTest::mouseClick(NavtexDlg->btnKeep, Qt::LeftButton);
    EXPECT_TRUE(DispatcherHandlers.NavtexStore.NavtexMessages[warning].kept);
    QTest::mouseClick(Form1->NavtexBtn, Qt::LeftButton);
    EXPECT_FALSE(NavtexDlg->isVisible());
    QFile file(home.file(QStringLiteral("Navtex.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    EXPECT_TRUE(saved.startsWith("##  3 0 IB00 "));
    EXPECT_TRUE(saved.contains(" IA12 ")) << saved.constData();
}

TEST_F(NavtexWindowTest, TheReceiverIsAskedForItsMasksWhichTheWindowShows)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    // Ten seconds after the start (the start-up's two ticks are the first two) the request goes out.
    std::string sent;
    int seconds = 2;
    while (DispatcherHandlers.NavtexMaskQueryCountdown != 60 && seconds < 11) {
        Form1->iTimers1Timer3(nullptr);
        ++seconds;
    }
    EXPECT_EQ(seconds, 10);
    EXPECT_EQ(DispatcherHandlers.NavtexMaskQueryCountdown, 60); // no mask known yet: again in a minute
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        Form1->iTimers1Timer1(nullptr);
        sent += receiver.Read(256, 50);
        return sent.find("$EICRQ,NRM*31\r\n") != std::string::npos;
    })) << sent;

    receiver.Write(WithChecksum("$CRNRM,1,2,0000001F,00000017,R"));
    receiver.Write(WithChecksum("$CRNRM,3,1,02000001,0FFFFFFF,R"));
    ASSERT_TRUE(testsupport::WaitUntil([] {
        Form1->iTimers1Timer1(nullptr);
        return NavtexReceiverMasks.size() == 2;
    }));
    EXPECT_EQ(DispatcherHandlers.NavtexMaskQueryCountdown, 3600);
    EXPECT_EQ(SerialPorts.NavtexReceiverPortIndex, 4);

    QTest::mouseClick(Form1->NavtexBtn, Qt::LeftButton);
    ASSERT_TRUE(NavtexDlg->btnShowMask->isEnabled());
    QTest::mouseClick(NavtexDlg->btnShowMask, Qt::LeftButton);
    ASSERT_TRUE(NavtexDlg->MemoMask->isVisible());
    EXPECT_EQ(NavtexDlg->MemoMask->toPlainText(),
              "Navtex receiver masks\n\n"
              "Storage mask for 518 kHz:\n"
              "Transmitter coverage area mask: A-E   Message type mask: A-C, E\n"
              "INS mask for 490 kHz:\n"
              "Transmitter coverage area mask: A, Z   Message type mask: A-Z\n");
    NavtexDlg->grab().save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("NavtexMasks.png")));
    QTest::mouseClick(NavtexDlg->btnShowMask, Qt::LeftButton);
    EXPECT_FALSE(NavtexDlg->MemoMask->isVisible());
}

// Once the window lists a message the receiver is asked again only hourly, its masks known or not.
TEST_F(NavtexWindowTest, AListedMessageMakesTheRequestHourly)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    receiver.Write(Nrx(1, 1, 2, "IE34", "FORECAST_WIND_SW_5"));
    ASSERT_TRUE(CycleUntilStored(1));
    ASSERT_GE(NavtexDlg->RowSlot(1), 0);
    ASSERT_TRUE(NavtexReceiverMasks.empty());
    DispatcherHandlers.NavtexMaskQueryCountdown = 1;
    Form1->iTimers1Timer3(nullptr);
    EXPECT_EQ(DispatcherHandlers.NavtexMaskQueryCountdown, 3600);
    EXPECT_TRUE(DispatcherHandlers.OutputRequests.NavtexRequestPending);
}

TEST_F(NavtexWindowTest, MalformedAndOversizedInputChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    receiver.Write(WithChecksum("$CRNRX,999,001,00,IA01,1,101500," + date + ",1,0,A,X") +
                   WithChecksum("$CRNRX,001,001,00,ia01,1,101500," + date + ",1,0,A,lower_case_station") +
                   "$CRNRX,001,001,00,IA02,1," + std::string(400, 'Z') + "*00\r\n" +
                   WithChecksum("$CRNRX,001,001,00,IA03,1,101500," + date + ",1,0,A,^ZZ") +
                   WithChecksum("$CRNRM,1,1,GGGGGGGG,0000000F,R") + std::string(2000, '\x01') + "\r\n");
    // A good message behind the bad ones still arrives.
    receiver.Write(Nrx(1, 1, 4, "IA04", "STILL_HEARD"));
    ASSERT_TRUE(CycleUntilStored(1));
    EXPECT_EQ(Stored(), 1);
    EXPECT_STREQ(DispatcherHandlers.NavtexStore.NavtexMessages[SlotOf("IA04")].code, "IA04");
    EXPECT_TRUE(NavtexReceiverMasks.empty());
}

TEST_F(NavtexWindowTest, TheStoredMessagesAreReadAtStart)
{
    QFile file(home.file(QStringLiteral("Navtex.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("##  7 2 IA07 46000.500000 1 1 2 0 0 27\r\r\nWRECK 58-54.4N 010-39.5E\r\nOK"
               "## 6 0 IL06 46000.250000 0 1 1 0 0 4\r\r\nold.");
    file.close();
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(DispatcherHandlers.NavtexStore.NavtexMessages[299].text, "WRECK 58-54.4N 010-39.5E\nOK");
    EXPECT_NE(DispatcherHandlers.NavtexStore.NavtexMessages[299].position.lat, 0); // found again in the text
    EXPECT_EQ(DispatcherHandlers.NavtexStore.NavtexMessages[298].text, "old.");
    QTest::mouseClick(NavtexDlg->rbAll, Qt::LeftButton);
    QTest::mouseClick(Form1->NavtexBtn, Qt::LeftButton);
    EXPECT_EQ(ListedCodes(), (QStringList{"IA07", "IL06"}));
    EXPECT_EQ(NavtexDlg->windowTitle(), "Navtex");
    EXPECT_EQ(NavtexDlg->m_keptCount, 1);
}

TEST(NavtexPrintTest, PagesOfSixtySevenLines)
{
    QStringList lines;
    for (int i = 0; i < 70; ++i)
        lines << QString::number(i);
    const std::vector<QStringList> pages = NavtexPrintPages(lines);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].size(), 67);
    EXPECT_EQ(pages[1].front(), "67");
    EXPECT_TRUE(NavtexPrintPages({"", "  ", ""}).empty()); // only blank lines: nothing to print
}

TEST(NavtexPrintTest, TypeTexts)
{
    const struct {
        char letter;
        const char* text;
    } cases[] = {{'A', "A nav warning"},
                 {'D', "D sar/pirate"},
                 {'J', "J gnss"},
                 {'X', "X special"},
                 {'Z', "Z no msg"},
                 {'I', "I"},
                 {'-', "-"}};
    for (const auto& c : cases)
        EXPECT_EQ(NavtexTypeText(c.letter), c.text) << c.letter;
}

} // namespace

TEST_F(NavtexWindowTest, AClickOnAMarkOpensTheWindowAtItsMessage)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    QTest::mouseClick(Form1->NavtexBtn, Qt::LeftButton);
    receiver.Write(Nrx(3, 1, 1, "IA12", "GALE_WARNING_NEAR_"));
    receiver.Write(Nrx(3, 2, 1, "", "58-54.4N_010-39.5E"));
    receiver.Write(Nrx(3, 3, 1, "", "_AND_58-55.0N_010-37.0E"));
    receiver.Write(Nrx(1, 1, 2, "IE34", "FORECAST_WIND_SW_5"));
    ASSERT_TRUE(CycleUntilStored(2));
    const int warning = SlotOf("IA12");
    ASSERT_GE(warning, 0);
    // The window put away with the right button: the marks stay on the chart.
    QTest::mouseClick(Form1->NavtexBtn, Qt::RightButton);
    ASSERT_FALSE(NavtexDlg->isVisible());
    ASSERT_TRUE(Form1->toolBarController.NavtexWanted);
    ChartPicture();
    const navtexmsgtyp& m = DispatcherHandlers.NavtexStore.NavtexMessages[warning];
    ASSERT_EQ(m.screenPoints.size(), 2u);

    // A click within a few pixels of the second position opens the window with the warning shown.
    const QPoint at(m.screenPoints[1].x + 4, m.screenPoints[1].y - 3);
    QTest::mouseMove(Form1->MapBox, at);
    QTest::mouseClick(Form1->MapBox, Qt::LeftButton, {}, at);
    ASSERT_TRUE(NavtexDlg->isVisible());
    EXPECT_EQ(NavtexDlg->m_selectedSlot, warning);
    EXPECT_TRUE(NavtexDlg->Memo1->isVisible());
    EXPECT_EQ(NavtexDlg->Grid->item(NavtexDlg->Grid->currentRow(), 0)->text(), "IA12");
    NavtexDlg->grab().save(
        QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("NavtexMarkClick.png")));

    // With the NAVTEX marks off the same click picks nothing.
    QTest::mouseClick(Form1->NavtexBtn, Qt::LeftButton);
    ASSERT_FALSE(Form1->toolBarController.NavtexWanted);
    ASSERT_FALSE(NavtexDlg->isVisible());
    QTest::mouseMove(Form1->MapBox, at);
    QTest::mouseClick(Form1->MapBox, Qt::LeftButton, {}, at);
    EXPECT_FALSE(NavtexDlg->isVisible());
}
