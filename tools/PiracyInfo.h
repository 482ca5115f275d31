// The "Piracy Information" tool window: the filter of the piracy incidents the main chart view draws (a
// period and eight incident types) and, for incidents clicked on the chart, their reports one tab each,
// the shown one highlighted on the chart; also the piracy layer's note.
#pragma once

#include "chartengine/TMapSupplementaryData.h"

#include <QDate>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTabBar;

// "Hijack" ... "Suspicious Approach" for types 1..8, "Unknown Type" for any other.
QString PiracyTypeName(std::int32_t type);
// The vessel line above a report: name, type and flag state, then the time of day when not midnight.
QString PiracyVesselLine(const TMapPiracy& incident);
// "Month yyyy" of the month's first day, its first letter in upper case.
QString PiracyMonthCaption(int month, int year);
// The month the month up-down at `position` (1..12) selects: 12 the base month, less the months before.
void PiracyMonthAt(int baseMonth, int baseYear, int position, int* month, int* year);

class TPiracyInfo : public QWidget {
public:
    static constexpr int kCompactWidth = 326;
    static constexpr int kCompactHeight = 258;

    explicit TPiracyInfo(QWidget* owner = nullptr);

    // Sets the controls up once; with picked objects (null or empty: none) opens their reports, else
    // shows the compact panel.
    void ShowIncidents(const std::vector<GUID>* objects);
    void FillIncidentTabs();
    void ShowIncidentDetails(unsigned index);
    void HideDetails(bool refresh);
    void UpdateSelectAllCaption();

    void RadioButtonAllClick();
    void RadioButtonLastWeeksClick();
    void RadioButtonMonthClick();
    void UpDownWeeksClick();
    void UpDownMonthClick();
    void CheckBoxTypeClick(int type);
    void ButtonSelectAllClick();
    void ButtonHideDetailsClick() { HideDetails(true); }
    void ButtonPiracyNoteClick();
    void TabControlInfoChange();

    // Today's date; the clock's by default.
    std::function<QDate()> Today;

    QFrame* PanelLeft = nullptr;
    QGroupBox* GroupBoxFilter = nullptr;
    QRadioButton* RadioButtonAll = nullptr;
    QRadioButton* RadioButtonLastWeeks = nullptr;
    QRadioButton* RadioButtonMonth = nullptr;
    QSpinBox* UpDownWeeks = nullptr;
    QSpinBox* UpDownMonth = nullptr;
    QPushButton* ButtonPiracyNote = nullptr;
    QPushButton* ButtonHideDetails = nullptr;
    QPushButton* ButtonSelectAll = nullptr;
    QGroupBox* GroupBoxTypes = nullptr;
    QCheckBox* CheckBoxType[8] = {};
    QStackedWidget* PageControlRight = nullptr;
    QWidget* TabSheetInfo = nullptr;
    QTabBar* TabControlInfo = nullptr;
    QFrame* PanelInfoTop = nullptr;
    QLabel* LabelInfoTop = nullptr;
    QPlainTextEdit* MemoInfo = nullptr;
    QWidget* TabSheetNote = nullptr;
    QPlainTextEdit* MemoNote = nullptr;

    std::vector<TMapPiracy> incidents;
    bool detailsShown = false;
    bool updating = false;
    bool initialised = false;
    std::uint16_t weeks = 12;
    std::uint16_t month = 1, year = 1910;
    std::uint16_t baseMonth = 1, baseYear = 1910;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetUpFromView();
    void PlaceAtBottomLeft();
    void WidenToChart();
    void DropHighlight(bool refresh);
    void SetPeriod(double from, double to);
    int ChartAreaWidth() const;
    int ToolBarLeft() const;
    bool everSetUp_ = false;
};
