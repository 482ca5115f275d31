// The viewing-groups tool window.
#include "windows/presentation/ViewGroupsDlg.h"

#include "common/NarrowWindowFont.h"

#include "platform/win/Cp1252.h"
#include "presentation/DisplayPresets.h"
#include "presentation/MapConfig.h"
#include "state/MainWindowLink.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

// Shows the viewing groups of the current display preset as a tree of tick boxes and lets the user
// switch them. It edits workingTree, a copy of the preset: a click or a reset changes the copy,
// redraws the pictures from it and only then stores it back, which also syncs the chart settings
// and requests a new display. Changes made in the chart settings come in the other way, through a
// callback in MapConfigs. Each tree node carries its group number and the index of its picture,
// and loadedPreset tells which preset the copy belongs to.
TViewGroupsDlg* ViewGroupsDlg = nullptr;

namespace {

constexpr int kImageSize = 15;
// The one group that is listed even when it is not selectable.
constexpr int kDisplayBaseGroup = 10000;
// FillTree leaves this group out of the top level.
constexpr int kMarinerSelections = 2000;

// The group's number as the node's data; 0 for a node without a switch of its own.
int NodeNumber(const QTreeWidgetItem* node)
{
    return node->data(0, Qt::UserRole).toInt();
}

// A black-on-white box, ticked for "on".
QImage MasterImage(bool on)
{
    QImage image(kImageSize, kImageSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 1));
    // The outline runs from pixel 1 to pixel 13 of 15, which leaves a white rim one pixel wide.
    p.drawRect(1, 1, kImageSize - 3, kImageSize - 3);
    if (on) {
        // Antialiasing is off by default in QPainter, so the tick has no grey edge pixels, which
        // Recoloured would leave as they are.
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(4, 7, 6, 10);
        p.drawLine(6, 10, 11, 4);
    }
    return image;
}

// Black pixels take the font colour, white ones the background, others stay.
QImage Recoloured(const QImage& master, const QColor& background, const QColor& font)
{
    QImage out = master.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        // The non-const scanLine detaches the image from data it shares, so the master keeps its
        // black and white.
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            // The top byte of an RGB32 pixel is not part of the colour and is masked off before
            // comparing.
            const QRgb c = line[x] & 0xFFFFFF;
            if (c == 0)
                line[x] = font.rgb();
            else if (c == 0xFFFFFF)
                line[x] = background.rgb();
        }
    }
    return out;
}

// The first non-empty description of a group with this number: the node, then each child subtree in order.
std::string FindDescription(const TMapViewingGroup& group, int number)
{
    // A match without a description does not end the search, as a deeper or later group with the
    // same number may have one.
    if (group.number == number && !group.description.empty())
        return group.description;
    for (const TMapViewingGroup& child : group.children) {
        std::string d = FindDescription(child, number);
        if (!d.empty())
            return d;
    }
    return {};
}

void ForEachNode(QTreeWidget* tree, const std::function<void(QTreeWidgetItem*)>& visit)
{
    // The lambda calls itself, so it needs a named std::function that it can capture by reference.
    // A parent is visited before its children.
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* node) {
        visit(node);
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i));
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        walk(tree->topLevelItem(i));
}

// Begin and end of a tree update, closed whatever happens in between.
class TreeUpdate {
public:
    explicit TreeUpdate(QTreeWidget* tree) : tree_(tree) { tree_->setUpdatesEnabled(false); }
    ~TreeUpdate() { tree_->setUpdatesEnabled(true); }
    // A copy would switch updates back on when it is destroyed, while the first bracket is still
    // open.
    TreeUpdate(const TreeUpdate&) = delete;
    TreeUpdate& operator=(const TreeUpdate&) = delete;

private:
    QTreeWidget* tree_;
};

} // namespace

TViewGroupsDlg::TViewGroupsDlg(QWidget* parent) : ShowHideSteps(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("ViewGroupsDlg"));
    setWindowTitle(QStringLiteral("Chart viewing groups"));
    setWindowFlags(windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(NarrowWindowFont());
    resize(350, 644);
    move(1035, 681);

    GroupTree = new QTreeWidget(this);
    GroupTree->setObjectName(QStringLiteral("GroupTree"));
    GroupTree->setHeaderHidden(true);
    GroupTree->setIndentation(19);
    GroupTree->setSelectionMode(QAbstractItemView::SingleSelection);
    GroupTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GroupTree->setIconSize(QSize(kImageSize, kImageSize));
    // Without tracking, mouse moves would arrive only while a button is held, and the hints need
    // them without one.
    GroupTree->setMouseTracking(true);
    GroupTree->viewport()->installEventFilter(this);

    PanelBottom = new QWidget(this);
    PanelBottom->setObjectName(QStringLiteral("PanelBottom"));
    PanelBottom->setFixedHeight(30);
    ButtonReset = new QPushButton(QStringLiteral("Reset to Standard"), PanelBottom);
    ButtonReset->setObjectName(QStringLiteral("ButtonReset"));
    ButtonReset->setFixedSize(129, 28);
    ButtonClose = new QPushButton(QStringLiteral("Close"), PanelBottom);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    ButtonClose->setFixedSize(75, 28);
    ButtonClose->setDefault(true);
    auto* bottom = new QHBoxLayout(PanelBottom);
    bottom->setContentsMargins(0, 1, 0, 1);
    bottom->addWidget(ButtonReset);
    bottom->addStretch();
    bottom->addWidget(ButtonClose);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(GroupTree);
    layout->addWidget(PanelBottom);

    // Index 0 is off and 1 is on. GroupImagesX keeps the black-and-white masters, while
    // GroupImages holds what the nodes show.
    for (int i = 0; i < 2; ++i) {
        GroupImagesX[i] = MasterImage(i == 1);
        GroupImages[i] = GroupImagesX[i];
    }
    connect(ButtonReset, &QPushButton::clicked, this, [this] { ButtonResetClick(); });
    connect(ButtonClose, &QPushButton::clicked, this, [this] { ButtonCloseClick(); });

    // The chart settings change groups of the preset's tree behind the dialog's back; it follows them.
    MapConfigs.ViewGroupsDlgUpdating = false;
    // The callback goes through the global pointer and skips a hidden dialog; nothing is lost by
    // that, because FormShow loads the preset afresh.
    MapConfigs.RefreshViewGroupsDlgTree = [](bool force) {
        if (ViewGroupsDlg && ViewGroupsDlg->isVisible())
            ViewGroupsDlg->RefreshTreeStates(force);
    };
    ViewGroupsDlg = this;
}

TViewGroupsDlg::~TViewGroupsDlg()
{
    // If a later dialog has taken over, the callback serves that one and has to stay.
    if (ViewGroupsDlg == this) {
        ViewGroupsDlg = nullptr;
        MapConfigs.RefreshViewGroupsDlgTree = nullptr;
        MapConfigs.ViewGroupsDlgUpdating = false;
    }
}

// Without force, a preset that is already loaded is not read again, so edits in workingTree that
// are not yet stored survive a refresh. An index out of range leaves the copy and the button text
// as they were.
void TViewGroupsDlg::LoadPreset(bool force)
{
    const int p = DisplayPresets.CurrentDisplayPreset;
    if (p < 0 || p >= kDisplayPresetCount || (!force && p == loadedPreset))
        return;
    loadedPreset = p;
    workingTree = DisplayPresets.ViewingGroupPresets[p];
    ButtonReset->setText(p == 0   ? QStringLiteral("Reset to Base")
                         : p == 1 ? QStringLiteral("Reset to Standard")
                                  : QStringLiteral("Reset to Other"));
}

void TViewGroupsDlg::FillTree()
{
    if (!MainWindow() || !GroupTree)
        return;
    const TreeUpdate bracket(GroupTree);
    GroupTree->clear();
    // clear() has deleted the nodes, so the remembered one would be a dangling pointer.
    hintNode = nullptr;
    LoadPreset(true);
    for (const TMapViewingGroup& child : workingTree.children)
        if (child.number != kMarinerSelections)
            AddTreeNode(nullptr, child);
}

// The index is stored beside the icon because SetColours needs it to renew the icon, and a click
// reads it as the node's on or off state.
void TViewGroupsDlg::SetNodeImage(QTreeWidgetItem* node, int image)
{
    node->setData(0, Qt::UserRole + 1, image);
    node->setIcon(0, QIcon(QPixmap::fromImage(GroupImages[image])));
}

// A group that is not selectable is dropped with its whole subtree. The display base is the
// exception: it appears without children, always ticked, and with number 0 so that a click cannot
// switch it.
void TViewGroupsDlg::AddTreeNode(QTreeWidgetItem* parent, const TMapViewingGroup& group)
{
    if (!group.selectable && group.number != kDisplayBaseGroup)
        return;
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(GroupTree);
    node->setText(0, FromCp1252(group.name));
    if (group.selectable) {
        node->setData(0, Qt::UserRole, group.number);
        SetNodeImage(node, workingTree.IsOn(group.number, false) ? 1 : 0);
        for (const TMapViewingGroup& child : group.children)
            AddTreeNode(node, child);
    } else {
        node->setData(0, Qt::UserRole, 0);
        SetNodeImage(node, 1);
    }
    if (!parent)
        node->setExpanded(true);
}

// Only the pictures change; the nodes stay, and with them what the user has expanded or selected.
void TViewGroupsDlg::RefreshTreeStates(bool force)
{
    if (!GroupTree)
        return;
    const TreeUpdate bracket(GroupTree);
    LoadPreset(force);
    ForEachNode(GroupTree, [this](QTreeWidgetItem* node) {
        const int n = NodeNumber(node);
        // The condition groups as (n == 0 || IsOn) ? 1 : 0, so a node with number 0 is ticked
        // without asking the tree.
        SetNodeImage(node, n == 0 || workingTree.IsOn(n, false) ? 1 : 0);
    });
}

void TViewGroupsDlg::StorePreset()
{
    MainWindowLink* main = MainWindow();
    // The copy goes back to the preset it was loaded from, which need not be the current one; the
    // range check also guards the array index.
    if (!main || loadedPreset < 0 || loadedPreset >= kDisplayPresetCount)
        return;
    TMapViewingGroup& preset = DisplayPresets.ViewingGroupPresets[loadedPreset];
    preset = workingTree;
    // The settings are synced from the tree just stored, and shown again only when the sync
    // returns true.
    if (MapConfigs.CurrentMapConfig && MapConfigs.CurrentMapConfig->SyncWithViewingGroups(preset))
        main->ShowChartSettings();
    MapConfigs.DisplayPresetsChanged = true;
    main->RequestDisplayApply();
}

void TViewGroupsDlg::SetColours(const QColor& background, const QColor& font)
{
    QPalette palette = GroupTree->palette();
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::Text, font);
    GroupTree->setPalette(palette);
    // The colours are applied to the masters each time. Once recoloured, a picture may have no
    // black or white pixels left to replace.
    for (int i = 0; i < 2; ++i)
        GroupImages[i] = Recoloured(GroupImagesX[i], background, font);
    ForEachNode(GroupTree, [this](QTreeWidgetItem* node) {
        SetNodeImage(node, node->data(0, Qt::UserRole + 1).toInt());
    });
    GroupTree->viewport()->update();
}

// Puts the dialog in the lower right of the main window, up against the info column if there is
// one. With a window 800 high, the column at x = 1000 and a dialog of 350 by 644, the corner lands
// at (650, 156) inside the window.
void TViewGroupsDlg::FormShow()
{
    if (auto* main = MainWindow()) {
        QWidget* window = main->Window();
        const QWidget* panel = main->InfoColumn();
        const int left = panel ? panel->mapTo(window, QPoint(0, 0)).x() : window->width();
        move(window->mapToGlobal(QPoint(left - width(), window->height() - height())));
    }
    FillTree();
}

void TViewGroupsDlg::FormHide()
{
    // Unchecks the toolbar button so that it does not stay pressed after the dialog has gone.
    if (auto* main = MainWindow()) {
        QAbstractButton* more = main->Control(MainControl::btnChartMore).top;
        if (more && more->isChecked())
            more->setChecked(false);
    }
}

void TViewGroupsDlg::ButtonCloseClick()
{
    close();
}

// The preset's index decides how many of the three groups go on: 0 gives 10000 alone, 1 adds
// 20000, and 2 or more adds 30000 as well. The rest are switched off.
void TViewGroupsDlg::ButtonResetClick()
{
    const bool other = loadedPreset >= 2;
    workingTree.SwitchOn(10000, true, false);
    if (loadedPreset >= 1)
        workingTree.SwitchOn(20000, true, false);
    else
        workingTree.SwitchOff(20000, true, false);
    if (other)
        workingTree.SwitchOn(30000, true, false);
    else
        workingTree.SwitchOff(30000, true, false);
    // The refresh must not be forced here: the stored preset is still the old one, and loading it
    // would discard the reset.
    RefreshTreeStates(false);
    StorePreset();
    GroupTree->viewport()->update();
}

// The button codes come from eventFilter: 1 is right, 2 is middle and 0 is anything else. Only the
// right button is ignored.
void TViewGroupsDlg::GroupTreeMouseDown(int button, const QPoint& position)
{
    if (button == 1)
        return;
    QTreeWidgetItem* node = GroupTree->itemAt(position);
    if (!node)
        return;
    updating = true;
    // The returns above come before the flags are set, so leaving early cannot leave them on.
    MapConfigs.ViewGroupsDlgUpdating = true;
    // Only the picture switches; a click on the text just selects the node.
    const QRect item = GroupTree->visualItemRect(node);
    // The sensitive strip is 15 + 6 = 21 pixels wide. For a row starting at x = 19, positions 19
    // to 39 switch the group, and 40 onwards only selects.
    const bool onIcon = position.x() >= item.left() && position.x() < item.left() + kImageSize + 6;
    const int n = NodeNumber(node);
    if (onIcon && n > 0) {
        // The picture shown decides the direction: a ticked group is switched off, an unticked one
        // on.
        if (node->data(0, Qt::UserRole + 1).toInt() != 0)
            workingTree.SwitchOff(n, true, true);
        else
            workingTree.SwitchOn(n, true, true);
        RefreshTreeStates(false);
        StorePreset();
        GroupTree->viewport()->update();
    }
    updating = false;
    MapConfigs.ViewGroupsDlgUpdating = false;
}

void TViewGroupsDlg::GroupTreeMouseMove(const QPoint& position)
{
    QTreeWidgetItem* node = GroupTree->itemAt(position);
    // The hint is set once per node, so moving about within the same row does no further work.
    if (!node || node == hintNode)
        return;
    QToolTip::hideText();
    // The row reaches across the tree; only its picture and label carry the hint.
    const QRect row = GroupTree->visualItemRect(node);
    // Picture, gap, label and a small margin: for a row starting at 19 with a label 100 wide, the
    // hint area ends before 19 + 21 + 100 + 4 = 144.
    const int itemRight =
        row.left() + kImageSize + 6 + GroupTree->fontMetrics().horizontalAdvance(node->text(0)) + 4;
    if (position.x() < row.left() || position.x() >= itemRight)
        return;
    hintNode = node;
    const QString hint = FromCp1252(FindDescription(workingTree, NodeNumber(node)));
    setToolTip(hint);
    GroupTree->viewport()->setToolTip(hint);
}

bool TViewGroupsDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == GroupTree->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* e = static_cast<QMouseEvent*>(event);
            GroupTreeMouseDown(e->button() == Qt::RightButton    ? 1
                               : e->button() == Qt::MiddleButton ? 2
                                                                 : 0,
                               e->position().toPoint());
        } else if (event->type() == QEvent::MouseMove) {
            GroupTreeMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
        }
    }
    // The events are only watched: the base class returns false, so the tree goes on to select and
    // expand nodes as usual.
    return QWidget::eventFilter(watched, event);
}
