#include "aio/inspector/EcsAioInspectorPanel.h"

#include "aio/data/AIOFeatureQuery.h"
#include "aio/inspector/AioNoticeSearch.h"
#include "aio/inspector/OstrelAIOInspector.h"

#include <QPlainTextEdit>
#include <QTabBar>
#include <QTableWidget>
#include <QTreeWidget>

#include <algorithm>

using ostrel::aio_info::Feature;

namespace {

constexpr int kGridColumns = 5;

// The grid column an attribute fills, -1 for none.
int GridColumnOf(std::int32_t code)
{
    switch (code) {
    case ostrel::kAttrOBJNAM:
        return 0;
    case ostrel::kAttrINFORM:
        return 1;
    case ostrel::kAttrTXTDSC:
        return 2;
    case ostrel::kAttrPICREP:
        return 3;
    case ostrel::kAttrSORIND:
        return 4;
    default:
        return -1;
    }
}

QTableWidgetItem* Cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

cEcsAioInspectorPanel::cEcsAioInspectorPanel(TOstrelAIOInspector* owner) : form(owner) {}

void cEcsAioInspectorPanel::Reset()
{
    SelectOnChart(sdk::gdb::kNoObjectID);
    currentFeature = Feature{};
    features.clear();
    if (!form || !form->FeatureGrid)
        return;
    form->FeatureGrid->clearContents();
    form->FeatureGrid->setRowCount(1); // one empty row under the header
}

bool cEcsAioInspectorPanel::ShowFeatures(const std::vector<sdk::SDKRefPtr<sdk::gdb::IFeature>>& given,
                                         const sdk::gdb::ObjectID& selectedId)
{
    if (!form || !form->FeatureGrid)
        return false;
    QTableWidget* grid = form->FeatureGrid;
    Reset();
    for (const auto& f : given) {
        Feature record;
        if (ostrel::aio_info::ReadFeature(f.Get(), &record))
            features.push_back(std::move(record));
    }
    std::sort(features.begin(), features.end(), ostrel::aio_info::NoticeOrderLess);
    int selected = 1;
    if (!features.empty()) {
        grid->setRowCount(static_cast<int>(features.size()));
        for (std::size_t i = 0; i < features.size(); ++i) {
            const int row = static_cast<int>(i);
            for (const auto& a : features[i].attributes) {
                const int column = GridColumnOf(a.code);
                if (column < 0 || column >= grid->columnCount())
                    continue;
                const bool mark = a.code == ostrel::kAttrTXTDSC || a.code == ostrel::kAttrPICREP;
                grid->setItem(row, column,
                              Cell(mark ? QStringLiteral("X") : QString::fromStdWString(a.text)));
            }
            if (!grid->item(row, 0))
                grid->setItem(row, 0, Cell({}));
            grid->item(row, 0)->setData(Qt::UserRole, static_cast<int>(i));
            if (features[i].objectId == selectedId)
                selected = row + 1;
        }
    }
    // Grid row r (row 0 the header) is row r - 1 of the table widget, whose header stands apart.
    grid->setCurrentCell(selected - 1, 0);
    grid->selectRow(selected - 1);
    SelectRow(selected);
    return true;
}

bool cEcsAioInspectorPanel::SelectRow(int row)
{
    if (!form || !form->FeatureGrid || row <= 0 || row > form->FeatureGrid->rowCount())
        return false;
    const QTableWidgetItem* first = form->FeatureGrid->item(row - 1, 0);
    if (!first)
        return false;
    const int i = first->data(Qt::UserRole).toInt();
    if (i < 0 || static_cast<std::size_t>(i) >= features.size())
        return false;
    const Feature& f = features[static_cast<std::size_t>(i)];
    if (f.code == currentFeature.code && f.objectId == currentFeature.objectId)
        return true;
    currentFeature = f;
    ShowFeatureDetails(currentFeature);
    QTabBar* tabs = form->TabControl;
    if (form->lastTabIndex >= tabs->count())
        form->lastTabIndex = tabs->count() - 1;
    if (form->lastTabIndex >= 0) {
        tabs->setCurrentIndex(form->lastTabIndex);
        form->TabControlChange();
    }
    SelectOnChart(currentFeature.objectId);
    return true;
}

void cEcsAioInspectorPanel::ShowFeatureDetails(const Feature& feature)
{
    QTreeWidget* list = form->AttributeListView;
    list->clear();
    for (const auto& a : feature.attributes) {
        auto* item = new QTreeWidgetItem(list);
        item->setText(0, QString::fromStdWString(a.name));
        item->setText(1, QString::fromStdWString(a.text));
        item->setToolTip(1, item->text(1));
    }
    QTabBar* tabs = form->TabControl;
    const QSignalBlocker quiet(tabs);
    while (tabs->count() > 0)
        tabs->removeTab(0);
    tabs->addTab(QStringLiteral("Attributes"));
    tabs->setTabData(0, -1);
}

void cEcsAioInspectorPanel::SelectOnChart(const sdk::gdb::ObjectID& id)
{
    (void)id; // the chart marks the notice once the overlay's drawn features can be picked
}

void cEcsAioInspectorPanel::ShowStatus()
{
    if (!form || !form->MemoDatasets)
        return;
    QStringList lines;
    for (const std::string& line : ostrel::aio_info::AIOStatusLines())
        lines << QString::fromLatin1(line.c_str());
    form->MemoDatasets->setPlainText(lines.join(QLatin1Char('\n')));
}
