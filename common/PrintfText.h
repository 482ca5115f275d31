// printf-style texts made whole, however long they come out.
#pragma once

#include <QString>

#include <cstdarg>
#include <string>

std::string PrintfText(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string PrintfTextV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

// The same text read as Latin-1, for the texts that carry a degree sign.
QString PrintfLatin1(const char* format, ...) __attribute__((format(printf, 1, 2)));
