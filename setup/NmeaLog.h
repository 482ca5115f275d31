// "Nmea test": the input test's log of what the port under test receives, decoded or raw.
#pragma once

#include <QWidget>

#include <string>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class TSetupForm;

class TNmeaLog : public QWidget {
public:
    explicit TNmeaLog(TSetupForm& form);

    void FormShow();
    void btnClearClick();
    void cbLinesChange();
    void btnSaveClick();
    void ckRawClick() { btnClearClick(); }
    void btnExitClick() { hide(); }

    // Lines stop being added when the memo holds as many as the limit.
    bool HasRoom() const;
    void AddLine(const std::string& text);
    bool Raw() const;

    QPlainTextEdit* Memo1;
    QComboBox* cbLines;
    QCheckBox* ckRaw;
    QPushButton* btnClear;
    QPushButton* btnSave;
    QPushButton* btnExit;
    int lineLimit = 50;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TSetupForm& form_;
};
