// The chart kit's system identifier as its installation records it in the registry, for the tests.
#pragma once

#include "platform/win/Registry.h"

#include <string>

namespace weatherdltest {

inline bool RecordSystemId(const std::string& id)
{
    HKEY key = nullptr;
    if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\C-Map\\CM93v3\\Enum", 0, nullptr, REG_OPTION_NON_VOLATILE,
                       KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    const LONG set = RegSetValueEx(key, "SystemID", 0, REG_SZ, reinterpret_cast<const BYTE*>(id.c_str()),
                                   static_cast<DWORD>(id.size() + 1));
    RegCloseKey(key);
    return set == ERROR_SUCCESS;
}

} // namespace weatherdltest
