// The window of the main window's "Default" buttons: the factory defaults of the operator's control
// settings on one page, saving and loading user settings files on the other.
#pragma once

#include "platform/vcl/OpenDialog.h"
#include "platform/vcl/SaveDialog.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTabWidget;

class TDefaultsWin : public QDialog {
public:
    explicit TDefaultsWin(QWidget* parent = nullptr);
    ~TDefaultsWin() override;

    void FormShow();
    void FormHide();
    void btnCancelClick();
    void btnSetDefaultClick();
    void ButtonUserSaveClick();
    void ButtonUserLoadClick();

    QTabWidget* pcMain = nullptr;
    QWidget* tsDefault = nullptr;
    QLabel* lblDefaultLine1 = nullptr;
    QLabel* lblDefaultLine2 = nullptr;
    QPushButton* btnSetDefault = nullptr;
    QPushButton* btnCancel = nullptr;
    QWidget* tsUser = nullptr;
    QLabel* lblUserLine1 = nullptr;
    QLabel* lblUserLine2 = nullptr;
    QPushButton* ButtonUserSave = nullptr;
    QPushButton* ButtonUserLoad = nullptr;
    QPushButton* Button2 = nullptr;
    TOpenDialog OpenDialog1;
    TSaveDialog SaveDialog1;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};

extern TDefaultsWin* DefaultsWin;
