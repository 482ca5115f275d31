/*
 * Splits a number text into sign, base and magnitude, and accepts it only when the digits run to
 * the very end of the text.
 */
#include "presentation/WholeNumberText.h"

#include <charconv>

std::optional<WholeNumberText> ReadWholeNumberText(std::string_view text)
{
    WholeNumberText n;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        n.negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // "0x" alone keeps base 10 and is refused, because parsing stops at the "x".
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        n.base = 16;
        text.remove_prefix(2);
    }
    // from_chars takes no sign for an unsigned value, so a second sign, as in "--5", is refused.
    const auto r = std::from_chars(text.data(), text.data() + text.size(), n.magnitude, n.base);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size())
        return std::nullopt;
    return n;
}
