// Numbers in the routing window's edit fields.
#include "routing/RoutingNumbers.h"

#include <QLocale>

#include <cmath>

// Formats a value with up to 15 significant digits and no group separators, and reads typed text
// back, where infinities and not-a-number also become 0.
QString FieldNumberText(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', 15);
}

double FieldNumber(const QString& text)
{
    QLocale locale;
    QString typed = text.trimmed();
    typed.replace(QLatin1Char('.'), locale.decimalPoint());
    bool ok = false;
    const double value = locale.toDouble(typed, &ok);
    return ok && std::isfinite(value) ? value : 0.0;
}
