// The screenshot window.
#include "windows/overlays/ScreenDlg.h"

#include "common/NarrowWindowFont.h"
#include "common/Screenshot.h"
#include "common/SystemValues.h"
#include "overlays/ChartInfoWindowKeys.h"
#include "overlays/ObjPic.h"
#include "overlays/ScreenshotList.h"
#include "platform/vcl/MessageBox.h"
#include "platform/win/Cp1252.h"
#include "settings/TranslatedMessage.h"
#include "state/MainWindowLink.h"
#include "state/ToolWindowLookup.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextOption>

#include <algorithm>
#include <exception>
#include <functional>

// Set by the constructor and cleared by the destructor if it still points to that window.
TScreenDlg* ScreenDlg = nullptr;

namespace {

// The width and the heights used with SetOuterHeight include the window frame. The two frame
// constants are subtracted to get Qt's inner size: 158 - 8 = 150 wide, and 283 - 33 = 250 high at
// the start.
constexpr int kWidth = 158;
constexpr int kScreenDlgFrameWidth = 8;
constexpr int kScreenDlgFrameHeight = 33;
constexpr int kItemHeight = 22;

// The four button texts of the language file's "ScreenDlg" section, keys 2 to 5.
enum HeldText { kShowList = 2, kHideList, kTakeScreenshot, kExport };

QString Held(HeldText key)
{
    // Same order as HeldText, whose first value is 2: kExport is 5 and so picks entry 3. The
    // English text is handed over as the default.
    static const char* const english[] = {"Show List", "Hide List", "Take Screenshot", "Export"};
    return FromCp1252(LanguageText("ScreenDlg", key, english[key - kShowList]));
}

// A key pressed in the list acts as a click on it, after the list has moved its selection.
class ScreensList final : public QListWidget {
public:
    ScreensList(QWidget* parent, std::function<void()> onKey) : QListWidget(parent), onKey_(std::move(onKey))
    {
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // The base class must run first, so that the callback finds the selection the key has just
        // made.
        QListWidget::keyPressEvent(event);
        if (event->key() != Qt::Key_Escape)
            onKey_();
    }

private:
    std::function<void()> onKey_;
};

// Items "date\ttime": the time in a second column.
class ScreensItemDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        // Cleared after initStyleOption, which fills it in. The style then draws only background,
        // selection and focus, and the text is not painted twice.
        plain.text.clear();
        const QWidget* view = option.widget;
        QStyle* style = view ? view->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, view);
        QTextOption text(Qt::AlignLeft | Qt::AlignVCenter);
        text.setWrapMode(QTextOption::NoWrap);
        // Sets the start of the time column from the width of a sample date plus 8 pixels, so the
        // column follows the font.
        text.setTabStopDistance(option.fontMetrics.horizontalAdvance(QStringLiteral("00.mmm 00")) + 8);
        // The view uses one painter for all items, so the pen must not carry over to the next.
        painter->save();
        painter->setPen(option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                   : QPalette::Text));
        painter->drawText(QRectF(option.rect.adjusted(3, 0, 0, 0)), index.data().toString(), text);
        painter->restore();
    }
};

QPushButton* ScreenDlgButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->resize(149, 26);
    return button;
}

// Looks the picture window up on each call instead of keeping a pointer. The result is null when
// there is no such window or it is of another type, and each caller tests for that.
TObjPic* Viewer()
{
    return dynamic_cast<TObjPic*>(FindToolWindow("ObjPic"));
}

} // namespace

TScreenDlg::TScreenDlg(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("ScreenDlg"));
    setWindowTitle(QStringLiteral("Screenshots"));
    // With the customize hint Qt shows only the parts asked for: a title bar and a close button.
    setWindowFlags(windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(NarrowWindowFont());

    // Keys and mouse clicks end in the same handler, so the buttons and the open picture follow
    // either.
    ListBoxScreens = new ScreensList(this, [this] { ListBoxScreensClick(); });
    ListBoxScreens->setObjectName(QStringLiteral("ListBoxScreens"));
    // Several entries can be selected for an export; showing a picture needs exactly one.
    ListBoxScreens->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListBoxScreens->setFrameShape(QFrame::NoFrame);
    ListBoxScreens->setUniformItemSizes(true);
    ListBoxScreens->setItemDelegate(new ScreensItemDelegate(ListBoxScreens));
    connect(ListBoxScreens, &QListWidget::clicked, this, [this] { ListBoxScreensClick(); });

    PanelBottom = new QWidget(this);
    PanelBottom->setObjectName(QStringLiteral("PanelBottom"));
    ButtonList = ScreenDlgButton(PanelBottom, "ButtonList", Held(kShowList));
    ButtonShowScreen = ScreenDlgButton(PanelBottom, "ButtonShowScreen", QStringLiteral("Show"));
    ButtonScreenshot = ScreenDlgButton(PanelBottom, "ButtonScreenshot", Held(kTakeScreenshot));
    ButtonClose = ScreenDlgButton(PanelBottom, "ButtonClose", QStringLiteral("Close"));
    ButtonClose->setDefault(true);
    connect(ButtonList, &QPushButton::clicked, this, [this] { ButtonListClick(); });
    connect(ButtonShowScreen, &QPushButton::clicked, this, [this] { ButtonShowScreenClick(); });
    connect(ButtonScreenshot, &QPushButton::clicked, this, [this] { ButtonScreenshotClick(); });
    connect(ButtonClose, &QPushButton::clicked, this, [this] { close(); });

    // The width is fixed, so later resizing, by hand or by SetOuterHeight, changes the height
    // alone.
    setFixedWidth(kWidth - kScreenDlgFrameWidth);
    resize(kWidth - kScreenDlgFrameWidth, 283 - kScreenDlgFrameHeight);
    ScreenDlg = this;
}

TScreenDlg::~TScreenDlg()
{
    // A newer window may have taken over the global; it must not be cleared by the older one.
    if (ScreenDlg == this)
        ScreenDlg = nullptr;
}

QString TScreenDlg::ScreensFolder()
{
    return FromCp1252(SystemValues.ProgramFolder) + QStringLiteral("/Screens/");
}

QSize TScreenDlg::OuterSize() const
{
    // Adds the constant frame allowance rather than asking the window system for the real frame.
    return size() + QSize(kScreenDlgFrameWidth, kScreenDlgFrameHeight);
}

void TScreenDlg::SetOuterHeight(int height)
{
    resize(kWidth - kScreenDlgFrameWidth, height - kScreenDlgFrameHeight);
}

// Each opening starts with the list folded away. The files must be read before Update, which lays
// the window out by whether there are any.
void TScreenDlg::FormShow()
{
    listShown = false;
    ButtonScreenshot->setText(Held(kTakeScreenshot));
    ButtonList->setText(Held(kShowList));
    LoadScreenshotList();
    Update();
    if (auto* main = MainWindow()) {
        int left = main->Window()->width() - OuterSize().width();
        if (main->InfoColumn() != nullptr && main->InfoColumn()->isVisible())
            left -= main->InfoColumn()->width();
        // Update has already set the vertical position, so y() is kept. The left edge puts the
        // window at the main window's right side, or beside the information column if that is
        // visible: 1920 - 158 = 1762, less 200 for a column of that width, gives 1562.
        move(main->Window()->geometry().left() + left, y());
    }
}

void TScreenDlg::FormHide()
{
    // A picture opened from here does not outlive the list window on the screen.
    if (TObjPic* viewer = Viewer())
        viewer->hide();
    if (auto* main = MainWindow(); main && main->Control(MainControl::btnScreenshots).top)
        main->Control(MainControl::btnScreenshots).top->setChecked(false);
}

void TScreenDlg::LoadScreenshotList()
{
    // Row n of the list box stands for screenshotFiles[n]. The click, show and export methods use
    // this, so both must be rebuilt together and neither sorted alone.
    screenshotFiles = ListScreenshotNames(ScreensFolder());
    ListBoxScreens->clear();
    ListBoxScreens->setUpdatesEnabled(false);
    for (const QString& name : screenshotFiles) {
        auto* item = new QListWidgetItem(ScreenshotItemText(name));
        item->setSizeHint(QSize(0, kItemHeight));
        ListBoxScreens->addItem(item);
    }
    ListBoxScreens->setUpdatesEnabled(true);
    // Selecting the last entry gives Show and Export something to work on at once; an empty list
    // has nothing to select.
    if (ListBoxScreens->count() > 0) {
        QListWidgetItem* last = ListBoxScreens->item(ListBoxScreens->count() - 1);
        ListBoxScreens->setCurrentItem(last);
        last->setSelected(true);
        ListBoxScreens->scrollToItem(last, QAbstractItemView::PositionAtTop);
    }
}

// Lays the window out for one of three states: no files, list hidden, list shown. It must be
// called after each change of screenshotFiles or listShown.
void TScreenDlg::Update()
{
    // The panel heights follow the visible buttons, each 26 high: 55 holds two, 81 three (the last
    // at 55) and 109 four (the last at 83).
    int panel = 55;
    if (!screenshotFiles.isEmpty()) {
        ButtonList->setVisible(true);
        ButtonList->move(1, 0);
        if (!listShown) {
            panel = 81;
            ButtonScreenshot->move(1, 28);
            ButtonClose->move(1, 55);
        } else {
            panel = 109;
            ButtonShowScreen->move(1, 28);
            ButtonScreenshot->move(1, 55);
            ButtonClose->move(1, 83);
        }
    } else {
        ButtonList->setVisible(false);
        // Without files there is no list to show, so an open list is folded and its button caption
        // put back for the next time.
        listShown = false;
        ButtonList->setText(Held(kShowList));
        ButtonScreenshot->move(1, 0);
        ButtonClose->move(1, 28);
    }
    PanelBottom->resize(PanelBottom->width(), panel);

    // The lowest heights the window can be given by hand.
    const int lowest = screenshotFiles.isEmpty() ? 88 : (listShown ? 142 : 114);
    // Less the frame these are the panel heights again: 142 - 33 = 109, 114 - 33 = 81, 88 - 33 =
    // 55. The list can be dragged away completely, the buttons cannot.
    setMinimumHeight(lowest - kScreenDlgFrameHeight);
    if (!listShown) {
        ListBoxScreens->hide();
        ButtonShowScreen->hide();
        SetOuterHeight(panel + kScreenDlgFrameHeight);
        ButtonScreenshot->setText(Held(kTakeScreenshot));
    } else {
        ListBoxScreens->show();
        ButtonShowScreen->show();
        ButtonScreenshot->setText(Held(kExport));
        // A height is chosen only when the window has no room for the list, as after unfolding it;
        // a larger height set by hand stays. Three files give 3 * 22 + 4 = 70, so 70 + 109 + 33 =
        // 212 in all. From 23 files on the 500 limit applies.
        if (OuterSize().height() <= panel + kScreenDlgFrameHeight) {
            const int listHeight = std::min(kItemHeight * static_cast<int>(screenshotFiles.size()) + 4, 500);
            SetOuterHeight(listHeight + panel + kScreenDlgFrameHeight);
        }
    }
    // Needed even though resizeEvent does the same: the panel's height can change while the
    // window's size stays equal, and then Qt sends no resize event.
    PlaceChildren();
    // Keeps the bottom edge on the main window's, so the window grows and shrinks at its top.
    if (auto* main = MainWindow())
        move(x(), main->Window()->geometry().top() + main->Window()->height() - OuterSize().height());
}

void TScreenDlg::PlaceChildren()
{
    // The panel keeps the height Update gave it; the list gets what is left above, never less than
    // zero.
    const int panel = PanelBottom->height();
    PanelBottom->setGeometry(0, height() - panel, width(), panel);
    ListBoxScreens->setGeometry(0, 0, width(), std::max(0, height() - panel));
}

void TScreenDlg::ButtonListClick()
{
    listShown = !listShown;
    ButtonList->setText(Held(listShown ? kHideList : kShowList));
    Update();
}

void TScreenDlg::ListBoxScreensClick()
{
    if (!listShown)
        return;
    // No selection disables both buttons, one enables both, and several leave only the export.
    const int selected = static_cast<int>(ListBoxScreens->selectedItems().size());
    if (selected == 0) {
        ButtonScreenshot->setEnabled(false);
        ButtonShowScreen->setEnabled(false);
        return;
    }
    ButtonScreenshot->setEnabled(true);
    if (selected > 1) {
        ButtonShowScreen->setEnabled(false);
        return;
    }
    ButtonShowScreen->setEnabled(true);
    const int row = ListBoxScreens->currentRow();
    TObjPic* viewer = Viewer();
    // A picture window that is already open follows the selection. A closed one is not opened by a
    // click in the list; that is left to the Show button.
    if (viewer == nullptr || !viewer->isVisible() || row < 0 || row >= screenshotFiles.size())
        return;
    if (viewer->LoadPicture(ScreensFolder() + screenshotFiles[row])) {
        viewer->setWindowTitle(screenshotFiles[row]);
        viewer->FormShow();
    }
}

void TScreenDlg::ButtonShowScreenClick()
{
    const int row = ListBoxScreens->currentRow();
    // Show works on exactly one existing file, so the row is checked against the file list before
    // it is used as an index.
    if (ListBoxScreens->selectedItems().size() > 1 || row < 0 || row >= screenshotFiles.size())
        return;
    if (TObjPic* viewer = Viewer())
        viewer->ShowPictureFile(ScreensFolder() + screenshotFiles[row], screenshotFiles[row], false);
}

void TScreenDlg::ButtonScreenshotClick()
{
    // One button serves two tasks: it exports while the list is shown and takes a screenshot while
    // it is hidden, matching the caption set in Update.
    if (listShown) {
        Export();
        return;
    }
    try {
        SaveScreenshot();
    } catch (const std::exception&) {
        // No screen or no writable folder: the list shows what there is.
    }
    // Read again after a failure too. The first screenshot ever taken brings in the list button,
    // which is why Update has to follow.
    LoadScreenshotList();
    Update();
}

void TScreenDlg::Export()
{
    QList<int> rows;
    // Going through the rows gives the files in list order, whatever order they were selected in.
    for (int row = 0; row < ListBoxScreens->count(); ++row)
        if (ListBoxScreens->item(row)->isSelected() && row < screenshotFiles.size())
            rows.push_back(row);
    if (rows.isEmpty())
        return;
    // The dialog proposes the name of the last selected file.
    SaveDialog1.FileName = screenshotFiles[rows.back()];
    SaveDialog1.Filter = QStringLiteral("Jpg Image (*.jpg)|*.jpg");
    if (!SaveDialog1.Execute(this))
        return;
    const QString chosen = SaveDialog1.FileName;
    const QString folder = QFileInfo(chosen).absolutePath() + QLatin1Char('/');
    int copied = 0;
    QString error;
    bool failed = false;
    for (int row : rows) {
        // A single file gets the name chosen in the dialog. With several only the chosen folder
        // counts, and each file keeps its own name.
        const QString destination = rows.size() < 2 ? chosen : folder + screenshotFiles[row];
        // The first failure ends the export, but files already copied stay. If the third of five
        // fails, the error is shown first and then the message that 2 were exported.
        if (!CopyScreenshot(ScreensFolder() + screenshotFiles[row], destination, &error)) {
            failed = true;
            break;
        }
        ++copied;
    }
    if (failed)
        ShowMessageBox(this, QStringLiteral("Could not export screenshots\n Reason: %1").arg(error),
                       QStringLiteral("Screenshot Export Error"), MB_OK | MB_ICONERROR);
    if (copied == 1)
        ShowMessageBox(this, QStringLiteral("Screenshot successfully exported."), QStringLiteral("Skarvon"),
                       MB_OK);
    else if (copied > 1)
        ShowMessageBox(this, QStringLiteral("%1 screenshots successfully exported.").arg(copied),
                       QStringLiteral("Skarvon"), MB_OK);
}

void TScreenDlg::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored. Those must not fold the list or reload it.
    if (!event->spontaneous())
        FormShow();
}

void TScreenDlg::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Likewise, minimising does not release the toolbar button or close the picture.
    if (!event->spontaneous())
        FormHide();
}

void TScreenDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Keeps the buttons at the bottom while the window is dragged to another height.
    PlaceChildren();
}

void TScreenDlg::keyPressEvent(QKeyEvent* event)
{
    if (!ChartInfoWindowKey(this, event))
        QWidget::keyPressEvent(event);
}
