// The notices' texts and pictures go with the database built from the overlay set and are read back by their
// exact names; unsafe, unknown or differently cased names find nothing.
#include "engine/sdk/tests/SencTestKit.h"

#include "devtools/overlayset/NoticeFiles.h"
#include "engine/sdk/SencAttributeFiles.h"

namespace {

using namespace senctest;

constexpr SDKResult kNotFound = static_cast<SDKResult>(0x80000011u);

using SencAttributeFilesTest = SencFixture;

TEST_F(SencAttributeFilesTest, FilesOfTheSetAreReadBackByTheirNames)
{
    auto builder = MakeBuilder();
    // The files are read from the built database, so the build comes first and uses the name that
    // is opened below.
    ASSERT_EQ(BuildOnThread(builder.Get(), source(), "AIO"), 0);
    auto factory = MakeFactory();
    sdk::SDKRefPtr<sdk::gdb::IWorkspace> workspace;
    ASSERT_EQ(factory->OpenWorkspace(sdk::SDKStringHandler::FromText("AIO").GetPtr(), 0, workspace.Address()), 0);
    ASSERT_TRUE(workspace.Get());

    const auto files = overlayset::NoticeFiles();
    // With an empty list the loop would check nothing and the test would still pass.
    ASSERT_FALSE(files.empty());
    for (const overlayset::NoticeFile& f : files) {
        SCOPED_TRACE(f.name);
        sdk::SDKRefPtr<sdk::gdb::IDataset> dataset;
        ASSERT_EQ(workspace->GetDatasetByName(sdk::SDKStringHandler::FromText(f.name).GetPtr(), dataset.Address()), 0);
        // GetContent lends a pointer that the test does not free, and it is read while dataset is
        // still held.
        const std::uint8_t* bytes = nullptr;
        std::uint32_t size = 0;
        ASSERT_EQ(dataset->GetContent(&bytes, &size), 0);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size)), f.bytes);
    }

    // The lower-case name must miss even where the file system ignores case. The paths point at or
    // near a real file but are no plain names, and the catalogue and the cell belong to the source
    // set without being notice files.
    for (const char* name : {"", "t1226.tif", "MISSING.TXT", "../AIO/Files/T1226.TIF", "Files/T1226.TIF",
                             ".T1226.TIF", "CATALOG.031", "XX800001.000"}) {
        SCOPED_TRACE(name);
        sdk::SDKRefPtr<sdk::gdb::IDataset> dataset;
        EXPECT_EQ(workspace->GetDatasetByName(sdk::SDKStringHandler::FromText(name).GetPtr(), dataset.Address()),
                  kNotFound);
        EXPECT_FALSE(dataset.Get());
    }
}

TEST_F(SencAttributeFilesTest, OnlyPlainFileNamesAreAttributeFiles)
{
    struct Case {
        const char* name;
        bool plain;
    };
    // A leading dot, a separator of either kind, a space or a letter outside ASCII is enough to
    // refuse a name.
    const Case cases[] = {{"T1226.TXT", true},    {"a_b-c.tif", true},  {"", false},
                          {".hidden", false},      {"a/b.txt", false},   {"..", false},
                          {"a b.txt", false},      {"caf\xc3\xa9.txt", false},
                          {"x\\y.tif", false}};
    for (const Case& c : cases)
        EXPECT_EQ(chartsdk::IsAttributeFileName(QString::fromUtf8(c.name)), c.plain) << c.name;
    // The letters are all allowed, so only the length of 65 can be the reason for the refusal.
    EXPECT_FALSE(chartsdk::IsAttributeFileName(QString(65, QLatin1Char('a'))));
}

} // namespace
