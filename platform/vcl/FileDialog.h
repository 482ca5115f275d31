// What the open and save dialogs share: the toolkit's file dialog, shown with the original platform's
// title, starting place and "caption|pattern" filter.
#pragma once

#include <QFileDialog>
#include <QString>

// Shows the toolkit's own file dialog, never the desktop's, so that it is the same on every station and
// can be driven without a desktop. `start` is a folder or a proposed file; `filter` pairs captions and
// patterns ("Text file (*.txt)|*.txt"); `filterIndex` (from 1) is the type offered first and, after an
// accepted dialog, the one chosen. Returns the chosen file, or an empty string when the operator cancels.
QString ExecFileDialog(QWidget* owner, QFileDialog::AcceptMode mode, const QString& title,
                       const QString& start, const QString& filter, int& filterIndex);
