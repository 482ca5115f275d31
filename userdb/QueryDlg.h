// The information window of a picked mariner's object or past-track point: title, data, name, notes,
// a linked picture and a route's own tags; what the operator changes is written back when it hides.
#pragma once

#include "userdb/ObjectNoteTags.h"

#include <QDialog>

#include <cstdint>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

class TQueryDlg : public QDialog {
public:
    explicit TQueryDlg(QWidget* owner = nullptr);
    ~TQueryDlg() override;

    QLineEdit* Text = nullptr; // the object's name
    QLabel* txName = nullptr;
    QPlainTextEdit* ObjData = nullptr; // read-only data block
    QPlainTextEdit* ObjInfo = nullptr; // free notes
    QWidget* pnRouteInfo = nullptr;
    QLineEdit* edFR = nullptr;
    QLineEdit* edTO = nullptr;
    QLineEdit* edOW = nullptr;
    QLineEdit* edTG = nullptr;
    QCheckBox* ckFill = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* QueryBtn = nullptr;
    QPushButton* FileBtn = nullptr;
    QPushButton* WpBtn = nullptr;

    int PastTrackPointIndex = -1; // the picked past-track point, -1 for an object
    int ShownKey = -1;            // what is shown; -1 after a store, so that the notes are read again
    bool SettingsChanged = false;
    bool RouteInfoHidden = true;
    std::string SwText;
    std::string PictureFile;

    void FormShow();
    void FormActivate();
    void FormHide();
    void StoreInfo();
    void OKBtnClick();
    void QueryBtnClick();
    void FileBtnClick();
    void WpBtnClick();
    // Shows waypoint `index` of the picked route's stored points, with the note of part `number`.
    static void SelectWaypoint(int index, int number);
    // The picture window's removal: the link goes, the object is stored and shown again.
    void RemovePictureLink();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool RouteTagsShown() const;
    int NotePart() const;
    void FillPastTrackPoint();
    void FillNotes();
    void ShowFillState();
    void StoreNote();
    void StoreObject(bool nameModified);
    bool nameModified_ = false;
    bool notesModified_ = false;
    bool filling_ = false;
};

extern TQueryDlg* QueryDlg;
