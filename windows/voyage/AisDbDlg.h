// The AIS register window: a vessel looked up by name, MMSI, IMO number or call sign, stepped through in the
// order of that field, and the situation when it was last heard replayed.
#pragma once

#include "userdb/UserObjectRecords.h"

#include <QDateTime>
#include <QWidget>

class QLineEdit;
class QPushButton;
class QSpinBox;

class TAisDbDlg : public QWidget {
public:
    explicit TAisDbDlg(QWidget* parent = nullptr);
    ~TAisDbDlg() override;

    void btnShowClick();
    // Up (true) or down through the register from what the fields hold.
    void Seek(bool up);
    // Left (-1) or right (+1) to the next field.
    void MoveField(int step);
    void SelectField(int index);

    QLineEdit *edName = nullptr, *edMmsi = nullptr, *edImo = nullptr, *edCall = nullptr;
    QSpinBox* udSeek = nullptr;
    QPushButton* btnShow = nullptr;

    int selectedIndex = kAisByName;
    bool typed = false;
    QDateTime lastHeard;
    AisVesselRecord record{};

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Highlight();
    void ShowRecord();
    QLineEdit* EditOf(int index) const;
};

extern TAisDbDlg* AisDbDlg;
