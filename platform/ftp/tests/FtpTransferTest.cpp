// Uploads on loopback: curl against our server, our client against a reference server
// (python3-pyftpdlib) and against our server. Each skips when its outside tool is missing.
#include "platform/ftp/FtpClient.h"
#include "platform/ftp/FtpServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs whole uploads over loopback sockets and checks the bytes that land on disk as well as what
// each side reports. ServerFixture holds a server whose callbacks answer from the fixture's own
// fields, so a test can change a rule or read the stored paths while the server runs. The uploads
// come from a curl process, from commands typed through HandSession, or from UploadRun, which
// starts each client request when the one before it is done. Waits for a transfer go through
// QTest::qWaitFor, because the sockets need the event loop to keep turning.
constexpr int kWaitMs = 20000;

// Twelve hex digits of a fresh UUID, so the text holds no colon or space that would break curl's
// user:password argument or a USER line.
QString RandomText()
{
    return QUuid::createUuid().toString(QUuid::Id128).left(12);
}

// A short write counts as failure; the file is closed when f goes out of scope, so a reader
// started afterwards finds the bytes.
bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as empty, the same as an empty one, so a comparison proves
// something only against content that is not empty.
QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A server on 127.0.0.1 that stores into a folder, with a login made for the test.
struct ServerFixture {
    QTemporaryDir folder;
    QString user = RandomText();
    QString password = RandomText();
    TFtpServer server;
    // Only sessions that closed with ok add a path, so an unchanged size shows that no upload was
    // reported as complete.
    std::vector<QString> stored;
    int disconnects = 0;
    // The acceptPeer callback reads this when it is called, so a change takes effect on a server
    // that is already running.
    bool peerAllowed = true;

    // The callbacks capture this, so the fixture must stay at its address for as long as the
    // server may call them.
    ServerFixture()
    {
        server.events.acceptPeer = [this](const QHostAddress&) { return peerAllowed; };
        server.events.authenticate = [this](const QString& u, const QString& p) {
            return u == user && p == password;
        };
        // filePath leaves any .. in the name as it is, so staying inside the folder depends on the
        // name the server passes in.
        server.events.buildFilePath = [this](const QString& name) { return folder.filePath(name); };
        server.events.storSessionClosed = [this](const QString& path, bool ok) {
            if (ok)
                stored.push_back(path);
        };
        server.events.clientDisconnect = [this](const QHostAddress&) { ++disconnects; };
    }
    // Port 0 lets the system pick a free port; Url and the tests ask Port() for it after the
    // start.
    bool Start() { return server.Start(QHostAddress(QHostAddress::LocalHost), 0); }
    QString Url(const QString& path) const
    {
        return QStringLiteral("ftp://127.0.0.1:%1/%2").arg(server.Port()).arg(path);
    }
};

// curl's exit code for one upload, the event loop running meanwhile.
int Curl(const QStringList& arguments)
{
    QProcess curl;
    curl.start(QStringLiteral("curl"),
               QStringList{QStringLiteral("-sS"), QStringLiteral("--max-time"), QStringLiteral("15")} +
                   arguments);
    // Negative results stay apart from curl's own exit codes: -1 when it did not start, -2 when it
    // had to be killed.
    if (!curl.waitForStarted(5000))
        return -1;
    // curl gives up by itself after 15 seconds, below the 20 of kWaitMs, so the kill is a last
    // resort. QProcess::waitForFinished in this place would block the event loop while curl waits
    // for the server's answers.
    if (!QTest::qWaitFor([&] { return curl.state() == QProcess::NotRunning; }, kWaitMs)) {
        curl.kill();
        curl.waitForFinished(1000);
        return -2;
    }
    return curl.exitCode();
}

bool HaveCurl()
{
    return !QStandardPaths::findExecutable(QStringLiteral("curl")).isEmpty();
}

// The steps share one server and their order matters: a.zip has to be stored before the download
// of it is tried, and peerAllowed goes false last because it shuts out the uploads that follow.
TEST(FtpServer, TakesAnUploadFromCurlAndRefusesWhatItDoesNotOffer)
{
    if (!HaveCurl())
        GTEST_SKIP() << "curl is not installed";
    ServerFixture f;
    ASSERT_TRUE(f.Start());
    QTemporaryDir source;
    const QString local = source.filePath(QStringLiteral("upload.bin"));
    QByteArray content;
    // 7 is odd, so i * 7 modulo 256 runs through all 256 byte values; CR, LF and zero are among
    // them, and a text conversion on the way would show in the comparison.
    for (int i = 0; i < 200000; ++i)
        content.append(static_cast<char>(i * 7));
    ASSERT_TRUE(WriteFile(local, content));
    const QString login = f.user + QLatin1Char(':') + f.password;

    // A plain upload lands whole under its name.
    EXPECT_EQ(
        Curl({QStringLiteral("-u"), login, QStringLiteral("-T"), local, f.Url(QStringLiteral("a.zip"))}), 0);
    EXPECT_EQ(ReadFile(f.folder.filePath(QStringLiteral("a.zip"))), content);

    // A folder in the path: changing into it is refused ...
    EXPECT_NE(
        Curl({QStringLiteral("-u"), login, QStringLiteral("-T"), local, f.Url(QStringLiteral("sub/b.zip"))}),
        0);
    EXPECT_FALSE(QFile::exists(f.folder.filePath(QStringLiteral("b.zip"))));
    // ... and a client that names it in STOR still stores into the one folder.
    EXPECT_EQ(Curl({QStringLiteral("--ftp-method"), QStringLiteral("nocwd"), QStringLiteral("-u"), login,
                    QStringLiteral("-T"), local, f.Url(QStringLiteral("sub/../../c.zip"))}),
              0);
    EXPECT_EQ(ReadFile(f.folder.filePath(QStringLiteral("c.zip"))), content);

    // Downloads, listings and a wrong password are refused; nothing is stored for them.
    const int before = static_cast<int>(f.stored.size());
    EXPECT_NE(Curl({QStringLiteral("-u"), login, QStringLiteral("-o"), source.filePath(QStringLiteral("x")),
                    f.Url(QStringLiteral("a.zip"))}),
              0);
    EXPECT_NE(Curl({QStringLiteral("-u"), login, f.Url(QString())}), 0);
    EXPECT_NE(Curl({QStringLiteral("-u"), f.user + QStringLiteral(":wrong"), QStringLiteral("-T"), local,
                    f.Url(QStringLiteral("d.zip"))}),
              0);
    EXPECT_FALSE(QFile::exists(f.folder.filePath(QStringLiteral("d.zip"))));
    // A peer the owner refuses gets no further than the greeting.
    f.peerAllowed = false;
    EXPECT_NE(
        Curl({QStringLiteral("-u"), login, QStringLiteral("-T"), local, f.Url(QStringLiteral("e.zip"))}), 0);
    EXPECT_FALSE(QFile::exists(f.folder.filePath(QStringLiteral("e.zip"))));
    EXPECT_EQ(static_cast<int>(f.stored.size()), before);
    // curl's exit does not mean that the server has already noticed the closed connection, so the
    // count is waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.server.ClientCount() == 0; }, kWaitMs));
}

TEST(FtpServer, AnUploadLargerThanTheLimitIsDroppedAndNothingIsLeft)
{
    if (!HaveCurl())
        GTEST_SKIP() << "curl is not installed";
    ServerFixture f;
    // The file below has 50000 bytes, fifty times this limit.
    f.server.MaxUploadBytes = 1000;
    ASSERT_TRUE(f.Start());
    QTemporaryDir source;
    const QString local = source.filePath(QStringLiteral("big.bin"));
    ASSERT_TRUE(WriteFile(local, QByteArray(50000, 'x')));
    EXPECT_NE(Curl({QStringLiteral("-u"), f.user + QLatin1Char(':') + f.password, QStringLiteral("-T"), local,
                    f.Url(QStringLiteral("big.bin"))}),
              0);
    EXPECT_TRUE(f.stored.empty());
    // The names StagedUpload gives its staging files start with a dot, so without QDir::Hidden a
    // leftover would not be listed.
    EXPECT_EQ(QDir(f.folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 0)
        << "no partial file stays behind";
}

TEST(FtpServer, ASessionThatNeverLogsInEndsAtTheLoginTimeOutWhateverItSends)
{
    ServerFixture f;
    // The idle limit of an hour lies far beyond kWaitMs, so within the wait only the one-second
    // login limit can end the session.
    f.server.LoginSeconds = 1;
    f.server.IdleSeconds = 3600;
    ASSERT_TRUE(f.Start());
    QTcpSocket idler;
    idler.connectToHost(QHostAddress(QHostAddress::LocalHost), f.server.Port());
    ASSERT_TRUE(QTest::qWaitFor([&] { return idler.state() == QAbstractSocket::ConnectedState; }, kWaitMs));
    // NOOP keeps coming, as it would keep an idle clock going; the session still ends. (Its last reply may
    // be lost to the reset the NOOPs after the close bring about.)
    const bool ended = QTest::qWaitFor(
        [&] {
            // qWaitFor calls this lambda again and again, so the condition itself does the
            // sending: each call that finds the socket connected adds another NOOP.
            if (idler.state() == QAbstractSocket::ConnectedState)
                idler.write("NOOP\r\n");
            idler.readAll();
            return idler.state() == QAbstractSocket::UnconnectedState && f.server.ClientCount() == 0;
        },
        kWaitMs);
    EXPECT_TRUE(ended) << "the session is still open";
}

TEST(FtpServer, AnUploadToANameWhereALinkStandsIsRefusedAndTheLinkTargetKept)
{
    if (!HaveCurl())
        GTEST_SKIP() << "curl is not installed";
    ServerFixture f;
    ASSERT_TRUE(f.Start());
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("precious.txt"));
    ASSERT_TRUE(WriteFile(target, "precious"));
    QTemporaryDir source;
    const QString local = source.filePath(QStringLiteral("upload.bin"));
    ASSERT_TRUE(WriteFile(local, "uploaded"));
    const QString login = f.user + QLatin1Char(':') + f.password;
    // The two links fail in different ways if they are followed: the first would have its target
    // overwritten, the second would have new.txt created in the other folder.
    const struct {
        const char* name;
        QString pointsTo;
    } cases[] = {
        {"linked.zip", target},                                          // to a file
        {"dangling.zip", elsewhere.filePath(QStringLiteral("new.txt"))}, // to a file not there yet
    };
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        ASSERT_TRUE(QFile::link(c.pointsTo, f.folder.filePath(name))) << c.name;
        EXPECT_NE(Curl({QStringLiteral("-u"), login, QStringLiteral("-T"), local, f.Url(name)}), 0) << c.name;
        // The entry must still be the same link, neither removed nor replaced by the uploaded
        // file.
        EXPECT_EQ(QFileInfo(f.folder.filePath(name)).symLinkTarget(), c.pointsTo) << c.name;
    }
    EXPECT_EQ(ReadFile(target), "precious");
    EXPECT_FALSE(QFile::exists(elsewhere.filePath(QStringLiteral("new.txt"))));
    EXPECT_TRUE(f.stored.empty());
}

// A control session typed by hand, so that the test can act between the server's replies.
struct HandSession {
    QTcpSocket control;
    // Text received since the last Send. Await adds to it without clearing, so a second Await can
    // still find a reply that arrived together with an earlier one.
    QByteArray said;

    // The greeting can only come over an established connection, so there is no separate wait for
    // the connected state.
    bool Connect(std::uint16_t port)
    {
        control.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
        return Await("220");
    }
    // Waits for a reply line that starts with `code`.
    bool Await(const QByteArray& code)
    {
        return QTest::qWaitFor(
            [&] {
                // A reply may arrive in pieces, so they are joined before the search. The code
                // must stand at the very start or right after a newline; the same digits inside a
                // line do not match.
                said += control.readAll();
                return said.startsWith(code) || said.contains("\n" + code);
            },
            kWaitMs);
    }
    bool Send(const QByteArray& line, const QByteArray& code)
    {
        // Cleared before the command goes out, so that an earlier reply with the same code cannot
        // satisfy this wait.
        said.clear();
        control.write(line + "\r\n");
        return Await(code);
    }
    // The port of a 229 reply.
    int PassivePort() const
    {
        // In "(|||50001|)" the digits start 4 characters after from, and to - from - 4 is 5, which
        // cuts out 50001. A missing marker gives 0.
        const qsizetype from = said.indexOf("(|||");
        const qsizetype to = said.indexOf("|)", from);
        return from < 0 || to < 0 ? 0 : said.mid(from + 4, to - from - 4).toInt();
    }
};

// A link planted at the name while the file comes in is not written through or replaced at the end.
TEST(FtpServer, ALinkPlantedDuringTheUploadIsRefusedAtItsEnd)
{
    ServerFixture f;
    ASSERT_TRUE(f.Start());
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("precious.txt"));
    ASSERT_TRUE(WriteFile(target, "precious"));
    HandSession s;
    ASSERT_TRUE(s.Connect(f.server.Port()));
    ASSERT_TRUE(s.Send("USER " + f.user.toLatin1(), "331"));
    ASSERT_TRUE(s.Send("PASS " + f.password.toLatin1(), "230"));
    ASSERT_TRUE(s.Send("TYPE I", "200"));
    // The passive port has to be asked for first: the data connection goes to it, and STOR then
    // uses that connection.
    ASSERT_TRUE(s.Send("EPSV", "229"));
    QTcpSocket data;
    data.connectToHost(QHostAddress(QHostAddress::LocalHost), static_cast<quint16>(s.PassivePort()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return data.state() == QAbstractSocket::ConnectedState; }, kWaitMs));
    ASSERT_TRUE(s.Send("STOR late.zip", "150"));
    data.write("first half ");
    ASSERT_TRUE(data.waitForBytesWritten(kWaitMs));
    const QString name = f.folder.filePath(QStringLiteral("late.zip"));
    // The 150 reply has come by now, so the server accepted the name while it was still free; only
    // a check at the end of the upload can notice this link.
    ASSERT_TRUE(QFile::link(target, name));
    data.write("second half");
    // In FTP's stream mode the closing of the data connection marks the end of the file, so this
    // is what makes the server finish the upload.
    data.disconnectFromHost();
    ASSERT_TRUE(s.Await("451")) << s.said.toStdString();
    EXPECT_EQ(QFileInfo(name).symLinkTarget(), target);
    EXPECT_EQ(ReadFile(target), "precious");
    EXPECT_TRUE(f.stored.empty());
    // The one entry is the planted link itself, since QDir::Files also lists links to files.
    EXPECT_EQ(QDir(f.folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1)
        << "no staging file stays";
}

// The client's requests in the order the main window makes them.
struct UploadRun {
    TFtpClient client;
    std::vector<std::pair<int, int>> done; // status code, error
    // Set by an error or by the end of QUIT, so it tells that the chain is over, not that it went
    // well.
    bool finished = false;

    // Sets up the connection data and the chain; nothing is sent before Run. The callback captures
    // this, so the object must not move while requests are running.
    explicit UploadRun(std::uint16_t port, const QString& user, const QString& password, const QString& file)
    {
        client.HostName = QStringLiteral("127.0.0.1");
        client.Port = port;
        client.LocalAddress = QStringLiteral("127.0.0.1");
        client.LocalFileName = file;
        client.requestDone = [this, user, password](TFtpClient::Request r, int error) {
            // Recorded before the error check, so a failed request is the last entry in done.
            done.emplace_back(client.StatusCode(), error);
            if (error != 0 || r == TFtpClient::ftpQuit) {
                finished = true;
                return;
            }
            switch (r) {
            case TFtpClient::ftpOpen:
                client.UserName = user;
                client.UserAsync();
                break;
            case TFtpClient::ftpUser:
                client.PassWord = password;
                client.PassAsync();
                break;
            case TFtpClient::ftpPass:
                client.PutAsync();
                break;
            // In this chain the finished upload arrives here, as the end of QUIT has already
            // returned above.
            default:
                client.QuitAsync();
                break;
            }
        };
    }
    // False when the open cannot be started or the chain outlasts kWaitMs. A refused login still
    // gives true, so callers have to look at done.
    bool Run()
    {
        return client.OpenAsync() && QTest::qWaitFor([this] { return finished; }, kWaitMs);
    }
};

TEST(FtpClient, UploadsToOurServerAndReportsARefusedLogin)
{
    ServerFixture f;
    ASSERT_TRUE(f.Start());
    QTemporaryDir source;
    const QString local = source.filePath(QStringLiteral("PrimaryRoute.lst"));
    ASSERT_TRUE(WriteFile(local, "$PVRKR,route\r\n"));

    UploadRun ok(f.server.Port(), f.user, f.password, local);
    ASSERT_TRUE(ok.Run());
    // One pair for each request in order: open, user, password, upload and quit.
    const std::vector<std::pair<int, int>> expected{{220, 0}, {331, 0}, {230, 0}, {226, 0}, {221, 0}};
    EXPECT_EQ(ok.done, expected);
    EXPECT_EQ(ReadFile(f.folder.filePath(QStringLiteral("PrimaryRoute.lst"))), "$PVRKR,route\r\n");

    UploadRun refused(f.server.Port(), f.user, QStringLiteral("wrong"), local);
    ASSERT_TRUE(refused.Run());
    // Open and user succeed and the password fails, which ends the chain before any upload or
    // QUIT.
    ASSERT_EQ(refused.done.size(), 3u);
    EXPECT_EQ(refused.done.back(), std::make_pair(530, 530));

    // Nothing listens: the open fails with a socket error.
    const std::uint16_t port = f.server.Port();
    f.server.Stop();
    UploadRun nobody(port, f.user, f.password, local);
    ASSERT_TRUE(nobody.Run());
    // The failed open is the only entry, as no request follows an error.
    ASSERT_EQ(nobody.done.size(), 1u);
    EXPECT_EQ(nobody.done[0].second, kFtpSocketError);
}

TEST(FtpClient, UploadsToAReferenceServer)
{
    // Importing the module in a separate run tells a missing package, which skips the test, from a
    // server that fails later, which fails it.
    QProcess probe;
    probe.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"), QStringLiteral("import pyftpdlib")});
    if (!probe.waitForFinished(10000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        GTEST_SKIP() << "python3-pyftpdlib is not installed";

    QTemporaryDir served;
    const QString user = RandomText();
    const QString password = RandomText();
    // The server ends itself after a minute whatever happens to the test.
    const QString script = QStringLiteral("import signal, sys\n"
                                          "from pyftpdlib.authorizers import DummyAuthorizer\n"
                                          "from pyftpdlib.handlers import FTPHandler\n"
                                          "from pyftpdlib.servers import FTPServer\n"
                                          "signal.alarm(60)\n"
                                          "a = DummyAuthorizer(); a.add_user(sys.argv[2], "
                                          "sys.stdin.readline().strip(), sys.argv[1], perm='elw')\n"
                                          "FTPHandler.authorizer = a\n"
                                          "s = FTPServer(('127.0.0.1', 0), FTPHandler)\n"
                                          "print(s.socket.getsockname()[1], flush=True)\n"
                                          "s.serve_forever()\n");
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, served.path(), user});
    ASSERT_TRUE(python.waitForStarted(5000));
    // The password goes in through standard input and so stays out of the process's argument list.
    // The script reads this line before it opens its port, so waiting for the port first would
    // hang.
    python.write(password.toLatin1() + '\n');
    ASSERT_TRUE(QTest::qWaitFor([&] { return python.canReadLine(); }, kWaitMs));
    // The script binds to port 0 and prints the port it was given, so this line also tells that
    // the server's socket exists.
    const int port = python.readLine().trimmed().toInt();
    ASSERT_GT(port, 0);

    QTemporaryDir source;
    const QString local = source.filePath(QStringLiteral("TransferData.zip"));
    QByteArray content(70000, '\0');
    // A period of 251 does not divide block sizes that are powers of two, so a lost or swapped
    // block would change the content.
    for (int i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i % 251);
    ASSERT_TRUE(WriteFile(local, content));
    UploadRun run(static_cast<std::uint16_t>(port), user, password, local);
    ASSERT_TRUE(run.Run());
    ASSERT_EQ(run.done.size(), 5u);
    EXPECT_EQ(run.done[3], std::make_pair(226, 0));
    EXPECT_EQ(ReadFile(QDir(served.path()).filePath(QStringLiteral("TransferData.zip"))), content);
    // serve_forever does not return by itself, so the process is ended here instead of running on
    // until its alarm.
    python.kill();
    python.waitForFinished(5000);
}

} // namespace
