// "Error Report": the question of the S-57 import when a cell has errors: continue, skip the cell or stop.
#pragma once

#include <QDateTime>
#include <QDialog>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class TFormCCErrorReport : public QDialog {
public:
    explicit TFormCCErrorReport(QWidget* parent = nullptr);
    ~TFormCCErrorReport() override;

    // Shows the message modally over `over` (may be null): 1 continue, 2 skip (also Enter and Esc), 3 stop.
    int Ask(const QString& message, QWidget* over);

    QLabel* LblCCErrorCaption = nullptr;
    QCheckBox* CheckBoxIgnoreErrors = nullptr;
    QPushButton* BtnCCErrorContinue = nullptr;
    QPushButton* BtnCCErrorSkip = nullptr;
    QPushButton* BtnCCErrorStop = nullptr;
    QPlainTextEdit* MemoCCError = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QDateTime shownAt_;
};

extern TFormCCErrorReport* FormCCErrorReport;
