// Messages from other programs reach the running main window through its local socket: the chart
// synchroniser's update question on the message panel, its countdown and buttons, and the contact messages
// of the voyage data recorder's screenshot sender.
#include "alerts/AlarmManager.h"
#include "mainwindow/MessagePanel.h"
#include "devtools/demohome/DemoHome.h"
#include "platform/win/IniDocument.h"
#include "platform/win/WindowMessages.h"
#include "scenarios/fixture/StartupFixture.h"
#include "senc/DravnSyncManager.h"
#include "senc/SdkVersions.h"

#include <QDir>
#include <QLabel>
#include <QLocalSocket>
#include <QMutex>
#include <QPushButton>
#include <QThread>
#include <QtEndian>

#include <array>
#include <memory>

namespace {

// The chart synchroniser's window on a thread of its own, as another program would be: it answers every
// state the display sends with 1 and keeps what it got.
class SynchronizerStandIn {
public:
    // Brings the server up on its own thread and returns once the attempt to listen is over. With
    // a thread of its own, it can answer even while the test's thread is not running its event
    // loop.
    SynchronizerStandIn()
    {
        // Done before the thread starts and from the thread that created the object, as Qt
        // requires. Calls sent to context_ then run on thread_.
        context_.moveToThread(&thread_);
        thread_.start();
        // The blocking connection holds the constructor until the lambda has finished, so
        // listening_ is settled on return. The server is created inside the lambda so that it
        // belongs to the thread that serves it.
        QMetaObject::invokeMethod(
            &context_,
            [this] {
                server_ = new WindowMessageServer({WM_COPYDATA}, [this](const WindowMessage& m) {
                    QMutexLocker lock(&mutex_);
                    received_.push_back(m);
                    return std::int32_t{1};
                });
                listening_ = server_->Listen(DravnSyncManager::SynchronizerServerName());
            },
            Qt::BlockingQueuedConnection);
    }
    // The server is deleted on its own thread while that thread's event loop still runs. After
    // quit() nobody would execute the call, and the blocking connection would wait forever.
    ~SynchronizerStandIn()
    {
        QMetaObject::invokeMethod(
            &context_, [this] { delete server_; }, Qt::BlockingQueuedConnection);
        thread_.quit();
        // Destroying a QThread that is still running aborts the program, so the members may go
        // only after this wait.
        thread_.wait();
    }
    // Needs no lock: the value is written once, before the constructor returns.
    bool Listening() const { return listening_; }
    // Returns a copy made under the lock, so a test can walk through it while further messages
    // arrive.
    std::vector<WindowMessage> Received()
    {
        QMutexLocker lock(&mutex_);
        return received_;
    }

private:
    QThread thread_;
    // Has no behaviour of its own. It is the address through which calls are moved onto thread_.
    QObject context_;
    WindowMessageServer* server_ = nullptr;
    bool listening_ = false;
    // Guards received_, which the server's thread appends to and the test's thread reads.
    QMutex mutex_;
    std::vector<WindowMessage> received_;
};

class ProgramMessagesTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        PrepareDemoHome();
        // The setting is written before the main window is constructed, so the start-up already
        // finds it in the file.
        ASSERT_TRUE(EditIniFile(home.file(QStringLiteral("Corvana.ini")), [](IniDocument& doc) {
            doc.SetValue("Setup", "alarm_legacy_mode", "0");
            return true;
        }));
        DetectSdkVersions();
        Form1 = new TForm1();
        startupState.FormsCreated = true;
        Form1->show();
        // One direct call of the tick handler performs the start-up, which the next line confirms.
        Form1->iTimers1Timer3(nullptr);
        ASSERT_TRUE(mainWindowState.InitialsLoaded);
        // The test steps the one-second tick itself.
        Form1->StopTimers();
        ASSERT_NE(DravnSync, nullptr);
    }

    // Sends a message as another program does, through a socket of its own, and runs the main window's
    // event loop until the answer is back. False when the window did not answer.
    bool Send(const WindowMessage& message)
    {
        QByteArray frame;
        if (!EncodeWindowMessage(message, frame))
            return false;
        return SendRaw(frame);
    }
    // Takes finished bytes, so a test can also send a damaged frame. The result says whether at
    // least four bytes came back. Their value is not looked at.
    bool SendRaw(const QByteArray& frame)
    {
        QLocalSocket socket;
        socket.connectToServer(WindowServerName(home.path(), QStringLiteral("TForm1")));
        if (!socket.waitForConnected(5000))
            return false;
        socket.write(frame);
        QByteArray reply;
        // The answering window lives on this same thread, so the wait has to run the event loop. A
        // closed connection also ends the wait, which spares a refused frame the full ten seconds.
        const bool answered = QTest::qWaitFor(
            [&] {
                reply += socket.readAll();
                return reply.size() >= 4 || socket.state() == QLocalSocket::UnconnectedState;
            },
            10000);
        // The wait also succeeds on a disconnect, so the size is tested again: a connection closed
        // with 0 bytes received gives false.
        return answered && reply.size() >= 4;
    }

    // The state fills the first eight bytes and the rest stays zero. A size of 14 gives eight
    // state bytes and six zeros, and a size below eight cuts the state short.
    static WindowMessage SyncMessage(std::array<std::uint8_t, 8> state, int size = kSyncMessageBytes)
    {
        WindowMessage m;
        m.message = WM_COPYDATA;
        m.dwData = kSyncDataId;
        m.data = QByteArray(size, '\0');
        for (int i = 0; i < 8 && i < size; ++i)
            m.data[i] = static_cast<char>(state[i]);
        return m;
    }
    static WindowMessage UpdateReceived() { return SyncMessage({1, 0, 0, 0, 0, 0, 1, 0}); }

    static QString Text(const QLabel* l) { return l->text(); }
    static QString Text(const QPushButton* b) { return b->text(); }

    // Each call counts as one second for the window, but no real time passes.
    void Tick(int seconds)
    {
        for (int i = 0; i < seconds; ++i)
            Form1->iTimers1Timer3(nullptr);
    }
};

TEST_F(ProgramMessagesTest, SynchroniserUpdateQuestionArrivesOnTheMessagePanel)
{
    // Created before the message goes out, so it is there to receive the state the display sends
    // in response.
    SynchronizerStandIn synchronizer;
    ASSERT_TRUE(synchronizer.Listening());
    EXPECT_FALSE(Form1->IsMessagePanelVisible());

    ASSERT_TRUE(Send(UpdateReceived()));

    ASSERT_TRUE(Form1->IsMessagePanelVisible());
    EXPECT_EQ(Text(Form1->PanelMessageLine1),
              QStringLiteral("A chart update has been received, apply it now?"));
    EXPECT_EQ(Text(Form1->PanelMessageLine2),
              QStringLiteral("Charts may be unavailable for several minutes."));
    EXPECT_EQ(Text(Form1->PanelMessageButton1), QStringLiteral("Update now"));
    EXPECT_EQ(Text(Form1->PanelMessageButton2), QStringLiteral("Wait 1 hour"));
    EXPECT_EQ(Form1->messagePanel.MessagePanelKind, kMessageSyncRequest);
    EXPECT_EQ(Form1->messagePanel.MessagePanelSeconds, 300);
    EXPECT_EQ(Form1->PanelMessage->height(), 73);
    EXPECT_EQ(Form1->PanelMessageButton1->width(), 123);
    EXPECT_EQ(Form1->PanelMessageButton1->x(), 368);
    // Centred on the part of the window left of the side panel.
    EXPECT_EQ(Form1->PanelMessage->x(),
              MessagePanelLeft(Form1->MainPanel->x(), 0, Form1->PanelMessage->width()));
    EXPECT_TRUE(DravnSync->PeerActive);

    const QImage picture = Form1->grab(Form1->PanelMessage->geometry()).toImage();
    picture.save(
        QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("message_panel_update_question.png")));
    const QImage whole = Form1->grab().toImage();
    whole.save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("message_panel_main_window.png")));

    // The display told the synchroniser its state, echoing what it heard.
    const std::vector<WindowMessage> got = synchronizer.Received();
    // Has to be fatal, because back() on an empty vector is undefined.
    ASSERT_FALSE(got.empty());
    const WindowMessage& last = got.back();
    EXPECT_EQ(last.dwData, kSyncDataId);
    ASSERT_EQ(last.data.size(), kSyncMessageBytes);
    EXPECT_EQ(last.data.left(8), UpdateReceived().data.left(8));
    // The display's own state follows the eight echoed bytes, so 8 + 1 is its second byte.
    EXPECT_EQ(last.data[8 + 1], 1) << "the display reports the synchroniser active";
}

TEST_F(ProgramMessagesTest, UnansweredQuestionCountsDownAndAcceptsTheUpdate)
{
    SynchronizerStandIn synchronizer;
    ASSERT_TRUE(Send(UpdateReceived()));
    ASSERT_EQ(Form1->messagePanel.MessagePanelSeconds, 300);

    // 300 - 239 = 61, the last second without a number on the button. One more tick reaches 60,
    // where the count appears and the level rises to 1.
    Tick(239);
    EXPECT_EQ(Form1->messagePanel.MessagePanelSeconds, 61);
    EXPECT_EQ(Text(Form1->PanelMessageButton1), QStringLiteral("Update now"));
    EXPECT_EQ(Form1->messagePanel.MessagePanelLevel, 0);
    Tick(1);
    EXPECT_EQ(Text(Form1->PanelMessageButton1), QStringLiteral("Update now (60)"));
    EXPECT_EQ(Form1->messagePanel.MessagePanelLevel, 1);

    Tick(1);
    // The same question again keeps the running countdown and its colour.
    ASSERT_TRUE(Send(UpdateReceived()));
    // A fresh question would start at 300 again. The repeated one leaves 59 standing.
    EXPECT_EQ(Form1->messagePanel.MessagePanelSeconds, 59);
    EXPECT_EQ(Text(Form1->PanelMessageButton1), QStringLiteral("Update now (59)"));
    EXPECT_EQ(Form1->messagePanel.MessagePanelLevel, 1);

    // 59 - 49 = 10 is the point where the level becomes 2.
    Tick(49);
    EXPECT_EQ(Form1->messagePanel.MessagePanelLevel, 2);
    EXPECT_EQ(Text(Form1->PanelMessageButton1), QStringLiteral("Update now (10)"));
    const QImage picture = Form1->grab(Form1->PanelMessage->geometry()).toImage();
    picture.save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("message_panel_countdown.png")));

    // The last ten seconds run out, and the expiry acts as the first button. The same tick already
    // shows the notice with its own 60 seconds.
    Tick(10);
    EXPECT_EQ(Form1->messagePanel.MessagePanelSeconds, 60) << "the accepted notice counts its own minute";
    EXPECT_TRUE(DravnSync->UpdateAccepted);
    EXPECT_EQ(DravnSync->AcceptHold, 120);
    ASSERT_TRUE(Form1->IsMessagePanelVisible());
    EXPECT_EQ(Text(Form1->PanelMessageLine1),
              QStringLiteral("The chart update will begin shortly, please wait."));
    EXPECT_FALSE(Form1->PanelMessageButton1->isVisible());
    EXPECT_FALSE(Form1->PanelMessageButton2->isVisible());
    Tick(60);
    EXPECT_FALSE(Form1->IsMessagePanelVisible());
    // -1 means that no countdown is running, as opposed to one that has just reached 0.
    EXPECT_EQ(Form1->messagePanel.MessagePanelSeconds, -1);
}

TEST_F(ProgramMessagesTest, WaitOneHourPutsTheQuestionOff)
{
    SynchronizerStandIn synchronizer;
    ASSERT_TRUE(Send(UpdateReceived()));
    // click() runs the button's handler before it returns, so the results can be checked at once.
    Form1->PanelMessageButton2->click();
    EXPECT_FALSE(Form1->IsMessagePanelVisible());
    EXPECT_EQ(DravnSync->ReminderDelay, 3600);
    EXPECT_FALSE(DravnSync->UpdateAccepted);
    // Within the hour the synchroniser's news shows nothing.
    Tick(3);
    // The message is still answered during the delay. Just the panel stays away.
    ASSERT_TRUE(Send(UpdateReceived()));
    EXPECT_FALSE(Form1->IsMessagePanelVisible());
}

TEST_F(ProgramMessagesTest, ForeignAndMalformedDataChangeNothing)
{
    WindowMessage otherId = UpdateReceived();
    otherId.dwData = 100;
    QByteArray badFrame;
    ASSERT_TRUE(EncodeWindowMessage(UpdateReceived(), badFrame));
    badFrame[1] = 'X';
    QByteArray oversized;
    ASSERT_TRUE(EncodeWindowMessage(UpdateReceived(), oversized));
    // Announces one more than kMaxCopyDataBytes without adding any data, so the frame has to be
    // refused on the number alone.
    qToLittleEndian<std::uint32_t>(kMaxCopyDataBytes + 1, oversized.data() + 24);

    EXPECT_TRUE(Send(SyncMessage({1, 0, 0, 0, 0, 0, 1, 0}, 14))) << "too short: answered, not handled";
    EXPECT_TRUE(Send(otherId));
    EXPECT_FALSE(SendRaw(badFrame)) << "a broken frame ends the connection";
    EXPECT_FALSE(SendRaw(oversized));
    EXPECT_FALSE(Form1->IsMessagePanelVisible());
    // A good message sets PeerActive, so false here shows that none of the four attempts was taken
    // as the synchroniser's news.
    EXPECT_FALSE(DravnSync->PeerActive);

    // The window still takes the next good message.
    ASSERT_TRUE(Send(UpdateReceived()));
    EXPECT_TRUE(Form1->IsMessagePanelVisible());
}

TEST_F(ProgramMessagesTest, ScreenshotSenderContactRaisesAndClearsItsAlert)
{
    // Searches the list afresh on each call. An entry that is still present but no longer active
    // counts as cleared.
    auto active = [] {
        for (const TAlarm& a : AlarmMgr->Alerts)
            if (a.Id == 1037 && a.Key == 2037 && a.Active)
                return true;
        return false;
    };
    WindowMessage lost;
    lost.message = WM_USER + 1028;
    WindowMessage back;
    back.message = WM_USER + 1027;

    ASSERT_TRUE(Send(lost));
    EXPECT_TRUE(active());
    ASSERT_TRUE(Send(back));
    EXPECT_FALSE(active());
}

TEST_F(ProgramMessagesTest, FoundChartUpdatesWithACountdownArePutOffWhenItEnds)
{
    // Called directly, without a socket. The empty second line and second caption lead to the low,
    // single-row panel, and the 3 is the countdown in seconds.
    Form1->ShowMessagePanel("New chart updates found", "", "Load Charts", "", 1, false, 3,
                            kMessageChartUpdates);
    EXPECT_EQ(Form1->PanelMessage->height(), 41) << "one line and one button";
    EXPECT_EQ(Form1->PanelMessageButton1->width(), 91);
    EXPECT_EQ(Form1->PanelMessageButton1->x(), 400);
    EXPECT_FALSE(Form1->PanelMessageLine2->isVisible());
    // The level does not follow from the seconds alone: it is 1 here with 3 left, while the update
    // question is at 2 with 10 left.
    EXPECT_EQ(Form1->messagePanel.MessagePanelLevel, 1);
    Tick(2);
    EXPECT_TRUE(Form1->IsMessagePanelVisible());
    EXPECT_EQ(Text(Form1->PanelMessageButton1), QStringLiteral("Load Charts")) << "only requests count aloud";
    Tick(1);
    EXPECT_FALSE(Form1->IsMessagePanelVisible());
    EXPECT_EQ(DravnSync->RequestedDialog, 0) << "the expiry is the second button, not a load";
}

} // namespace

TEST(MessagePanelRules, PlaceLayoutAndCountdown)
{
    EXPECT_EQ(MessagePanelLeft(1000, 0, 600), 200);
    EXPECT_EQ(MessagePanelLeft(1001, 0, 601), 200) << "each half truncated";
    // 1000 / 2 - 40 / 2 - 500 / 2 = 500 - 20 - 250 = 230, so the second argument shifts the panel
    // left by half its value.
    EXPECT_EQ(MessagePanelLeft(1000, 40, 500), 230);

    // Height and tops depend on the number of rows, width and left edge on the kind. The right
    // edge stays put: 368 + 123 and 400 + 91 both give 491.
    struct Case {
        bool twoRows;
        int kind;
        int height, line2Top, button2Top, width, left;
    } cases[] = {
        {true, 1, 73, 38, 40, 123, 368},
        {false, 1, 41, 46, 56, 123, 368},
        {true, 3, 73, 38, 40, 91, 400},
        {false, 0, 41, 46, 56, 91, 400},
    };
    for (const Case& c : cases) {
        const MessagePanelGeometry g = MessagePanelLayout(c.twoRows, c.kind);
        EXPECT_EQ(g.height, c.height);
        EXPECT_EQ(g.line2Top, c.line2Top);
        EXPECT_EQ(g.button2Top, c.button2Top);
        EXPECT_EQ(g.buttonWidth, c.width);
        EXPECT_EQ(g.buttonLeft, c.left);
    }

    EXPECT_TRUE(MessagePanelColoursFor(0).plain);
    EXPECT_FALSE(MessagePanelColoursFor(5).plain);
    // A level above 2 takes the colours of level 2.
    EXPECT_EQ(MessagePanelColoursFor(5).background, MessagePanelColoursFor(2).background);

    int seconds = -1;
    EXPECT_EQ(StepMessageCountdown(seconds), CountdownStep::None);
    // The counter is changed in place: 2 becomes 1 and is Counted, 1 becomes 0 and is Expired. At
    // 0 the next step gives None, so an expiry is reported just once.
    seconds = 2;
    EXPECT_EQ(StepMessageCountdown(seconds), CountdownStep::Counted);
    EXPECT_EQ(StepMessageCountdown(seconds), CountdownStep::Expired);
    EXPECT_EQ(seconds, 0);
    EXPECT_EQ(StepMessageCountdown(seconds), CountdownStep::None);
    EXPECT_EQ(CountdownCaption("Update now", 9), "Update now (9)");
}
