// The manual update window's messages and yes/no questions, shown over its pages so that they cover the
// page the operator works on while the history side waits.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;
class TFormMU;

class TFormMUMessage : public QDialog {
public:
    // Kinds of SetMessage: one "Ok", or "Yes" and "No".
    enum Kind { kOk = 0, kYesNo = 2 };

    explicit TFormMUMessage(QWidget* parent = nullptr);
    ~TFormMUMessage() override;

    // The text, and only the buttons of the kind.
    void SetMessage(const QString& text, int kind);
    // Shown modally over the window's pages, its history side disabled meanwhile; IDOK, IDYES or IDNO.
    int Ask(TFormMU* window, const QString& text, int kind);

    QWidget* PanelMessage = nullptr;
    QLabel* LabelMessage = nullptr;
    QPushButton* BtnYes = nullptr;
    QPushButton* BtnOk2 = nullptr;
    QPushButton* BtnOk1 = nullptr;
    QPushButton* BtnNo = nullptr;
    QPushButton* BtnCancel = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

extern TFormMUMessage* FormMUMessage;
