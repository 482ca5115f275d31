// System texts and values: error texts, variant dereference, registry strings.
#include "common/SystemUtils.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// strerror_r comes in two flavours; both end up as a pointer to the text.
[[maybe_unused]] const char* ErrorTextOf(int result, const char* buffer)
{
    return result == 0 ? buffer : nullptr;
}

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
    return DerefVariant(const_cast<Variant*>(v));
}
