// The report window: shows the pages the report generators lay out for the route report of the current
// route and the chart update status report of a chart database, one page at a time at the window's width;
// pages through them, prints and saves as PDF. Polled once a second by the main window's timer.
#pragma once

#include "voyage/ReportManager.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QSvgRenderer;

enum ReportType : int { kRouteReport = 1, kChartsReport = 2 };

class TFormReport : public QWidget {
public:
    explicit TFormReport(QWidget* owner = nullptr);
    ~TFormReport() override;

    void SetReportType(int type);
    void SetChartsOption(bool routeFiltered);
    void ColorsChanged(std::int32_t text, std::int32_t background, std::int32_t face);
    void UpdateScreenRoute();
    void OnTimer();
    void ButtonPrintClick();
    bool SaveToPdf(const QString& path, QString& error);

    void ButtonCloseClick();
    void ButtonSaveClick();
    void ButtonPrevClick();
    void ButtonNextClick();
    void ButtonChartReportClick();
    void cmbChartsDBChange();
    void cbChartsAllScalesClick();
    void cbChartsNonOfficialClick();

    int CurrentPage = 1;
    int PageCount = 0;
    std::unique_ptr<QSvgRenderer> PagePicture;
    QImage PageBitmap;
    int ReportType = kRouteReport;
    QColor PageColor = Qt::white;
    TReportRouteManager RouteManager;
    TReportChartsManager ChartsManager;
    bool RegeneratePending = false;
    int OptionsCountdown = 0;
    int PageMargin = 0;
    std::string ChartsDatabase = "ENC";
    bool RouteFiltered = false;
    bool OfficialOnly = true;
    bool AllScales = true;

    QScrollArea* ScrollBoxPage = nullptr;
    QWidget* PaintBoxPage = nullptr;
    QFrame* PanelWait = nullptr;
    QLabel* LabelWait = nullptr;
    QFrame *PanelBottomRoute = nullptr, *PanelBottomCharts = nullptr, *PanelBottomWait = nullptr;
    QPushButton *ButtonCloseRoute = nullptr, *ButtonSaveRoute = nullptr, *ButtonPrintRoute = nullptr,
                *ButtonChartReport = nullptr, *ButtonPrevRoute = nullptr, *ButtonNextRoute = nullptr;
    QLabel* LabelPageRoute = nullptr;
    QPushButton *ButtonCloseCharts = nullptr, *ButtonSaveCharts = nullptr, *ButtonPrintCharts = nullptr,
                *ButtonPrevCharts = nullptr, *ButtonNextCharts = nullptr;
    QLabel *LabelDBCharts = nullptr, *LabelPageCharts = nullptr;
    QComboBox* cmbChartsDB = nullptr;
    QCheckBox *cbChartsAllScales = nullptr, *cbChartsNonOfficial = nullptr;
    QPushButton* ButtonCloseWait = nullptr;

    void ShowPages(bool show);
    void ShowPage(int n);
    void ShowError(const QString& text);
    void SetWaitText(const QString& text);
    bool PagesShown() const;
    void UpdateScreenCharts();
    void FillChartsDatabases();
    void PaintPagePaint();
    // The charts options kept in [Reports] of Corvana.ini.
    void ReadOptions();
    void WriteOptions() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow(bool realShow);
    void FormHide();
    void FormResize();
    void FormKeyUp(QKeyEvent* event);
    void RenderPage();
    void PlaceBars();
    void ReleaseRouteList();
    ReportManager& Manager();
    // The current report's input written and `command` started; the failure text, or empty. `startFailure`
    // names the start's failure, with %1 for the reason.
    QString StartReport(int command, const QString& pdf, const char* startFailure);
    // Screen pages again; a failure shows in the window.
    void Regenerate(const char* startFailure);
    void OnReportReady();
    void OnPrintDone();
    void OnPdfSaved();
    void OnReportError();
};

extern TFormReport* FormReport;

// The creator of the program's report window.
QWidget* CreateFormReport();
// The route as a PDF report: the report window shows the route report and saves it; a failure while the
// window is hidden speaks in a "Save failed" box. False without the window or when the save fails.
bool SaveRoutePdf(QWidget* owner, const QString& path);
// Prints the route report through the report window; false without the window.
bool PrintRouteReport();
// Gives the report window the standard colours: window text, window and button face.
void PassReportColours();
