// The transport settings: defaults, both document forms chosen by the chart kit version, settings that
// round-trip through the configuration file, and damaged files that load as the defaults without harm.
#include "weatherdl/WeatherDLConfig.h"
#include "devtools/testsupport/TestSupport.h"
#include "senc/SdkVersions.h"
#include "weatherdl/DCAMControl.h"
#include "weatherdl/WeatherDLFiles.h"
#include "weatherdl/tests/WeatherConfigDocuments.h"
#include "xmlbinding/WeatherConfiguration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using weatherdltest::FlatDocument;
using weatherdltest::GroupedDocument;
using weatherdltest::KitVersion;

// Every member in one text, so that two records compare at a glance.
std::string Dump(const WeatherDLConfig& c)
{
    // The bars keep neighbours apart: without them 1 followed by 23 would read like 12 followed by
    // 3. Two pairs of flags go without a bar because each flag prints as a single 0 or 1.
    // ConfigLoaded and ConfigDocument are left out on purpose of comparison, so a loaded record
    // can equal a fresh one. A new setting has to be added here, or the round-trip tests will not
    // notice its loss.
    std::ostringstream s;
    s << c.ProtocolType << '|' << c.Host << '|' << c.Timeout << '|' << c.AttachmentSize << '|'
      << c.HttpAutoSendReceive << c.EnableBreakRecovery << '|' << c.HTTPProxyType << '|' << c.HTTPProxyServer
      << '|' << c.HTTPProxyPort << '|' << c.HTTPProxyAuthType << '|' << c.HTTPProxyUser << '|'
      << c.HTTPProxyPassword << '|' << c.SmtpAutoSendReceive << '|' << c.POP3CheckReplyInterval << '|'
      << c.ReplyToAddress << '|' << c.SMTPServerName << '|' << c.SMTPServerPort << '|' << c.SMTPUserName
      << '|' << c.SMTPPassword << '|' << c.POP3ServerName << '|' << c.POP3ServerPort << '|' << c.POP3UserName
      << '|' << c.POP3Password << '|' << c.SendPath << '|' << c.ReceivePath << '|' << c.FldRmAftDwnld
      << c.FileRmAftDwnld << '|' << c.HttpHost << '|' << c.HttpCheckReplyInterval << '|' << c.SmtpMailAddress
      << '|' << c.SmtpTimeout << '|' << c.SmtpAttachmentSize << '|' << c.MapiMailAddress << '|'
      << c.MapiAttachmentSize << '|' << c.MapiCheckReplyInterval << '|' << c.FolderAttachmentSize << '|'
      << c.FileAttachmentSize;
    return s.str();
}

// Ties a chart kit version to a document of the form that version reads. The document is a
// function pointer, so its text is built only when a test calls it.
struct Form {
    const char* name;
    int version;
    std::string (*document)();
};
// 404 and 405 are neighbours on either side of kGroupedConfigVersion, so a limit that moved by one
// would show.
const Form kForms[] = {{"flat", 404, FlatDocument}, {"grouped", 405, GroupedDocument}};

// Writes the bytes without any conversion, which SaveTextFileUtf16 would not do, so a test can
// make damaged files; an empty array makes a file of length zero. The QFile closes when the
// function returns, so the bytes are on disk before the caller loads them.
QString WriteFile(const testsupport::TempProgramFolder& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = folder.file(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

TEST(WeatherDLConfig, NewRecordHoldsTheDefaultsAndNoCredentials)
{
    // Nothing is loaded here, so the values come from the record itself. They also matter to the
    // loaders: a field that is absent or refused leaves exactly these values standing.
    WeatherDLConfig c;
    EXPECT_EQ(c.HTTPProxyPort, 3128);
    EXPECT_EQ(c.SMTPServerPort, 25);
    EXPECT_EQ(c.POP3ServerPort, 110);
    EXPECT_EQ(c.Timeout, 30);
    EXPECT_EQ(c.SmtpTimeout, 30);
    for (int size : {c.AttachmentSize, c.SmtpAttachmentSize, c.MapiAttachmentSize, c.FolderAttachmentSize,
                     c.FileAttachmentSize})
        EXPECT_EQ(size, 1000);
    EXPECT_EQ(c.POP3CheckReplyInterval, 5);
    EXPECT_EQ(c.MapiCheckReplyInterval, 5);
    EXPECT_EQ(c.HttpCheckReplyInterval, 20);
    EXPECT_EQ(c.HTTPProxyType, 0);
    EXPECT_EQ(c.HTTPProxyAuthType, 2);
    EXPECT_EQ(c.ProtocolType, 1);
    EXPECT_EQ(c.Host, 1);
    EXPECT_TRUE(c.HttpAutoSendReceive && c.EnableBreakRecovery && c.SmtpAutoSendReceive && c.FldRmAftDwnld &&
                c.FileRmAftDwnld);
    EXPECT_FALSE(c.ConfigLoaded);
    EXPECT_EQ(c.ConfigDocument, nullptr);
    // Only the path is compared, which leaves the server part of the default address free to
    // change.
    EXPECT_NE(c.HttpHost.find("/datacenterx/DataCenter.asmx"), std::string::npos);
    for (const std::string* secret : {&c.HTTPProxyUser, &c.HTTPProxyPassword, &c.SMTPUserName,
                                      &c.SMTPPassword, &c.POP3UserName, &c.POP3Password})
        EXPECT_TRUE(secret->empty()) << "no built-in credentials";
}

// Settings the weather window and the operator change travel through the file and come back the same.
TEST(WeatherDLConfig, SettingsRoundTripThroughBothForms)
{
    // Each edit runs on a record that was just loaded and moves values away from the defaults. A
    // member that got lost on the way would come back as its default and show in the dump.
    const struct Case {
        const char* name;
        bool flat, grouped; // which forms carry every member the case changes
        std::function<void(WeatherDLConfig&)> edit;
    } cases[] = {
        {"manual proxy with login", true, true,
         [](WeatherDLConfig& c) {
             c.HTTPProxyType = 3;
             c.HTTPProxyServer = "proxy.ship.lan";
             c.HTTPProxyPort = 8080;
             c.HTTPProxyAuthType = 1;
             // Values are stored as they are: markup characters and one kind of quote come back unchanged
             // (a value cannot hold both kinds of quote without a reference).
             c.HTTPProxyUser = "bridge's";
             // Holds a carriage return and a line feed besides the markup characters. Ordinary XML
             // attribute normalisation would turn the line break into a space, so this value shows
             // that the program's own reader and writer leave it alone. The apostrophe is in the
             // user name and the double quote is here, so neither value has both.
             c.HTTPProxyPassword = "p&ss<w>\r\n\"rd";
         }},
        {"e-mail with mail servers", true, true,
         [](WeatherDLConfig& c) {
             // The flat document lists 5 as its e-mail item. The ports 587 and 995 differ from the
             // defaults 25 and 110 and from each other, so swapped servers would show as well.
             c.ProtocolType = 5;
             c.SmtpAutoSendReceive = false;
             c.POP3CheckReplyInterval = 15;
             c.ReplyToAddress = "master@vessel.example";
             c.SMTPServerName = "smtp.vessel.example";
             c.SMTPServerPort = 587;
             c.SMTPUserName = "master";
             c.SMTPPassword = "mail secret";
             c.POP3ServerName = "pop.vessel.example";
             c.POP3ServerPort = 995;
             c.POP3UserName = "master";
             c.POP3Password = "other secret";
         }},
        {"zero time-out and flags off", true, true,
         [](WeatherDLConfig& c) {
             // Zero and false are real settings and must not be mistaken for a missing value. A
             // time-out of 0 survives the load, while -1 is refused. In the grouped form the same
             // member travels as HttpTimeout.
             c.Timeout = 0;
             c.HttpAutoSendReceive = false;
             c.EnableBreakRecovery = false;
             c.HTTPProxyType = 1;
             c.HTTPProxyPort = 0;
         }},
        {"exchange folders with spaces and accents", true, true,
         [](WeatherDLConfig& c) {
             c.SendPath = "C:\\Exchange Files\\Out";
             // Each escape ends by itself, since neither t nor a space is a hexadecimal digit. The
             // byte E9 becomes the UTF-16 unit 00E9 in the file and has to come back as the one
             // byte E9.
             c.ReceivePath = "/var/weather/\xe9t\xe9 in"; // Windows-1252 text
         }},
        {"flat region, attachment and removal flags", true, false,
         [](WeatherDLConfig& c) {
             // The grouped document has no field for these members, so under version 405 the
             // changes would be lost on saving and the case is not run there.
             c.Host = 3;
             c.AttachmentSize = 0;
             c.FldRmAftDwnld = false;
             c.FileRmAftDwnld = false;
         }},
        {"grouped web service, mail and sizes", false, true,
         [](WeatherDLConfig& c) {
             // The four sizes 250, 251, 252 and 500 are all different, so a value written to or
             // read from the wrong group cannot go unnoticed.
             c.HttpHost = "http://127.0.0.1:9000/datacenterx/DataCenter.asmx";
             c.HttpCheckReplyInterval = 60;
             c.SmtpMailAddress = "centre@example.org";
             c.SmtpTimeout = 45;
             c.SmtpAttachmentSize = 250;
             c.MapiMailAddress = "mapi@example.org";
             c.MapiAttachmentSize = 251;
             c.MapiCheckReplyInterval = 9;
             c.FolderAttachmentSize = 252;
             c.FileAttachmentSize = 500;
         }},
    };
    for (const Form& form : kForms) {
        // Has to be set before the load and stay until after the second load, because loading and
        // saving each consult the version.
        KitVersion kit(form.version);
        for (const Case& k : cases) {
            // Picks the flag that belongs to the form: 404 asks flat, 405 asks grouped. Of the six
            // cases each form therefore runs five.
            if (!(form.version < kGroupedConfigVersion ? k.flat : k.grouped))
                continue;
            SCOPED_TRACE(std::string(form.name) + ": " + k.name);
            testsupport::TempProgramFolder folder;
            const QString path = folder.file(QStringLiteral("configuration.xml"));
            // The file has to exist with the form's full text first, since the load takes from it
            // the unknown fields that the end of the loop looks for.
            ASSERT_TRUE(SaveTextFileUtf16(path, form.document()));
            WeatherDLConfig edited;
            ASSERT_TRUE(edited.LoadFromFile(path));
            // The edit comes after the load, because loading starts again from the defaults and
            // would wipe out earlier changes.
            k.edit(edited);
            ASSERT_TRUE(edited.SaveToFile(path));
            WeatherDLConfig back;
            ASSERT_TRUE(back.LoadFromFile(path));
            EXPECT_TRUE(back.ConfigLoaded);
            // The whole record is compared, not just the edited members, so a side effect on some
            // other setting fails the test too.
            EXPECT_EQ(Dump(back), Dump(edited));
            // What the program does not model is carried through.
            std::string text;
            // Turns the UTF-16 file back into 8-bit text, in which the searches below can work.
            ASSERT_TRUE(LoadTextFile(path, text));
            // The carriage return is not in the source document as written above, so the match
            // shows that the line was written anew and yet kept its ID, caption and value.
            EXPECT_NE(text.find("<field ID=\"Unknown\" caption=\"Kept\" value=\"as it was\"/>\r\n"),
                      std::string::npos);
            // In the source this item is followed directly by another item or by the end tag.
            // Finding a line break after it shows that items survive and get lines of their own.
            EXPECT_NE(text.find("<item ID=\"1\" caption=\"Internet\" value=\"1\"/>\r\n"), std::string::npos);
        }
    }
}

// The version alone picks the form, for loading and saving alike.
TEST(WeatherDLConfig, ChartKitVersionPicksTheForm)
{
    // An unknown version counts as flat. The pair 404 and 405 marks the limit, and 500 shows that
    // later versions stay grouped.
    const struct {
        int version;
        bool grouped;
    } cases[] = {{kUnknownChartKitVersion, false}, {404, false}, {405, true}, {500, true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.version);
        KitVersion kit(k.version);
        WeatherDLConfig c;
        // The flat text is used for the grouped versions too. It still parses, so the result
        // depends on the version and not on what the document looks like.
        ASSERT_TRUE(c.LoadFromXml(FlatDocument()));
        // The flat document's top-level Host and Timeout count only for the flat form.
        c.Host = 2;
        std::string text;
        ASSERT_TRUE(c.SaveToXml(text));
        // Searching backwards from position 0 can match only at position 0, so this tests for a
        // prefix. Grouped output starts with the root element, flat output with the XML
        // declaration.
        EXPECT_EQ(text.rfind("<Saved_Configuration", 0) == 0, k.grouped) << text.substr(0, 80);
        // Under a grouped version Host is just another field the program does not model, so the
        // new value 2 never reaches the text.
        EXPECT_EQ(text.find("<field ID=\"Host\" caption=\"Server\" value=\"2\"/>") != std::string::npos,
                  !k.grouped);
    }
}

TEST(WeatherDLConfig, SavedTextIsReflowedAndStable)
{
    for (const Form& form : kForms) {
        SCOPED_TRACE(form.name);
        KitVersion kit(form.version);
        WeatherDLConfig c;
        ASSERT_TRUE(c.LoadFromXml(form.document()));
        c.HTTPProxyPort = 3128;
        c.Timeout = -1; // written as it stands, refused on the next load
        c.HttpAutoSendReceive = false;
        std::string first, second;
        // Both saves come from one record with no load between them. If saving altered the held
        // document, say by adding line breaks to it, the second text would differ.
        ASSERT_TRUE(c.SaveToXml(first));
        ASSERT_TRUE(c.SaveToXml(second));
        EXPECT_EQ(first, second);
        // The flat form has the declaration, a carriage return with line feed, one more line feed
        // and then the root. The comment that stood between declaration and root in the source is
        // gone. The grouped form has no declaration at all.
        if (form.version < kGroupedConfigVersion)
            EXPECT_EQ(first.rfind("<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"no\"?>\r\n\n"
                                  "<Saved_Configuration>\r\n",
                                  0),
                      0u);
        else
            EXPECT_EQ(first.rfind("<Saved_Configuration>\r\n", 0), 0u);
        // The end tag has 22 characters and the line break 2, which makes 24.
        EXPECT_EQ(first.substr(first.size() - 24), "</Saved_Configuration>\r\n");
        EXPECT_EQ(first.find("></field>"), std::string::npos)
            << "fields without items are empty-element tags";
        EXPECT_NE(first.find("value=\"3128\"/>\r\n"), std::string::npos);
        // Flags must be written in lower case, because the loader takes a value such as True for
        // false.
        EXPECT_NE(first.find("value=\"false\"/>\r\n"), std::string::npos);
        EXPECT_NE(first.find("value=\"-1\"/>\r\n"), std::string::npos);
        EXPECT_NE(first.find("</field>\r\n"), std::string::npos) << "a field with items keeps its end tag";
        WeatherDLConfig back;
        // Loading is where values are checked; saving passes -1 through. The flag that was
        // switched off has to survive even though the time-out beside it is refused.
        ASSERT_TRUE(back.LoadFromXml(first));
        EXPECT_EQ(back.Timeout, 30) << "-1 is refused and leaves the default";
        EXPECT_FALSE(back.HttpAutoSendReceive);
    }
}

// Field values the loaders take or refuse, and fields out of place.
TEST(WeatherDLConfig, GroupedLoaderAcceptsOnlyWhatItsTableSays)
{
    KitVersion kit(405);
    // Puts one text at the top level and the other inside HTTPGroup. The group carries empty
    // caption and filter attributes because a group without a filter makes the whole document
    // fail.
    const auto doc = [](const std::string& top, const std::string& http) {
        return "<Saved_Configuration>" + top + "<group ID=\"HTTPGroup\" caption=\"\" filter=\"\">" + http +
               "</group></Saved_Configuration>";
    };
    // A null value leaves the attribute out, while an empty string writes an empty one. The loader
    // tells them apart: a missing value keeps the default, an empty one makes a flag false and a
    // host empty.
    const auto field = [](const char* id, const char* value) {
        return std::string("<field ID=\"") + id + "\" caption=\"\"" +
               (value ? std::string(" value=\"") + value + "\"" : std::string()) + "/>";
    };
    const struct {
        // Where the name and the text differ, the text decides: the case named for -1 in fact
        // gives HTTPProxyAuthType the value 0, which is refused and leaves 2, while port 0 is
        // taken.
        const char* name;
        // A number beyond 32 bits has to be refused, not cut down: 99999999999 cut to 32 bits
        // would be 1215752191, a positive value that looks acceptable. Place matters as much as
        // value. HttpHost at the top level is ignored, and a credentials group ahead of the proxy
        // group costs the server name in the later group as well as the user.
        std::string text;
        // A refused value shows as the member's default, for example ProtocolType 1 or
        // HTTPProxyAuthType 2.
        std::function<bool(const WeatherDLConfig&)> check;
    } cases[] = {
        {"time-out 45", doc(field("ProtocolType", "1"), field("HttpTimeout", "45")),
         [](const WeatherDLConfig& c) { return c.Timeout == 45 && c.ProtocolType == 1; }},
        {"protocol 0 refused", doc(field("ProtocolType", "0"), field("HttpTimeout", "1")),
         [](const WeatherDLConfig& c) { return c.ProtocolType == 1; }},
        {"protocol -3 refused", doc(field("ProtocolType", "-3"), field("HttpTimeout", "1")),
         [](const WeatherDLConfig& c) { return c.ProtocolType == 1; }},
        {"protocol abc refused", doc(field("ProtocolType", "abc"), field("HttpTimeout", "1")),
         [](const WeatherDLConfig& c) { return c.ProtocolType == 1; }},
        {"protocol beyond 32 bits refused",
         doc(field("ProtocolType", "99999999999"), field("HttpTimeout", "1")),
         [](const WeatherDLConfig& c) { return c.ProtocolType == 1; }},
        {"protocol 5", doc(field("ProtocolType", "5"), field("HttpTimeout", "1")),
         [](const WeatherDLConfig& c) { return c.ProtocolType == 5; }},
        {"port 0 taken, -1 refused",
         doc(field("ProtocolType", "1"),
             field("HTTPProxyType", "3") + "<group ID=\"HTTPProxy\" caption=\"\" filter=\"\">" +
                 field("HTTPProxyPort", "0") + field("HTTPProxyAuthType", "0") + "</group>"),
         [](const WeatherDLConfig& c) { return c.HTTPProxyPort == 0 && c.HTTPProxyAuthType == 2; }},
        {"flags: True, 1, empty are false; no value keeps true",
         doc(field("ProtocolType", "1"),
             field("HttpAutoSendReceive", "True") + field("EnableBreakRecovery", nullptr)),
         [](const WeatherDLConfig& c) { return !c.HttpAutoSendReceive && c.EnableBreakRecovery; }},
        {"empty host", doc(field("ProtocolType", "1"), field("HttpHost", "")),
         [](const WeatherDLConfig& c) { return c.HttpHost.empty(); }},
        {"mail time-out in the HTTP group ignored", doc(field("HttpHost", "x"), field("SmtpTimeout", "99")),
         [](const WeatherDLConfig& c) { return c.SmtpTimeout == 30 && c.HttpHost == kDataCentreWebService; }},
        {"credentials before the proxy group give nothing",
         doc(field("ProtocolType", "1"),
             field("HTTPProxyType", "3") + "<group ID=\"HTTPProxyCredentials\" caption=\"\" filter=\"\">" +
                 field("HTTPProxyUser", "u") + "</group><group ID=\"HTTPProxy\" caption=\"\" filter=\"\">" +
                 field("HTTPProxyServer", "s") + "</group>"),
         [](const WeatherDLConfig& c) { return c.HTTPProxyUser.empty() && c.HTTPProxyServer.empty(); }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        WeatherDLConfig c;
        // The load succeeds even where a value is refused or a field is out of place, since that
        // costs only the setting concerned and not the document.
        ASSERT_TRUE(c.LoadFromXml(k.text)) << k.text;
        EXPECT_TRUE(k.check(c));
    }
}

// Damaged files give the defaults and no document; a missing or empty file leaves the record alone.
TEST(WeatherDLConfig, DamagedFilesLoadAsNothing)
{
    const struct {
        const char* name;
        // Two of the texts hold a complete ProtocolType of 5 before the damage, so a loader that
        // kept what it had read so far would show 5 instead of the default 1. The odd UTF-16 case
        // needs its length spelled out because of the zero bytes: the five bytes are the mark, one
        // whole character and half of another, which leaves a lone opening bracket for the parser.
        QByteArray bytes;
        bool fileReadable; // the text reaches the parser, which refuses it
    } cases[] = {
        {"not xml", QByteArray("this is no configuration"), true},
        {"cut short",
         QByteArray("<Saved_Configuration><field ID=\"ProtocolType\" caption=\"\" value=\"5\"/><gro"), true},
        {"other root", QByteArray("<Weather_File_Info/>"), true},
        {"group without filter",
         QByteArray(
             "<Saved_Configuration><field ID=\"ProtocolType\" caption=\"\" value=\"5\"/>"
             "<group ID=\"HTTPGroup\" caption=\"\"><field ID=\"HttpTimeout\" caption=\"\" value=\"9\"/>"
             "</group></Saved_Configuration>"),
         true},
        {"entity bomb",
         QByteArray("<!DOCTYPE a [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]><Saved_Configuration/>"),
         true},
        {"odd UTF-16", QByteArray("\xff\xfe<\0S\0", 5), true},
        {"empty", QByteArray(), false},
    };
    for (const Form& form : kForms) {
        KitVersion kit(form.version);
        for (const auto& k : cases) {
            SCOPED_TRACE(std::string(form.name) + ": " + k.name);
            testsupport::TempProgramFolder folder;
            WeatherDLConfig c;
            // Starts from a good load so that there is a document and a record to lose.
            ASSERT_TRUE(c.LoadFromXml(form.document()));
            c.Timeout = 77; // a value of the good load, gone after a load that parses nothing
            const QString path = WriteFile(folder, QStringLiteral("configuration.xml"), k.bytes);
            EXPECT_FALSE(c.LoadFromFile(path));
            EXPECT_FALSE(c.ConfigLoaded);
            if (k.fileReadable) {
                EXPECT_EQ(c.ConfigDocument, nullptr);
                EXPECT_EQ(Dump(c), Dump(WeatherDLConfig()));
                // Without a document there is nothing to write the settings into, so saving fails
                // and must leave the caller's string as it was.
                std::string text = "untouched";
                EXPECT_FALSE(c.SaveToXml(text));
                EXPECT_EQ(text, "untouched");
            } else {
                // An empty file does not reach the parser, so the earlier document and the value
                // 77 stay, although ConfigLoaded is cleared.
                EXPECT_NE(c.ConfigDocument, nullptr) << "an unreadable file keeps the record";
                EXPECT_EQ(c.Timeout, 77);
            }
        }
    }
}

TEST(WeatherDLConfig, MissingFileOrEmptyTextLeavesTheRecord)
{
    testsupport::TempProgramFolder folder;
    WeatherDLConfig c;
    ASSERT_TRUE(c.LoadFromXml(FlatDocument()));
    // This value exists only in memory, so it would be gone if either failed load reset the
    // record.
    c.SMTPServerName = "kept";
    EXPECT_FALSE(c.LoadFromFile(folder.file(QStringLiteral("none.xml"))));
    EXPECT_FALSE(c.LoadFromXml(""));
    // Unlike after an existing but empty file, the record still counts as loaded after these two
    // calls.
    EXPECT_TRUE(c.ConfigLoaded);
    EXPECT_EQ(c.SMTPServerName, "kept");
}

TEST(WeatherDLConfig, ReloadStartsFromTheDefaults)
{
    WeatherDLConfig c;
    ASSERT_TRUE(c.LoadFromXml(FlatDocument()));
    // No KitVersion is set here. Host travels only in the flat form, so the test counts on the
    // process starting with a version below 405.
    c.Host = 3;
    std::string text;
    ASSERT_TRUE(c.SaveToXml(text));
    ASSERT_TRUE(c.LoadFromXml(text));
    EXPECT_EQ(c.Host, 3);
    ASSERT_TRUE(
        c.LoadFromXml("<Saved_Configuration><field ID=\"X\" caption=\"\"/><group ID=\"G\" caption=\"\" "
                      "filter=\"\"><field ID=\"Y\" caption=\"\"/></group></Saved_Configuration>"));
    EXPECT_EQ(c.Host, 1) << "a field absent from the new document takes its default";
}

TEST(WeatherDLConfig, SaveToFileWithoutDocumentUsesTheFileOrFails)
{
    testsupport::TempProgramFolder folder;
    const QString path = folder.file(QStringLiteral("configuration.xml"));
    WeatherDLConfig c;
    c.Host = 2;
    // The record has neither a document of its own nor a file to take one from, so saving has
    // nothing to fill in.
    EXPECT_FALSE(c.SaveToFile(path));
    EXPECT_FALSE(QFile::exists(path)) << "no file is made from nothing";

    ASSERT_TRUE(SaveTextFileUtf16(path, FlatDocument()));
    // With a file in place, saving borrows its document and puts the record's values in: Host
    // becomes 2 where the file had 1. That does not count as a load, so ConfigLoaded stays false.
    ASSERT_TRUE(c.SaveToFile(path));
    EXPECT_FALSE(c.ConfigLoaded);
    WeatherDLConfig back;
    ASSERT_TRUE(back.LoadFromFile(path));
    EXPECT_EQ(back.Host, 2);
}

TEST(WeatherDLConfig, FailedWriteKeepsTheOldFile)
{
    testsupport::TempProgramFolder folder;
    const QString path = folder.file(QStringLiteral("configuration.xml"));
    ASSERT_TRUE(SaveTextFileUtf16(path, FlatDocument()));
    WeatherDLConfig c;
    ASSERT_TRUE(c.LoadFromFile(path));
    c.Host = 3;
    // Replacing a file by a rename needs write permission on the folder, not on the file, so a
    // read-only file is kept only if the save itself respects its mode.
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    EXPECT_FALSE(c.SaveToFile(path)) << "a read-only file is not replaced";
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    WeatherDLConfig back;
    ASSERT_TRUE(back.LoadFromFile(path));
    EXPECT_EQ(back.Host, 1);
    // Saving does not create missing folders.
    EXPECT_FALSE(c.SaveToFile(folder.file(QStringLiteral("no/such/folder/configuration.xml"))));
}

} // namespace

namespace {

// A fresh installation has no configuration file: the data-centre client's own document holds every
// field at the record's default, and saving it writes the file.
TEST(WeatherDLConfig, DefaultDocumentOfEachForm)
{
    for (const Form& form : kForms) {
        SCOPED_TRACE(form.name);
        KitVersion kit(form.version);
        testsupport::TempProgramFolder folder;
        WeatherDLConfig c;
        std::string text;
        // The second argument picks the form of the control's document and has to agree with the
        // kit version, which picks the form the loader expects. The result 0 means success.
        ASSERT_EQ(DCAMControl().GetConfiguration(text, form.version >= kGroupedConfigVersion), 0);
        ASSERT_TRUE(c.LoadFromXml(text));
        EXPECT_TRUE(c.ConfigLoaded);
        EXPECT_EQ(Dump(c), Dump(WeatherDLConfig()));
        c.HTTPProxyType = 3;
        c.HTTPProxyUser = "bridge";
        const QString path = folder.file(QStringLiteral("configuration.xml"));
        // No file exists yet, but the record holds the document it was loaded from, so unlike a
        // bare record it can create one.
        ASSERT_TRUE(c.SaveToFile(path));
        WeatherDLConfig back;
        ASSERT_TRUE(back.LoadFromFile(path));
        EXPECT_EQ(Dump(back), Dump(c));
    }
}

// The configuration holds passwords: it appears under its name owner-only and its mode is not changed
// afterwards (a change after the rename would leave a moment in which others could read it). Watched with
// inotify, which reports every change of the mode of a file in the folder by name.
TEST(WeatherDLConfig, TheSavedConfigurationIsNeverReadableByOthers)
{
    testsupport::TempProgramFolder folder;
    const QString path = folder.file(QStringLiteral("configuration.xml"));
    // With this mask a file created with mode 0666 ends up as 0644, readable by all. A stricter
    // mask inherited from the environment could hide a save that does not set the mode itself.
    const mode_t savedMask = umask(022); // others may read what is made without care
    WeatherDLConfig c;
    std::string text;
    ASSERT_EQ(DCAMControl().GetConfiguration(text, false), 0);
    ASSERT_TRUE(c.LoadFromXml(text));
    c.HTTPProxyPassword = "secret";
    // Non-blocking, so that the read loop below ends when the queue is empty instead of waiting
    // for another event.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // The folder is watched, not the file, which does not exist yet and is replaced by the second
    // save. The watch has to be in place before the first save.
    ASSERT_GE(inotify_add_watch(watch, QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                                IN_ATTRIB | IN_MOVED_TO | IN_CREATE),
              0);
    const bool saved = c.SaveToFile(path) && c.SaveToFile(path); // made, then replaced
    // Restored before the result is checked, since a failed ASSERT leaves the test at once and the
    // mask belongs to the whole process.
    umask(savedMask);
    ASSERT_TRUE(saved);

    std::vector<std::string> changed; // mode changes of the file under its own name
    alignas(inotify_event) char buffer[16384];
    // One read returns several whole events. When none are left it returns -1, so n has to be
    // signed.
    for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;)
        for (char* at = buffer; at < buffer + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            // A mode change on a file written aside carries another name and is allowed. An event
            // on the folder itself has length 0 and no name.
            if ((event->mask & IN_ATTRIB) && event->len > 0 &&
                std::string(event->name) == "configuration.xml")
                changed.push_back(event->name);
            // The name is padded with zero bytes and len includes them. For configuration.xml, 17
            // characters and the ending zero are padded to 32, so with the 16-byte header the step
            // is 48.
            at += sizeof(inotify_event) + event->len;
        }
    close(watch);
    EXPECT_TRUE(changed.empty()) << "the mode was changed after the file took its name";
    // Only the bits of group and others are looked at; the owner's may be anything.
    EXPECT_EQ(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                          QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());
}

} // namespace
