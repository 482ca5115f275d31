// printf-style texts made whole.
#include "common/PrintfText.h"

#include <cstdio>

std::string PrintfTextV(const char* format, va_list args)
{
    // Measuring consumes a va_list, so it runs on a copy and leaves args fresh for the second
    // pass.
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    // Covers both a negative length from a format error and an empty result.
    if (length <= 0)
        return {};
    std::string text(static_cast<std::size_t>(length), '\0');
    // The size counts the terminator, which lands on the string's own closing zero.
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

std::string PrintfText(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = PrintfTextV(format, args);
    va_end(args);
    return text;
}

QString PrintfLatin1(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = PrintfTextV(format, args);
    va_end(args);
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}
