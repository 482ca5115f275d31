// The weather window's file list page and details page: the download manager's downloaded files with
// their age, the coverage of the selected one on the chart, and loading, importing and deleting files.
#include "windows/weather/WeatherDlg2.h"

#include "common/NamedControl.h"

#include "state/UiColours.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/OpenDialog.h"
#include "platform/win/Cp1252.h"
#include "platform/win/ProgramFolder.h"
#include "settings/TranslatedMessage.h"
#include "senc/SdkVersions.h"
#include "weather/WeatherCoordinateText.h"
#include "weather/WeatherRequestFiles.h"
#include "weatherdl/WeatherFileList.h"
#include "weather/WeatherManager2.h"
#include "weather/WeatherTime.h"
#include "weatherdl/WeatherDLManager.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Age class of a file, kept on the item in column 0 of its row. UpdateFileList writes it; the
// delegate and FileRowAge read it.
constexpr int kAgeRole = Qt::UserRole + 1;
// Passed to DeleteOldWeatherFiles. The question text t10 spells out 14 days, so the two have to
// change together.
constexpr double kOldFileDays = 14.0;

// The first colour of the drawing palette: near white by day, dark grey at dusk and night.
QColor PaletteWhite()
{
    return UiColours.CurrentColourScheme == 0 ? QColor(0xFE, 0xFE, 0xFE) : QColor(0x30, 0x30, 0x30);
}

// Rows take the colours of their file's age; the selected row is highlighted.
class FileRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Paints the cell completely, without calling the base class. The age is read from column 0
    // whichever cell is drawn, so the whole row gets one colour. Age 1 gives yellow and age 2 the
    // plain palette colour; other values, including the 0 that missing data turns into, give
    // green.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QPalette& palette = option.palette;
        QColor brush, text;
        if (option.state & QStyle::State_Selected) {
            brush = palette.color(QPalette::Highlight);
            text = palette.color(QPalette::WindowText);
        } else {
            const int age = index.model()->index(index.row(), 0).data(kAgeRole).toInt();
            const ColourPair pair = age == 1 ? UiColours.PlainYellowPair : UiColours.PlainGreenPair;
            brush = age == 2 ? PaletteWhite() : ToQColor(pair.background);
            text = age == 2 ? palette.color(QPalette::WindowText) : ToQColor(pair.text);
            // Grid rows count from the header row: the first file is row 1, an odd row.
            brush = WeatherFileRowBrush(brush, index.row() + 1);
        }
        painter->fillRect(option.rect, brush);
        painter->setPen(text);
        painter->setFont(option.font);
        painter->drawText(option.rect.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          index.data().toString());
    }
};

// A text set as the operator works the pages, in the operator's language.
QString TrWeatherDlg2Files(const char* key, const char* english)
{
    // Keys are looked up in the section "WeatherFiles", so t1 here is a different entry from t1 of
    // the download pages.
    return FromCp1252(LanguageText("WeatherFiles", key, english));
}

// The tests run from left to right, so a missing manager ends the check before it is used.
bool ManagersReady(const WeatherDLManager* downloads)
{
    return WeatherManager && WeatherManager->IsInitialized() && downloads && downloads->Initialized;
}

// Converts the Windows-1252 path of a record, so it can be compared with the QString paths that
// WeatherManager gives for the loaded files.
QString PathOf(const WeatherFileInfo& info)
{
    return FromCp1252(info.FileName);
}

} // namespace

// Fills TabSheetData, which must already exist, and adds the details page to PageControlClient.
// The grid starts without rows; UpdateFileList fills it.
void TWeatherDlg2::BuildFilePages()
{
    auto* data = new QVBoxLayout(TabSheetData);
    auto* top = new QHBoxLayout;
    // The label lies under the grid and shows when the grid is hidden.
    auto* under = new QStackedWidget;
    under->setObjectName(QStringLiteral("WDLpnlFiles"));
    WDLlblNoFiles =
        Named(new QLabel(QStringLiteral("No Weather Forecast Files have been downloaded")), "WDLlblNoFiles");
    WDLlblNoFiles->setAlignment(Qt::AlignCenter);
    WDLsgrFiles = Named(new QTableWidget(0, 3), "WDLsgrFiles");
    WDLsgrFiles->setHorizontalHeaderLabels(
        {QStringLiteral("Start Date"), QStringLiteral("Days"), QStringLiteral("Forecast Model")});
    WDLsgrFiles->setSelectionBehavior(QAbstractItemView::SelectRows);
    WDLsgrFiles->setSelectionMode(QAbstractItemView::SingleSelection);
    WDLsgrFiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    WDLsgrFiles->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    WDLsgrFiles->verticalHeader()->hide();
    WDLsgrFiles->horizontalHeader()->setStretchLastSection(false);
    // A view does not take ownership of its delegate, so the grid is made the parent and deletes
    // it.
    WDLsgrFiles->setItemDelegate(new FileRowDelegate(WDLsgrFiles));
    under->addWidget(WDLlblNoFiles);
    under->addWidget(WDLsgrFiles);
    top->addWidget(under, 1);

    WDLgrpSelected = Named(new QGroupBox(QStringLiteral("Selected")), "WDLgrpSelected");
    auto* selected = new QVBoxLayout(WDLgrpSelected);
    btnLoad = Named(new QPushButton(QStringLiteral("Load")), "btnLoad");
    WDLbtnDelete = Named(new QPushButton(QStringLiteral("Delete")), "WDLbtnDelete");
    WDLbtnSelInfo = Named(new QPushButton(QStringLiteral("Details")), "WDLbtnSelInfo");
    for (QPushButton* b : {btnLoad, WDLbtnDelete, WDLbtnSelInfo})
        selected->addWidget(b);
    auto* side = new QVBoxLayout;
    side->addWidget(WDLgrpSelected);
    WDLbtnCurInfo = Named(new QPushButton(QStringLiteral("Current Details")), "WDLbtnCurInfo");
    WDLbtnDelOld = Named(new QPushButton(QStringLiteral("Delete Old Files")), "WDLbtnDelOld");
    WDLbtnImport = Named(new QPushButton(QStringLiteral("Import")), "WDLbtnImport");
    for (QPushButton* b : {WDLbtnCurInfo, WDLbtnDelOld, WDLbtnImport})
        side->addWidget(b);
    side->addStretch(1);
    top->addLayout(side);
    data->addLayout(top, 1);

    TabDataDetails = Named(new QWidget, "TabDataDetails");
    auto* details = new QVBoxLayout(TabDataDetails);
    WDDgrpDetails = Named(new QGroupBox(QStringLiteral("Details for Selected Forecast")), "WDDgrpDetails");
    auto* grid = new QGridLayout(WDDgrpDetails);
    // Records the label in DetailCaptions, so ShowFileDetails can hide and show the fixed captions
    // together.
    const auto caption = [this, grid](const char* name, const char* text, int row, int column) {
        auto* label = Named(new QLabel(QString::fromLatin1(text)), name);
        grid->addWidget(label, row, column);
        DetailCaptions.push_back(label);
        return label;
    };
    const auto value = [grid](const char* name, int row, int column, int span) {
        auto* label = Named(new QLabel, name);
        label->setWordWrap(true);
        grid->addWidget(label, row, column, 1, span);
        return label;
    };
    caption("WDDcapModel", "Model:", 0, 0);
    WDDlblModel = value("WDDlblModel", 0, 1, 3);
    caption("WDDcapDescription", "Description:", 1, 0);
    WDDlblDescription = value("WDDlblDescription", 1, 1, 3);
    caption("WDDcapPeriod", "Forecast Period:", 2, 0);
    WDDlblPeriod = value("WDDlblPeriod", 2, 1, 3);
    // Kept out of DetailCaptions, because this caption appears only when a cyclone file
    // accompanies the forecast.
    WDDcapCyclone = Named(new QLabel(QStringLiteral("Cyclone Period:")), "WDDcapCyclone");
    grid->addWidget(WDDcapCyclone, 3, 0);
    WDDlblCyclone = value("WDDlblCyclone", 3, 1, 3);
    caption("WDDcapParams", "Parameters:", 4, 0);
    WDDlblParams = value("WDDlblParams", 4, 1, 3);
    caption("WDDcapArea", "Area:", 5, 0);
    caption("WDDcapNorth", "North:", 5, 1);
    WDDlblNorth = value("WDDlblNorth", 5, 2, 1);
    caption("WDDcapSouth", "South:", 6, 1);
    WDDlblSouth = value("WDDlblSouth", 6, 2, 1);
    caption("WDDcapWest", "West:", 5, 3);
    WDDlblWest = value("WDDlblWest", 5, 4, 1);
    caption("WDDcapEast", "East:", 6, 3);
    WDDlblEast = value("WDDlblEast", 6, 4, 1);
    details->addWidget(WDDgrpDetails, 1);
    WDDbtnBack = Named(new QPushButton(QStringLiteral("Back")), "WDDbtnBack");
    details->addWidget(WDDbtnBack, 0, Qt::AlignRight);
    PageControlClient->addWidget(TabDataDetails);

    // The signal's row counts from 0, while WDLsgrFilesSelectCell counts the header as row 0,
    // hence the 1 added. When no cell is current the signal gives -1, which becomes 0 and is
    // ignored there.
    connect(WDLsgrFiles, &QTableWidget::currentCellChanged, this,
            [this](int row) { WDLsgrFilesSelectCell(row + 1); });
    connect(btnLoad, &QPushButton::clicked, this, [this] { WDLbtnLoadClick(); });
    connect(WDLbtnImport, &QPushButton::clicked, this, [this] { WDLbtnImportClick(); });
    connect(WDLbtnDelete, &QPushButton::clicked, this, [this] { WDLbtnDeleteClick(); });
    connect(WDLbtnDelOld, &QPushButton::clicked, this, [this] { WDLbtnDelOldClick(); });
    // Current Details works without a selected row, so the selection is tested just for the other
    // button. The labels are filled before the page comes to the front.
    const auto showDetails = [this](bool current) {
        if (!ManagersReady(WeatherDL) || (!current && SelectedFileIndex() < 0))
            return;
        ShowFileDetails(current);
        PageControlClient->setCurrentWidget(TabDataDetails);
    };
    connect(WDLbtnSelInfo, &QPushButton::clicked, this, [showDetails] { showDetails(false); });
    connect(WDLbtnCurInfo, &QPushButton::clicked, this, [showDetails] { showDetails(true); });
    connect(WDDbtnBack, &QPushButton::clicked, this, [this] { WDDbtnBackClick(); });
}

// Grid row and index in InfoFiles are the same number, because UpdateFileList fills the rows in
// list order. If the manager's list has shrunk since then, a row past its end gives -1 instead of
// a stale index.
int TWeatherDlg2::SelectedFileIndex() const
{
    const int row = WDLsgrFiles->currentRow();
    if (!WeatherDL || row < 0 || row >= static_cast<int>(WeatherDL->InfoFiles.size()))
        return -1;
    return row;
}

// Takes rows counted from 1, with the header as row 0, and gives -1 for a row without an item.
// With three files, rows 1 to 3 are valid.
int TWeatherDlg2::FileRowAge(int row) const
{
    const QTableWidgetItem* item = row >= 1 && row <= WDLsgrFiles->rowCount() ? WDLsgrFiles->item(row - 1, 0) : nullptr;
    return item ? item->data(kAgeRole).toInt() : -1;
}

// Rebuilds the grid from InfoFiles and puts the selection on the first file. It has to run after a
// change to that list, because the rows stand for list positions.
void TWeatherDlg2::UpdateFileList()
{
    if (!WeatherManager || !WeatherManager->IsInitialized() || !WeatherDL || !WeatherDL->Initialized)
        return;
    const std::vector<WeatherFileInfo>& files = WeatherDL->InfoFiles;
    const QString forecast = WeatherManager->GetForecastFile(), cyclones = WeatherManager->GetCycloneFile();
    // Current Details is offered only if a loaded file is in the list, since ShowFileDetails takes
    // its record from there. An imported file that is not listed leaves the button off.
    bool shown = false;
    if (WeatherManager->IsDataLoaded() && (!forecast.isEmpty() || !cyclones.isEmpty()))
        for (const WeatherFileInfo& f : files)
            shown = shown || PathOf(f) == forecast || PathOf(f) == cyclones;
    WDLbtnCurInfo->setEnabled(shown);

    // Clearing and refilling would send currentCellChanged for a half-built grid. The blocker
    // lasts to the end of the method, so the first file's coverage has to be drawn by the direct
    // call at the bottom.
    const QSignalBlocker quiet(WDLsgrFiles);
    WDLsgrFiles->clearSelection();
    WDLsgrFiles->setRowCount(0);
    const bool any = !files.empty();
    // The grid's parent must be the QStackedWidget made in BuildFilePages; with another container
    // between them the cast would give null.
    qobject_cast<QStackedWidget*>(WDLsgrFiles->parentWidget())->setCurrentWidget(any ? static_cast<QWidget*>(WDLsgrFiles) : WDLlblNoFiles);
    for (QWidget* w : std::initializer_list<QWidget*>{WDLgrpSelected, WDLbtnDelete, btnLoad, WDLbtnSelInfo, WDLbtnDelOld})
        w->setEnabled(any);
    if (!any)
        return;
    // Taken once, so every row is judged against the same moment.
    const double now = WeatherUtcNow();
    WDLsgrFiles->setRowCount(static_cast<int>(files.size()));
    for (std::size_t i = 0; i < files.size(); ++i) {
        const WeatherFileInfo& f = files[i];
        const int row = static_cast<int>(i);
        auto* date = new QTableWidgetItem(WeatherShortDate(WeatherFileListDate(f)));
        date->setData(kAgeRole, static_cast<int>(WeatherFileAgeAt(f, now)));
        WDLsgrFiles->setItem(row, 0, date);
        WDLsgrFiles->setItem(row, 1, new QTableWidgetItem(QString::number(f.Period)));
        WDLsgrFiles->setItem(row, 2, new QTableWidgetItem(FromCp1252(f.Name)));
    }
    WDLsgrFiles->setColumnWidth(0, 92);
    WDLsgrFiles->setColumnWidth(1, 65);
    // The first two columns take 92 + 65 = 157 pixels, and 167 leaves 10 spare. A grid 400 wide
    // gives the last column 233, less the scroll bar if the rows do not fit. At 225 high, with a
    // header of 25 and rows of 30, six rows fit, so a seventh file brings the bar. The row height
    // is kept at 1 or more because it is a divisor.
    const int rowHeight = std::max(1, WDLsgrFiles->verticalHeader()->defaultSectionSize());
    const int visibleRows = (WDLsgrFiles->height() - WDLsgrFiles->horizontalHeader()->height()) / rowHeight;
    int last = WDLsgrFiles->width() - 167;
    if (visibleRows < static_cast<int>(files.size()))
        last -= style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    WDLsgrFiles->setColumnWidth(2, std::max(0, last));
    WDLsgrFiles->setCurrentCell(0, 0);
    WDLsgrFilesSelectCell(1);
}

// Draws the coverage of the file in a row counted from 1. A row outside the list leaves the chart
// as it is.
void TWeatherDlg2::WDLsgrFilesSelectCell(int row)
{
    if (!WeatherDL || row < 1 || row > static_cast<int>(WeatherDL->InfoFiles.size()))
        return;
    const WeatherFileInfo& f = WeatherDL->InfoFiles[static_cast<std::size_t>(row - 1)];
    ShowAreaOnChart({f.West, f.South, f.East, f.North}, true);
}

void TWeatherDlg2::ShowFileDetails(bool current)
{
    if (!WeatherDL || !WeatherManager)
        return;
    const std::vector<WeatherFileInfo>& files = WeatherDL->InfoFiles;
    // main is the record described and storm an accompanying cyclone record; -1 means not found.
    // For the current display both are looked up by path; otherwise main comes from the selected
    // row and storm stays unset.
    int main = -1, storm = -1;
    if (current) {
        WDDgrpDetails->setTitle(TrWeatherDlg2Files("t1", "Currently Displayed Forecast Details"));
        const QString forecast = WeatherManager->GetForecastFile(), cyclones = WeatherManager->GetCycloneFile();
        // The first match for each path counts, and the search ends once both are found. The
        // record taken as main is not tested for cyclones.
        for (std::size_t i = 0; i < files.size() && (main < 0 || storm < 0); ++i) {
            if (main < 0 && PathOf(files[i]) == forecast)
                main = static_cast<int>(i);
            else if (storm < 0 && PathOf(files[i]) == cyclones)
                storm = static_cast<int>(i);
        }
    } else {
        WDDgrpDetails->setTitle(TrWeatherDlg2Files("t2", "Details for Selected Forecast"));
        main = SelectedFileIndex();
    }
    // The details are hidden first, so an early return leaves nothing but the message.
    // WDDlblParams carries that message and, if a record is found, the parameter names in its
    // place.
    for (QLabel* l : DetailCaptions)
        l->hide();
    for (QLabel* l : {WDDcapCyclone, WDDlblModel, WDDlblDescription, WDDlblPeriod, WDDlblCyclone, WDDlblNorth,
                      WDDlblSouth, WDDlblWest, WDDlblEast})
        l->hide();
    WDDlblParams->setText(current ? TrWeatherDlg2Files("t3", "No forecast is currently displayed.")
                                  : TrWeatherDlg2Files("t4", "No forecast file was selected."));
    WDDlblParams->show();
    if (main < 0 && storm < 0)
        return;
    // Only cyclones shown: they are the main record, without a cyclone line.
    if (main < 0)
        std::swap(main, storm);
    if (main >= static_cast<int>(files.size()))
        return;
    // Holds only when a forecast record was found as well, because the swap above has moved a lone
    // cyclone record to main.
    if (storm >= 0) {
        const WeatherFileInfo& s = files[static_cast<std::size_t>(storm)];
        WDDlblCyclone->setText(WeatherFilePeriodText(s) + QStringLiteral("      ") +
                               TrWeatherDlg2Files("t15", "(Global)"));
        WDDlblCyclone->show();
        WDDcapCyclone->show();
    }
    const WeatherFileInfo& f = files[static_cast<std::size_t>(main)];
    WDDlblModel->setText(FromCp1252(f.Name));
    WDDlblDescription->setText(FromCp1252(f.Description));
    WDDlblPeriod->setText(WeatherFilePeriodText(f));
    QStringList names;
    for (const WeatherSub_Object& o : f.Objects)
        names << FromCp1252(o.Name);
    WDDlblParams->setText(names.join(QStringLiteral(", ")));
    WDDlblNorth->setText(WeatherCoordinateText(f.North, false));
    WDDlblSouth->setText(WeatherCoordinateText(f.South, false));
    WDDlblWest->setText(WeatherCoordinateText(f.West, true));
    WDDlblEast->setText(WeatherCoordinateText(f.East, true));
    // The cyclone caption and its value are in neither of the two lists shown here, so they stay
    // as the branch above left them.
    for (QLabel* l : DetailCaptions)
        l->show();
    for (QLabel* l : {WDDlblModel, WDDlblDescription, WDDlblPeriod, WDDlblNorth, WDDlblSouth, WDDlblWest, WDDlblEast})
        l->show();
    ShowAreaOnChart({f.West, f.South, f.East, f.North}, true);
}

// Takes the coverage off the chart before leaving. If a manager is not ready, the details page
// stays in front.
void TWeatherDlg2::WDDbtnBackClick()
{
    ShowModelCoverage = false;
    ShowAreaOnChart(WeatherAreaShown, false);
    if (ManagersReady(WeatherDL))
        PageControlClient->setCurrentWidget(TabSheetData);
}

// setChecked does not emit clicked, so the closing steps of the data button's handler are repeated
// here: polling stops and the area leaves the chart. A pending request is not cancelled by this.
void TWeatherDlg2::HideDataView()
{
    sbtData->setChecked(false);
    StopDownloadTimer();
    ShowAreaOnChart(WeatherAreaShown, false);
    OpenPage(sbtData, TabSheetData, 0, 0);
}

void TWeatherDlg2::WDLbtnLoadClick()
{
    const int index = SelectedFileIndex();
    if (!ManagersReady(WeatherDL) || index < 0 || IsLoadingFile())
        return;
    const QString file = PathOf(WeatherDL->InfoFiles[static_cast<std::size_t>(index)]);
    if (file.isEmpty())
        return;
    // From this kit version on the kind of file is not examined: StartForecastLoad gets whatever
    // was selected, except the forecast file already loaded, which brings a message. Older kits
    // choose the loader by file kind, and a file of another kind is passed over with the data view
    // left open.
    if (sdkVersions.ChartKitVersion >= kDatabaseChartKitVersion) {
        if (file == WeatherManager->GetForecastFile()) {
            ShowMessagePage(TrWeatherDlg2Files("t5", "This weather data is already loaded."));
            return;
        }
        HideDataView();
        StartForecastLoad(file);
        return;
    }
    switch (WeatherFileKind(file)) {
    case WeatherFileKindOf::Forecast:
        HideDataView();
        StartForecastLoad(file);
        break;
    case WeatherFileKindOf::Cyclones:
        HideDataView();
        LoadCycloneData(file);
        break;
    case WeatherFileKindOf::Other:
        break;
    }
}

// Asks for WeatherManager alone, so importing works while the download manager is missing or not
// ready.
void TWeatherDlg2::WDLbtnImportClick()
{
    if (!WeatherManager || !WeatherManager->IsInitialized() || IsLoadingFile())
        return;
    TOpenDialog dialog;
    dialog.Title = TrWeatherDlg2Files("t6", "Select weather data file");
    dialog.Filter = QStringLiteral("Weather Data|*.grb;*.grb2;*.grib;*.grib2;*.xml");
    dialog.InitialDir = ProgramPath("Weather");
    if (!dialog.Execute(this) || dialog.FileName.isEmpty())
        return;
    // The file is read where it lies: nothing is copied into the weather folder.
    HideDataView();
    // The data view is already closed at this point, also for a file of another kind, which gets a
    // message instead of a load.
    switch (WeatherFileKind(dialog.FileName)) {
    case WeatherFileKindOf::Forecast:
        StartForecastLoad(dialog.FileName);
        break;
    case WeatherFileKindOf::Cyclones:
        LoadCycloneData(dialog.FileName);
        break;
    case WeatherFileKindOf::Other:
        ShowMessagePage(
            TrWeatherDlg2Files("t7", "The specified file did not have a .grb or .xml extention."));
        break;
    }
}

void TWeatherDlg2::WDLbtnDeleteClick()
{
    // The index counts InfoFiles from 0, as the grid rows do, and is handed unchanged to
    // DeleteWeatherFile. Deleting is refused while a file is loading.
    const int index = SelectedFileIndex();
    if (!ManagersReady(WeatherDL) || index < 0 || IsLoadingFile())
        return;
    if (ShowMessageBox(
            this, TrWeatherDlg2Files("t8", "Are you sure you want to delete the selected weather forecast?"),
            TrWeatherDlg2Files("t9", "Delete weather file?"), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    const int32_t result = WeatherDL->DeleteWeatherFile(static_cast<uint32_t>(index));
    // Also after a failure: the entry may have left the list, and the rows must name what they delete.
    UpdateFileList();
    // LastError is read after the refresh and then emptied, so a later message does not repeat it.
    if (result < 0) {
        ShowMessagePage(FromCp1252(WeatherDL->LastError));
        WeatherDL->LastError.clear();
    }
}

void TWeatherDlg2::WDLbtnDelOldClick()
{
    if (!ManagersReady(WeatherDL) || IsLoadingFile())
        return;
    if (ShowMessageBox(
            this,
            TrWeatherDlg2Files("t10", "This action will delete all weather forecasts older than 14 days!") +
                QLatin1Char('\n') + TrWeatherDlg2Files("t11", "Are you sure you want to do this?"),
            TrWeatherDlg2Files("t12", "WARNING"), MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    int32_t count = 0;
    // The count comes back through the second argument. A failure may come after some files have
    // gone, so the list is rebuilt in that case too.
    if (WeatherDL->DeleteOldWeatherFiles(kOldFileDays, count) < 0) {
        UpdateFileList();
        ShowMessagePage(FromCp1252(WeatherDL->LastError));
        WeatherDL->LastError.clear();
        return;
    }
    // With nothing deleted the grid is left alone, which keeps the operator's selection; a rebuild
    // would move it to the first file.
    if (count > 0) {
        UpdateFileList();
        ShowMessagePage(TrWeatherDlg2Files("t13", "%1 weather forecasts were deleted.").arg(count));
    } else {
        ShowMessagePage(TrWeatherDlg2Files("t14", "No weather forecasts were deleted."));
    }
}
