// The supplementary data dialog.
#include "tools/SupplementaryDlg.h"

#include "aio/inspector/OstrelAIOInspector.h"
#include "chartengine/MapManager.h"
#include "chartengine/MapView.h"
#include "common/ScaleControls.h"
#include "engine/IGeoSupplementaryLayers.h"
#include "platform/win/Cp1252.h"
#include "senc/SdkVersions.h"
#include "state/ChartViews.h"
#include "state/MainWindowLink.h"
#include "state/ToolWindowLookup.h"
#include "tools/OverlayAbsence.h"
#include "tools/PiracyInfo.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QListWidget>
#include <QPushButton>

namespace {

// Lines the S-52 presentation keeps as they are.
bool RuledByS52(std::int32_t type)
{
    return type == kLayerExtra185 || type == kLayerExtra193 || type == kLayerExtra198 || type == kLayerPiracy;
}

} // namespace

std::string DatabaseNameOfLine(const QString& line)
{
    const qsizetype bracket = line.indexOf(QLatin1Char('['));
    // A line without a bracket is taken whole, so "ENC+ [3]" and "ENC+" both give "ENC+".
    return ToCp1252((bracket < 0 ? line : line.left(bracket)).trimmed());
}

bool DatabaseHasSupplementaryData(const std::string& database)
{
    // The list stays empty without a chart manager, and the answer is then false.
    std::vector<TMapSupplementaryData> layers;
    if (g_MapManager)
        g_MapManager->GetSupplementaryData(database, &layers);
    return !layers.empty();
}

TSupplementaryDlg::TSupplementaryDlg(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("SupplementaryDlg"));
    setWindowTitle(QStringLiteral("Supplementary Data"));
    setFixedSize(312, 213);
    TopPanel = new QFrame(this);
    TopPanel->setObjectName(QStringLiteral("TopPanel"));
    TopPanel->setGeometry(0, 0, 312, 33);
    cmbDatabase = new QComboBox(TopPanel);
    cmbDatabase->setObjectName(QStringLiteral("cmbDatabase"));
    cmbDatabase->setGeometry(4, 4, 305, 25);
    cklSuppData = new QListWidget(this);
    cklSuppData->setObjectName(QStringLiteral("cklSuppData"));
    cklSuppData->setGeometry(0, 33, 312, 180);
    cklSuppData->setWordWrap(true); // the overlay's reason takes two lines
    // This signal comes only from the operator's choice, so code that sets the index must call
    // cmbDatabaseChange itself, as FormShow does.
    connect(cmbDatabase, &QComboBox::activated, this, [this] { cmbDatabaseChange(); });
    // This signal also comes from changes made in code, which is what filling_ filters out.
    connect(cklSuppData, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { cklSuppDataClickCheck(item); });
    connect(cklSuppData, &QListWidget::itemDoubleClicked, this, [this] { cklSuppDataDblClick(); });
}

void TSupplementaryDlg::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

void TSupplementaryDlg::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    FormClose();
}

void TSupplementaryDlg::FormShow()
{
    MainWindowLink* main = MainWindow();
    if (main && main->ChartArea())
        move(main->ChartArea()->width() - width(), main->Window()->height() - height());
    cmbDatabase->clear();
    if (QListWidget* dataSets =
            main ? qobject_cast<QListWidget*>(main->Area(MainArea::DataSetList)) : nullptr;
        dataSets && g_MapManager) {
        for (int i = 0; i < dataSets->count(); ++i) {
            const QListWidgetItem* line = dataSets->item(i);
            if (line->checkState() != Qt::Checked)
                continue;
            // m_layers is borrowed here to test whether the database has layers; cmbDatabaseChange
            // below queries again for the database chosen.
            g_MapManager->GetSupplementaryData(DatabaseNameOfLine(line->text()), &m_layers);
            if (!m_layers.empty())
                cmbDatabase->addItem(line->text());
        }
    }
    cmbDatabase->setCurrentIndex(cmbDatabase->count() > 0 ? 0 : -1);
    cmbDatabaseChange();
}

void TSupplementaryDlg::FormClose()
{
    if (auto* main = MainWindow(); main && main->Control(MainControl::btnSupData).top)
        main->Control(MainControl::btnSupData).top->setChecked(false);
    m_layers.clear();
}

void TSupplementaryDlg::cmbDatabaseChange()
{
    if (!g_MapManager)
        return;
    // Adding lines and setting their ticks emits itemChanged. Without the flag,
    // cklSuppDataClickCheck would send those ticks to the chart manager as if the operator had
    // made them.
    filling_ = true;
    cklSuppData->clear();
    g_MapManager->GetSupplementaryData(DatabaseNameOfLine(cmbDatabase->currentText()), &m_layers);
    const bool overlay = g_map && g_map->AIOAvailable();
    // A line's row is the index of its layer in m_layers. cklSuppDataClickCheck depends on this,
    // so no layer may be skipped and no other line put in between.
    for (const TMapSupplementaryData& layer : m_layers) {
        auto* line = new QListWidgetItem(FromCp1252(layer.title), cklSuppData);
        line->setSizeHint(QSize(0, 22));
        line->setCheckState(layer.state ? Qt::Checked : Qt::Unchecked);
        bool enabled = true;
        // The S-52 rule is asked first; the information overlay depends instead on whether the
        // chart view has it available. A disabled line still shows its tick.
        if (m_s52Mode && RuledByS52(layer.type))
            enabled = false;
        else if (layer.type == kLayerInformationOverlay)
            enabled = overlay;
        if (!enabled)
            line->setFlags(line->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable));
    }
    // The operator is told why the information overlay of this database cannot be switched on: a line of its
    // own after the layers, in plain text, which is neither a layer nor tickable nor selectable.
    if (const QString why = OverlayAbsenceText(DatabaseNameOfLine(cmbDatabase->currentText()));
        !why.isEmpty()) {
        auto* line = new QListWidgetItem(why, cklSuppData);
        // Room for two lines of text and 6 pixels: a font 15 pixels high gives 36.
        line->setSizeHint(QSize(0, 2 * QFontMetrics(cklSuppData->font()).height() + 6));
        line->setToolTip(why);
        line->setFlags(Qt::ItemIsEnabled);
    }
    filling_ = false;
}

void TSupplementaryDlg::cklSuppDataClickCheck(QListWidgetItem* item)
{
    if (filling_ || !g_MapManager || !item)
        return;
    const int row = cklSuppData->row(item);
    // The reason line stands after the layers, so its row is beyond the last index (row 3 with
    // three layers) and it is turned away here.
    if (row < 0 || static_cast<std::size_t>(row) >= m_layers.size())
        return;
    const TMapSupplementaryData& layer = m_layers[static_cast<std::size_t>(row)];
    // The manager's answer decides the state, not the tick asked for: if switching on returns 0,
    // the tick is taken back below.
    const bool on =
        g_MapManager->SetSupplementaryLayer(DatabaseNameOfLine(cmbDatabase->currentText()), layer.type,
                                            item->checkState() == Qt::Checked, true) != 0;
    // Without the flag, setCheckState could enter this method again and repeat the request.
    filling_ = true;
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    filling_ = false;
    m_layers[static_cast<std::size_t>(row)].state = on ? 1 : 0;
    // The incident window follows the piracy tick only when the chart kit version is above the
    // unknown one and the window exists.
    if (layer.type == kLayerPiracy && sdkVersions.ChartKitVersion > kUnknownChartKitVersion) {
        if (auto* piracy = dynamic_cast<TPiracyInfo*>(FindToolWindow("PiracyInfo"))) {
            if (on) {
                piracy->ShowIncidents(nullptr);
                piracy->show();
            } else {
                piracy->hide();
            }
        }
    }
    if (auto* main = MainWindow())
        main->RequestDisplayApply();
}

void TSupplementaryDlg::cklSuppDataDblClick()
{
    QListWidgetItem* line = cklSuppData->currentItem();
    // The line is recognised by its visible text, not by its layer type, so a title without "AIO"
    // does nothing here.
    if (!line || !g_map || !line->text().contains(QStringLiteral("AIO")))
        return;
    auto* inspector = dynamic_cast<TOstrelAIOInspector*>(FindToolWindow("OstrelAIOInspector"));
    if (!inspector)
        return;
    // When this returns false the dialog stays open and the inspector is not brought up.
    if (!ListOverlayNotices(inspector))
        return;
    inspector->show();
    // Hiding runs FormClose, which empties m_layers and releases the dialog's button in the main
    // window, so code after this must not use the layers.
    hide();
    // Pressed, not toggled: a Query already down stays down.
    if (auto* main = MainWindow())
        if (QAbstractButton* query = main->Control(MainControl::QueryBtn).top; query && !query->isChecked())
            query->click();
}
