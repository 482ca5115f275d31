// Strings read from the registry below HKEY_LOCAL_MACHINE.
#include "common/SystemUtils.h"

#include "devtools/testsupport/TestSupport.h"
#include "platform/win/Registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Stores values of several registry types below HKEY_LOCAL_MACHINE and checks what
// ReadRegistryString makes of each. SetValue writes the bytes exactly as given, and Sz supplies
// the closing zero that a string value usually carries. The one test first fills a key, then walks
// a table of reads, including names and keys that were not written.
void SetValue(const char* keyPath, const char* name, DWORD type, const std::string& data)
{
    HKEY key = nullptr;
    // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                             nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(
        RegSetValueEx(key, name, 0, type, reinterpret_cast<const BYTE*>(data.data()), DWORD(data.size())),
        ERROR_SUCCESS);
    RegCloseKey(key);
}

std::string Sz(const std::string& text)
{
    // The zero becomes part of the string's size, so it is written too: Sz("") stores one byte,
    // not none.
    return text + '\0';
}

TEST(ReadRegistryString, Cases)
{
    testsupport::TempProgramFolder home;
    const std::string longText(5000, 'x');
    SetValue("SOFTWARE\\C-Map\\CM93v3", "KeyPath", REG_SZ, Sz("C:\\Charts\\CM93"));
    SetValue("SOFTWARE\\C-Map\\CM93v3", "", REG_SZ, Sz("default"));
    SetValue("SOFTWARE\\C-Map\\CM93v3", "Expand", REG_EXPAND_SZ, Sz("%ProgramFiles%\\x"));
    // The length is given because the data contains zero bytes; built from the pointer alone, the
    // string would end after the first byte.
    SetValue("SOFTWARE\\C-Map\\CM93v3", "Count", REG_DWORD, std::string("\x07\0\0\0", 4));
    SetValue("SOFTWARE\\C-Map\\CM93v3", "Blob", REG_BINARY, std::string("\x01\x02", 2));
    SetValue("SOFTWARE\\C-Map\\CM93v3", "Long", REG_SZ, Sz(longText));
    SetValue("SOFTWARE\\C-Map\\CM93v3", "Ansi", REG_SZ, Sz("59\xB0 N"));
    // Passed without Sz, so just three bytes are stored and the reader has to find the end from
    // the stored size.
    SetValue("SOFTWARE\\C-Map\\CM93v3", "NoTerminator", REG_SZ, "abc");
    SetValue("SOFTWARE\\C-Map\\CM93v3", "Empty", REG_SZ, Sz(""));

    // A missing value or key gives an empty text with wrongType false; the flag is true just for
    // the two rows whose value exists but is not a string.
    struct Case {
        const char* key;
        const char* name;
        std::string text;
        bool wrongType;
    } cases[] = {
        {"SOFTWARE\\C-Map\\CM93v3", "KeyPath", "C:\\Charts\\CM93", false},
        {"software\\c-map\\cm93v3", "keypath", "C:\\Charts\\CM93", false},
        {"SOFTWARE\\C-Map\\CM93v3", "", "default", false},
        {"SOFTWARE\\C-Map\\CM93v3", "Expand", "%ProgramFiles%\\x", false},
        {"SOFTWARE\\C-Map\\CM93v3", "Long", longText, false},
        {"SOFTWARE\\C-Map\\CM93v3", "Ansi", "59\xB0 N", false},
        {"SOFTWARE\\C-Map\\CM93v3", "NoTerminator", "abc", false},
        {"SOFTWARE\\C-Map\\CM93v3", "Empty", "", false},
        {"SOFTWARE\\C-Map\\CM93v3", "Missing", "", false},
        {"SOFTWARE\\C-Map\\Nowhere", "KeyPath", "", false},
        {"SOFTWARE\\C-Map\\CM93v3", "Count", "", true},
        {"SOFTWARE\\C-Map\\CM93v3", "Blob", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " " << c.name);
        // Both outputs start out different from what the row expects, so a call that leaves either
        // one untouched fails.
        std::string text = "junk";
        bool wrongType = !c.wrongType;
        ReadRegistryString(text, c.key, c.name, &wrongType);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(wrongType, c.wrongType);
        ReadRegistryString(text, c.key, c.name); // no flag wanted
        EXPECT_EQ(text, c.text);
    }
}

} // namespace
