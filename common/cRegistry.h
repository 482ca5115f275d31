// cRegistry: reads and creates registry keys below one root and a current key path.
#pragma once

#include "common/cText.h"
#include "platform/win/Registry.h"

// The current path is relative to the root, without leading or trailing backslash; it starts at the
// chart vendor's key. Keys created below HKEY_LOCAL_MACHINE are opened to every user.
class cRegistry {
public:
    explicit cRegistry(HKEY root, const char* keyPath = nullptr);
    ~cRegistry();
    cRegistry(const cRegistry&) = delete;
    cRegistry& operator=(const cRegistry&) = delete;

    // Makes keyPath (relative to the root) the current path, creating the key; unchanged on failure.
    bool SetPath(const char* keyPath);
    // Moves down into the subkey, creating it; false (path unchanged) for an empty subkey or a failure.
    bool Enter(const char* subkey);
    // Removes that many trailing components (-1: all); false when the path is or becomes empty first.
    bool Up(int levels);
    // Current path, '\' and the subkey without its leading and trailing backslashes.
    cText FullPath(const char* subkey) const;
    // Opens the key at FullPath (creates it when rights include KEY_SET_VALUE); the Win32 error code.
    // The caller closes the key.
    LONG OpenKey(const char* subkey, HKEY* key, REGSAM rights, cText* fullPath = nullptr) const;
    // The REG_SZ value, or the default (empty when null) when missing, of another type or unreadable.
    cText ReadString(const char* subkey, const char* valueName, const char* defaultText) const;

    HKEY Root() const { return root_; }
    const cText& Path() const { return path_; }

private:
    HKEY root_;
    cText path_;
};

// Gives every user full access to the key and every key below it; true on success.
bool OpenUpKey(HKEY key, const char* subkey);
