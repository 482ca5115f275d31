// A message box the program showed, as the fixtures that stand in for the box record it.
#pragma once

#include <QString>

struct RecordedBox {
    QString text;
    QString caption;
    unsigned flags;
};
