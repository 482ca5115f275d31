/*
 * Turns picked overlay features into copied records, lists them in the window's grid and shows the
 * texts and pictures of the current one. ShowFeatures empties the old state, reads and sorts the
 * records, fills the grid and ends in SelectRow. SelectRow makes one record current, loads its
 * files, rebuilds the tabs and marks the notice on the chart. Each tab carries a number that
 * ShowSelectedPage turns back into a text or picture index. The widgets belong to the window
 * behind `form`, while the records, the file store and the page indexes are kept here.
 */
#include "aio/inspector/EcsAioInspectorPanel.h"
#include "aio/render/OstrelAIOLayerRenderer.h"

#include "aio/data/AIOFeatureQuery.h"
#include "aio/inspector/AioNoticeSearch.h"
#include "aio/inspector/OstrelAIOInspector.h"
#include "aio/inspector/PicrepView.h"
#include "chartengine/MapManager.h"
#include "chartengine/MapView.h"
#include "state/ChartViews.h"

#include <QPlainTextEdit>
#include <QStringList>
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
    // The numbers follow the grid's headings as the window sets them: Name, Description, Text,
    // Image, Source. A change of column order has to be made in both places.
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

// A value up to its first NUL; a value without blanks gets a blank after each comma, so that a list of
// numbers can wrap.
QString AttributeListValue(const std::wstring& text)
{
    // Without a NUL, find gives npos and the whole value is kept. "1,2,3" becomes "1, 2, 3", while
    // "a, b" already holds a blank and stays as it is.
    QString value = QString::fromStdWString(text.substr(0, text.find(L'\0')));
    if (!value.contains(QLatin1Char(' ')))
        value.replace(QLatin1Char(','), QStringLiteral(", "));
    return value;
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
    // The chart's selection goes first, before the test for a window. The records are emptied
    // before the grid, so a SelectRow call set off while the rows are cleared finds no notice to
    // show.
    SelectOnChart(sdk::gdb::kNoObjectID);
    currentFeature = Feature{};
    features.clear();
    files.Clear();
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
    // Reset comes before reading because ReadFeature adds each notice's files to the same store,
    // and the records refer to them by their place in it. A feature that cannot be read is left
    // out of the list.
    Reset();
    for (const auto& f : given) {
        Feature record;
        if (ostrel::aio_info::ReadFeature(f.Get(), &record, &files))
            features.push_back(std::move(record));
    }
    std::sort(features.begin(), features.end(), ostrel::aio_info::NoticeOrderLess);
    // Rows are counted from 1 here, as SelectRow expects. Row 1 stays chosen when `selectedId`
    // matches no listed notice.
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
                // A text or picture attribute shows only an "X", and the window's FeatureGridClick
                // looks for exactly this mark before it jumps to a page.
                QTableWidgetItem* cell = Cell(mark ? QStringLiteral("X") : QString::fromStdWString(a.text));
                // The Text and Image marks centred, the other columns from the left.
                cell->setTextAlignment(mark ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
                grid->setItem(row, column, cell);
            }
            // The name cell carries the record's index, so a notice without a name still gets an
            // empty one. Without that cell SelectRow would refuse the row.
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
    // The grid signals only a change of its current cell, so the row is also chosen directly. If
    // the signal has already made the notice current, this second call returns early.
    SelectRow(selected);
    return true;
}

// Rows count from 1 and 0 is the header, so row 1 reads the grid's item (0, 0). The record comes
// from the index stored in that item.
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
    // The notice already shown keeps its pages; loading it again would rebuild the tabs and go
    // back to its first text and picture.
    if (f.code == currentFeature.code && f.objectId == currentFeature.objectId)
        return true;
    currentFeature = f;
    ShowFeatureDetails(currentFeature);
    QTabBar* tabs = form->TabControl;
    // The page last used is kept from notice to notice: with index 3 remembered and only two tabs
    // now, index 1 is taken. The tabs must already be rebuilt for this.
    if (form->lastTabIndex >= tabs->count())
        form->lastTabIndex = tabs->count() - 1;
    if (form->lastTabIndex >= 0) {
        tabs->setCurrentIndex(form->lastTabIndex);
        // The tab bar sends no signal when the index stays the same, for example 0 after a
        // rebuild, so the page is brought up by a direct call.
        form->TabControlChange();
    }
    SelectOnChart(currentFeature.objectId);
    return true;
}

// Texts and pictures are loaded before the tabs are built, since their counts decide which tabs
// there are.
void cEcsAioInspectorPanel::ShowFeatureDetails(const Feature& feature)
{
    form->TextMemo->clear();
    FillAttributeList(feature.attributes);
    LoadTexts(feature);
    LoadPictures(feature);
    BuildDetailTabs();
}

void cEcsAioInspectorPanel::FillAttributeList(const std::vector<ostrel::aio_info::Attribute>& attributes)
{
    QTreeWidget* list = form->AttributeListView;
    if (attributes.empty() || !list)
        return;
    list->clear();
    for (const auto& a : attributes) {
        auto* item = new QTreeWidgetItem(list);
        item->setText(0, QString::fromStdWString(a.name));
        item->setText(1, AttributeListValue(a.text));
    }
}

namespace {

// Copies the files at the given places of the store, skipping places beyond its end. An `onlyKind`
// of 0 takes every kind. With three blobs, places 0 and 7 give one entry.
std::vector<cEcsAioInspectorPanel::FileEntry> EntriesOf(const ostrel::aio_info::BlobStore& store,
                                                       const std::vector<std::uint32_t>& places,
                                                       std::int32_t onlyKind)
{
    std::vector<cEcsAioInspectorPanel::FileEntry> out;
    for (const std::uint32_t at : places) {
        if (at >= store.blobs.size())
            continue;
        const auto& blob = store.blobs[at];
        if (onlyKind == 0 || blob.kind == onlyKind)
            out.push_back({blob.data, blob.name});
    }
    return out;
}

} // namespace

void cEcsAioInspectorPanel::LoadTexts(const Feature& feature)
{
    // Every file a text attribute names is read as text, whatever read it first; TXTDSC before NTXTDS.
    texts = EntriesOf(files, ostrel::aio_info::FeatureFileIndices(feature, ostrel::kAttrTXTDSC), 0);
    for (auto& e : EntriesOf(files, ostrel::aio_info::FeatureFileIndices(feature, ostrel::kAttrNTXTDS), 0))
        texts.push_back(std::move(e));
    currentText = texts.empty() ? -1 : 0;
    ShowCurrentText();
}

void cEcsAioInspectorPanel::ShowCurrentText()
{
    QPlainTextEdit* memo = form->TextMemo;
    memo->clear();
    // The test for -1 comes first, because the cast would turn it into a huge index. The memo is
    // already empty by then, so a notice without texts shows a blank page.
    if (currentText < 0 || static_cast<std::size_t>(currentText) >= texts.size())
        return;
    QStringList lines;
    for (const std::string& line : ostrel::aio_info::NoticeTextLines(texts[static_cast<std::size_t>(currentText)].data))
        lines << QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size()));
    memo->setPlainText(lines.join(QLatin1Char('\n')));
    memo->moveCursor(QTextCursor::Start);
    memo->ensureCursorVisible();
}

void cEcsAioInspectorPanel::LoadPictures(const Feature& feature)
{
    form->PictureView->Clear();
    pictures = EntriesOf(files, ostrel::aio_info::FeatureFileIndices(feature, ostrel::kAttrPICREP),
                         ostrel::aio_info::kBlobPicture);
    currentPicture = pictures.empty() ? -1 : 0;
    ShowCurrentPicture();
}

void cEcsAioInspectorPanel::ShowCurrentPicture()
{
    TPicrepView* view = form->PictureView;
    view->Clear();
    if (currentPicture < 0 || static_cast<std::size_t>(currentPicture) >= pictures.size())
        return;
    const auto& data = pictures[static_cast<std::size_t>(currentPicture)].data;
    // This QByteArray constructor copies the bytes, so the view's picture does not depend on
    // `pictures` staying unchanged.
    view->SetPicture(QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size())));
    RefreshPicture();
}

void cEcsAioInspectorPanel::RefreshPicture()
{
    if (!form || !g_MapManager)
        return;
    // A negative shading means the scheme has none to apply, and the view keeps the one it has.
    if (const int shading = PictureShadingOfScheme(g_MapManager->ColorScheme()); shading >= 0)
        form->PictureView->SetShading(shading);
}

void cEcsAioInspectorPanel::ZoomIn() { form->PictureView->SetZoom(form->PictureView->Zoom() + 10); }

void cEcsAioInspectorPanel::ZoomOut() { form->PictureView->SetZoom(form->PictureView->Zoom() - 10); }

int cEcsAioInspectorPanel::GetZoom() const { return form->PictureView->Zoom(); }

void cEcsAioInspectorPanel::BuildDetailTabs()
{
    QTabBar* tabs = form->TabControl;
    // Removing and adding tabs moves the current index. Unblocked, those signals would run
    // TabControlChange and overwrite the remembered tab before SelectRow restores it.
    const QSignalBlocker quiet(tabs);
    while (tabs->count() > 0)
        tabs->removeTab(0);
    const auto add = [tabs](const QString& text, int object) { tabs->setTabData(tabs->addTab(text), object); };
    add(QStringLiteral("Attributes"), -1);
    // Texts are numbered from 0, pictures from 1.
    for (std::size_t i = 0; i < texts.size(); ++i)
        add(texts.size() == 1 ? QStringLiteral("Text") : QStringLiteral("Text %1").arg(i), static_cast<int>(i));
    // Two texts and one picture give the tabs Attributes (-1), Text 0 (0), Text 1 (1) and Image
    // (1000).
    for (std::size_t i = 0; i < pictures.size(); ++i)
        add(pictures.size() == 1 ? QStringLiteral("Image") : QStringLiteral("Image %1").arg(i + 1),
            kPictureTabBase + static_cast<int>(i));
}

void cEcsAioInspectorPanel::ShowSelectedPage(int tabObject)
{
    // 1001 means the picture at index 1. A number beyond the loaded pages changes nothing, and -1
    // needs no work here because the attribute list is filled when the notice is chosen.
    if (tabObject >= kPictureTabBase) {
        const int at = tabObject - kPictureTabBase;
        if (static_cast<std::size_t>(at) < pictures.size()) {
            currentPicture = at;
            ShowCurrentPicture();
        }
    } else if (tabObject >= 0 && static_cast<std::size_t>(tabObject) < texts.size()) {
        currentText = tabObject;
        ShowCurrentText();
    }
}

void cEcsAioInspectorPanel::SelectOnChart(const sdk::gdb::ObjectID& id)
{
    if (!g_map)
        return;
    if (id.IsNone())
        g_map->AIOClearSelection();
    else
        g_map->AIOSelectFeature(&id);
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

