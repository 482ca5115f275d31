// The description lines of a load and the copy of the data server's product listing.
#include "exchangeset/S63Manager.h"

#include "ExchangeSetFiles.h"
#include "devtools/testsupport/TestSupport.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so comparing with a non-empty text also
// proves that the file exists.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Each test gets a fresh program folder and manager. The folder is declared before the manager, so
// it is set up first and removed last.
class ImportJob : public ::testing::Test {
protected:
    // A medium of `code` whose SERIAL.ENC and INFO/PRODUCTS.TXT hold `tag`.
    std::string Medium(const std::string& name, const std::string& code, const std::string& tag,
                       bool products = true)
    {
        const std::string folder = home.file(QString::fromStdString(name)).toStdString();
        estest::WriteText(folder + "/ENC_ROOT/SERIAL.ENC", code + tag);
        if (products) {
            estest::WriteText(folder + "/INFO/PRODUCTS.TXT", "products " + tag);
            // The source listing is made read-only, because a copy that took over this permission
            // could not be overwritten by the next medium.
            fs::permissions(folder + "/INFO/PRODUCTS.TXT", fs::perms::owner_read);
        }
        S63_CD& m = manager.medium;
        // Clearing comes first, so that nothing of an earlier medium remains; the owner, flags and
        // paths are then set anew.
        m.Clear();
        m.owner = &manager;
        m.authChecked = m.serialRead = true;
        m.sourceFolder = folder;
        m.serialPath = folder + "/ENC_ROOT/SERIAL.ENC";
        m.dataServerCode = code;
        return folder;
    }
    std::string Copy(const std::string& relative) const
    {
        return ReadText(home.file(QString::fromStdString("S63SYS/Products/" + relative)).toStdString());
    }

    testsupport::TempProgramFolder home;
    S63Manager manager;
};

} // namespace

TEST_F(ImportJob, ProductListingIsCopiedPerDataServer)
{
    Medium("week23", "GB", "23");
    ASSERT_EQ(manager.CopyProductsFile(), 0);
    EXPECT_EQ(Copy("GB/SERIAL.ENC"), "GB23");
    EXPECT_EQ(Copy("GB/INFO/PRODUCTS.TXT"), "products 23");
    // The folder is expected although SERIAL.ENC itself is copied to the top of the data server's
    // folder and not into ENC_ROOT.
    EXPECT_TRUE(fs::is_directory(home.file("S63SYS/Products/GB/ENC_ROOT").toStdString()));
    // The copy of a read-only listing is writable, so the next medium replaces it.
    Medium("week24", "GB", "24");
    ASSERT_EQ(manager.CopyProductsFile(), 0);
    EXPECT_EQ(Copy("GB/INFO/PRODUCTS.TXT"), "products 24");
    Medium("pm", "PM", "01");
    ASSERT_EQ(manager.CopyProductsFile(), 0);
    // The PM medium goes to its own sub-folder and leaves the GB copy at week 24.
    EXPECT_EQ(Copy("GB/SERIAL.ENC"), "GB24");
    EXPECT_EQ(Copy("PM/SERIAL.ENC"), "PM01");

    Medium("without", "GB", "25", false);
    EXPECT_EQ(manager.CopyProductsFile(), -35);
    // The serial file of this medium holds GB25. Finding GB24 shows that a medium without a
    // product listing leaves the earlier copy whole, instead of pairing a new serial file with an
    // old listing.
    EXPECT_EQ(Copy("GB/SERIAL.ENC"), "GB24");
}

TEST_F(ImportJob, PlainSourceHasNothingToCopy)
{
    Medium("plain", "GB", "1");
    // Set after Medium(), which clears the medium first. Both source files exist, so the result 4
    // comes from the flag and not from a missing file.
    manager.medium.isPlainS57 = true;
    EXPECT_EQ(manager.CopyProductsFile(), 4);
    EXPECT_FALSE(fs::exists(home.file("S63SYS/Products").toStdString()));
}

TEST_F(ImportJob, DescriptionOfTheJob)
{
    S63_CD& m = manager.medium;
    m.owner = &manager;
    m.authChecked = true;
    m.dataServerCode = "GB";
    m.exchangeSetType = "BASE";
    m.week = "WK23-24";
    // Only the keys matter here; the cells are default-made. The names run from GB100000.000 to
    // GB100099.000 and then from GB100100.001 to GB100119.001.
    for (int i = 0; i < 120; ++i)
        m.cells["GB" + std::to_string(100000 + i) + "." + (i < 100 ? "000" : "001")];
    // With 120 cells in the map, 100 base cells leave the 20 updates named in the expected text.
    m.baseCellCount = 100;
    // The list starts with an entry of its own, which shows that the description is appended and
    // that earlier lines survive.
    const auto lines = [this] {
        std::vector<std::string> out{"kept"};
        manager.DescribeImportJob(out);
        return out;
    };
    EXPECT_EQ(lines(),
              (std::vector<std::string>{"kept",
                                        "Starting import of United Kingdom Hydrographic Office (AVCS) BASE "
                                        "CD, Issue: WK23-24",
                                        "Media contains 100 cells and 20 updates"}));
    // A Nautisk set wraps the usual description in brackets and has no line with the cell counts.
    m.isNautisk = true;
    EXPECT_EQ(lines(),
              (std::vector<std::string>{"kept", "Starting import of Nautisk Exchange Set (United Kingdom "
                                                "Hydrographic Office (AVCS) BASE CD, Issue: WK23-24)"}));
    m.isNautisk = false;
    m.isAIO = true;
    m.week.clear();
    // The overlay text names neither the type nor the cells, although exchangeSetType is still
    // BASE.
    EXPECT_EQ(lines()[1], "Starting import of UKHO Admiralty Information Overlay (AIO), Unencrypted");
    // A medium that has not been checked adds no line at all, whatever its other fields hold.
    m.authChecked = false;
    EXPECT_EQ(lines(), std::vector<std::string>{"kept"});
}
