// The chart update dialog: applies S-57 update files from a folder to a loaded chart database, lists the
// database's manually updated objects and shows one on the chart, and reloads the database afterwards.
// "Update Message" asks whether to go on when an update file cannot be applied.
#pragma once

#include <QDialog>
#include <QWidget>

#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The updates panel: the operator's side of the dialog, reporting through the dialog's handlers.
class TUpdatesPanel : public QWidget {
public:
    explicit TUpdatesPanel(QWidget* parent);
    // The names of the loaded databases, joined by ";".
    void SetDatabaseList(const QString& names);
    void Cancel();

    QComboBox* ComboUpdDatabase = nullptr;
    QLabel* LabelUpdFolder = nullptr;
    QLineEdit* EditUpdFolder = nullptr;
    QPushButton* BtnUpdApply = nullptr;
    QLabel* LabelUpdObjects = nullptr;
    QListWidget* ListUpdObjects = nullptr;
    QPushButton* BtnUpdGoTo = nullptr;

private:
    void ApplyUpdates();
    void FillUpdatedObjects();
    bool cancelled_ = false;
};

class TCm93Update : public QWidget {
public:
    explicit TCm93Update(QWidget* parent = nullptr);
    ~TCm93Update() override;

    void UpdatesPanelAX1DatabaseChanged(const QString& name);
    void UpdatesPanelAX1Notify(int notification, const QString* remark);
    void UpdatesPanelAX1S57Updates(int owner);
    // State 2 or 8 with a text asks the operator; lResult gets 0 continue, 1 skip, 2 stop.
    void UpdatesPanelAX1S57UpdatesProgress(int state, int& lResult, const QString& text);
    void UpdatesPanelAX1GoToFrame(const QString& id);

    // The caption's address for update orders: the registered one or the default.
    static QString OrderAddress();

    QWidget* Panel1 = nullptr;
    TUpdatesPanel* UpdatesPanelAX1 = nullptr;
    std::string currentDatabase;
    bool goToDone = false;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};

class TUpdateMsgDlg : public QDialog {
public:
    explicit TUpdateMsgDlg(QWidget* parent = nullptr);
    QLabel* txInfo = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
};

extern TCm93Update* Cm93Update;
