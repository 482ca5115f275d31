// The splash window shown while the program starts: version and the running start-up step.
#pragma once

#include <QWidget>

#include <string>

class QLabel;

class TfrmSplash : public QWidget {
public:
    explicit TfrmSplash(QWidget* owner = nullptr);

    // Writes the status line when the splash is visible; repaints it at once in every case.
    void SetStatus(const std::string& text);
    // Closes (hides) the window.
    void btnOKClick();
    void FormShow();

    QLabel* Image1 = nullptr;
    QLabel* txVer = nullptr;
    QLabel* txInfo = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

// The splash while it exists; null when it was suppressed or destroyed.
extern TfrmSplash* frmSplash;

// The version text the splash shows.
inline constexpr const char* kProgramVersionText = "Ver. 4.8.3.1";

// SetStatus on the splash when it exists.
void SplashStatus(const std::string& text);
// Destroys the splash when it exists and clears frmSplash.
void DestroySplash();
