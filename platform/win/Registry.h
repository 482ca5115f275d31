// Registry calls of the original platform over the ini file "registry.ini" in the program folder.
//
// Each key is one section named by its full path, root first ("HKEY_LOCAL_MACHINE\SOFTWARE\C-Map\CM93v3");
// a key also exists, without a section of its own, while a key below it has one. Key and value names
// compare without regard to ASCII case. A value is one line "name=type:data":
//   sz:<text>               REG_SZ (the text as it stands, to the end of the line)
//   expand_sz:<text>        REG_EXPAND_SZ
//   dword:<8 hex digits>    REG_DWORD
//   hex:<aa,bb,...>         REG_BINARY
//   hex(<type in hex>):...  any other type, and texts holding line breaks, control characters or
//                           trailing blanks
// The default value is named "@". A name that is empty after trimming, starts with '@', '"', ';' or '[',
// holds '=' or a control character or has leading or trailing blanks is written in double quotes with
// \\, \" and \xHH escapes. A line without a type prefix reads as REG_SZ with the text trimmed and
// surrounding quotes removed, so hand-written files may say KeyPath=C:\Charts\. A value whose data
// cannot be decoded is treated as absent.
//
// Every change rewrites the file aside and renames it; calls are serialised within the process.
// Enumeration gives sub-keys sorted by their upper-case names and values in file order.
#pragma once

#include "platform/win/WinTypes.h"

#include <QString>

#include <cstdint>

struct HKEY__;
using HKEY = HKEY__*;
using PHKEY = HKEY*;
using REGSAM = DWORD;
struct SECURITY_ATTRIBUTES;
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;
struct FILETIME {
    DWORD dwLowDateTime = 0;
    DWORD dwHighDateTime = 0;
};

// Root keys. A handle keeps its identity through a 32-bit integer (handle values fit 32 bits).
inline const HKEY HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(std::uintptr_t{0x80000000u});
inline const HKEY HKEY_CURRENT_USER = reinterpret_cast<HKEY>(std::uintptr_t{0x80000001u});
inline const HKEY HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(std::uintptr_t{0x80000002u});
inline const HKEY HKEY_USERS = reinterpret_cast<HKEY>(std::uintptr_t{0x80000003u});

// Access rights.
constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_NOTIFY = 0x0010;
constexpr REGSAM KEY_CREATE_LINK = 0x0020;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_EXECUTE = KEY_READ;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

// Value types.
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;
constexpr DWORD REG_QWORD = 11;

// Options and dispositions of RegCreateKeyEx.
constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// The results are the Win32 error codes of WinTypes.h. Handles from open and create need RegCloseKey;
// root keys need none. A sub-key path is relative to the key: components separated by '\', a trailing
// '\' ignored; an empty path names the key itself; empty components or names over 255 characters give
// ERROR_INVALID_PARAMETER. Calls on a key that was deleted meanwhile give ERROR_KEY_DELETED; a call that
// must write but cannot write the file gives ERROR_ACCESS_DENIED.

LONG RegOpenKeyExA(HKEY key, const char* subKey, DWORD options, REGSAM access, PHKEY result);
LONG RegCreateKeyExA(HKEY key, const char* subKey, DWORD reserved, char* keyClass, DWORD options,
                     REGSAM access, const LPSECURITY_ATTRIBUTES security, PHKEY result, DWORD* disposition);
LONG RegCloseKey(HKEY key);
// Null or empty name: the default value. REG_SZ and REG_EXPAND_SZ sizes count the terminating NUL.
// Null data with a size pointer asks for the size; a buffer too small gives ERROR_MORE_DATA with the size.
LONG RegQueryValueExA(HKEY key, const char* name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);
LONG RegSetValueExA(HKEY key, const char* name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
LONG RegDeleteValueA(HKEY key, const char* name);
// Deletes a key without sub-keys (ERROR_ACCESS_DENIED when it has some, as for root keys).
LONG RegDeleteKeyA(HKEY key, const char* subKey);
// `nameSize` is the buffer size in characters on entry and the name length without NUL on return.
LONG RegEnumKeyExA(HKEY key, DWORD index, char* name, DWORD* nameSize, DWORD* reserved, char* keyClass,
                   DWORD* classSize, FILETIME* lastWriteTime);
LONG RegEnumValueA(HKEY key, DWORD index, char* name, DWORD* nameSize, DWORD* reserved, DWORD* type,
                   BYTE* data, DWORD* size);

// The same calls under the names without the character-set suffix.
inline LONG RegOpenKeyEx(HKEY key, const char* subKey, DWORD options, REGSAM access, PHKEY result)
{
    return RegOpenKeyExA(key, subKey, options, access, result);
}
inline LONG RegCreateKeyEx(HKEY key, const char* subKey, DWORD reserved, char* keyClass, DWORD options,
                           REGSAM access, const LPSECURITY_ATTRIBUTES security, PHKEY result,
                           DWORD* disposition)
{
    return RegCreateKeyExA(key, subKey, reserved, keyClass, options, access, security, result, disposition);
}
inline LONG RegQueryValueEx(HKEY key, const char* name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size)
{
    return RegQueryValueExA(key, name, reserved, type, data, size);
}
inline LONG RegSetValueEx(HKEY key, const char* name, DWORD reserved, DWORD type, const BYTE* data,
                          DWORD size)
{
    return RegSetValueExA(key, name, reserved, type, data, size);
}
inline LONG RegDeleteValue(HKEY key, const char* name)
{
    return RegDeleteValueA(key, name);
}
inline LONG RegDeleteKey(HKEY key, const char* subKey)
{
    return RegDeleteKeyA(key, subKey);
}
inline LONG RegEnumKeyEx(HKEY key, DWORD index, char* name, DWORD* nameSize, DWORD* reserved, char* keyClass,
                         DWORD* classSize, FILETIME* lastWriteTime)
{
    return RegEnumKeyExA(key, index, name, nameSize, reserved, keyClass, classSize, lastWriteTime);
}
inline LONG RegEnumValue(HKEY key, DWORD index, char* name, DWORD* nameSize, DWORD* reserved, DWORD* type,
                         BYTE* data, DWORD* size)
{
    return RegEnumValueA(key, index, name, nameSize, reserved, type, data, size);
}

// The file the registry lives in: "registry.ini" in the program folder.
QString RegistryFilePath();
