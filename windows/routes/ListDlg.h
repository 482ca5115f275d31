// The position list: the points of the route or line being drawn or edited as latitude and longitude, with
// typed positions, Insert and Delete going straight to the stored object.
#pragma once

#include <QWidget>

class QTableWidget;

class TListDlg : public QWidget {
public:
    explicit TListDlg(QWidget* owner);
    ~TListDlg() override;

    void FormShow();
    void FormResize();

    QTableWidget* Grid = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class ListGridDelegate;
    void Fill();
    bool GridKeyDown(int key);
    bool GridKeyPress(QObject* editor, const QString& text, int key);
    void StorePosition();
    void SetCurrent(int row, int col);
    bool ListsRoute() const;

    int EditCol = 1, EditRow = 1; // rows count from 1 (the first point)
    bool Editing = false;
    bool Typed = false;
    QString editText_[3];
};

extern TListDlg* ListDlg;
