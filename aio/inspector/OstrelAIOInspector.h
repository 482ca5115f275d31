// "Admiralty Information Overlay (AIO) Notices": the overlay's notices picked on the chart in a grid, the
// selected notice's attributes, the overlay's status, what the chart shows of the overlay, and the search
// of a notice by name that moves the chart to it.
#pragma once

#include "aio/inspector/AioAttributeListView.h"
#include "common/ScreenTypes.h"
#include "engine/sdk/IGdbFeatures.h"
#include "engine/sdk/SdkRefPtr.h"
#include "platform/geodesy/GeoTypes.h"

#include <QWidget>

#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;
class QTabBar;
class QTableWidget;
class QToolButton;
class TPicrepView;
class cEcsAioInspectorPanel;

class TOstrelAIOInspector : public QWidget {
public:
    explicit TOstrelAIOInspector(QWidget* owner = nullptr);
    ~TOstrelAIOInspector() override;

    // Position in engine units (longitude, latitude) the notices were picked at.
    void ShowFeatures(const std::int32_t position[2],
                      const std::vector<sdk::SDKRefPtr<sdk::gdb::IFeature>>& features,
                      const sdk::gdb::ObjectID& selectedId);
    void ClearDetails();
    void RefreshFromTimer();

    void ButtonDetailsClick(QToolButton* sender);
    void ButtonOptionsClick();
    void ButtonChartClick();
    void TabControlChange();
    void FeatureGridDblClick();
    // A click on an "X" of the Text or Image column opens that page.
    void FeatureGridClick(int row, int column);
    // Centres the chart on the chosen notice.
    void ActionOverviewClick();
    void ButtonZoomInClick();
    void ButtonZoomOutClick();
    void OnVisCheckClick(QCheckBox* sender);
    void EditFindEnter();
    void FormResize();

    cEcsAioInspectorPanel* Panel() const { return panel.get(); }
    const std::int32_t* PickPosition() const { return pickPosition; }

    QFrame* PanelLeft;
    QFrame* PanelLeftBottom;
    QToolButton* ButtonDetails;
    QToolButton* ButtonChart;
    QToolButton* ButtonOptions;
    QToolButton* ButtonDatasets;
    QTableWidget* FeatureGrid;
    QPlainTextEdit* MemoDatasets;
    QFrame* PanelRight;
    QTabBar* TabControl;
    QStackedWidget* PageControl;
    TAioAttributeListView* AttributeListView;
    QPlainTextEdit* TextMemo;
    TPicrepView* PictureView;
    QFrame* PanelOptions;
    QFrame* PanelOptionsBottom;
    QLabel* LabelOptions;
    QLabel* LabelT;
    QLabel* LabelP;
    QLabel* LabelEP;
    QLabel* LabelNI;
    QCheckBox* CheckBoxT;
    QCheckBox* CheckBoxP;
    QCheckBox* CheckBoxEP;
    QCheckBox* CheckBoxNI;
    QFrame* BevelOptions1;
    QCheckBox* CheckBoxText;
    QCheckBox* CheckBoxArea;
    QCheckBox* CheckBoxFill;
    QFrame* BevelOptions2;
    QLabel* LabelFind;
    QLineEdit* EditFind;
    QFrame* PanelZoom;
    QFrame* BevelZoom;
    QLabel* LabelZoom;
    QToolButton* ButtonZoomOut;
    QToolButton* ButtonZoomIn;
    QLabel* LabelZoomPercent;
    QAction* ActionOverview;

    int lastTabIndex = 1;
    bool keyNavigation = false; // a key is held down in the notice grid

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Layout();

    std::unique_ptr<cEcsAioInspectorPanel> panel;
    std::int32_t pickPosition[2] = {0, 0};
};

// The supplementary-data list's way in: the notices the main view drew, the one at its centre chosen, the
// options side open and the details closed. False, with the window untouched, when the view cannot answer.
bool ListOverlayNotices(TOstrelAIOInspector* inspector);
// The chart cursor's way in: when a notice the main view drew lies under the click at `point` (chart
// window pixels), the drawn notices are listed at `position` with that one chosen and the window is shown;
// false (the window hidden) when none lies there or the overlay is not shown.
bool ShowOverlayNoticesAt(TOstrelAIOInspector* inspector, const TPoint& point, const GeoPoint& position);
// The main cycle's step for the notices window made at start-up: its picture follows the colour scheme.
void RefreshOverlayNoticesWindow();
