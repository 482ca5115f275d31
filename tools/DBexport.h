// The chart-database status export: a worker thread has the installed-database administration write the
// status file Data/DBstatus.dix under the program folder, while a small notice window says so.
#pragma once

#include <QThread>
#include <QWidget>

class QLabel;

class TdlgDBexport : public QWidget {
public:
    explicit TdlgDBexport(QWidget* owner = nullptr);
    // Starts an export unless one runs (the notice window is shown).
    void StartExport();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

class DBexportThread : public QThread {
public:
    explicit DBexportThread(TdlgDBexport* window) : window_(window) {}

protected:
    void run() override;

private:
    TdlgDBexport* window_; // not owned: the window outlives every export
};

// Where the status file goes: Data/DBstatus.dix under the program folder.
QString DatabaseStatusFilePath();
