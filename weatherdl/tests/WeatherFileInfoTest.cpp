// The information file of a downloaded weather data set: its exact written form, a round trip of every
// member, and documents that break the grammar not read at all.
#include "weatherdl/WeatherFileInfo.h"
#include "devtools/testsupport/TestSupport.h"
#include "weatherdl/WeatherDLFiles.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Fixes the exact XML that WeatherFileInfo writes and checks what it takes back, first as text
// through SaveToXml and LoadFromXml, then as UTF-16 files through SaveToFile and LoadFromFile.
// Sample() fills the members with differing values, so that swapped attributes show up in the
// round trip. Loaded tells whether the last document was read, but a missing file leaves it
// untouched. The last test covers how the name of the information file is derived from the path of
// the data.
WeatherFileInfo Sample()
{
    WeatherFileInfo i;
    i.FileName = "/ship/Weather/2008-10-18_12-00-00_North Sea.prognosis.grb";
    // Dates count in days, so 17.0 / 86400 is 17 seconds. The extra 0.4 second is there to be
    // lost, since times are written in whole seconds.
    i.SendTime = 39739.5 + 17.0 / 86400 + 0.4 / 86400; // 18 Oct 2008 12:00:17.4
    i.StartDate = 39739.5;
    i.Name = "North Sea";
    // The characters &, < and > must be escaped in XML, so this text comes back intact only if
    // writing and reading agree on it.
    i.Description = "Wind & waves <fine>";
    i.Period = 3;
    i.TimeStep = 6;
    i.North = 62.5;
    i.South = 50.25;
    i.West = -5.0;
    i.East = 12.125;
    // The ids run 1, 7, 3 and the names are not in alphabetical order, so any sorting on the way
    // would show.
    i.Objects = {{"WIND", "Wind speed and direction", 1.5, 0.25, 1},
                 {"PRMSL", "Pressure", 1.0, 0.0, 7},
                 {"HTSGW", "Significant wave height", 0.75, 0.5, 3}};
    return i;
}

TEST(WeatherFileInfo, ClearedRecordWritesItsUnsetValues)
{
    const WeatherFileInfo cleared;
    std::string text;
    ASSERT_TRUE(cleared.SaveToXml(text));
    // The whole text is compared, including attribute order, CRLF line ends and the decimal in
    // "-1.0". Unset dates and counts are written as -1, the coverage as 0.0, and an empty
    // parameter list leaves no element at all.
    EXPECT_EQ(text, "<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"no\"?>\r\n"
                    "<Weather_File_Info FileName=\"\" SendTime=\"-1.0\" StartDate=\"-1.0\" Description=\"\" "
                    "Name=\"\" Period=\"-1\" TimeStep=\"-1\">\r\n"
                    "<Coverage East=\"0.0\" North=\"0.0\" South=\"0.0\" West=\"0.0\"/>\r\n"
                    "</Weather_File_Info>\r\n");
    WeatherFileInfo back;
    ASSERT_TRUE(back.LoadFromXml(text));
    EXPECT_TRUE(back.Loaded);
    EXPECT_EQ(back.SendTime, -1.0);
    EXPECT_EQ(back.Period, -1);
    EXPECT_TRUE(back.FileName.empty() && back.Objects.empty());
}

TEST(WeatherFileInfo, RoundTripThroughItsFile)
{
    testsupport::TempProgramFolder folder;
    const WeatherFileInfo info = Sample();
    const QString path = folder.file(QStringLiteral("a.winfo"));
    ASSERT_TRUE(info.SaveToFile(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // FF FE is the byte order mark of little-endian UTF-16. The length is given explicitly, so
    // exactly two bytes are compared.
    EXPECT_TRUE(f.read(2) == QByteArray("\xff\xfe", 2)) << "UTF-16 with its mark";
    WeatherFileInfo back;
    ASSERT_TRUE(back.LoadFromFile(path));
    EXPECT_TRUE(back.Loaded);
    EXPECT_EQ(back.FileName, info.FileName);
    EXPECT_EQ(back.Name, info.Name);
    EXPECT_EQ(back.Description, info.Description);
    EXPECT_EQ(back.Period, 3);
    EXPECT_EQ(back.TimeStep, 6);
    EXPECT_EQ(back.North, 62.5);
    EXPECT_EQ(back.South, 50.25);
    EXPECT_EQ(back.West, -5.0);
    EXPECT_EQ(back.East, 12.125);
    EXPECT_EQ(back.Objects, info.Objects) << "parameters in their order";
    // The tolerance of 1e-9 day is under 0.1 ms, while the dropped 0.4 second is about 4.6e-6 day,
    // so a fraction that was kept would fail here.
    EXPECT_NEAR(back.SendTime, 39739.5 + 17.0 / 86400, 1e-9) << "whole seconds";
    EXPECT_EQ(back.StartDate, 39739.5);

    // A record not cleared in between gathers the parameters of both.
    ASSERT_TRUE(back.LoadFromFile(path));
    // Reading appends to Objects: 3 from the first read and 3 from the second make 6. Use a fresh
    // record for each file unless that is wanted.
    EXPECT_EQ(back.Objects.size(), 6u);
}

TEST(WeatherFileInfo, LenientReadingAndRefusedDocuments)
{
    // The attributes stand in another order than the writer's, which reading must accept.
    const std::string coverage = "<Coverage West=\"1\" South=\"2\" North=\"3\" East=\"4\"/>";
    const struct {
        const char* name;
        std::string text;
        bool loads;
    } cases[] = {
        {"attributes in another order, extras and schema",
         "<!-- c --><Weather_File_Info TimeStep=\"1\" xmlns:xsi=\"x\" Period=\"2\" Name=\"n\" Extra=\"e\" "
         "Description=\"d\" StartDate=\"1.5\" SendTime=\"2e1\" FileName=\"f\">" +
             coverage + "</Weather_File_Info>",
         true},
        {"no TimeStep",
         "<Weather_File_Info Period=\"2\" Name=\"n\" Description=\"d\" StartDate=\"1\" SendTime=\"2\" "
         "FileName=\"f\">" +
             coverage + "</Weather_File_Info>",
         false},
        {"no Coverage",
         "<Weather_File_Info TimeStep=\"1\" Period=\"2\" Name=\"n\" Description=\"d\" StartDate=\"1\" "
         "SendTime=\"2\" FileName=\"f\"></Weather_File_Info>",
         false},
        {"object lacking Name",
         "<Weather_File_Info TimeStep=\"1\" Period=\"2\" Name=\"n\" Description=\"d\" StartDate=\"1\" "
         "SendTime=\"2\" FileName=\"f\">" +
             coverage +
             "<Object Description=\"x\" HeaderWeight=\"0\" Weight=\"0\" id=\"1\"/></Weather_File_Info>",
         false},
        {"cut short", "<Weather_File_Info TimeStep=\"1\" Period=", false},
        {"empty", "", false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        WeatherFileInfo i;
        EXPECT_EQ(i.LoadFromXml(k.text), k.loads);
        // Starts from a fresh record, so Loaded must have been set by this read and must agree
        // with the returned result.
        EXPECT_EQ(i.Loaded, k.loads);
        if (k.loads) {
            // Only the first row gets here, so the values are its own: "2e1" is read as 20, which
            // shows that exponents are accepted.
            EXPECT_EQ(i.SendTime, 20.0);
            EXPECT_EQ(i.StartDate, 1.5);
            EXPECT_EQ(i.East, 4.0);
        }
    }
}

TEST(WeatherFileInfo, MissingAndEmptyFiles)
{
    testsupport::TempProgramFolder folder;
    WeatherFileInfo i;
    // Set by hand to tell the two failures apart: a missing file leaves the mark, an empty one
    // clears it.
    i.Loaded = true;
    EXPECT_FALSE(i.LoadFromFile(folder.file(QStringLiteral("none.winfo"))));
    EXPECT_TRUE(i.Loaded) << "a missing file changes nothing";
    const QString empty = folder.file(QStringLiteral("empty.winfo"));
    // The temporary creates the file and closes it at the end of the statement, before it is read.
    QFile(empty).open(QIODevice::WriteOnly);
    EXPECT_FALSE(i.LoadFromFile(empty));
    EXPECT_FALSE(i.Loaded);
}

TEST(WeatherFileInfo, InformationFileNames)
{
    testsupport::TempProgramFolder folder;
    // Both parts of a double extension go, so "North Sea.prognosis.grb" becomes "North Sea.winfo".
    // A database folder has no extension, and its name simply gets .winfo added.
    const struct {
        const char* data;
        const char* info;
    } cases[] = {
        {"/x/Weather/2008-10-18_12-00-00_North Sea.prognosis.grb", "2008-10-18_12-00-00_North Sea.winfo"},
        {"/x/Weather/2008-10-18_12-00-00_Atlantic.cyclones.xml", "2008-10-18_12-00-00_Atlantic.winfo"},
        {"/x/Weather/WeatherGeoDBs/REQ-17", "REQ-17.winfo"},
    };
    for (const auto& k : cases) {
        const QString info = WeatherInfoFileFor(QString::fromUtf8(k.data));
        // Only the end of the path is compared, because the part before /winfo/ depends on where
        // the program folder is.
        EXPECT_TRUE(info.endsWith(QStringLiteral("/winfo/") + QString::fromUtf8(k.info))) << qPrintable(info);
    }
}

} // namespace
