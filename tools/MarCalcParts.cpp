/*
 * Formats one double through PrintfLatin1, so the format must hold one floating-point conversion.
 */
#include "tools/MarCalcParts.h"

#include "common/PrintfText.h"

#include <QString>

QString NumberText(const char* format, double value)
{
    return PrintfLatin1(format, value);
}
