// The information window of a picked mariner's object or past-track point: title, data, name, notes,
// a linked picture and a route's own tags; what the operator changes is written back when it hides.
#pragma once

#include "platform/geodesy/GeoTypes.h"
#include "userdb/ObjectInfoText.h"
#include "userdb/ObjectNoteTags.h"
#include "userdb/RoutePointWarning.h"

#include <QDialog>
#include <QPoint>
#include <QString>

#include <cstdint>
#include <functional>

class OnScreenKeyboard;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimeEdit;
class QWidget;
struct R_typ;

// The picture viewer the window shows an object's linked picture in; the viewer fills it when it is made.
// show: false when the file is not a picture.
struct ObjectPictureViewerLinks {
    std::function<bool(const QString& path)> show;
    std::function<void()> hide;
};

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
    QWidget* pnWarning = nullptr;
    QCheckBox* ckWarning = nullptr; // "Warning before wp."
    QSpinBox* seMinutes = nullptr;
    QRadioButton* rbMinutes = nullptr;
    QRadioButton* rbNm = nullptr;
    QTimeEdit* dtTime = nullptr; // a position line's time of day
    QLineEdit* edSpd = nullptr;  // a speed in knots, shown beside its up-down
    QSpinBox* udSpd = nullptr;   // tenths of a knot
    QPushButton* OKBtn = nullptr;
    QPushButton* QueryBtn = nullptr;
    QPushButton* FileBtn = nullptr;
    QPushButton* WpBtn = nullptr;
    OnScreenKeyboard* iKeyBoard1 = nullptr; // British layout
    OnScreenKeyboard* iKeyBoard2 = nullptr; // Norwegian layout, for the Norwegian language

    int PastTrackPointIndex = -1; // the picked past-track point, -1 for an object
    int ShownKey = -1;            // what is shown; -1 after a store, so that the notes are read again
    bool SettingsChanged = false;
    bool RouteInfoHidden = true;
    std::string SwText;
    std::string PictureFile;
    std::uint32_t DayStart = 0; // the object's time less its hours and minutes of the local day

    void FormShow();
    void FormActivate();
    void FormHide();
    void StoreInfo();
    void OKBtnClick();
    void QueryBtnClick();
    void FileBtnClick();
    void WpBtnClick();
    void ckWarningClick();
    void seMinutesChange();
    void udSpdChangingEx(int tenths);
    // Shows waypoint `index` of the picked route's stored points, with the note of part `number`.
    static void SelectWaypoint(int index, int number);
    // The information of point `index` (note part `number`) of stored route `routeId`, shown afresh (what the
    // dialog held is stored first); false when the route is not stored.
    static bool ShowRoutePoint(std::int32_t routeId, int index, int number);
    // The picture window's removal: the link goes, the object is stored and shown again.
    void RemovePictureLink();
    // Given by the picture window (TObjPic) while it exists.
    ObjectPictureViewerLinks ObjectPictureViewer;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool RouteTagsShown() const;
    int NotePart() const;
    void FillPastTrackPoint();
    void FillNotes();
    void ShowFillState();
    // False when the note came out empty (and was deleted).
    bool StoreNote();
    void StoreObject(bool nameModified, bool noteStored);
    void FillTime();
    // The warning controls of a route's picked waypoint, critical point or leg.
    void FillWarning();
    void StoreWarning();
    R_typ* PickedRouteInMemory() const;
    int PickedPointNumber() const;
    ObjectPickDetail PickDetail() const;
    PointWarning warning_;
    GeoPoint pickedAt_;        // the chart position of the pick
    QPoint cursorBefore_;      // the mouse, put back when the window hides
    int keyContextBefore_ = 0; // how the operator panel's keys were taken before
    bool nameModified_ = false;
    bool notesModified_ = false;
    bool filling_ = false;
};

extern TQueryDlg* QueryDlg;
