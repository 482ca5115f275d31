// The QSerialPort line against a pseudo-terminal: configuration, bytes both ways, a missing device.
#include "platform/serial/QtSerialLine.h"
#include "platform/serial/PseudoTerminal.h"
#include "platform/serial/RecordingSerialLine.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

namespace {

// The port's socket notifiers need the thread's event dispatcher, as on the GUI thread of the program.
class CoreApplicationEnvironment : public ::testing::Environment {
public:
    // Without an event dispatcher on the thread, Qt's socket notifiers do not fire, so the
    // application object has to exist before the first port is opened.
    void SetUp() override
    {
        // Qt allows one application object per process, so one that already exists is kept.
        if (!QCoreApplication::instance()) {
            // QCoreApplication keeps a reference to argc and the argv pointer, so these are static
            // and stay valid as long as the application object.
            static int argc = 1;
            static char arg0[] = "platform_serial_tests";
            static char* argv[] = {arg0, nullptr};
            static QCoreApplication app(argc, argv);
        }
    }
};
// The initialiser runs before main, so the environment is registered before the tests start.
// GoogleTest takes ownership of the pointer and deletes it.
const auto* const coreApplication = ::testing::AddGlobalTestEnvironment(new CoreApplicationEnvironment);

TEST(QtSerialLine, OpensAtEachBaudRateAndConfiguresTheDevice)
{
    for (int baud : {4800, 9600, 19200, 38400}) {
        // Each rate gets a fresh terminal and line, so a setting left from the previous rate
        // cannot satisfy the check.
        PseudoTerminal pty;
        ASSERT_TRUE(pty.IsValid());
        QtSerialLine line;
        ASSERT_TRUE(line.Open(pty.SlavePath(), baud)) << line.ErrorText();
        EXPECT_TRUE(line.IsOpen());
        // Asks the terminal rather than the line, which shows that the rate reached the device and
        // was not merely stored.
        EXPECT_EQ(pty.SlaveBaudRate(), baud);
        line.Close();
        EXPECT_FALSE(line.IsOpen());
    }
}

TEST(QtSerialLine, WritesReachTheOtherEndAndRepliesAreRead)
{
    PseudoTerminal pty;
    ASSERT_TRUE(pty.IsValid());
    QtSerialLine line;
    ASSERT_TRUE(line.Open(pty.SlavePath(), 4800)) << line.ErrorText();

    const std::string sentence = "$EIHDT,123.4,T*2A\r\n";
    EXPECT_EQ(line.Write(sentence.data(), sentence.size()), static_cast<std::int64_t>(sentence.size()));
    EXPECT_EQ(pty.Read(sentence.size()), sentence);

    const std::string reply = "$GPZDA,120000.00,01,01,2024,,*5F\r\n";
    ASSERT_TRUE(pty.Write(reply));
    std::string got;
    // Input may arrive late and in pieces, so the loop polls and appends. 200 attempts with 10 ms
    // sleeps give it about two seconds before the comparison below fails.
    for (int attempt = 0; attempt < 200 && got.size() < reply.size(); ++attempt) {
        const SerialLineStatus status = line.TakeStatus();
        if (status.bytesWaiting == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        EXPECT_EQ(status.errors, 0u);
        char buffer[1024];
        // Only the 34-byte reply is sent, so bytesWaiting fits well inside the 1024-byte buffer.
        const auto n = line.Read(buffer, status.bytesWaiting);
        ASSERT_GT(n, 0);
        got.append(buffer, static_cast<std::size_t>(n));
    }
    EXPECT_EQ(got, reply);
}

TEST(QtSerialLine, WritersOnSeveralThreadsEachDeliverWholeBuffers)
{
    PseudoTerminal pty;
    ASSERT_TRUE(pty.IsValid());
    QtSerialLine line;
    ASSERT_TRUE(line.Open(pty.SlavePath(), 38400)) << line.ErrorText();
    std::mutex lock; // the port lock of the callers
    const std::string a(100, 'a');
    const std::string b(100, 'b');
    // Each thread writes ten buffers of 100 bytes and takes the lock anew for each, so the threads
    // may alternate between buffers: 2 x 10 x 100 = 2000 bytes in all.
    auto writer = [&](const std::string& text) {
        for (int i = 0; i < 10; ++i) {
            std::lock_guard guard(lock);
            line.Write(text.data(), text.size());
        }
    };
    std::thread ta(writer, a);
    std::thread tb(writer, b);
    // Reads before joining, so the terminal is drained while the writers run and neither has to
    // wait for room that nobody makes.
    const std::string got = pty.Read(2000);
    ta.join();
    tb.join();
    // An assertion, because the loop below indexes up to byte 1900. Block 3, for example, covers
    // bytes 300 to 399 and must repeat its first letter; which thread wrote it does not matter.
    ASSERT_EQ(got.size(), 2000u);
    for (std::size_t block = 0; block < 20; ++block) // never interleaved inside a buffer
        EXPECT_EQ(got.substr(block * 100, 100).find_first_not_of(got[block * 100]), std::string::npos);
}

TEST(QtSerialLine, MissingDeviceFailsWithAReason)
{
    QtSerialLine line;
    EXPECT_FALSE(line.Open("/dev/corvi-no-such-port", 4800));
    EXPECT_FALSE(line.IsOpen());
    EXPECT_FALSE(line.ErrorText().empty());
    char c;
    // After a failed open the transfers give -1, the status shows nothing waiting and the signal
    // setters give false.
    EXPECT_EQ(line.Write("x", 1), -1);
    EXPECT_EQ(line.Read(&c, 1), -1);
    EXPECT_EQ(line.TakeStatus().bytesWaiting, 0u);
    EXPECT_FALSE(line.SetDtr(true));
    EXPECT_FALSE(line.SetBreak(true));
}

TEST(RecordingSerialLine, RecordsSignalsInOrderAndPassesDataThrough)
{
    PseudoTerminal pty;
    ASSERT_TRUE(pty.IsValid());
    RecordingSerialLine line(std::make_unique<QtSerialLine>());
    ASSERT_TRUE(line.Open(pty.SlavePath(), 9600));
    EXPECT_EQ(line.Device(), pty.SlavePath());
    EXPECT_EQ(line.BaudRate(), 9600);
    // The two signals alternate, so a recorder that grouped them by kind would fail the
    // comparison. The last call for each leaves DTR on and break off.
    line.SetDtr(false);
    line.SetBreak(true);
    line.SetDtr(true);
    line.SetBreak(false);
    // Exactly these four entries are expected, so opening the line must not record a signal of its
    // own.
    const std::vector<LineSignalCall> expected = {{LineSignal::Dtr, false},
                                                  {LineSignal::Break, true},
                                                  {LineSignal::Dtr, true},
                                                  {LineSignal::Break, false}};
    EXPECT_EQ(line.Signals(), expected);
    EXPECT_TRUE(line.DtrOn());
    EXPECT_FALSE(line.BreakOn());
    EXPECT_EQ(line.Write("abc", 3), 3);
    EXPECT_EQ(pty.Read(3), "abc");
    EXPECT_EQ(line.Written(), ""); // the bytes went to the device
}

TEST(RecordingSerialLine, MemoryLineKeepsWrittenBytes)
{
    // Built without an inner line, so it needs no device and keeps the written bytes itself.
    RecordingSerialLine line;
    EXPECT_EQ(line.Write("x", 1), -1); // not open yet
    ASSERT_TRUE(line.Open("mem", 4800));
    EXPECT_EQ(line.Write("hello", 5), 5);
    // The two kinds of purge are counted apart, and neither clears the bytes already written. The
    // refused "x" must not show up among them either.
    line.Purge();
    line.PurgeInput();
    line.PurgeInput();
    EXPECT_EQ(line.Written(), "hello");
    EXPECT_EQ(line.PurgeCount(), 1);
    EXPECT_EQ(line.InputPurgeCount(), 2);
}

TEST(SerialLineFactory, InstalledFactoryMakesTheLines)
{
    int made = 0;
    // The factory captures a local by reference, so it has to be uninstalled before the test
    // returns.
    SetSerialLineFactory([&] {
        ++made;
        return std::make_unique<RecordingSerialLine>();
    });
    auto line = CreateSerialLine();
    EXPECT_NE(dynamic_cast<RecordingSerialLine*>(line.get()), nullptr);
    EXPECT_EQ(made, 1);
    // An empty function brings back the default, which makes QtSerialLine objects.
    SetSerialLineFactory({});
    line = CreateSerialLine();
    EXPECT_NE(dynamic_cast<QtSerialLine*>(line.get()), nullptr);
}

} // namespace
