/*
 * Builds captions and read-outs as named children of a panel, which deletes them with itself, and
 * recolours a widget's text.
 */
#include "tools/PanelParts.h"

#include "platform/vcl/Instruments.h"

#include <QLabel>
#include <QPalette>

QLabel* PanelCaption(QWidget* parent, const char* name, const char* text, const QRect& at,
                     Qt::Alignment align)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(at);
    label->setAlignment(align);
    return label;
}

TiAnalogDisplay* PanelReadOut(QWidget* parent, const char* name, const QRect& at, int precision,
                              const char* units)
{
    auto* display = new TiAnalogDisplay(parent);
    display->setObjectName(QString::fromLatin1(name));
    display->setGeometry(at);
    display->SetPrecision(precision);
    display->SetUnits(QString::fromUtf8(units));
    return display;
}

void SetPanelTextColour(QWidget* w, const QColor& colour)
{
    // Starting from the widget's current palette changes only the WindowText role and keeps its
    // other colours.
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}
