// The automatic route generation window: the operator lists stops (present position, a typed or picked
// position, ports), sets the options, draws restriction lines on the chart and watches a preview of the
// generated route; "CREATE ROUTE" turns the generated route into a route of the system. Generation runs
// off the main thread with its progress shown; hiding the window stops it.
#pragma once

#include "platform/geodesy/GeoTypes.h"
#include "routes/CRoutesManager.h"
#include "routes/generation/RouteGenerationJob.h"

#include <QWidget>

#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPainter;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class OnScreenKeyboard;

class TCRoutesDlg : public QWidget {
public:
    explicit TCRoutesDlg(QWidget* owner = nullptr);
    ~TCRoutesDlg() override;

    void FormShow();
    void FormHide();
    void ComboBoxToCountryChange();
    void ComboBoxToPortSelect();
    void edLatChange();
    void SpeedButtonMoreClick();
    void SpeedButtonKeyClick();
    void SpeedButtonToPortInfoClick();
    void SpdBtnSelInfoClick();
    void CheckBoxInshoreClick();
    void CheckBoxRiversClick();
    void CheckBoxDeepwaterClick();
    void CheckBoxDefaultDevClick();
    void CheckBoxIgnoreDraftClick();
    void ButtonAddWPClick();
    void ButtonSelUpClick();
    void ButtonSelDownClick();
    void ButtonSelDelClick();
    void ButtonCancelClick();
    void SpdBtnNewRestrictClick();
    void SpdBtnDelRestrictClick();
    void ButtonGenerateClick();

    // Typing in the port box while "ALL" is chosen lists the ports by their first three characters; true
    // when the key was handled here.
    bool ComboBoxToPortKeyDown(int key, const QString& text);
    void CheckListBoxPassagesClick();
    void CheckListBoxPassagesClickCheck(int row);
    void ShowPortDetails(const TCRoutesPortDetails& details);
    void ButtonPortChartClick();
    // The entered control becomes the target of both on-screen keyboards.
    void KeyboardTargetEntered(QWidget* control);
    void iKeyBoard1MouseDown();
    void iKeyBoard1MouseUp();

    void UpdateStopButtons();
    void LayoutStopGrid();
    void GeneratePreview();
    void SetPositionFields(GeoPoint position);
    void AddRestrictionLine(GeoPoint start, GeoPoint end);
    bool DeleteRestrictionAtCursor(int x, int y);
    // The ship's draught changed on the main window.
    void DraughtChanged();
    // After a chart click: a right click may have put "Add" or "Del" up.
    void FollowChartModes();
    bool Generating() const { return job_.Running(); }
    bool CreatingRoute() const { return creating_; }

    QLineEdit* EditRouteName = nullptr;
    QPushButton *SpeedButtonMore = nullptr, *SpeedButtonKey = nullptr, *SpdBtnNewRestrict = nullptr,
                *SpdBtnDelRestrict = nullptr, *SpdBtnSelInfo = nullptr;
    QGroupBox* GroupBoxAddStop = nullptr;
    QRadioButton *RadioButtonToCurrent = nullptr, *RadioButtonToSpecified = nullptr,
                 *RadioButtonToPort = nullptr;
    QComboBox *ComboBoxToCountry = nullptr, *ComboBoxToPort = nullptr;
    QPushButton* SpeedButtonToPortInfo = nullptr;
    QLineEdit *edLat = nullptr, *edLon = nullptr;
    QPushButton* ButtonAddWP = nullptr;
    QTableWidget* StringGridStops = nullptr;
    QPushButton *ButtonSelUp = nullptr, *ButtonSelDown = nullptr, *ButtonSelDel = nullptr;
    QLabel* PanelGenWait = nullptr;
    QProgressBar* ProgressGenWait = nullptr;
    QPushButton *ButtonGenerate = nullptr, *ButtonCancel = nullptr;
    QTabWidget* PageControl = nullptr;
    QWidget *TabSheetInfo = nullptr, *TabSheetMore = nullptr, *TabSheetKey = nullptr;
    QGroupBox* GroupBoxDetails = nullptr;
    QLabel *LabelCountry = nullptr, *LabelMaxDepth = nullptr, *LabelPortSize = nullptr, *LabelWeb = nullptr,
           *LabelEmail = nullptr;
    QLabel *ValueCountry = nullptr, *ValueMaxDepth = nullptr, *ValuePortSize = nullptr, *ValueWeb = nullptr,
           *ValueEmail = nullptr;
    QLabel* Facilities[6] = {};
    QPushButton* ButtonPortChart = nullptr;
    QLabel* LabelPassages = nullptr;
    QListWidget* CheckListBoxPassages = nullptr;
    QCheckBox *CheckBoxInshore = nullptr, *CheckBoxRivers = nullptr, *CheckBoxDeepwater = nullptr,
              *CheckBoxDefaultDev = nullptr, *CheckBoxIgnoreDraft = nullptr;
    QLabel *LabelRouteName = nullptr, *LabelRestrictions = nullptr, *LabelPort = nullptr;
    OnScreenKeyboard *iKeyBoard1 = nullptr, *iKeyBoard2 = nullptr;

    std::vector<TCRoutesPort> ports;
    std::vector<TCRoutesPassage> passages;
    std::vector<TCRoutesStop> stops;
    int lastCountryIndex = -1;
    GeoPoint specifiedPosition;
    GeoPoint detailsPosition;
    int lastPortIndex = -1;
    int searchLength = 0;
    QString typedSearch;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int SelectedRow() const;
    bool TooShallow(const TCRoutesStop& stop) const;
    int StopMarker(const TCRoutesStop& stop) const;
    void SelectRow(int row);
    void SetHeight(int height);
    // A checked page button shows its page alone (the other page buttons up); an unchecked one folds the
    // window short. True when the page is shown.
    bool OpenPage(QPushButton* button, QWidget* page);
    void OptionClicked(QCheckBox* box, bool (CRoutesManager::*set)(bool), bool inverted);
    void ShowGenerating(bool on);
    void CreateGeneratedRoute(const std::vector<TCRoutesWaypoint>& waypoints, const std::string& defaultName);
    void ReleaseChartModes();
    void BuildKeyboards();
    void FillPortBox();

    RouteGenerationJob job_;
    bool creating_ = false;   // the route itself is being generated
    bool destroying_ = false; // no hide handling while the window goes
    bool fillingPassages_ = false;
    // The port box's caret and selection, kept across an on-screen key.
    int savedCaret_ = 0, savedSelection_ = 0;
};

extern TCRoutesDlg* CRoutesDlg;

// The generator's result on the chart picture: the passage area hatched in user colour 1; while the
// window is open also the restriction lines, and the candidate paths (generated ones solid in user
// colour 7, the others dashed in user colour 1).
void DrawRouteGeneratorResult(QPainter& canvas);
