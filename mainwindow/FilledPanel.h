// The main window's panels, bars and notices paint their own background in the colour scheme's colour.
#pragma once

#include <QString>
#include <QWidget>

// A named panel that fills its background.
inline QWidget* FilledPanel(QWidget* parent, const char* name)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setAutoFillBackground(true);
    return panel;
}
