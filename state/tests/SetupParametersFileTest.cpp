// The settings record file: round trip, checksum, short and damaged files kept aside, impossible values,
// interrupted saves.
#include "state/SetupParametersFile.h"
#include "devtools/testsupport/TestSupport.h"
#include "platform/vcl/IniFile.h"
#include "platform/win/AtomicFile.h"
#include "platform/win/ProgramFolder.h"
#include "state/MainWindowState.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Checks how the settings record is saved to disk and loaded back, by running both calls in a
// temporary program folder and looking at the file's bytes in between. The record is one global,
// SetupParameters, so a test typically fills it, saves, alters the file, loads and compares the
// global with what it expects. The fixture starts each test from an all-zero record with
// InitialsLoaded set, because a save is refused while that flag is false. Damage is made by
// flipping bits or cutting the file short, while impossible values get a fresh checksum so that
// they pass as a valid file.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memset(&SetupParameters, 0, sizeof SetupParameters);
        mainWindowState.InitialsLoaded = true;
    }
    // The flag is a global too and would outlive the test, so later tests in the same program get
    // it back as false.
    void TearDown() override { mainWindowState.InitialsLoaded = false; }

    QString File() const { return home_.file(QStringLiteral("dta4.res")); }
    // The read status is dropped here; a test that depends on it calls ReadFileBytes itself.
    std::string FileBytes() const
    {
        std::string bytes;
        ReadFileBytes(File(), bytes);
        return bytes;
    }
    // A failed ASSERT leaves only this helper, not the test that called it: the test goes on with
    // the failure recorded.
    void WriteBytes(const std::string& bytes) const { ASSERT_TRUE(WriteFileAtomically(File(), bytes)); }
    // What the ini file says does not matter to these tests, only that it exists: beside it a
    // damaged record loads as zeros, without it as defaults.
    void WriteIni() const
    {
        IniFile(home_.file(QStringLiteral("Corvana.ini"))).WriteInteger("ShipData", "x", 1);
    }

    // Built before SetUp and destroyed after TearDown, anew for each test, so no test sees
    // another's files.
    testsupport::TempProgramFolder home_;
};

// Copies the bytes out because fields may lie unaligned, such as the double at 12786. There is no
// range check: offset plus the size of T must stay within the bytes.
template <typename T> T At(const std::string& bytes, std::size_t offset)
{
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// Puts values into the last elements of several arrays and uses negative numbers, so that a wrong
// array length, field width or sign shows up. Fields not named here keep what the record already
// held.
void FillSample(TSetupParameters& r)
{
    // Entries are 16 bytes long, so this one starts at 719 * 16 = 11504; its five values are
    // looked up at 11504, 11508, 11512, 11514 and 11516.
    r.secondary_track[719] = {0x12345678, -0x1234567, 3599, 123, 1700000000};
    r.secondary_track_count = 719;
    r.port_active[15] = 1;
    r.reserved_11558[3] = 0xA5; // carried unchanged
    r.sensor_port[29] = 19;
    // Twenty characters and the NUL fill the 21 bytes of one text exactly.
    std::strcpy(r.sensor_txt[29], "twenty characters ok");
    std::strcpy(r.tcp_adr[5], "192.168.100.200");
    r.tcp_port[5] = 2006;
    r.boat_length = 231;
    r.boat_width = -32;
    std::strcpy(r.name, "NORDIC STAR");
    r.mmsi = 257123450;
    r.spare_factor = 1.0f;
    r.boat_transducer = 45;
    r.copy_after = 46000.75;
    r.tc_rot_max = 35;
    r.wp_t_eta = -3;
    r.navtex_stations[199] = true;
    r.anchor_E = -0x20000000;
    r.safe_depth = 12;
    r.secondary_track_extra[719] = {55, -120, 1234, 3599};
}

// The offsets below are plain numbers, so a field that moves fails here even though save and load
// would still agree with each other. Files already on disk depend on these places.
TEST_F(SettingsFileTest, FieldsRoundTripByteForByte)
{
    FillSample(SetupParameters);
    SetupParameters.mmsi = 257123450;
    ASSERT_TRUE(SaveSetupParameters());
    const std::string bytes = FileBytes();
    // 20028 bytes of record and 4 bytes of CRC.
    ASSERT_EQ(bytes.size(), 20032u);
    // The file holds the record as held in memory, validity marker set, then the CRC little-endian.
    EXPECT_EQ(std::memcmp(bytes.data(), &SetupParameters, 20028), 0);
    EXPECT_EQ(At<std::uint32_t>(bytes, 20028), SetupParametersCrc(SetupParameters));

    // The value is 64 bits wide so that one table serves all widths; size says how many bytes to
    // compare.
    struct Case {
        std::size_t offset;
        std::int64_t value;
        int size;
    } cases[] = {
        {11504, 0x12345678, 4}, {11508, -0x1234567, 4},  {11512, 3599, 2}, {11514, 123, 2},
        {11516, 1700000000, 4}, {11520, 719, 4},         {11557, 1, 1},    {11561, 0xA5, 1},
        {11697, 19, 1},         {12474, 2006, 4},        {12480, 231, 2},  {12482, -32, 2},
        {12540, 257123450, 4},  {12742, 45, 4},          {12891, 35, 1},   {12895, -3, 1},
        {14131, 1, 1},          {14234, -0x20000000, 4}, {14262, 12, 2},   {20016, 55, 2},
        {20018, -120, 2},       {20020, 1234, 2},        {20022, 3599, 2}, {20024, 1234, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        switch (c.size) {
        case 1:
            // Both sides are narrowed to the same signed type, so 0xA5 compares as -91 with -91
            // whether or not plain char is signed.
            EXPECT_EQ(static_cast<std::int8_t>(bytes[c.offset]), static_cast<std::int8_t>(c.value));
            break;
        case 2:
            EXPECT_EQ(At<std::int16_t>(bytes, c.offset), static_cast<std::int16_t>(c.value));
            break;
        case 4:
            EXPECT_EQ(At<std::int32_t>(bytes, c.offset), static_cast<std::int32_t>(c.value));
            break;
        default:
            break;
        }
    }
    // Building a string from a pointer stops at the first NUL, so these three lines check the
    // terminators as well.
    EXPECT_EQ(std::string(bytes.data() + 12518), "NORDIC STAR");
    EXPECT_EQ(std::string(bytes.data() + 12438), "192.168.100.200");
    // Text 29 of 21 bytes each starts at 11728 + 609 = 12337.
    EXPECT_EQ(std::string(bytes.data() + 11728 + 29 * 21), "twenty characters ok");
    EXPECT_EQ(At<double>(bytes, 12786), 46000.75);
    EXPECT_EQ(At<float>(bytes, 12698), 1.0f);

    // Loading gives the same record back, byte for byte (navtex_option3 is set at every load).
    TSetupParameters saved = SetupParameters;
    saved.navtex_option3 = 7;
    // A pattern unlike the sample, so a byte that the load leaves untouched makes the comparison
    // fail.
    std::memset(&SetupParameters, 0x5A, sizeof SetupParameters);
    EXPECT_EQ(LoadSetupParameters(), SettingsFileState::Valid);
    EXPECT_EQ(std::memcmp(&SetupParameters, &saved, sizeof saved), 0);
}

TEST_F(SettingsFileTest, MissingFileGivesTheNewRecordAndIsNotSaved)
{
    EXPECT_EQ(LoadSetupParameters(), SettingsFileState::Missing);
    EXPECT_EQ(SetupParameters.mmsi, kNoRecordMmsi);
    EXPECT_EQ(SetupParameters.boat_length, 100);
    EXPECT_EQ(SetupParameters.boat_width, 25);
    EXPECT_TRUE(SetupParameters.navtex_all);
    EXPECT_EQ(SetupParameters.navtex_option2, 31);
    EXPECT_EQ(SetupParameters.navtex_option3, 7);
    // InitialsLoaded is true at this point, so the refusal comes from the MMSI alone; the next
    // refusal comes from the flag alone.
    EXPECT_FALSE(SaveSetupParameters());
    EXPECT_FALSE(QFile::exists(File()));
    // Once an MMSI is known the record is written, but only after the initials were loaded.
    SetupParameters.mmsi = 257000001;
    mainWindowState.InitialsLoaded = false;
    EXPECT_FALSE(SaveSetupParameters());
    mainWindowState.InitialsLoaded = true;
    EXPECT_TRUE(SaveSetupParameters());
    // The validity marker, which this test does not set itself.
    EXPECT_EQ(At<std::int32_t>(FileBytes(), 20024), 1234);
}

TEST_F(SettingsFileTest, RefreshHookRunsBeforeTheWrite)
{
    SetupParameters.mmsi = 1;
    RefreshSetupParametersFromControls = [] { SetupParameters.colour_scheme = 2; };
    // EXPECT and not ASSERT: a failure must still reach the next line, or the hook would stay set
    // and change the record in later saves.
    EXPECT_TRUE(SaveSetupParameters());
    RefreshSetupParametersFromControls = nullptr;
    EXPECT_EQ(static_cast<std::uint8_t>(FileBytes()[14204]), 2);
}

// A valid file of a sample record with one byte changed after the save.
std::string DamagedFile(std::size_t flipAt)
{
    // Only the returned bytes are damaged. The file on disk stays whole until the caller writes
    // them back.
    FillSample(SetupParameters);
    SetupParameters.mmsi = 257123450;
    // ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(SaveSetupParameters());
    std::string bytes;
    ReadFileBytes(ProgramPath("dta4.res"), bytes);
    // Exactly one bit changes, which a CRC is certain to notice.
    bytes[flipAt] = static_cast<char>(bytes[flipAt] ^ 0x10);
    return bytes;
}

TEST_F(SettingsFileTest, FlippedByteWithIniFileGivesZeroRecordKeepingThePeerAddress)
{
    // The first byte of the record, a byte in the middle, the last byte of the record and a byte
    // of the stored CRC itself.
    for (std::size_t at : {std::size_t{0}, std::size_t{12480}, std::size_t{20027}, std::size_t{20030}}) {
        SCOPED_TRACE(at);
        WriteBytes(DamagedFile(at));
        WriteIni();
        EXPECT_EQ(LoadSetupParameters(), SettingsFileState::Damaged);
        EXPECT_EQ(SetupParameters.mmsi, 0); // the next save writes a fresh file
        EXPECT_EQ(SetupParameters.boat_length, 0);
        EXPECT_STREQ(SetupParameters.tcp_adr[5], "192.168.100.200");
        TSetupParameters expected{};
        std::strcpy(expected.tcp_adr[5], "192.168.100.200");
        expected.navtex_option3 = 7;
        // Comparing the whole record shows that the peer address is the only thing carried over
        // from the damaged file.
        EXPECT_EQ(std::memcmp(&SetupParameters, &expected, sizeof expected), 0);
    }
}

// The flip turns the low byte of boat_length from 231 (0xE7) into 247 (0xF7). Getting 100
// therefore proves that neither the stored nor the damaged value was used.
TEST_F(SettingsFileTest, FlippedByteWithoutIniFileGivesDefaultsNotTheDamagedBytes)
{
    WriteBytes(DamagedFile(12480));
    EXPECT_EQ(LoadSetupParameters(), SettingsFileState::Damaged);
    EXPECT_EQ(SetupParameters.boat_length, 100);
    EXPECT_EQ(SetupParameters.mmsi, kNoRecordMmsi);
    EXPECT_STREQ(SetupParameters.name, "");
}

TEST_F(SettingsFileTest, FileCutShortGivesDefaults)
{
    FillSample(SetupParameters);
    SetupParameters.mmsi = 257123450;
    ASSERT_TRUE(SaveSetupParameters());
    const std::string whole = FileBytes();
    // Nothing at all, part of the record, the whole record without its CRC, and one byte too few.
    for (std::size_t size : {std::size_t{0}, std::size_t{100}, std::size_t{20028}, std::size_t{20031}}) {
        SCOPED_TRACE(size);
        WriteBytes(whole.substr(0, size));
        EXPECT_EQ(LoadSetupParameters(), SettingsFileState::Damaged);
        EXPECT_EQ(SetupParameters.boat_length, 100);
        EXPECT_EQ(SetupParameters.mmsi, kNoRecordMmsi);
        WriteBytes(whole.substr(0, size)); // the load moved the damaged file aside
        WriteIni();
        EXPECT_EQ(LoadSetupParameters(), SettingsFileState::Damaged);
        EXPECT_EQ(SetupParameters.boat_length, 0);
        // The next size must start without the ini file again, or its first load would give zeros
        // instead of defaults.
        QFile::remove(home_.file(QStringLiteral("Corvana.ini")));
    }
    // A longer file with the right CRC after the record is still read.
    WriteBytes(whole + "extra");
    EXPECT_EQ(LoadSetupParameters(), SettingsFileState::Valid);
}

TEST_F(SettingsFileTest, TextsEndInNulWhateverTheFileHolds)
{
    // No text in the file has a NUL, so the load has to put one into the last byte of each: the 22
    // bytes of name keep 21 characters.
    std::memset(&SetupParameters, 'A', sizeof SetupParameters);
    SetupParameters.mmsi = 257123450;
    ASSERT_TRUE(SaveSetupParameters());
    EXPECT_EQ(LoadSetupParameters(), SettingsFileState::Valid);
    EXPECT_EQ(std::strlen(SetupParameters.name), 21u);
    EXPECT_EQ(std::strlen(SetupParameters.tcp_adr[5]), 15u);
    EXPECT_EQ(std::strlen(SetupParameters.sensor_txt[29]), 20u);
    EXPECT_EQ(std::strlen(SetupParameters.vsd_destinations[9]), 20u);

    // The kept peer address of a damaged file as well.
    std::string bytes = FileBytes();
    bytes[0] ^= 1;
    WriteBytes(bytes);
    WriteIni();
    EXPECT_EQ(LoadSetupParameters(), SettingsFileState::Damaged);
    EXPECT_EQ(std::string(SetupParameters.tcp_adr[5]), std::string(15, 'A'));
}

// A damaged file is moved aside before anything can overwrite it, each under a name of its own, and the
// load says what was wrong and where the bytes are.
TEST_F(SettingsFileTest, DamagedFileIsKeptAsideAndNamed)
{
    FillSample(SetupParameters);
    SetupParameters.mmsi = 257123450;
    ASSERT_TRUE(SaveSetupParameters());
    const std::string whole = FileBytes();
    std::string flipped = whole;
    flipped[12480] ^= 0x10;
    // The order of the rows matters: kept files stay in the folder, so each round finds the
    // earlier names taken and gets the next number.
    const struct {
        const char* what;
        std::string bytes;
        bool ini;
        const char* reason;
        const char* keptAs;
    } cases[] = {
        {"flipped byte beside the ini file", flipped, true, "its checksum does not match its contents",
         "dta4.res.damaged"},
        {"cut short", whole.substr(0, 100), false, "it is 100 bytes long instead of 20032",
         "dta4.res.damaged.2"},
        {"empty", std::string(), true, "it is 0 bytes long instead of 20032", "dta4.res.damaged.3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(c.bytes);
        if (c.ini)
            WriteIni();
        else
            QFile::remove(home_.file(QStringLiteral("Corvana.ini")));
        // Declared inside the loop so that nothing reported in an earlier round can satisfy the
        // checks.
        SettingsFileProblem problem;
        EXPECT_EQ(LoadSetupParameters(&problem), SettingsFileState::Damaged);
        EXPECT_EQ(problem.file, File());
        EXPECT_EQ(problem.reason, c.reason);
        EXPECT_EQ(problem.keptAs, home_.file(QString::fromLatin1(c.keptAs)));
        // Together with the comparison below this shows a move: the old name is gone and the bytes
        // are unchanged.
        EXPECT_FALSE(QFile::exists(File()));
        std::string kept;
        ASSERT_EQ(ReadFileBytes(problem.keptAs, kept), FileReadStatus::Ok);
        EXPECT_EQ(kept, c.bytes);
        const QString text = DamagedSettingsText(problem, QStringLiteral("Advice."));
        EXPECT_TRUE(text.contains(problem.keptAs)) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.reason))) << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("Advice."))) << text.toStdString();
    }
    // The save after the last load writes a fresh record and leaves the kept files alone.
    SetupParameters.mmsi = 257000001;
    ASSERT_TRUE(SaveSetupParameters());
    std::string kept;
    ASSERT_EQ(ReadFileBytes(home_.file(QStringLiteral("dta4.res.damaged")), kept), FileReadStatus::Ok);
    EXPECT_EQ(kept, flipped);

    // A valid file is never moved.
    SettingsFileProblem problem;
    EXPECT_EQ(LoadSetupParameters(&problem), SettingsFileState::Valid);
    EXPECT_TRUE(problem.keptAs.isEmpty());
    EXPECT_TRUE(QFile::exists(File()));
}

// A record whose checksum is right may still hold bytes no flag or number can hold; those take the values
// of a fresh record, so no reader ever sees them.
TEST_F(SettingsFileTest, FlagsAndNumbersHoldingImpossibleValuesTakeFreshValues)
{
    FillSample(SetupParameters);
    SetupParameters.mmsi = 257123450;
    ASSERT_TRUE(SaveSetupParameters());
    std::string bytes = FileBytes();
    const double notANumber = std::nan("");
    const float infinite = HUGE_VALF;
    const std::size_t flagCases[] = {
        offsetof(TSetupParameters, navtex_all),  // a fresh record has it set
        offsetof(TSetupParameters, show_1) + 3,  // an element of a flag array
        offsetof(TSetupParameters, tc_class_AW), // the last flag
        offsetof(TSetupParameters, navtex_stations) + 199,
    };
    // Neither 0 nor 1. It goes into the raw bytes because storing it through a bool field would
    // turn it into 1.
    for (std::size_t at : flagCases)
        bytes[at] = static_cast<char>(115);
    std::memcpy(bytes.data() + offsetof(TSetupParameters, copy_after), &notANumber, sizeof notANumber);
    std::memcpy(bytes.data() + offsetof(TSetupParameters, spare_factor), &infinite, sizeof infinite);
    TSetupParameters record;
    std::memcpy(&record, bytes.data(), sizeof record);
    // Without a new checksum the load would call the file damaged and not get as far as the single
    // fields.
    const std::uint32_t crc = SetupParametersCrc(record);
    std::memcpy(bytes.data() + sizeof record, &crc, sizeof crc);
    WriteBytes(bytes);

    SettingsFileProblem problem;
    ASSERT_EQ(LoadSetupParameters(&problem), SettingsFileState::Valid);
    // The order counts as well: the four flags come before the two numbers, and not in the order
    // in which they were spoilt above.
    EXPECT_EQ(problem.repairedFields,
              (std::vector<std::string>{"show_1[3]", "navtex_all", "navtex_stations[199]", "tc_class_AW",
                                        "spare_factor", "copy_after"}));
    // Looked at as bytes, since a bool holding some other value could not be read reliably.
    const auto* loaded = reinterpret_cast<const unsigned char*>(&SetupParameters);
    EXPECT_EQ(loaded[offsetof(TSetupParameters, navtex_all)], 1);
    EXPECT_EQ(loaded[offsetof(TSetupParameters, show_1) + 3], 0);
    EXPECT_EQ(loaded[offsetof(TSetupParameters, tc_class_AW)], 0);
    EXPECT_EQ(loaded[offsetof(TSetupParameters, navtex_stations) + 199], 0);
    // Copied out first: the record is packed, and an assertion takes its values by reference.
    const double copyAfter = SetupParameters.copy_after;
    const float spareFactor = SetupParameters.spare_factor;
    const auto boatLength = SetupParameters.boat_length;
    EXPECT_EQ(copyAfter, 0.0);
    EXPECT_EQ(spareFactor, 0.0f);
    EXPECT_EQ(boatLength, 231) << "the other fields are as stored";
    EXPECT_TRUE(QFile::exists(File())) << "a valid file stays where it is";
}

TEST_F(SettingsFileTest, SaveKilledBeforeTheRenameLeavesThePreviousFileWhole)
{
    FillSample(SetupParameters);
    SetupParameters.mmsi = 257123450;
    ASSERT_TRUE(SaveSetupParameters());
    const std::string previous = FileBytes();

    // Makes the interrupted record differ from the saved one, so that the 231 expected at the end
    // can only come from the previous file.
    SetupParameters.boat_length = 300;
    // The child has its own copy of the record and the same folder, so its save aims at the same
    // file.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The writer dies with SIGXFSZ part way through the new file, long before any rename.
        rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        // 4096 bytes is well below the 20032 of a full file, so the limit is hit while the record
        // is being written.
        rlimit small{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &small);
        SaveSetupParameters();
        // Reached only if the save survives the limit. It ends the child at once, so that it does
        // not go on as a second test runner or clean up the folder it shares with the parent.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);

    EXPECT_EQ(FileBytes(), previous);
    EXPECT_EQ(LoadSetupParameters(), SettingsFileState::Valid);
    EXPECT_EQ(SetupParameters.boat_length, 231);
}

} // namespace
