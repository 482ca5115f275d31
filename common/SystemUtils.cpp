// System texts and values: error texts, variant dereference, registry strings.
#include "common/SystemUtils.h"

#include "platform/win/Registry.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// strerror_r comes in two flavours; both end up as a pointer to the text.
[[maybe_unused]] const char* ErrorTextOf(int result, const char* buffer)
{
    // The POSIX flavour returns 0 and fills the buffer.
    return result == 0 ? buffer : nullptr;
}

// The GNU flavour returns the text itself, which need not lie in the buffer. Overload resolution
// on the result type picks one of the two, so the other stays unused.
[[maybe_unused]] const char* ErrorTextOf(const char* result, const char*)
{
    return result;
}

} // namespace

void SystemErrorText(const int& code, std::string& text)
{
    // Codes the system does not know get no text of their own.
    if (strerrordesc_np(code) == nullptr) {
        text = "Unknown";
        return;
    }
    char buffer[256] = {};
    const char* message = ErrorTextOf(strerror_r(code, buffer, sizeof buffer), buffer);
    if (!message || !*message) {
        text = "Unknown";
        return;
    }
    text = message;
    text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
}

Variant* DerefVariant(Variant* v)
{
    // Variants already passed through. With A referring to B and B back to A, the walk stops at B
    // and returns it instead of circling.
    std::vector<const Variant*> seen;
    while (v && (v->vt == VT_VARIANT || v->vt == (VT_VARIANT | VT_BYREF))) {
        Variant* next = v->pvarVal;
        if (!next || std::find(seen.begin(), seen.end(), next) != seen.end() || next == v)
            break;
        seen.push_back(v);
        v = next;
    }
    return v;
}

const Variant* DerefVariant(const Variant* v)
{
    // The cast only shares the code: the other overload reads the chain and changes nothing.
    return DerefVariant(const_cast<Variant*>(v));
}

void ReadRegistryString(std::string& text, const std::string& keyPath, const std::string& valueName,
                        bool* wrongType)
{
    text.clear();
    if (wrongType)
        *wrongType = false;
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return;
    DWORD type = REG_NONE;
    DWORD size = 0;
    // A call without a buffer reports just type and size, so a value of another type is turned
    // away before its data is read.
    LONG result = RegQueryValueEx(key, valueName.c_str(), nullptr, &type, nullptr, &size);
    if (result == ERROR_SUCCESS && type != REG_SZ && type != REG_EXPAND_SZ) {
        if (wrongType)
            *wrongType = true;
        RegCloseKey(key);
        return;
    }
    std::vector<char> data;
    // The value may grow between the two calls; ask again with the size it reports.
    for (int attempt = 0; attempt < 3 && result == ERROR_SUCCESS; ++attempt) {
        // The extra zero byte ends the text even when the value was stored without a terminator.
        data.assign(size + 1, '\0');
        DWORD got = size;
        result = RegQueryValueEx(key, valueName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                                 &got);
        if (result == ERROR_MORE_DATA) {
            // Counts as one of the three attempts; a value that outgrows the buffer each time
            // leaves the text empty.
            size = got;
            result = ERROR_SUCCESS;
            continue;
        }
        if (result == ERROR_SUCCESS) {
            // The type is tested again because the value may have been replaced since the first
            // query. The text ends at its first zero.
            if (type == REG_SZ || type == REG_EXPAND_SZ)
                text.assign(data.data(), std::min<std::size_t>(std::strlen(data.data()), got));
            else if (wrongType)
                *wrongType = true;
        }
        break;
    }
    RegCloseKey(key);
}
