// The control connection's text: commands, replies, passive-mode ports, names a client may store under.
#include "platform/ftp/FtpProtocol.h"

#include <gtest/gtest.h>

// Pins the text handling of an FTP control connection: splitting a command line, taking replies
// out of a growing buffer, reading and writing passive-mode ports, and cutting a client's path
// down to a storable name. The cases need no socket, and a failing table row prints its input.
TEST(FtpProtocol, CommandLinesSplitIntoVerbAndArgument)
{
    // The verb comes back in capitals while the argument keeps its case and inner spaces. A
    // seven-letter verb, a digit in the verb or a leading space leaves both empty.
    const struct {
        QByteArray line;
        QByteArray verb;
        QByteArray argument;
    } cases[] = {
        {"USER station", "USER", "station"},
        {"stor Transfer Data.zip", "STOR", "Transfer Data.zip"},
        {"PASV", "PASV", ""},
        {"QUIT ", "QUIT", ""},
        {"", "", ""},
        {"TOOLONG x", "", ""},
        {"US3R x", "", ""},
        {" USER x", "", ""},
    };
    for (const auto& c : cases) {
        const FtpCommand command = ParseFtpCommand(c.line);
        EXPECT_EQ(command.verb, c.verb) << c.line.constData();
        EXPECT_EQ(command.argument, c.argument) << c.line.constData();
    }
}

TEST(FtpProtocol, RepliesAreTakenWholeIncludingMultiLineOnes)
{
    // The second line repeats the code with a dash, so only 220 followed by a space ends the
    // reply. That last line closes with a bare LF, which must do as well.
    QByteArray buffer = "220-Welcome\r\n220-second line\n220 ready\r\n331 Password";
    int code = 0;
    QByteArray text;
    ASSERT_TRUE(TakeFtpReply(buffer, code, text));
    EXPECT_EQ(code, 220);
    EXPECT_EQ(text, "220-Welcome\n220-second line\n220 ready");
    EXPECT_FALSE(TakeFtpReply(buffer, code, text)) << "the 331 line has not ended";
    buffer += " required.\r\n";
    ASSERT_TRUE(TakeFtpReply(buffer, code, text));
    EXPECT_EQ(code, 331);
    EXPECT_TRUE(buffer.isEmpty());

    // An unfinished multi-line reply waits; a line without a code gives 0.
    buffer = "211-Features\r\n EPSV\r\n";
    EXPECT_FALSE(TakeFtpReply(buffer, code, text));
    buffer = "garbage\r\n";
    ASSERT_TRUE(TakeFtpReply(buffer, code, text));
    EXPECT_EQ(code, 0);
}

TEST(FtpProtocol, PassivePortsAreReadFromBothReplyForms)
{
    // A 227 port is the high byte times 256 plus the low byte, so 195,80 is 50000. Port 0 marks a
    // reply that gives no usable port, such as a field over 255 or five fields instead of six.
    const struct {
        int code;
        QByteArray text;
        unsigned port;
    } cases[] = {
        {227, "227 Entering Passive Mode (127,0,0,1,195,80).", 195 * 256 + 80},
        {227, "227 Entering Passive Mode (10,0,0,2,0,21)", 21},
        {229, "229 Entering Extended Passive Mode (|||50001|).", 50001},
        {229, "229 Entering Extended Passive Mode (!!!6000!)", 6000},
        {227, "227 Entering Passive Mode (127,0,0,1,256,1).", 0},
        {227, "227 Entering Passive Mode (127,0,0,1,1).", 0},
        {229, "229 Entering Extended Passive Mode (|||70000|).", 0},
        {229, "229 (|||0|)", 0},
        {200, "200 (127,0,0,1,1,1)", 0},
        {227, "227 no brackets", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FtpPassivePort(c.code, c.text), c.port) << c.text.constData();
    // The dots of the address turn into commas, and 50001 splits into 195 * 256 + 81.
    EXPECT_EQ(FtpPassiveReply(QStringLiteral("127.0.0.10"), 50001),
              "227 Entering Passive Mode (127,0,0,10,195,81).");
}

TEST(FtpProtocol, UploadNamesCannotLeaveTheFolder)
{
    // Slashes of both kinds cut off the folder part; an empty name means that the argument is
    // refused.
    const struct {
        QByteArray argument;
        QString name;
    } cases[] = {
        {"TransferData.zip", QStringLiteral("TransferData.zip")},
        {"sub/dir/PrimaryRoute.lst", QStringLiteral("PrimaryRoute.lst")},
        {"..\\..\\etc\\passwd", QStringLiteral("passwd")},
        {"../", QString()},
        {"..", QString()},
        {".", QString()},
        {"", QString()},
        {"C:autoexec.bat", QString()},
        {"bad\x01name", QString()},
        {QByteArray(129, 'a'), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FtpUploadName(c.argument), c.name) << c.argument.constData();
}
