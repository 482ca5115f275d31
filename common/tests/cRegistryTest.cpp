// cRegistry over the program folder's registry: key paths, creating keys and reading strings.
#include "common/cRegistry.h"

#include "devtools/testsupport/TestSupport.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <string>

namespace {
// GoogleTest builds a new fixture for each test, so home exists before the test body runs and goes
// away after it. Keys made in one test are therefore absent in the next.
class cRegistryTest : public testing::Test {
protected:
    testsupport::TempProgramFolder home;

    // Writes the registry file directly, so a test can check how hand-written text is read without
    // going through the registry calls.
    void WriteRegistry(const std::string& text)
    {
        // The local QFile closes when the function returns, so the text is in the file before the
        // test reads a key.
        QFile f(RegistryFilePath());
        // A failed ASSERT returns from this helper only, and the test that called it goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.data(), static_cast<qint64>(text.size()));
    }

    static bool KeyExists(HKEY root, const char* path)
    {
        // RegOpenKeyExA creates nothing, so asking for a key cannot make it exist and spoil a
        // later check.
        HKEY key = nullptr;
        if (RegOpenKeyExA(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
        return true;
    }

    // Makes the key if needed and stores the bytes under the given type, which allows types that
    // ReadString must refuse. The path starts at the root, and the size of a string includes its
    // closing zero.
    static void SetValue(const char* path, const char* name, DWORD type, const void* data, DWORD size)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
        RegCloseKey(key);
    }
};
} // namespace

TEST_F(cRegistryTest, FullPath)
{
    // Without a key path the object starts at the vendor key.
    cRegistry reg(HKEY_LOCAL_MACHINE);
    EXPECT_STREQ(reg.Path().Text(), "SOFTWARE\\C-Map");
    // Backslashes at both ends are trimmed before joining. A subkey of backslashes alone leaves
    // nothing, the same as empty or null.
    struct Case {
        const char* subkey;
        const char* expected;
    } onVendor[] = {
        {"\\a\\b\\", "SOFTWARE\\C-Map\\a\\b"},
        {"CM93v3\\Enum", "SOFTWARE\\C-Map\\CM93v3\\Enum"},
        {"", "SOFTWARE\\C-Map"},
        {nullptr, "SOFTWARE\\C-Map"},
        {"\\\\", "SOFTWARE\\C-Map"},
    };
    for (const auto& c : onVendor)
        EXPECT_STREQ(reg.FullPath(c.subkey).Text(), c.expected) << (c.subkey ? c.subkey : "(null)");

    // Climbing by -1 goes up to the root. With an empty path the subkey stands alone, without a
    // leading backslash.
    ASSERT_TRUE(reg.Up(-1));
    EXPECT_STREQ(reg.FullPath("\\a\\b\\").Text(), "a\\b");
    EXPECT_STREQ(reg.FullPath(nullptr).Text(), "");
}

TEST_F(cRegistryTest, Up)
{
    // The start path has two parts, so two levels empty it. Asking for three reports false, yet
    // the path still ends up empty rather than unchanged.
    struct Case {
        int levels;
        bool result;
        const char* path;
    } cases[] = {
        {1, true, "SOFTWARE"}, {2, true, ""}, {3, false, ""}, {0, true, "SOFTWARE\\C-Map"}, {-1, true, ""},
    };
    for (const auto& c : cases) {
        // Up changes the object's path, so each case needs its own.
        cRegistry reg(HKEY_LOCAL_MACHINE);
        EXPECT_EQ(reg.Up(c.levels), c.result) << c.levels;
        EXPECT_STREQ(reg.Path().Text(), c.path) << c.levels;
        if (reg.Path().IsEmpty()) {
            // The same -1 that succeeds from the vendor key fails here, because there is nothing
            // left to climb.
            EXPECT_FALSE(reg.Up(1)); // empty at the start
            EXPECT_FALSE(reg.Up(-1));
        }
    }
}

TEST_F(cRegistryTest, ReadsTheChartVendorKey)
{
    // The file names a key in square brackets with its root in front, then one name=value line per
    // value.
    WriteRegistry("[HKEY_LOCAL_MACHINE\\SOFTWARE\\C-Map\\CM93v3\\Enum]\n"
                  "KeyPath=C:\\Charts\\\n");
    cRegistry reg(HKEY_LOCAL_MACHINE);
    // The trailing backslash belongs to the value and must survive, although a key path would lose
    // it.
    EXPECT_STREQ(reg.ReadString("CM93v3\\Enum", "KeyPath", "none").Text(), "C:\\Charts\\");
    // Value names are found regardless of case.
    EXPECT_STREQ(reg.ReadString("\\CM93v3\\Enum\\", "keypath", "none").Text(), "C:\\Charts\\");

    // The same value reached from the root.
    ASSERT_TRUE(reg.Up(-1));
    EXPECT_STREQ(reg.ReadString("SOFTWARE\\C-Map\\CM93v3\\Enum", "KeyPath", nullptr).Text(), "C:\\Charts\\");
    // Another root does not see it.
    cRegistry user(HKEY_CURRENT_USER);
    EXPECT_STREQ(user.ReadString("CM93v3\\Enum", "KeyPath", "none").Text(), "none");
}

TEST_F(cRegistryTest, ReadStringGivesTheDefault)
{
    const char* key = "SOFTWARE\\C-Map\\Values";
    const DWORD number = 7;
    SetValue(key, "Number", REG_DWORD, &number, sizeof number);
    SetValue(key, "Bytes", REG_BINARY, "ab", 2);
    SetValue(key, "Expand", REG_EXPAND_SZ, "%HOME%", 7);
    SetValue(key, "Empty", REG_SZ, "", 1);
    // The size 7 is six characters plus the closing zero. The two bytes above 127 must come back
    // unchanged.
    SetValue(key, "Text", REG_SZ, "\xC6gir \x80", 7);
    // Only REG_SZ values are returned; numbers, binary data and expandable strings give the
    // default. An empty string is a stored value and wins over the default, while a null default
    // reads as empty.
    struct Case {
        const char* subkey;
        const char* value;
        const char* defaultText;
        const char* expected;
    } cases[] = {
        {"Values", "Number", "dflt", "dflt"}, {"Values", "Bytes", "dflt", "dflt"},
        {"Values", "Expand", "dflt", "dflt"}, {"Values", "Missing", "dflt", "dflt"},
        {"Missing", "Text", "dflt", "dflt"},  {"Values", "Number", nullptr, ""},
        {"Values", "Empty", "dflt", ""},      {"Values", "Text", "dflt", "\xC6gir \x80"},
    };
    cRegistry reg(HKEY_LOCAL_MACHINE);
    for (const auto& c : cases)
        EXPECT_STREQ(reg.ReadString(c.subkey, c.value, c.defaultText).Text(), c.expected) << c.value;

    // Reading creates nothing.
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\C-Map\\Missing"));
}

TEST_F(cRegistryTest, EnterAndSetPathCreateKeys)
{
    cRegistry reg(HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(QFileInfo::exists(RegistryFilePath())); // construction alone writes nothing

    // Enter appends to the current path and creates the key, with the trailing backslash trimmed.
    ASSERT_TRUE(reg.Enter("CM93v3\\"));
    EXPECT_STREQ(reg.Path().Text(), "SOFTWARE\\C-Map\\CM93v3");
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\C-Map\\CM93v3"));

    // The third subkey has an empty part between two backslashes. Trimming covers just the ends,
    // so it is refused, and the path must stay as it was.
    struct Bad {
        const char* subkey;
    } bad[] = {{nullptr}, {""}, {"a\\\\b"}};
    for (const auto& b : bad) {
        EXPECT_FALSE(reg.Enter(b.subkey)) << (b.subkey ? b.subkey : "(null)");
        EXPECT_STREQ(reg.Path().Text(), "SOFTWARE\\C-Map\\CM93v3");
    }

    // A new path is relative to the root, not to the current path.
    ASSERT_TRUE(reg.SetPath("SOFTWARE\\Other\\Key"));
    EXPECT_STREQ(reg.Path().Text(), "SOFTWARE\\Other\\Key");
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Other\\Key"));
    // A refused path must not replace the one set before.
    EXPECT_FALSE(reg.SetPath("x\\\\y"));
    EXPECT_FALSE(reg.SetPath(nullptr));
    EXPECT_STREQ(reg.Path().Text(), "SOFTWARE\\Other\\Key");

    // The constructor's key path is made the same way.
    cRegistry user(HKEY_CURRENT_USER, "Software\\Corvi\\Settings");
    EXPECT_STREQ(user.Path().Text(), "Software\\Corvi\\Settings");
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, "Software\\Corvi\\Settings"));
    // A constructor has no result to return, so a refused key path shows as the vendor path
    // instead.
    cRegistry failed(HKEY_CURRENT_USER, "bad\\\\path");
    EXPECT_STREQ(failed.Path().Text(), "SOFTWARE\\C-Map");
}

TEST_F(cRegistryTest, OpenKey)
{
    cRegistry reg(HKEY_LOCAL_MACHINE);
    // A non-null start value makes the null check below prove that OpenKey wrote to the pointer.
    HKEY key = reinterpret_cast<HKEY>(std::uintptr_t{1});
    // On failure the key is set to null, but the path text must be left alone.
    cText full("untouched");
    EXPECT_EQ(reg.OpenKey("Absent", &key, KEY_READ, &full), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);
    EXPECT_STREQ(full.Text(), "untouched");
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\C-Map\\Absent"));

    // Write access creates the missing key, whereas the read access above reported it as not
    // found. The caller must close the key it receives.
    ASSERT_EQ(reg.OpenKey("\\Made\\", &key, KEY_WRITE, &full), ERROR_SUCCESS);
    EXPECT_NE(key, nullptr);
    EXPECT_STREQ(full.Text(), "SOFTWARE\\C-Map\\Made");
    RegCloseKey(key);

    // The full path is optional.
    ASSERT_EQ(reg.OpenKey("Made", &key, KEY_QUERY_VALUE), ERROR_SUCCESS);
    RegCloseKey(key);
    // The key exists by now, so the error comes from the null pointer.
    EXPECT_EQ(reg.OpenKey("Made", nullptr, KEY_READ), ERROR_INVALID_PARAMETER);
}

TEST_F(cRegistryTest, OpenUpKey)
{
    cRegistry reg(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.Enter("Tree\\A\\Leaf"));
    // SetPath starts from the root, so Tree gets a second branch beside the one Enter made.
    ASSERT_TRUE(reg.SetPath("SOFTWARE\\C-Map\\Tree\\B"));
    EXPECT_TRUE(OpenUpKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\C-Map\\Tree"));
    EXPECT_FALSE(OpenUpKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\C-Map\\NoSuchKey"));
    // OpenUpKey must leave the nested subkeys in place.
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\C-Map\\Tree\\A\\Leaf"));
}
