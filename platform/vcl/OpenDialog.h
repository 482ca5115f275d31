// The open dialog of the original platform: a title, a starting folder, a filter in its "caption|pattern"
// form and the chosen file, which must exist.
#pragma once

#include <QString>

class QWidget;

struct TOpenDialog {
    QString Title;
    QString InitialDir;
    // "Text file (*.txt)|*.txt": pairs of caption and pattern separated by '|'.
    QString Filter;
    int FilterIndex = 1; // from 1, as on the original platform
    QString FileName;

    // Asks for an existing file; true with FileName set when the operator accepts.
    bool Execute(QWidget* owner);
};
