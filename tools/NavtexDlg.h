// The "Navtex" tool window: the stored NAVTEX messages listed by transmitter area, message type and age,
// the text of the selected message with its commands (keep, chart, note, print), and the masks the
// receiver reports.
#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class QAbstractButton;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QToolButton;

// The type text of a subject indicator letter ("A nav warning" ...); the letter itself for another one.
QString NavtexTypeText(char letter);
// The lines of a print, in pages of 67 lines.
std::vector<QStringList> NavtexPrintPages(const QStringList& lines);

class TNavtexDlg : public QWidget {
public:
    explicit TNavtexDlg(QWidget* owner = nullptr);
    ~TNavtexDlg() override;

    void RefreshList();
    // The main window opens the window at a message picked on the chart (its seqId and code).
    bool ShowMessage(int seqId, const char* code);

    void GridSelectCell(int row);
    void GridMouseDown(int row);
    void btnKeepClick();
    void btnChartClick();
    void btnNoteClick();
    void ButtonAddNoteClick();
    void ButtonCancelNoteClick();
    void EditNoteChange();
    void btnPrintClick();
    void cklAreaClickCheck();
    void cklTypeClickCheck();
    void btnAllAreasClick();
    void btnAllTypesClick();
    void rbNewClick();
    void rb66Click();
    void rbAllClick();
    void btnShowMaskClick();

    // The receiver masks as the mask view shows them.
    QString MaskText() const;
    // The slot a grid row carries (-1 none).
    int RowSlot(int row) const;
    // The grid row of a message (its seqId and code), -1 when the list does not hold it.
    int MessageRow(int seqId, const char* code) const;

    QTableWidget* Grid = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton *btnPrint = nullptr, *btnKeep = nullptr, *btnChart = nullptr, *btnNote = nullptr;
    QFrame* PanelNote = nullptr;
    QLineEdit* EditNote = nullptr;
    QPushButton *ButtonAddNote = nullptr, *ButtonCancelNote = nullptr;
    QFrame* PanelLeft = nullptr;
    QLabel *lblArea = nullptr, *lblType = nullptr;
    QPushButton *btnAllAreas = nullptr, *btnAllTypes = nullptr;
    QListWidget *cklArea = nullptr, *cklType = nullptr;
    QToolButton* btnShowMask = nullptr;
    QRadioButton *rbNew = nullptr, *rb66 = nullptr, *rbAll = nullptr;
    QPlainTextEdit* MemoMask = nullptr;

    int m_lastRow = -1;
    int m_lastClickedRow = -1;
    int m_selectedSlot = -1;
    bool m_modified = false;
    bool m_updating = false;
    int m_keptCount = 0;
    int m_newCount = 0;
    // Colour of kept messages in the list, from the colour scheme.
    QColor keptColour = QColor(0, 0, 160);
    // The print job; the default sends the pages to the default printer.
    std::function<void(const std::vector<QStringList>&)> printPages;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The left panel, the grid with its message column taking the rest, the text over the grid's right part.
    void LayOut();
    void ShowDetail(bool show);
    bool KeepAllowed() const;
    void AfterFilterChange();
    void SelectFirstRow();
    void SetAllCaption(QPushButton* button, const QListWidget* list);
    // Every entry of the list ticked when the button offers "all", else cleared.
    void CheckAll(const QPushButton* button, QListWidget* list);
    void RequestOverlayRedraw();
    int CurrentSlot() const;
    bool busy = false;
};

extern TNavtexDlg* NavtexDlg;
