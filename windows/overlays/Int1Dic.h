// "INT-1 Dictionary": the object classes of the chart dictionary, acronym and description, rebuilt on each
// show at the bottom right of the chart panel.
#pragma once

#include <QWidget>

class QTableWidget;

class TInt1Dic : public QWidget {
public:
    explicit TInt1Dic(QWidget* parent = nullptr);
    ~TInt1Dic() override;

    void FormShow();

    QTableWidget* Grid = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

extern TInt1Dic* Int1Dic;
