// The "Replace ?" window: whether a stored object is replaced by an older one being imported.
#pragma once

#include "userdb/UserObjectRecords.h"

#include <QDialog>

class QLabel;
class QPushButton;

class TDlgCopy : public QDialog {
    Q_OBJECT
public:
    explicit TDlgCopy(QWidget* parent = nullptr);
    ~TDlgCopy() override;

    // 0 none yet, 1 Yes, 2 No, 3 Yes to all, 4 No to all.
    int Answer = 0;

    // Fills the window for the stored object and the imported one, then waits for the answer.
    int Ask(const UserObjectRecord& stored, const UserObjectRecord& imported);

    QLabel* Text;
    QLabel* Label2;
    QLabel* TxtDated;
    QLabel* Label3;
    QLabel* TxtOlder;
    QPushButton* btnYes;
    QPushButton* btnYesAll;
    QPushButton* btnNo;
    QPushButton* btnNoAll;

private:
    void FormShow(const UserObjectRecord& stored, const UserObjectRecord& imported);
    void Answered(int answer);
};

extern TDlgCopy* DlgCopy;

// The answer of the window the program created, or of a window made for this question; No without a
// widget application.
int AskReplaceObject(const UserObjectRecord& stored, const UserObjectRecord& imported);
