// The position entry window: a latitude and a longitude typed in, the chart centred there, and then
// entered as the next point of the symbol, line or route being drawn, as a click on the chart would.
#pragma once

#include "common/ShowHideSteps.h"
#include "platform/geodesy/GeoTypes.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QWidget;

class TPositionDlg : public ShowHideSteps<QDialog> {
public:
    explicit TPositionDlg(QWidget* owner = nullptr);
    ~TPositionDlg() override;

    QLineEdit* edLat = nullptr;
    QLineEdit* edLon = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* SecBtn = nullptr;
    QPushButton* btnKbd = nullptr;
    QWidget* iKeyBoard1 = nullptr; // on-screen numeric keypad

    bool SecondsMode = false; // degrees, minutes and seconds instead of decimal minutes
    int EntryStep = 0;        // 0 nothing, 1 centre the chart, 2 enter the point, 3 finish the entry

    void FormShow() override;
    void FormHide() override;
    void OKBtnClick();
    void SecBtnClick();
    void btnKbdClick();
    void edLatChange();
    // True when the key was taken.
    bool FormKeyDown(QLineEdit* field, int key);

    static constexpr int kCollapsedHeight = 92;
    static constexpr int kKeypadHeight = 300;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateKeypad();
    void SetMasks();
    void SendKey(int qtKey, const QString& text);
    void ToggleHemisphere(QLineEdit* field);
    QLineEdit* keypadTarget_ = nullptr; // the field the keypad types into
};

extern TPositionDlg* PositionDlg;
