// Registry calls over registry.ini: keys, values, enumeration, access rights and the size protocol.
#include "platform/win/Registry.h"

#include "platform/win/AtomicFile.h"

#include "devtools/testsupport/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <thread>
#include <vector>

namespace {

// Runs the registry calls against a text file in a temporary program folder, with a fresh fixture
// object for each test. The helpers create or open keys, write and query values and list names,
// while the tests compare both the returned codes and the raw file text. Data goes from a set call
// into a line of the file and comes back through a query or an enumeration. Keys are sections of
// that file, so a change made through one handle is seen through the others. Handles are closed by
// the test that obtained them.
class Registry : public testing::Test {
protected:
    testsupport::TempProgramFolder home;

    // Gives the bytes untranslated, so expected texts must spell out \r\n.
    std::string FileText()
    {
        std::string bytes;
        ReadFileBytes(RegistryFilePath(), bytes);
        return bytes;
    }
    // ASSERT_TRUE needs a void function and leaves only this helper on failure; the calling test
    // goes on.
    void WriteFile(std::string_view text) { ASSERT_TRUE(WriteFileAtomically(RegistryFilePath(), text)); }

    // A failure is recorded without stopping the test, because a fatal assertion cannot be used in
    // a function that returns a value. The caller must close the returned key.
    HKEY Create(HKEY root, const char* path, REGSAM access = KEY_ALL_ACCESS, DWORD* disposition = nullptr)
    {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExA(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key,
                                  disposition),
                  ERROR_SUCCESS)
            << path;
        return key;
    }
    // The default right is read only; tests that write through the handle must ask for
    // KEY_SET_VALUE or KEY_ALL_ACCESS.
    HKEY Open(HKEY root, const char* path, REGSAM access = KEY_READ)
    {
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyExA(root, path, 0, access, &key), ERROR_SUCCESS) << path;
        return key;
    }
    // Counts the terminating NUL in the size, so "C:\\Kit" is passed as 7 bytes.
    static LONG SetSz(HKEY key, const char* name, std::string_view text)
    {
        std::string data(text);
        return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                              static_cast<DWORD>(data.size() + 1));
    }
    // Passes exactly the given bytes and adds no NUL, which lets a test store unterminated strings
    // or a REG_DWORD of the wrong length.
    static LONG SetBytes(HKEY key, const char* name, DWORD type, std::string_view bytes)
    {
        return RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                              static_cast<DWORD>(bytes.size()));
    }
    // The value's type and bytes, or nullopt with the error in `rc`.
    static std::optional<std::pair<DWORD, std::string>> Query(HKEY key, const char* name, LONG* rc = nullptr)
    {
        // Two calls: the first has no buffer and only asks for the size, the second fetches the
        // data. An error from either ends up in rc.
        DWORD type = 0, size = 0;
        LONG r = RegQueryValueExA(key, name, nullptr, &type, nullptr, &size);
        if (r == ERROR_SUCCESS) {
            std::string data(size, '\0');
            // For a value of no bytes data.data() is still a non-null pointer, so this remains a
            // fetch and not a second size question.
            r = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
            if (r == ERROR_SUCCESS) {
                data.resize(size);
                if (rc)
                    *rc = r;
                return std::make_pair(type, data);
            }
        }
        if (rc)
            *rc = r;
        return std::nullopt;
    }
    static std::vector<std::string> ValueNames(HKEY key)
    {
        std::vector<std::string> names;
        // Has no count to go by: it asks for index 0, 1, 2 and so on until a call fails. Any error
        // ends the list, so a handle without read access gives an empty one.
        for (DWORD i = 0;; ++i) {
            char name[300];
            // Must be set again in each round, because the call replaces the buffer size with the
            // length of the name.
            DWORD size = sizeof name;
            if (RegEnumValueA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            // The returned size leaves out the NUL, so it is the length of the string to build.
            names.emplace_back(name, size);
        }
        return names;
    }
    static std::vector<std::string> SubKeyNames(HKEY key)
    {
        std::vector<std::string> names;
        // Walks sub-keys the same way as ValueNames walks values, again resetting the size before
        // each call.
        for (DWORD i = 0;; ++i) {
            char name[300];
            DWORD size = sizeof name;
            if (RegEnumKeyExA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            names.emplace_back(name, size);
        }
        return names;
    }
};

} // namespace

TEST_F(Registry, CreateOpenAndClose)
{
    DWORD disposition = 0;
    HKEY key = Create(HKEY_LOCAL_MACHINE, "SOFTWARE\\C-Map\\CM93v3\\Enum", KEY_ALL_ACCESS, &disposition);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    // Creating a key writes its section at once, even with no values in it. Only the full path
    // gets a header; the parents get none.
    EXPECT_EQ(FileText(), "[HKEY_LOCAL_MACHINE\\SOFTWARE\\C-Map\\CM93v3\\Enum]\r\n");
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // The handle is dead after the first close, and a second close reports that instead of
    // succeeding.
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);

    // Another letter case and one trailing backslash still lead to the existing key.
    key = Create(HKEY_LOCAL_MACHINE, "software\\c-map\\cm93v3\\enum\\", KEY_ALL_ACCESS, &disposition);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

    // Parents exist through their children; names compare without case; roots are separate trees.
    struct Case {
        // The rows cover whole-name matching ("C-Ma" does not find "C-Map"), a null or empty path
        // that opens the root itself, malformed paths, and handles that were never given out.
        HKEY root;
        const char* path;
        LONG rc;
    } cases[] = {
        {HKEY_LOCAL_MACHINE, "SOFTWARE", ERROR_SUCCESS},
        {HKEY_LOCAL_MACHINE, "Software\\C-MAP", ERROR_SUCCESS},
        {HKEY_LOCAL_MACHINE, "SOFTWARE\\C-Map\\CM93v3\\Enum", ERROR_SUCCESS},
        {HKEY_LOCAL_MACHINE, "", ERROR_SUCCESS},
        {HKEY_LOCAL_MACHINE, nullptr, ERROR_SUCCESS},
        {HKEY_LOCAL_MACHINE, "SOFTWARE\\C-Ma", ERROR_FILE_NOT_FOUND},
        {HKEY_LOCAL_MACHINE, "SOFTWARE\\C-Map\\CM93v3\\Enum\\More", ERROR_FILE_NOT_FOUND},
        {HKEY_CURRENT_USER, "SOFTWARE", ERROR_FILE_NOT_FOUND},
        {HKEY_CLASSES_ROOT, "SOFTWARE", ERROR_FILE_NOT_FOUND},
        {HKEY_USERS, "", ERROR_SUCCESS},
        {HKEY_LOCAL_MACHINE, "\\SOFTWARE", ERROR_INVALID_PARAMETER},
        {HKEY_LOCAL_MACHINE, "SOFTWARE\\\\C-Map", ERROR_INVALID_PARAMETER},
        {HKEY_LOCAL_MACHINE, " SOFTWARE", ERROR_INVALID_PARAMETER},
        {HKEY_LOCAL_MACHINE, "SOFT\nWARE", ERROR_INVALID_PARAMETER},
        {reinterpret_cast<HKEY>(std::uintptr_t{0x1234567}), "SOFTWARE", ERROR_INVALID_HANDLE},
        {nullptr, "SOFTWARE", ERROR_INVALID_HANDLE},
    };
    for (const Case& c : cases) {
        // Starts as a non-null value so that the nullptr expected after a failure must have been
        // stored by the call.
        HKEY k = reinterpret_cast<HKEY>(std::uintptr_t{1});
        EXPECT_EQ(RegOpenKeyExA(c.root, c.path, 0, KEY_READ, &k), c.rc) << (c.path ? c.path : "(null)");
        if (c.rc == ERROR_SUCCESS)
            EXPECT_EQ(RegCloseKey(k), ERROR_SUCCESS);
        else
            EXPECT_EQ(k, nullptr);
    }
    // One path part of 256 characters is too long and counts as a bad parameter, not as a missing
    // key.
    const std::string longName(256, 'k');
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, longName.c_str(), 0, KEY_READ, &key),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_READ, nullptr), ERROR_INVALID_PARAMETER);
    // Unlike opening, creating does not accept a null path.
    EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, nullptr, 0, nullptr, 0, KEY_READ, nullptr, &key, nullptr),
              ERROR_INVALID_PARAMETER);
    // Closing a predefined root is accepted although no call opened it.
    EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
}

TEST_F(Registry, HandlesSurviveA32BitRoundTrip)
{
    HKEY key = Create(HKEY_CURRENT_USER, "SOFTWARE\\Test");
    // Stored as a 32-bit number and turned back, the way some callers keep handles.
    const auto stored = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(key));
    // The cast to 32 bits dropped any upper half, so the write below works only if handle values
    // fit in 32 bits.
    HKEY back = reinterpret_cast<HKEY>(std::uintptr_t{stored});
    EXPECT_EQ(SetSz(back, "v", "1"), ERROR_SUCCESS);
    // A root handle sign-extended from 32 bits is still the root.
    HKEY signExtended =
        reinterpret_cast<HKEY>(static_cast<std::intptr_t>(static_cast<std::int32_t>(0x80000001u)));
    HKEY opened = nullptr;
    // 0x80000001 is HKEY_CURRENT_USER. With 64-bit pointers the sign extension gives
    // 0xFFFFFFFF80000001, which must find the same tree.
    EXPECT_EQ(RegOpenKeyExA(signExtended, "SOFTWARE\\Test", 0, KEY_READ, &opened), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(opened), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // A numeric copy does not keep the key open: once the original is closed, the copy is invalid
    // too.
    EXPECT_EQ(SetSz(back, "v", "1"), ERROR_INVALID_HANDLE);
}

TEST_F(Registry, ValuesOfEveryTypeRoundTrip)
{
    HKEY key = Create(HKEY_LOCAL_MACHINE, "SOFTWARE\\C-Map\\CM93v3");
    // The number 42 in little-endian byte order. The file shows it as the plain hexadecimal number
    // 0000002a, so the bytes are turned round on the way out and back.
    const std::string dword("\x2a\x00\x00\x00", 4);
    struct Case {
        const char* name;
        DWORD type;
        // Differs from the bytes read only where a string was stored without its NUL: "abc" goes
        // in as 3 bytes and comes back as 4, and an empty string comes back as 1.
        std::string written;
        std::string read; // bytes a query gives
        // The form depends on the data as well as the type. A string with a trailing blank or a
        // line break is written as hex(1), so "x " becomes 78,20,00, and a REG_DWORD of 2 bytes
        // becomes hex(4). The lengths given to std::string keep the embedded NULs, which a plain
        // literal would cut off.
        const char* line; // the line in the file
    } cases[] = {
        {"IHOGeoDatabasesPath", REG_SZ, std::string("C:\\Charts\\\0", 11), std::string("C:\\Charts\\\0", 11),
         "IHOGeoDatabasesPath=sz:C:\\Charts\\"},
        {"NoNul", REG_SZ, "abc", std::string("abc\0", 4), "NoNul=sz:abc"},
        {"Empty", REG_SZ, "", std::string("\0", 1), "Empty=sz:"},
        {"Leading", REG_SZ, std::string("  x\0", 4), std::string("  x\0", 4), "Leading=sz:  x"},
        {"Trailing", REG_SZ, std::string("x \0", 3), std::string("x \0", 3), "Trailing=hex(1):78,20,00"},
        {"Lines", REG_SZ, std::string("a\r\nb\0", 5), std::string("a\r\nb\0", 5),
         "Lines=hex(1):61,0d,0a,62,00"},
        {"Expand", REG_EXPAND_SZ, std::string("%TEMP%\0", 7), std::string("%TEMP%\0", 7),
         "Expand=expand_sz:%TEMP%"},
        {"Count", REG_DWORD, dword, dword, "Count=dword:0000002a"},
        {"Short", REG_DWORD, std::string("\x01\x02", 2), std::string("\x01\x02", 2), "Short=hex(4):01,02"},
        {"Blob", REG_BINARY, std::string("\x00\xff\x10", 3), std::string("\x00\xff\x10", 3),
         "Blob=hex:00,ff,10"},
        {"NoBytes", REG_BINARY, "", "", "NoBytes=hex:"},
        {"Multi", REG_MULTI_SZ, std::string("a\0b\0\0", 5), std::string("a\0b\0\0", 5),
         "Multi=hex(7):61,00,62,00,00"},
        {"Quad", REG_QWORD, std::string("\1\0\0\0\0\0\0\0", 8), std::string("\1\0\0\0\0\0\0\0", 8),
         "Quad=hex(b):01,00,00,00,00,00,00,00"},
        {"Cp1252 \xE9", REG_SZ, std::string("\x80 \xB0\0", 4), std::string("\x80 \xB0\0", 4),
         "Cp1252 \xE9=sz:\x80 \xB0"},
    };
    // All values are written before the first check, so the later writes must also leave the
    // earlier lines intact.
    for (const Case& c : cases)
        ASSERT_EQ(SetBytes(key, c.name, c.type, c.written), ERROR_SUCCESS) << c.name;
    const std::string file = FileText();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The line end is part of the search. Without it "Empty=sz:" would also match a line with
        // text after the colon.
        EXPECT_NE(file.find(std::string(c.line) + "\r\n"), std::string::npos) << file;
        const auto got = Query(key, c.name);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->first, c.type);
        EXPECT_EQ(got->second, c.read);
    }
    // Names compare without case; overwriting keeps the place and the first spelling.
    EXPECT_EQ(SetSz(key, "ihogeodatabasespath", "D:\\"), ERROR_SUCCESS);
    EXPECT_EQ(Query(key, "IHOGEODATABASESPATH")->second, std::string("D:\\\0", 4));
    EXPECT_EQ(ValueNames(key).front(), "IHOGeoDatabasesPath");
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(Registry, QuerySizeProtocol)
{
    HKEY key = Create(HKEY_LOCAL_MACHINE, "SOFTWARE\\C-Map\\CM93v3\\Enum");
    ASSERT_EQ(SetSz(key, "KeyPath", "C:\\Kit"), ERROR_SUCCESS); // 6 characters and the NUL
    ASSERT_EQ(SetSz(key, nullptr, "(S57 Baltic)"), ERROR_SUCCESS);

    DWORD type = 0, size = 0;
    BYTE buf[32];
    EXPECT_EQ(RegQueryValueExA(key, "KeyPath", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, 7u);
    // With all outputs null the call is a plain test of existence.
    EXPECT_EQ(RegQueryValueExA(key, "KeyPath", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS); // exists

    // One byte less than the 7 needed. The call must still report the full size and the type, so
    // that a caller can enlarge its buffer and ask again.
    size = 6;
    type = 0;
    // Fills the buffer with a known byte, so that a partial copy would show.
    std::memset(buf, 'z', sizeof buf);
    EXPECT_EQ(RegQueryValueExA(key, "KeyPath", nullptr, &type, buf, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 7u);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(buf[0], 'z'); // nothing copied

    size = 7;
    EXPECT_EQ(RegQueryValueExA(key, "KeyPath", nullptr, &type, buf, &size), ERROR_SUCCESS);
    EXPECT_STREQ(reinterpret_cast<char*>(buf), "C:\\Kit");
    // A buffer without a size pointer is refused, since the call could not know how much fits.
    EXPECT_EQ(RegQueryValueExA(key, "KeyPath", nullptr, &type, buf, nullptr), ERROR_INVALID_PARAMETER);

    // The default value: a null or an empty name, written "@".
    EXPECT_EQ(Query(key, "")->second, std::string("(S57 Baltic)\0", 13));
    // Both spellings reach the one default value: 12 characters and the NUL make 13 bytes.
    EXPECT_EQ(Query(key, nullptr)->second, std::string("(S57 Baltic)\0", 13));
    EXPECT_NE(FileText().find("@=sz:(S57 Baltic)\r\n"), std::string::npos);

    LONG rc = 0;
    EXPECT_FALSE(Query(key, "Missing", &rc));
    EXPECT_EQ(rc, ERROR_FILE_NOT_FOUND);
    // Null data is refused when the size says 3 bytes, but is fine with size 0, which stores an
    // empty value.
    EXPECT_EQ(RegSetValueExA(key, "x", 0, REG_BINARY, nullptr, 3), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegSetValueExA(key, "x", 0, REG_BINARY, nullptr, 0), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(Registry, ValueNamesThatNeedQuoting)
{
    HKEY key = Create(HKEY_CURRENT_USER, "SOFTWARE\\Names");
    // Each name holds something that has a meaning in the file's syntax or could be lost at its
    // edges: separators, comment and section marks, quotes, outer blanks, a backslash or a tab.
    const std::vector<std::string> names = {"plain name", "a=b",   "@home", "\"quoted\"",  " lead",
                                            "trail ",     ";semi", "[br]",  "back\\slash", "tab\there"};
    // The data repeats the name, so a value returned for the wrong name would be noticed.
    for (const std::string& n : names)
        ASSERT_EQ(SetSz(key, n.c_str(), "v:" + n), ERROR_SUCCESS) << n;
    // Enumeration gives the names back unescaped and in the order of writing.
    EXPECT_EQ(ValueNames(key), names);
    for (const std::string& n : names) {
        const auto got = Query(key, n.c_str());
        ASSERT_TRUE(got) << n;
        EXPECT_EQ(got->second, "v:" + n + std::string(1, '\0'));
    }
    const std::string file = FileText();
    // The leading \r\n ties the match to the start of a line, which shows that an inner blank
    // alone needs no quotes.
    EXPECT_NE(file.find("\r\nplain name=sz:v:plain name\r\n"), std::string::npos);
    // Inside a quoted name '=' becomes \x3D, so the first '=' on the line is still the separator.
    // The data after it keeps its '=' unchanged.
    EXPECT_NE(file.find("\r\n\"a\\x3Db\"=sz:v:a=b\r\n"), std::string::npos);
    EXPECT_NE(file.find("\r\n\"\\\"quoted\\\"\"=sz:"), std::string::npos);
    // Without quotes a backslash stands for itself and is not doubled.
    EXPECT_NE(file.find("\r\nback\\slash=sz:"), std::string::npos);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(Registry, AccessRights)
{
    HKEY all = Create(HKEY_LOCAL_MACHINE, "SOFTWARE\\Rights");
    ASSERT_EQ(SetSz(all, "v", "1"), ERROR_SUCCESS);
    HKEY reader = Open(HKEY_LOCAL_MACHINE, "SOFTWARE\\Rights", KEY_READ);
    HKEY writer = Open(HKEY_LOCAL_MACHINE, "SOFTWARE\\Rights", KEY_SET_VALUE);
    HKEY child = nullptr;
    char name[64];
    DWORD size = sizeof name;
    // The calls run while the array is being filled, in the order of the rows. The query through
    // the reader therefore comes after the refused delete and shows that the value is still there,
    // and the writer's successful set comes last.
    struct Case {
        const char* call;
        LONG got, want;
    } cases[] = {
        {"read: set", SetSz(reader, "v", "2"), ERROR_ACCESS_DENIED},
        {"read: delete value", RegDeleteValueA(reader, "v"), ERROR_ACCESS_DENIED},
        {"read: query", RegQueryValueExA(reader, "v", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS},
        {"read: create", RegCreateKeyExA(reader, "Child", 0, nullptr, 0, KEY_READ, nullptr, &child, nullptr),
         ERROR_ACCESS_DENIED},
        {"write: query", RegQueryValueExA(writer, "v", nullptr, nullptr, nullptr, nullptr),
         ERROR_ACCESS_DENIED},
        {"write: enum values", RegEnumValueA(writer, 0, name, &size, nullptr, nullptr, nullptr, nullptr),
         ERROR_ACCESS_DENIED},
        {"write: enum keys", RegEnumKeyExA(writer, 0, name, &size, nullptr, nullptr, nullptr, nullptr),
         ERROR_ACCESS_DENIED},
        {"write: set", SetSz(writer, "v", "3"), ERROR_SUCCESS},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want) << c.call;
    // The value is 3, so the right to set is enough to write even though the same handle may not
    // query.
    EXPECT_EQ(Query(all, "v")->second, std::string("3\0", 2));

    // Opening an existing key through a handle without the right to create is fine.
    HKEY existing = Create(all, "Child");
    // The same call was refused in the table above, when Child did not exist. Only making a new
    // key needs the right to create.
    EXPECT_EQ(RegCreateKeyExA(reader, "Child", 0, nullptr, 0, KEY_READ, nullptr, &child, nullptr),
              ERROR_SUCCESS);
    for (HKEY k : {all, reader, writer, child, existing})
        EXPECT_EQ(RegCloseKey(k), ERROR_SUCCESS);
}

TEST_F(Registry, DeleteValuesAndKeys)
{
    HKEY key = Create(HKEY_LOCAL_MACHINE, "SOFTWARE\\Del\\Leaf");
    // A second handle to the same key, used below to see what happens to open handles after the
    // deletion.
    HKEY leaf = Open(HKEY_LOCAL_MACHINE, "SOFTWARE\\Del\\Leaf", KEY_ALL_ACCESS);
    ASSERT_EQ(SetSz(key, "a", "1"), ERROR_SUCCESS);
    // The value was stored as "a"; deleting compares names without case, as queries do.
    EXPECT_EQ(RegDeleteValueA(key, "A"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(key, "a"), ERROR_FILE_NOT_FOUND);
    // A null name means the default value, which was never set here.
    EXPECT_EQ(RegDeleteValueA(key, nullptr), ERROR_FILE_NOT_FOUND);

    HKEY del = Open(HKEY_LOCAL_MACHINE, "SOFTWARE\\Del", KEY_ALL_ACCESS);
    // The rows depend on their order, each working on what the earlier ones left. Del cannot be
    // deleted while Leaf is below it; after Leaf is gone Del is not found at all, because it never
    // had a section of its own.
    struct Case {
        HKEY key;
        const char* sub;
        LONG rc;
    } cases[] = {
        {HKEY_LOCAL_MACHINE, "SOFTWARE\\Del", ERROR_ACCESS_DENIED}, // has a sub-key
        {HKEY_LOCAL_MACHINE, "SOFTWARE", ERROR_ACCESS_DENIED},
        {HKEY_LOCAL_MACHINE, "", ERROR_ACCESS_DENIED}, // a root
        {HKEY_LOCAL_MACHINE, nullptr, ERROR_INVALID_PARAMETER},
        {del, "Missing", ERROR_FILE_NOT_FOUND},
        {del, "leaf", ERROR_SUCCESS},
        {del, "Leaf", ERROR_FILE_NOT_FOUND},
        {HKEY_LOCAL_MACHINE, "SOFTWARE\\Del", ERROR_FILE_NOT_FOUND}, // it only existed through its child
    };
    for (const Case& c : cases)
        EXPECT_EQ(RegDeleteKeyA(c.key, c.sub), c.rc) << (c.sub ? c.sub : "(null)");
    // The last section went with Leaf, so nothing remains of the text.
    EXPECT_EQ(FileText(), "");

    // Handles to the deleted key answer that it is gone; creating through them fails too.
    LONG rc = 0;
    EXPECT_FALSE(Query(leaf, "a", &rc));
    EXPECT_EQ(rc, ERROR_KEY_DELETED);
    EXPECT_EQ(SetSz(leaf, "a", "1"), ERROR_KEY_DELETED);
    EXPECT_EQ(RegDeleteValueA(leaf, "a"), ERROR_KEY_DELETED);
    HKEY child = nullptr;
    EXPECT_EQ(RegCreateKeyExA(leaf, "x", 0, nullptr, 0, KEY_READ, nullptr, &child, nullptr),
              ERROR_KEY_DELETED);
    // An empty path normally opens the key itself again, but not once that key has been deleted.
    EXPECT_EQ(RegOpenKeyExA(leaf, "", 0, KEY_READ, &child), ERROR_KEY_DELETED);
    char name[8];
    DWORD size = sizeof name;
    EXPECT_EQ(RegEnumKeyExA(leaf, 0, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_KEY_DELETED);
    // Handles to deleted keys are still valid handles and must be closed as usual.
    for (HKEY k : {key, leaf, del})
        EXPECT_EQ(RegCloseKey(k), ERROR_SUCCESS);
}

TEST_F(Registry, EnumerateSubKeys)
{
    // The paths name "c-map" and "C-Map" with different children, which must merge into one
    // sub-key. Upper-casing matters for the order: '_' is 0x5F, after 'S' (0x53) but before 's'
    // (0x73).
    for (const char* p :
         {"SOFTWARE\\C-Map\\Topics\\{T}\\Pres\\S52", "SOFTWARE\\C-Map\\Topics\\{T}\\Pres\\c-map\\Deep",
          "SOFTWARE\\C-Map\\Topics\\{T}\\Pres\\C-Map\\Other", "SOFTWARE\\C-Map\\Topics\\{T}\\Pres\\_x",
          "SOFTWARE\\C-Map\\Topics\\{T}\\Pres\\Alpha"})
        RegCloseKey(Create(HKEY_LOCAL_MACHINE, p));
    HKEY pres = Open(HKEY_LOCAL_MACHINE, "SOFTWARE\\C-Map\\Topics\\{T}\\Pres");
    // Sorted by upper-case name ('_' after the letters), each child once in its first spelling.
    EXPECT_EQ(SubKeyNames(pres), (std::vector<std::string>{"Alpha", "c-map", "S52", "_x"}));

    char name[8];
    DWORD size = 5; // "Alpha" needs 6 with its NUL
    EXPECT_EQ(RegEnumKeyExA(pres, 0, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    // Exactly enough for "Alpha" and its NUL, the other side of the limit tested above.
    size = 6;
    // The class text and the time start with other contents, so the empty and zero results below
    // must come from the call.
    char cls[4] = "xyz";
    DWORD clsSize = sizeof cls;
    FILETIME ft{1, 2};
    EXPECT_EQ(RegEnumKeyExA(pres, 0, name, &size, nullptr, cls, &clsSize, &ft), ERROR_SUCCESS);
    EXPECT_STREQ(name, "Alpha");
    // On success the size is the length without the NUL, although the size passed in has to count
    // it.
    EXPECT_EQ(size, 5u);
    EXPECT_STREQ(cls, "");
    EXPECT_EQ(clsSize, 0u);
    EXPECT_EQ(ft.dwLowDateTime, 0u);
    // The last call left 5 here, so the full buffer size has to be restored.
    size = sizeof name;
    // Four children have the indexes 0 to 3, so 4 is the first one past the end.
    EXPECT_EQ(RegEnumKeyExA(pres, 4, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(RegEnumKeyExA(pres, 0, nullptr, &size, nullptr, nullptr, nullptr, nullptr),
              ERROR_INVALID_PARAMETER);

    HKEY root = Open(HKEY_LOCAL_MACHINE, "");
    // SOFTWARE was never created by itself; it is listed because keys below it exist.
    EXPECT_EQ(SubKeyNames(root), std::vector<std::string>{"SOFTWARE"});
    EXPECT_EQ(RegCloseKey(root), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(pres), ERROR_SUCCESS);
}

TEST_F(Registry, EnumerateValues)
{
    HKEY key = Create(HKEY_CURRENT_USER, "SOFTWARE\\Enum");
    // Written first, so the default value has index 0: values are listed in the order of writing,
    // not sorted like sub-keys.
    ASSERT_EQ(SetSz(key, "", "last"), ERROR_SUCCESS);
    ASSERT_EQ(SetSz(key, "First", "12345"), ERROR_SUCCESS);
    ASSERT_EQ(SetSz(key, "Second", ""), ERROR_SUCCESS);

    char name[16];
    BYTE data[16];
    DWORD nameSize = sizeof name, size = sizeof data, type = 0;
    EXPECT_EQ(RegEnumValueA(key, 0, name, &nameSize, nullptr, &type, data, &size), ERROR_SUCCESS);
    EXPECT_EQ(nameSize, 0u); // the default value has the empty name
    // "last" has 4 characters and its NUL. Data sizes count the NUL, name sizes do not.
    EXPECT_EQ(size, 5u);

    nameSize = 5; // "First" needs 6
    EXPECT_EQ(RegEnumValueA(key, 1, name, &nameSize, nullptr, &type, data, &size), ERROR_MORE_DATA);
    nameSize = 6;
    size = 3; // "12345" needs 6
    // Now the name fits and the data does not. The error is the same, but size then tells the 6
    // bytes needed.
    EXPECT_EQ(RegEnumValueA(key, 1, name, &nameSize, nullptr, &type, data, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 6u);
    nameSize = 6;
    // A null data pointer with a size pointer asks for the size only and still returns the name
    // and type.
    EXPECT_EQ(RegEnumValueA(key, 1, name, &nameSize, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_STREQ(name, "First");
    EXPECT_EQ(size, 6u);
    EXPECT_EQ(type, REG_SZ);
    // nameSize is 5 after the last success, too small for "First", yet the answer is a bad
    // parameter: the pointers are checked before the sizes.
    EXPECT_EQ(RegEnumValueA(key, 1, name, &nameSize, nullptr, &type, data, nullptr), ERROR_INVALID_PARAMETER);
    nameSize = sizeof name;
    EXPECT_EQ(RegEnumValueA(key, 3, name, &nameSize, nullptr, nullptr, nullptr, nullptr),
              ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

// The respondent list kept by the manual-update dialog: at most 20 names, the newest last.
TEST_F(Registry, DeletedAndWrittenAgainMovesToTheEnd)
{
    HKEY key = Create(HKEY_CURRENT_USER, "SOFTWARE\\Dravn\\Skarvon\\Manual Updates\\Respondent List");
    // On this first pass there is nothing to delete, so the delete must report a missing value and
    // do no harm.
    for (const char* n : {"Ann", "Bob", "Cy"}) {
        ASSERT_EQ(RegDeleteValueA(key, n), ERROR_FILE_NOT_FOUND);
        ASSERT_EQ(SetSz(key, nullptr, n), ERROR_SUCCESS);
        ASSERT_EQ(SetSz(key, n, ""), ERROR_SUCCESS);
    }
    // The default value was overwritten twice more but stays in front, because overwriting keeps
    // the place.
    EXPECT_EQ(ValueNames(key), (std::vector<std::string>{"", "Ann", "Bob", "Cy"}));
    // Choosing Ann again: delete, default, write.
    ASSERT_EQ(RegDeleteValueA(key, "Ann"), ERROR_SUCCESS);
    ASSERT_EQ(SetSz(key, nullptr, "Ann"), ERROR_SUCCESS);
    ASSERT_EQ(SetSz(key, "Ann", ""), ERROR_SUCCESS);
    // The delete is what moves Ann. Writing over the existing value would have left her at index
    // 1.
    EXPECT_EQ(ValueNames(key), (std::vector<std::string>{"", "Bob", "Cy", "Ann"}));
    EXPECT_EQ(Query(key, nullptr)->second, std::string("Ann\0", 4));
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(Registry, HandWrittenFile)
{
    // Uses bare \n line ends, blanks around '=', quoted text without a type and upper-case type
    // names and digits, all of which must be read. It also holds malformed lines, a second line
    // for the same name and a repeated section, all of which must be passed over.
    WriteFile("; written by the installer\n"
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\C-Map\\CM93v3\\Enum]\n"
              "KeyPath = C:\\Program Files\\Kit\\\n"
              "SystemID=\"ABC 123\"\n"
              "@=\"(S57 Baltic)\"\n"
              "Count=DWORD:0000000A\n"
              "Broken=dword:xyz\n"
              "BadHex=hex:1\n"
              "\"unterminated=sz:x\n"
              "; comment=sz:no\n"
              "keypath=sz:second line is not seen\n"
              "[hkey_local_machine\\software\\c-map\\cm93v3\\enum]\n"
              "Late=sz:a repeated section does not count\n");
    HKEY key = Open(HKEY_LOCAL_MACHINE, "SOFTWARE\\C-Map\\CM93v3\\Enum");
    // The path in KeyPath has 21 characters and the NUL, so its final backslash is kept as text.
    // Count shows 0000000A read as 10 and returned low byte first.
    struct Case {
        const char* name;
        DWORD type;
        std::string data; // empty: absent
    } cases[] = {
        {"KeyPath", REG_SZ, std::string("C:\\Program Files\\Kit\\\0", 22)},
        {"SystemID", REG_SZ, std::string("ABC 123\0", 8)},
        {"", REG_SZ, std::string("(S57 Baltic)\0", 13)},
        {"Count", REG_DWORD, std::string("\x0a\0\0\0", 4)},
        {"Broken", 0, ""},
        {"BadHex", 0, ""},
        {"\"unterminated", 0, ""},
        {"comment", 0, ""},
        {"Late", 0, ""},
    };
    for (const Case& c : cases) {
        LONG rc = 0;
        const auto got = Query(key, c.name, &rc);
        if (c.data.empty()) {
            EXPECT_FALSE(got) << c.name;
            // A line that cannot be parsed looks like an absent value, not like an error of its
            // own.
            EXPECT_EQ(rc, ERROR_FILE_NOT_FOUND) << c.name;
        } else {
            ASSERT_TRUE(got) << c.name;
            EXPECT_EQ(got->first, c.type) << c.name;
            EXPECT_EQ(got->second, c.data) << c.name;
        }
    }
    // Enumeration skips the unreadable lines as well, and the default value keeps its place
    // between the others.
    EXPECT_EQ(ValueNames(key), (std::vector<std::string>{"KeyPath", "SystemID", "", "Count"}));

    // Writing keeps the other lines as they were.
    HKEY writer = Open(HKEY_LOCAL_MACHINE, "SOFTWARE\\C-Map\\CM93v3\\Enum", KEY_ALL_ACCESS);
    // Replaces the line in place: the name keeps its spelling SystemID, while the quoted text
    // changes to the sz: form.
    ASSERT_EQ(SetSz(writer, "systemid", "XYZ"), ERROR_SUCCESS);
    const std::string file = FileText();
    // Searching backwards from position 0 can match only at the start of the file. The comment
    // line survives, now ending in \r\n.
    EXPECT_EQ(file.rfind("; written by the installer\r\n", 0), 0u);
    EXPECT_NE(file.find("\r\nSystemID=sz:XYZ\r\n"), std::string::npos);
    // The blanks around '=' show that an untouched line is copied and not built anew from its
    // parsed value.
    EXPECT_NE(file.find("\r\nKeyPath = C:\\Program Files\\Kit\\\r\n"), std::string::npos);
    EXPECT_NE(file.find("\r\nBroken=dword:xyz\r\n"), std::string::npos);
    EXPECT_EQ(RegCloseKey(writer), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(Registry, UnwritableFileGivesAccessDenied)
{
    // A folder at that path can be neither read nor replaced as a file, so both directions fail.
    ASSERT_TRUE(QDir().mkpath(RegistryFilePath())); // a folder where the file should be
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\X", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(key, nullptr);
    // Opening reports the access error too. Taking the unreadable file for an empty one would have
    // given ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_READ, &key), ERROR_ACCESS_DENIED);
    // Root handles can be used for values directly, without opening them first.
    EXPECT_EQ(SetSz(HKEY_LOCAL_MACHINE, "v", "1"), ERROR_ACCESS_DENIED);
}

TEST_F(Registry, ConcurrentWritersLoseNothing)
{
    constexpr int kThreads = 4;
    constexpr int kValues = 25;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop changes it while the threads are running.
        threads.emplace_back([t] {
            HKEY key = nullptr;
            const std::string path = "SOFTWARE\\Busy\\T" + std::to_string(t);
            if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                &key, nullptr) != ERROR_SUCCESS)
                return;
            // The threads write to different keys but share one file, so 100 values in all pass
            // through it. A writer that saved an outdated copy of the file would wipe out lines of
            // another thread.
            for (int i = 0; i < kValues; ++i)
                SetSz(key, ("v" + std::to_string(i)).c_str(), std::to_string(t * 100 + i));
            RegCloseKey(key);
        });
    }
    // All threads must be finished before the counts below mean anything.
    for (auto& t : threads)
        t.join();
    for (int t = 0; t < kThreads; ++t) {
        HKEY key = Open(HKEY_LOCAL_MACHINE, ("SOFTWARE\\Busy\\T" + std::to_string(t)).c_str());
        EXPECT_EQ(ValueNames(key).size(), std::size_t(kValues)) << t;
        EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    }
    // Hidden files are included in the listing, so temporary or lock files left behind by the
    // writers would show up here.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("registry.ini")});
}
