// "Zones Of Confidence": a reference table of the quality categories of bathymetric data, with notes that
// a click on a cell pops up.
#pragma once

#include <QWidget>

class QFrame;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

class TZocDlg : public QWidget {
public:
    explicit TZocDlg(QWidget* parent = nullptr);
    ~TZocDlg() override;

    void FormShow();
    void FormResize();
    void sgZocMouseDown(const QPoint& gridPos);
    void ButtonCloseClick();
    void MemoInfoClick();

    QWidget* PanelBottom = nullptr;
    QPushButton* ButtonClose = nullptr;
    QTableWidget* sgZoc = nullptr;
    QFrame* PanelInfo = nullptr;
    QPlainTextEdit* MemoInfo = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillTable();
    void Place();
};

extern TZocDlg* ZocDlg;
