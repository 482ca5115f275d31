// cRegistry: key paths, opening and creating keys, string values.
#include "common/cRegistry.h"

#include <cstring>

namespace {
const char* const kVendorKey = "SOFTWARE\\C-Map";
} // namespace

cRegistry::cRegistry(HKEY root, const char* keyPath) : root_(root), path_(kVendorKey)
{
    // SetPath leaves the vendor key as the current path when it fails, so a caller sees a rejected
    // keyPath only through Path().
    if (keyPath)
        SetPath(keyPath);
}

cRegistry::~cRegistry() = default;

cText cRegistry::FullPath(const char* subkey) const
{
    cText sub(subkey);
    // Outer backslashes are cut so that the join below puts a single one between the parts: path
    // "A" with subkey "\B\" gives "A\B", and an empty subkey gives "A" alone.
    sub.TrimLeft('\\');
    sub.TrimRight('\\');
    cText full(path_);
    if (!full.IsEmpty() && !sub.IsEmpty())
        full.AppendChar('\\');
    full += sub;
    return full;
}

LONG cRegistry::OpenKey(const char* subkey, HKEY* key, REGSAM rights, cText* fullPath) const
{
    if (!key)
        return ERROR_INVALID_PARAMETER;
    *key = nullptr;
    const cText full = FullPath(subkey);
    LONG result;
    // The requested rights choose between creating and only opening. KEY_WRITE contains
    // KEY_SET_VALUE, so Enter creates a missing key, while ReadString with KEY_QUERY_VALUE fails
    // on one and falls back to its default.
    if (rights & KEY_SET_VALUE) {
        DWORD disposition = 0;
        result = RegCreateKeyExA(root_, full.Text(), 0, nullptr, REG_OPTION_NON_VOLATILE, rights, nullptr,
                                 key, &disposition);
        if (result == ERROR_SUCCESS && root_ == HKEY_LOCAL_MACHINE)
            OpenUpKey(root_, full.Text());
    } else {
        result = RegOpenKeyExA(root_, full.Text(), 0, rights, key);
    }
    if (result == ERROR_SUCCESS && fullPath)
        *fullPath = full;
    return result;
}

bool cRegistry::Enter(const char* subkey)
{
    if (!subkey || !*subkey)
        return false;
    HKEY key = nullptr;
    cText full;
    if (OpenKey(subkey, &key, KEY_WRITE, &full) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    path_ = full;
    return true;
}

bool cRegistry::SetPath(const char* keyPath)
{
    const cText previous(path_);
    // Enter resolves its argument against path_, so path_ is emptied first to make keyPath count
    // from the root; the saved copy undoes this on failure.
    path_.Assign("");
    if (Enter(keyPath))
        return true;
    path_ = previous;
    return false;
}

bool cRegistry::Up(int levels)
{
    if (path_.IsEmpty())
        return false;
    if (levels < 0) {
        path_.Assign("");
        return true;
    }
    // From "A\B\C", two levels leave "A" and three leave an empty path, both with true. A fourth
    // finds nothing to remove and returns false, with the path left empty.
    for (int i = 0; i < levels; ++i) {
        if (path_.IsEmpty())
            return false;
        const int cut = path_.ReverseFind('\\');
        path_.Truncate(cut < 0 ? 0 : cut);
    }
    return true;
}

cText cRegistry::ReadString(const char* subkey, const char* valueName, const char* defaultText) const
{
    cText value(defaultText ? defaultText : "");
    HKEY key = nullptr;
    if (OpenKey(subkey, &key, KEY_QUERY_VALUE) != ERROR_SUCCESS)
        return value;
    DWORD type = REG_NONE;
    DWORD size = 0;
    // The first query asks for type and size only. The upper limit on size keeps the cast to int
    // below in range.
    if (RegQueryValueExA(key, valueName, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ &&
        size < 0x7FFFFFFEu) {
        cText read;
        if (char* buffer = read.GetBuffer(static_cast<int>(size))) {
            // The type is tested again because the value may change between the two queries; the
            // default stays in place until the second read has succeeded.
            DWORD got = size;
            if (RegQueryValueExA(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &got) ==
                    ERROR_SUCCESS &&
                type == REG_SZ) {
                read.ReleaseBuffer();
                value = read;
            }
        }
    }
    RegCloseKey(key);
    return value;
}

bool OpenUpKey(HKEY key, const char* subkey)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExA(key, subkey ? subkey : "", 0, KEY_ALL_ACCESS, &opened) != ERROR_SUCCESS)
        return false;
    bool ok = true;
    for (DWORD index = 0; ok; ++index) {
        char name[257];
        DWORD nameSize = sizeof name;
        const LONG r = RegEnumKeyExA(opened, index, name, &nameSize, nullptr, nullptr, nullptr, nullptr);
        if (r == ERROR_NO_MORE_ITEMS)
            break;
        ok = r == ERROR_SUCCESS && OpenUpKey(opened, name);
    }
    // Keys of this registry carry no access list of their own: every user already has full access.
    RegCloseKey(opened);
    return ok;
}
