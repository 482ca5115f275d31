// Network.ini as the display program reads it, and the transmission group table.
#include "net450/NetworkConfig.h"
#include "net450/Iec450Queues.h"
#include "net450/T450Receiver.h"
#include "net450/TransmissionGroups.h"

#include "devtools/testsupport/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Writes a Network.ini into a temporary program folder, runs LoadNetworkConfig and checks what
// ends up in the global NetConfig and what is handed to NetworkOwnAddressSink. Both globals
// outlive a test, so a test sets its sink before loading and TearDown clears the two afterwards.
// The transmission group table needs neither file nor globals and is tested without the fixture.
class NetworkConfigTest : public testing::Test {
protected:
    // Opening with WriteOnly truncates, so a second call within a test replaces the earlier file.
    // The file is closed when f goes out of scope, before the loader reads it.
    void Write(const std::string& text)
    {
        QFile f(home.file(QStringLiteral("Network.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.c_str());
    }
    void TearDown() override
    {
        NetConfig = {};
        NetworkOwnAddressSink = {};
    }
    testsupport::TempProgramFolder home;
};

TEST_F(NetworkConfigTest, SfiTestTakesAnyTwoCapitalsAndFourDigits)
{
    // Six characters are the minimum, not the exact length: EI00012 passes with seven, EI001 fails
    // with five.
    struct Case {
        const char* sfi;
        bool valid;
    } cases[] = {{"EI0001", true},  {"EC1234", true},  {"XY1234", true}, {"EI00012", true}, {"ei0001", false},
                 {"E10001", false}, {"EIA001", false}, {"EI001", false}, {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsStoredSfiValid(c.sfi), c.valid) << c.sfi;
}

TEST_F(NetworkConfigTest, ValidFileFillsAllFourFieldsAndHandsOverTheOwnAddress)
{
    Write("[Network]\r\nsystem_function_id=EI0001\r\niec_ip=10.0.0.2\r\nbackup_iec_ip=10.0.1.2\r\n"
          "skarvon_ip=172.31.3.5\r\nlocked=1\r\n");
    std::string own;
    NetworkOwnAddressSink = [&](const std::string& a) { own = a; };
    LoadNetworkConfig();
    EXPECT_EQ(NetConfig.system_function_id, "EI0001");
    EXPECT_EQ(NetConfig.iec_ip, "10.0.0.2");
    EXPECT_EQ(NetConfig.backup_iec_ip, "10.0.1.2");
    EXPECT_EQ(NetConfig.skarvon_ip, "172.31.3.5");
    EXPECT_EQ(own, "172.31.3.5");
}

TEST_F(NetworkConfigTest, InvalidSfiEmptiesTheAddressesToo)
{
    Write("[Network]\r\nsystem_function_id=ei0001\r\niec_ip=10.0.0.2\r\nskarvon_ip=172.31.3.5\r\n");
    bool called = false;
    NetworkOwnAddressSink = [&](const std::string&) { called = true; };
    LoadNetworkConfig();
    EXPECT_EQ(NetConfig.system_function_id, "");
    EXPECT_EQ(NetConfig.iec_ip, "");
    EXPECT_EQ(NetConfig.skarvon_ip, "");
    EXPECT_FALSE(called);
}

TEST_F(NetworkConfigTest, MissingFileAndEmptyOwnAddressLeaveTheOwnAddressAlone)
{
    // Two ways to get no own address: first no file at all, then a valid file that has no
    // skarvon_ip line. The sink must stay uncalled in both.
    bool called = false;
    NetworkOwnAddressSink = [&](const std::string&) { called = true; };
    LoadNetworkConfig();
    EXPECT_EQ(NetConfig.system_function_id, "");
    Write("[Network]\r\nsystem_function_id=EC1234\r\niec_ip=10.0.0.2\r\n");
    LoadNetworkConfig();
    EXPECT_EQ(NetConfig.system_function_id, "EC1234");
    EXPECT_EQ(NetConfig.iec_ip, "10.0.0.2");
    EXPECT_FALSE(called);
}

TEST(TransmissionGroups, NamesAndAddressesByPort)
{
    EXPECT_EQ(TransmissionGroupName(60001), "MISC");
    EXPECT_EQ(TransmissionGroupName(60008), "PROP");
    EXPECT_EQ(TransmissionGroupName(60016), "USR8");
    // 60017 and 60000 lie just outside the two ends of the table, 60016 and 60001.
    for (int port : {60017, 60000, 0, 999})
        EXPECT_EQ(TransmissionGroupName(port), "") << port;
    // The last number of the address is the port less 60000, so 60010 gives 239.192.0.10.
    EXPECT_EQ(T450Receiver::TransmissionGroupAddress(60010), "239.192.0.10");
    EXPECT_EQ(T450Receiver::TransmissionGroupAddress(60001), "239.192.0.1");
    EXPECT_EQ(T450Receiver::TransmissionGroupAddress(60017), "");
}

} // namespace
