// Answers the program's next file dialog as the operator does: what the dialog shows is kept for the test,
// then a file is chosen in it and accepted, or the dialog is cancelled.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

class QFileDialog;

namespace testsupport {

// What a file dialog showed when it was answered.
struct ShownFileDialog {
    QString title;
    QString folder;          // the folder it listed, absolute
    QString fileName;        // the name proposed in its name field
    QStringList nameFilters; // its file types, as listed
    QString nameFilter;      // the file type chosen
};

// Looks for the dialog while events are served (the modal dialog serves them). No test waits on a dialog
// left open: one that does not show within a bounded number of looks, does not take the file, or shows
// after the answered one while this object lives fails the test and is cancelled. Answer one dialog at a
// time: make the next answer once this one is gone.
class FileDialogAnswer {
public:
    // Chooses `file` (a full path, or a name typed into the folder shown) with the file type `nameFilter`
    // (from 1; 0 keeps the type shown), and confirms replacing it when a save dialog asks; an empty file
    // cancels the dialog.
    explicit FileDialogAnswer(QString file, int nameFilter = 0);

    bool answered() const { return asked_ > 0; }
    // File dialogs shown while this object lived: the answered one and any cancelled after it.
    int asked() const { return asked_; }
    const ShownFileDialog& shown() const { return shown_; }

private:
    void Look();
    void Answer(QFileDialog* dialog);

    const QString file_;
    const int nameFilter_;
    QTimer timer_;
    QPointer<QFileDialog> dialog_; // the answered dialog while it is open
    bool waiting_ = true;
    int looks_ = 0;
    int asked_ = 0;
    ShownFileDialog shown_;
};

} // namespace testsupport
