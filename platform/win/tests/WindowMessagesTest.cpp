// Window messages between programs over local sockets: frames, limits and a real server.
#include "platform/win/WindowMessages.h"

#include "platform/win/PrivateFolder.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <QtEndian>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

namespace {

// Checks the window message frames, the decoder, the socket names and the server, partly on plain
// byte arrays and partly over real local sockets. The socket tests need a QCoreApplication, which
// the environment registered below creates before the first test runs. Where client and server
// share the test's thread, answers come only while RunUntil pumps the event loop. One test puts
// the server on a thread of its own, because there the sender waits for the answer. Names for the
// sockets are mostly random, so that tests do not meet each other's servers.
class CoreApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Qt allows one application object per process, so one that already exists is kept.
        if (!QCoreApplication::instance()) {
            // QCoreApplication keeps a reference to argc and the argv pointer, so both must live
            // as long as the application; hence they are static like it.
            static int argc = 1;
            static char arg0[] = "platform_win_tests";
            static char* argv[] = {arg0, nullptr};
            static QCoreApplication app(argc, argv);
        }
    }
};
// The constant exists only so that the registration runs during static initialisation, before the
// tests start. GoogleTest takes ownership of the environment and deletes it.
const auto* const coreApplication = ::testing::AddGlobalTestEnvironment(new CoreApplicationEnvironment);

// A failed encoding is reported with EXPECT because ASSERT cannot be used in a function that
// returns a value; the caller then goes on with whatever the frame holds.
QByteArray Frame(const WindowMessage& m)
{
    QByteArray frame;
    EXPECT_TRUE(EncodeWindowMessage(m, frame));
    return frame;
}

// The id lands in dwData, while wParam is a fixed 7 that the decoder test looks for again after
// the round trip.
WindowMessage CopyData(std::uint64_t id, const QByteArray& bytes)
{
    WindowMessage m;
    m.message = WM_COPYDATA;
    m.wParam = 7;
    m.dwData = id;
    m.data = bytes;
    return m;
}

// The random part keeps a run clear of sockets left by an aborted run or used by one in parallel.
// Id128 gives 32 hex digits without braces or dashes, which suits a socket name.
QString UniqueName()
{
    return QStringLiteral("wm-test-") + QUuid::createUuid().toString(QUuid::Id128);
}

// Runs the event loop until `done` holds; false after 10 s.
template <typename Done> bool RunUntil(Done done)
{
    QDeadlineTimer deadline(10000);
    // The condition is tested before the deadline, so a condition that already holds succeeds
    // without handling a single event.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        // Servers living on this thread accept and answer during this call. The time limit brings
        // control back to the condition and the deadline even when events keep coming.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

} // namespace

TEST(WindowMessageDecoder, TakesFramesArrivingInPiecesAndSeveralAtOnce)
{
    const QByteArray first = Frame(CopyData(277, QByteArray("0123456789abcde")));
    // A message without bytes, so that the second frame covers the case of empty data.
    WindowMessage vdr;
    vdr.message = WM_USER + 1028;
    const QByteArray both = first + Frame(vdr);

    WindowMessageDecoder decoder;
    WindowMessage out;
    // Feeds the first frame byte by byte. Each byte but the last must give NeedMore, and the last
    // one, at i = size - 1, must complete the message; a decoder that decides too early or too
    // late fails at the printed index.
    for (int i = 0; i < first.size(); ++i) {
        decoder.Feed(both.mid(i, 1));
        ASSERT_EQ(decoder.Next(out), i + 1 < first.size() ? WindowMessageDecoder::Result::NeedMore
                                                          : WindowMessageDecoder::Result::Message)
            << i;
    }
    EXPECT_EQ(out.message, WM_COPYDATA);
    EXPECT_EQ(out.wParam, 7u);
    EXPECT_EQ(out.dwData, 277u);
    EXPECT_EQ(out.data, QByteArray("0123456789abcde"));
    // The second frame follows in one piece. It decodes only if the decoder dropped exactly the
    // bytes of the first frame.
    decoder.Feed(both.mid(first.size()));
    ASSERT_EQ(decoder.Next(out), WindowMessageDecoder::Result::Message);
    EXPECT_EQ(out.message, WM_USER + 1028);
    EXPECT_TRUE(out.data.isEmpty());
    // With both frames taken, nothing may be left over that looks like the start of another.
    EXPECT_EQ(decoder.Next(out), WindowMessageDecoder::Result::NeedMore);
}

TEST(WindowMessageDecoder, UntrustworthyStreamsAreRefused)
{
    // Each stream starts as a valid frame and has one rule broken, so a refusal can be traced to
    // that rule.
    QByteArray badMagic = Frame(CopyData(1, "x"));
    badMagic[0] = 'X';
    QByteArray oversized = Frame(CopyData(1, {}));
    // The data length is a little-endian 32-bit value at offset 24. One byte over the limit must
    // be refused from the header alone, since no data follows it here.
    qToLittleEndian<std::uint32_t>(kMaxCopyDataBytes + 1, oversized.data() + 24);
    // Bytes are only carried by WM_COPYDATA.
    QByteArray bytesOnPlainMessage = Frame(CopyData(1, {}));
    // The message number sits at offset 4. Changing it and then setting the length to 3 with three
    // matching bytes makes a frame that is complete and wrong only in carrying data.
    qToLittleEndian<std::uint32_t>(WM_USER + 1027, bytesOnPlainMessage.data() + 4);
    qToLittleEndian<std::uint32_t>(3, bytesOnPlainMessage.data() + 24);
    bytesOnPlainMessage += "abc";

    // The two-byte stream shows that a wrong first byte is refused at once, rather than answered
    // with NeedMore until a whole header has come.
    for (const QByteArray& stream : {badMagic, badMagic.left(2), oversized, bytesOnPlainMessage}) {
        WindowMessageDecoder decoder;
        decoder.Feed(stream);
        WindowMessage out;
        EXPECT_EQ(decoder.Next(out), WindowMessageDecoder::Result::Malformed) << stream.toHex().constData();
    }
}

TEST(WindowMessageEncoding, RefusesWhatCannotTravel)
{
    QByteArray frame;
    WindowMessage plain;
    plain.message = WM_USER + 1027;
    plain.data = "x";
    EXPECT_FALSE(EncodeWindowMessage(plain, frame));
    // The limit is inclusive: one byte more is refused, while exactly kMaxCopyDataBytes passes on
    // the next line, with the same frame variable reused after two refusals.
    EXPECT_FALSE(EncodeWindowMessage(CopyData(1, QByteArray(kMaxCopyDataBytes + 1, 'a')), frame));
    EXPECT_TRUE(EncodeWindowMessage(CopyData(1, QByteArray(kMaxCopyDataBytes, 'a')), frame));
}

TEST(WindowServerNames, DependOnClassTitleAndFolder)
{
    const QString a = WindowServerName(QStringLiteral("/tmp/a"), QStringLiteral("TForm1"));
    // Equal inputs must give equal names, since sender and window each work the name out for
    // themselves.
    EXPECT_EQ(a, WindowServerName(QStringLiteral("/tmp/a"), QStringLiteral("TForm1")));
    EXPECT_NE(a, WindowServerName(QStringLiteral("/tmp/b"), QStringLiteral("TForm1")));
    EXPECT_NE(a, WindowServerName(QStringLiteral("/tmp/a"), QStringLiteral("TForm1"), QStringLiteral("x")));
    // A class with '#' and a title with "../" and a space: the title must not move the socket to
    // another folder, so the path has to equal that of the plain name.
    const QString odd = WindowServerName(QStringLiteral("/tmp/a"), QStringLiteral("#32770"),
                                         QStringLiteral("../Dravn Synchronizer"));
    EXPECT_FALSE(QFileInfo(odd).fileName().contains(QLatin1Char(' ')));
    EXPECT_EQ(QFileInfo(odd).path(), QFileInfo(a).path());
    EXPECT_TRUE(IsPrivateFolder(QFileInfo(a).path())) << qPrintable(a);
}

// A socket planted under the name anyone can work out in the shared temporary folder neither keeps the
// window from listening nor receives its messages.
TEST(WindowServerNames, PlantedSocketInTheSharedTemporaryFolderIsNotTheWindow)
{
    QTemporaryDir home;
    // Rebuilds a name that follows from public facts alone: the first 12 hex digits of the SHA-1
    // of the home folder's absolute path.
    const QByteArray key =
        QCryptographicHash::hash(QDir(home.path()).absolutePath().toUtf8(), QCryptographicHash::Sha1).toHex();
    const QString guess =
        QDir::temp().filePath(QStringLiteral("wnd-TForm1-") + QString::fromLatin1(key.left(12)));
    QLocalServer squatter;
    // Clears a socket file left under this name, which would otherwise make the listen below fail
    // on Unix.
    QLocalServer::removeServer(guess);
    ASSERT_TRUE(squatter.listen(guess));
    const QString name = WindowServerName(home.path(), QStringLiteral("TForm1"));
    WindowMessageServer server({WM_COPYDATA}, [](const WindowMessage&) { return std::int32_t{0}; });
    // Listening succeeds while the guessed name is still occupied, so the window's own name must
    // be a different one.
    EXPECT_TRUE(server.Listen(name));
    squatter.close();
}

TEST(WindowMessageServer, HandsOnAcceptedMessagesAndAnswersEveryFrame)
{
    std::vector<WindowMessage> handled;
    // The handler answers 42 so that its replies can be told from the 0 sent for a message outside
    // the accepted set.
    WindowMessageServer server({WM_COPYDATA, WM_USER + 1028}, [&](const WindowMessage& m) {
        handled.push_back(m);
        return std::int32_t{42};
    });
    const QString name = UniqueName();
    ASSERT_TRUE(server.Listen(name));

    WindowMessage other;
    other.message = 16; // not taken by this window
    WindowMessage lost;
    lost.message = WM_USER + 1028;
    QLocalSocket client;
    client.connectToServer(name);
    ASSERT_TRUE(client.waitForConnected(5000));
    // Three frames go out in one write, so the server has to split them itself. The refused one
    // stands in the middle to show that it neither ends the connection nor shifts the later
    // answer.
    client.write(Frame(CopyData(277, QByteArray(15, '\1'))) + Frame(other) + Frame(lost));
    QByteArray replies;
    // Replies may arrive in pieces, so they are collected until three answers of four bytes each,
    // 12 in all, are there. They are then read in the order of the frames.
    ASSERT_TRUE(RunUntil([&] {
        replies += client.readAll();
        return replies.size() >= 12;
    }));
    EXPECT_EQ(qFromLittleEndian<std::int32_t>(replies.constData()), 42);
    EXPECT_EQ(qFromLittleEndian<std::int32_t>(replies.constData() + 4), 0) << "a message not taken";
    EXPECT_EQ(qFromLittleEndian<std::int32_t>(replies.constData() + 8), 42);
    // Fatal on purpose: the lines below index the vector and must not run when it is shorter.
    ASSERT_EQ(handled.size(), 2u);
    EXPECT_EQ(handled[0].dwData, 277u);
    EXPECT_EQ(handled[0].data.size(), 15);
    EXPECT_EQ(handled[1].message, WM_USER + 1028);
}

TEST(WindowMessageServer, MalformedSenderIsCutOffAndOthersStillGetThrough)
{
    int handled = 0;
    WindowMessageServer server({WM_COPYDATA}, [&](const WindowMessage&) { return ++handled; });
    const QString name = UniqueName();
    ASSERT_TRUE(server.Listen(name));

    QLocalSocket rogue;
    rogue.connectToServer(name);
    ASSERT_TRUE(rogue.waitForConnected(5000));
    QByteArray garbage(64, '\xFF');
    rogue.write(garbage);
    // The cut-off shows at the client only as a change to the unconnected state, which needs the
    // event loop to run.
    ASSERT_TRUE(RunUntil([&] { return rogue.state() == QLocalSocket::UnconnectedState; }));
    EXPECT_EQ(handled, 0);

    // The same server must still serve a new client after dropping the first one.
    QLocalSocket good;
    good.connectToServer(name);
    ASSERT_TRUE(good.waitForConnected(5000));
    good.write(Frame(CopyData(5, "abc")));
    QByteArray reply;
    ASSERT_TRUE(RunUntil([&] {
        reply += good.readAll();
        return reply.size() >= 4;
    }));
    EXPECT_EQ(handled, 1);
}

TEST(WindowMessageServer, ConnectionsBeyondTheLimitAreRefused)
{
    WindowMessageServer server({WM_COPYDATA}, [](const WindowMessage&) { return 1; });
    const QString name = UniqueName();
    ASSERT_TRUE(server.Listen(name));
    std::vector<std::unique_ptr<QLocalSocket>> held;
    for (int i = 0; i < WindowMessageServer::kMaxConnections; ++i) {
        // Sockets are held by pointer because a QObject can be neither copied nor moved into the
        // vector.
        held.push_back(std::make_unique<QLocalSocket>());
        held.back()->connectToServer(name);
        ASSERT_TRUE(held.back()->waitForConnected(5000));
    }
    // Let the server take the held connections before the next one knocks.
    QCoreApplication::processEvents();
    QLocalSocket extra;
    extra.connectToServer(name);
    // Connecting succeeds even beyond the limit, because the system completes it before the server
    // looks at the connection. The refusal shows afterwards as a disconnect.
    ASSERT_TRUE(extra.waitForConnected(5000));
    EXPECT_TRUE(RunUntil([&] { return extra.state() == QLocalSocket::UnconnectedState; }));
    // A place that frees up is taken again, once the server has seen it go.
    held.front()->disconnectFromServer();
    held.erase(held.begin());
    std::unique_ptr<QLocalSocket> later;
    QByteArray reply;
    // An attempt made before the server has noticed the free place is refused like the extra one.
    // Each refusal therefore starts a new socket with an empty reply buffer, and only a full
    // four-byte answer proves that the place was given out again.
    EXPECT_TRUE(RunUntil([&] {
        if (!later || later->state() == QLocalSocket::UnconnectedState) {
            later = std::make_unique<QLocalSocket>();
            reply.clear();
            later->connectToServer(name);
            if (!later->waitForConnected(5000))
                return false;
            later->write(Frame(CopyData(1, "a")));
        }
        reply += later->readAll();
        return reply.size() >= 4;
    }));
}

TEST(WindowMessageServer, SendWaitsForTheAnswerOfAWindowOnAnotherThread)
{
    const QString name = UniqueName();
    QThread thread;
    QObject context;
    // Functions invoked on this object run on the new thread, in its event loop.
    context.moveToThread(&thread);
    std::atomic<bool> listening{false};
    // Created and deleted through a pointer, because the server's sockets belong to the thread
    // that creates them and must be destroyed there too.
    WindowMessageServer* server = nullptr;
    thread.start();
    QMetaObject::invokeMethod(
        &context,
        [&] {
            server = new WindowMessageServer({WM_COPYDATA}, [](const WindowMessage& m) {
                return static_cast<std::int32_t>(m.data.size());
            });
            listening = server->Listen(name);
        },
        Qt::BlockingQueuedConnection);
    // The blocking call has returned by now, so both `server` and `listening` are set, and the
    // lambda's references to locals were valid throughout.
    ASSERT_TRUE(listening.load());

    std::int32_t answer = -1;
    // The handler answers with the data size, so 15 shows that the bytes arrived and that the
    // answer came back.
    EXPECT_TRUE(SendWindowMessage(name, CopyData(277, QByteArray(15, 'a')), true, &answer));
    EXPECT_EQ(answer, 15);
    EXPECT_FALSE(SendWindowMessage(UniqueName(), CopyData(277, "a"), true, &answer, 200))
        << "nobody listens on that name";

    // The server goes before the thread's loop is stopped: a blocking call to a thread without a
    // running loop would never return.
    QMetaObject::invokeMethod(
        &context, [&] { delete server; }, Qt::BlockingQueuedConnection);
    thread.quit();
    // Destroying a QThread that is still running ends the program, so its end is awaited here.
    thread.wait();
}

TEST(WindowMessageServer, LiveWindowKeepsItsName)
{
    const QString name = UniqueName();
    {
        WindowMessageServer first({WM_COPYDATA}, [](const WindowMessage&) { return 0; });
        ASSERT_TRUE(first.Listen(name));
        WindowMessageServer second({WM_COPYDATA}, [](const WindowMessage&) { return 0; });
        EXPECT_FALSE(second.Listen(name)) << "a live window keeps its name";
    }
    // The first server was destroyed with its scope, which must free the name for a successor.
    WindowMessageServer third({WM_COPYDATA}, [](const WindowMessage&) { return 0; });
    EXPECT_TRUE(third.Listen(name));
}
