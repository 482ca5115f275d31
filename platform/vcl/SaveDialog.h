// The save dialog of the original platform: a title, a filter in its "caption|pattern" form and the chosen
// file name.
#pragma once

#include <QString>

class QWidget;

struct TSaveDialog {
    QString Title;
    // "Text file (*.txt)|*.txt": pairs of caption and pattern separated by '|'.
    QString Filter;
    int FilterIndex = 1; // from 1: the filter offered first, and the one chosen after Execute
    QString FileName;

    // Asks for a file name (confirming an overwrite); true with FileName set when the operator accepts.
    bool Execute(QWidget* owner);
};
