/*
 * Starts from the stored name, lets DateLabel stand in for an empty one where the choices allow
 * it, and adds the note mark last, so an unnamed object with notes still shows "(!)".
 */
#include "userdb/ObjectLabelText.h"

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// "dd/mm-yy" of the local day; "---" for a time the clock cannot convert.
std::string DateLabel(std::uint32_t seconds)
{
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local))
        return "---";
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d-%02d", local.tm_mday, local.tm_mon + 1, local.tm_year % 100);
    return text;
}

} // namespace

std::string ObjectLabelText(const UserObjectRecord& r, const ObjectLabelChoice& choice)
{
    std::string text(r.name, strnlen(r.name, sizeof r.name));
    if (r.kind == kObjTrack) {
        // Switching track labels off also drops the note mark.
        if (!choice.trackLabels)
            return {};
        if (text.empty())
            text = DateLabel(r.time);
    } else if (r.kind == kObjSymbol && text.empty() && choice.symbolDates) {
        text = DateLabel(r.time);
    }
    if (choice.hasNotes)
        text += text.empty() ? "(!)" : " (!)";
    return text;
}
