// "Mariner Objects": which of the mariner's symbols, lines and areas are drawn (all, or a selection by
// class, colour and time), the time labels of tracks, and the way into the symbol and line bars.
#pragma once

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;

class TSymbDlg : public QDialog {
    Q_OBJECT
public:
    explicit TSymbDlg(QWidget* parent = nullptr);

    QRadioButton* rbSel;
    QRadioButton* ckAll;
    QListWidget* cklSelObjColor;
    QLabel* lbFrom;
    QLabel* lbTo;
    QLabel* lbAfter;
    QDateEdit* TimeFrom;
    QDateEdit* TimeTo;
    QDateEdit* TimeAfter;
    QCheckBox* ckSymbols;
    QCheckBox* ckLines;
    QCheckBox* ckShowDate;
    QPushButton* btnShow;
    QPushButton* btnHide;
    QPushButton* btnEditSymb;
    QPushButton* btnEditLine;
    QPushButton* btnSelect;
    QPushButton* btnPrint;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void FormShow();
    void ckSymbolsClick();
    void ckLinesClick();
    void TimeChange(QDateEdit* picker);
    void TimeFromChange() { TimeChange(TimeFrom); }
    void TimeToChange() { TimeChange(TimeTo); }
    void TimeAfterChange() { TimeChange(TimeAfter); }
    void cklSelObjColorClick(QListWidgetItem* item);
    void ckAllClick(bool fromShowAll);
    void rbSelClick() { ckAllClick(false); }
    void ckShowDateClick();
    void btnShowClick();
    void btnHideClick();
    void btnEditSymbClick();
    void btnEditLineClick();
    void btnSelectClick();
    void btnPrintClick();
    bool filling_ = false;
};

// The display filter from the settings record at start, and back into it when the dialog changes it.
void LoadObjectFilterFromSettings();
void StoreObjectFilterInSettings();
