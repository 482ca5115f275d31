// The narrow face the small tool windows and dialogs are set in.
#pragma once

#include <QFont>

// 20 pixels high; where the face is missing the system stands in one of its own.
QFont NarrowWindowFont();
