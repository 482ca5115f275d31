#include "tools/MarCalcParts.h"

#include <QString>

#include <cstdio>

QString NumberText(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return QString::fromLatin1(text);
}
