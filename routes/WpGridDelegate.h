// The in-place editor of the waypoint grid (position and time masks) and the on-screen keypad.
#pragma once

#include <QStyledItemDelegate>

class TWpDlg;

// Edit masks of the position cells: degrees and minutes required, thousandths optional, the hemisphere a
// letter shown upper-case.
inline constexpr const char* kLatitudeMask = " 09\xC2\xB0 09.000' >A; ";
inline constexpr const char* kLongitudeMask = "009\xC2\xB0 09.000' >A; ";

class WpGridDelegate : public QStyledItemDelegate {
public:
    explicit WpGridDelegate(TWpDlg* dlg);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    // The grid is written by the route computation, never by the editor closing.
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Closes the editor without writing it into the grid.
    void Close(QWidget* editor) { emit closeEditor(editor, QAbstractItemDelegate::NoHint); }

private:
    TWpDlg* dlg_;
};

// The numeric keypad: its keys send their virtual keys to the widget that has the keyboard.
QWidget* CreateWaypointKeypad(QWidget* parent);
