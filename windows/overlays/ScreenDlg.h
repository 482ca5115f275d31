// "Screenshots": takes screenshots of the whole screen, lists those kept in the Screens folder, shows one in
// the picture viewer and exports selected ones to another folder.
#pragma once

#include "platform/vcl/SaveDialog.h"

#include <QStringList>
#include <QWidget>

class QListWidget;
class QPushButton;

class TScreenDlg : public QWidget {
public:
    explicit TScreenDlg(QWidget* parent = nullptr);
    ~TScreenDlg() override;

    void FormShow();
    void FormHide();
    void LoadScreenshotList();
    void Update();
    void ButtonListClick();
    void ListBoxScreensClick();
    void ButtonShowScreenClick();
    void ButtonScreenshotClick();

    // The window's outer size, frame included, as the layout computes it.
    QSize OuterSize() const;
    // The folder the screenshots are kept in.
    static QString ScreensFolder();

    QWidget* PanelBottom = nullptr;
    QPushButton* ButtonList = nullptr;
    QPushButton* ButtonShowScreen = nullptr;
    QPushButton* ButtonScreenshot = nullptr;
    QPushButton* ButtonClose = nullptr;
    QListWidget* ListBoxScreens = nullptr;
    // Entry i is the file of list item i.
    QStringList screenshotFiles;
    // Where the export asks for its destination.
    TSaveDialog SaveDialog1;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Export();
    void SetOuterHeight(int height);
    void PlaceChildren();
    bool listShown = false;
};

extern TScreenDlg* ScreenDlg;
