// "Chart Library": the loaded chart databases, the datasets of one grouped by producing agency, the status
// of a dataset, finding and centring on a dataset, and the catalogue outlines of chosen usage bands on the
// chart. Docked over the bottom of the chart panel.
#pragma once

#include "chartlibrary/ChartCatalog.h"
#include "common/cArray.h"

#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QThread;
class QTreeWidget;
class QTreeWidgetItem;
class S57Importer;

// What the chart library window asks of the Chart Loader; given by the window's creator.
struct ChartLibraryLoaderHooks {
    // Deletes the cell on the loader's worker thread, which brings the library back after; false when there
    // is no loader (the window then deletes it itself).
    std::function<bool(const std::string& database, const std::string& cell)> deleteCell;
    // Shows the Chart Loader window when there is one.
    std::function<void()> showLoader;
    // The loader's S-57 importer; null without a loader or before its start.
    std::function<S57Importer*()> importer;
};

class TFormCC : public QWidget {
public:
    explicit TFormCC(QWidget* parent = nullptr);
    ~TFormCC() override;

    // Lists the databases and the chosen one's datasets on a worker thread; nothing while a listing runs.
    void StartLoading();
    bool Loading() const { return loading_; }
    // Applies the band boxes to the chart's catalogue outlines; false without a chart view or database.
    bool ApplyBandSelection();
    int BandMask() const;

    void BtnCCBMarkAllClick();
    void BtnCCBClearAllClick();
    void BtnCCRemoveDatasetClick();
    void BtnCCLoadChartsClick();

    QWidget* PanelCCLeft = nullptr;
    QComboBox* ComboCCDatabase = nullptr;
    QTreeWidget* VirtualTreeDatasets = nullptr;
    QLabel* LblCCInit = nullptr;
    QProgressBar* ProgressCCInit = nullptr;
    QLabel* LblCCFind = nullptr;
    QLineEdit* EditCCFind = nullptr;
    QPushButton* BtnCCLoadCharts = nullptr;
    QPushButton* BtnCCRemoveDataset = nullptr;
    QGroupBox* GroupCCBoundaries = nullptr;
    QCheckBox* CheckCCB[8] = {};
    QLabel* LabelCCBRange[8] = {};
    QPushButton* BtnCCBMarkAll = nullptr;
    QPushButton* BtnCCBClearAll = nullptr;
    QPlainTextEdit* MemoCCDatasetInfo = nullptr;

    ChartLibraryLoaderHooks ChartLibraryLoader;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place();
    void SetControlsEnabled(bool enabled);
    void ListingDone();
    void ClearBandSelection();
    void CheckCCBClick();
    void OnSelectionChanged();
    void CentreOnItem(QTreeWidgetItem* item);
    void FindDataset(const QString& text);
    void EditCCFindKeyUp(int key);
    std::string DatabaseName() const;

    std::atomic<bool> loading_{false};
    std::atomic<bool> stopRequested_{false};
    QThread* loadingThread_ = nullptr;
    std::mutex listingLock_;
    std::unique_ptr<CatalogListing> listing_; // the worker's result, under listingLock_
    std::vector<QTreeWidgetItem*> datasetNodes_;
    cTextArray datasetTexts_; // the datasets' display texts, in the order of datasetNodes_
    bool massChange_ = false;
    bool removeAllowed_ = false;
};

extern TFormCC* FormCC;
