// The chart object inspector.
#include "overlays/CM93Inspector.h"

#include "chartengine/MapManager.h"
#include "chartengine/MapView.h"
#include "chartlibrary/FormMU.h"
#include "common/GeoTexts.h"
#include "common/KeyCodes.h"
#include "common/NamedControl.h"
#include "engine/IGeoDatabase.h"
#include "engine/controls/XObjectInspector.h"
#include "overlays/ObjPic.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/win/Cp1252.h"
#include "safety/AlarmDlg.h"
#include "sensors/OperatorKey.h"
#include "settings/TranslatedMessage.h"
#include "state/ChartLegendLink.h"
#include "state/ChartViews.h"
#include "state/MainWindowLink.h"
#include "state/MainWindowState.h"
#include "state/ToolWindowLookup.h"
#include "userdb/ChartPick.h"

#include <QKeyEvent>
#include <QTableWidget>
#include <QToolButton>

#include <cmath>
#include <cstring>

// Feeds chart objects to the inspector control and keeps the chart highlight, the legend and the
// caption in step with it. ShowObjects loads either a list or one object and records which in
// singleObjectMode, which the panel layout and RefreshPickReport then read. A choice in the
// control comes back through a callback to XObjectInspector1SelectObject, which fills
// selectedObject, writes the caption and highlights the object. Showing the window places it
// against the main window; hiding it undoes the selection, the highlight and the pick-report
// legend.
TCM93Inspector* CM93Inspector = nullptr;

namespace {

constexpr int kButtonWidth = 129;
constexpr int kPanelHeight = 28;
constexpr int kPickRadius = 10;

void ClearChartHighlight()
{
    // The manager reaches every view, so g_map is addressed directly only when there is no
    // manager.
    if (g_MapManager)
        g_MapManager->SelectObjectInViews(0, nullptr, true);
    else if (g_map)
        g_map->SelectObject(nullptr, true);
}

// The legend while it shows the dataset at the pick position; null otherwise.
ChartLegendLink* PickReportLegend()
{
    ChartLegendLink* legend = ChartLegend();
    return legend && legend->Window()->isVisible() && legend->PickReportMode() ? legend : nullptr;
}

std::int32_t TenThousandthMinutesOfDegrees(double degrees)
{
    // One degree is 60 minutes of 10000 parts, so 1.5 degrees gives 900000. The cast cuts towards
    // zero, and 180 degrees (108000000) still fits 32 bits.
    return static_cast<std::int32_t>(degrees * 600000.0);
}

QToolButton* SpeedButton(QWidget* parent, const char* name, const char* caption)
{
    auto* b = Named(new QToolButton(parent), name);
    b->setText(QString::fromLatin1(caption));
    b->setFixedSize(kButtonWidth, kPanelHeight);
    // A click leaves the keyboard focus where it was, so keys keep reaching the same window as
    // before.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

TCM93Inspector::TCM93Inspector(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    CM93Inspector = this;
    // Two registrations, the global pointer and the state link, lead to this window; the
    // destructor has to withdraw both.
    SetChartInspector(this);
    setObjectName(QStringLiteral("CM93Inspector"));
    setWindowTitle(QStringLiteral("Chart Object Inspector"));
    setWindowFlags(windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont face;
    face.setFamilies({QStringLiteral("Haettenschweiler"), QStringLiteral("Liberation Sans Narrow")});
    face.setPixelSize(20);
    setFont(face);
    // Qt holds back the resize event of a hidden widget until it is shown, so resizeEvent does not
    // run here while the control and the panel are still null.
    resize(1107, 212);

    XObjectInspector1 = Named(new TXObjectInspector(this), "XObjectInspector1");
    XObjectInspector1->OnSelectObject = [this](const std::string& id) { XObjectInspector1SelectObject(id); };
    // An object's picture opens in the picture viewer, without the removal a mariner's object offers.
    XObjectInspector1->OnOpenPicture = [](const QString& path, const QString& name) {
        if (auto* viewer = dynamic_cast<TObjPic*>(FindToolWindow("ObjPic")))
            viewer->ShowPictureFile(path, name, false);
    };

    PanelOptions = Named(new QWidget(this), "PanelOptions");
    PanelOptions->setFixedHeight(kPanelHeight);
    sbValDescript = SpeedButton(PanelOptions, "sbValDescript", "Value descriptions");
    sbValDescript->setCheckable(true);
    // Values come with their meanings until the operator releases the button.
    sbValDescript->setChecked(true);
    sbLegend = SpeedButton(PanelOptions, "sbLegend", "Show legend");
    sbLegend->move(kButtonWidth, 0);
    connect(sbValDescript, &QToolButton::clicked, this, [this] { sbValDescriptClick(); });
    connect(sbLegend, &QToolButton::clicked, this, [this] { sbLegendClick(); });
    PlaceOptions();
}

TCM93Inspector::~TCM93Inspector()
{
    // Each registration is cleared only while it still points here, so a later instance that took
    // it over keeps it.
    if (CM93Inspector == this)
        CM93Inspector = nullptr;
    if (ChartInspector() == this)
        SetChartInspector(nullptr);
}

void TCM93Inspector::PlaceOptions()
{
    // For a single object the panel is 130 pixels wide instead of 259, which cuts off the legend
    // button that starts at x = 129.
    const int width = singleObjectMode ? kButtonWidth + 1 : 2 * kButtonWidth + 1;
    PanelOptions->setFixedWidth(width);
    PanelOptions->move(this->width() - width, 0);
    // The control fills the whole window, so the panel must be raised to stay visible above it.
    PanelOptions->raise();
}

void TCM93Inspector::resizeEvent(QResizeEvent*)
{
    XObjectInspector1->setGeometry(rect());
    PlaceOptions();
}

void TCM93Inspector::ApplyValueFormat()
{
    // ShowObjects comes here after loading, and the reset goes out before the format. The button
    // click sends the format alone, without a reset.
    XObjectInspector1->PutProperty(kInspectorReset, Variant::I4(0));
    XObjectInspector1->PutProperty(kInspectorValueFormat,
                                   Variant::Bstr(sbValDescript->isChecked() ? u" (%s)" : u""));
}

void TCM93Inspector::ShowObjects(Variant* objects, IUnknown*, bool single)
{
    try {
        if (g_map)
            ClearChartHighlight();
        // Both are cleared before the record is read, so a record that cannot be used ends in the
        // list branch below with no old selection left.
        singleObjectMode = false;
        selectedObject.Reset();
        if (single && objects) {
            const Variant& v = *objects;
            // A record is a raw database pointer followed directly by the identifier, 8 + 16 = 24
            // bytes in a 64-bit build. Shorter arrays and other variant types are not read.
            constexpr std::size_t kRecord = sizeof(IGeoDatabase*) + sizeof(GUID);
            if (v.vt == (VT_ARRAY | VT_UI1) && v.parray && v.parray->data.size() >= kRecord) {
                IGeoDatabase* database = nullptr;
                GUID id{};
                // Copied bytewise because a byte array promises no alignment for a pointer. The
                // copy takes no reference, so the caller must keep the database alive during the
                // call.
                std::memcpy(&database, v.parray->data.data(), sizeof database);
                std::memcpy(&id, v.parray->data.data() + sizeof database, sizeof id);
                RefPtr<IGeoObject> object;
                if (database && SUCCEEDED(database->GetObject(id, object.Put())) && object) {
                    XObjectInspector1->PutProperty(kInspectorObject, Variant::Unknown(object.Get()));
                    XObjectInspector1->PutProperty(kInspectorSingleObject, Variant::I4(1));
                    // Set only after both properties went in; a lookup that fails leaves it false
                    // and the same records are loaded as a list.
                    singleObjectMode = true;
                }
            }
        }
        if (!singleObjectMode) {
            XObjectInspector1->PutProperty(kInspectorSingleObject, Variant::I4(0));
            // A null argument becomes an empty variant, which is how FormHide empties the control.
            XObjectInspector1->SetInfo(objects ? *objects : Variant());
            if (ChartLegendLink* legend = PickReportLegend())
                legend->Refresh();
        }
        // Must follow the choice of mode, because the panel width depends on singleObjectMode.
        PlaceOptions();
        ApplyValueFormat();
    } catch (...) {
        // A failing engine leaves the window as it was.
    }
}

void TCM93Inspector::RefreshPickReport()
{
    // A single object did not come from a search at the pick position, so it is left standing
    // rather than replaced by a list.
    if (!g_map || !isVisible() || singleObjectMode)
        return;
    try {
        Variant objects;
        IUnknown* searchResult = nullptr;
        g_map->GetObjectsAt(ChartPick.PickPosition, kPickRadius, &objects, &searchResult);
        FormShow();
        ShowObjects(&objects, searchResult, false);
        // The search result and the records' references belong to this method, and both are given
        // up only after ShowObjects has used them.
        if (searchResult)
            searchResult->Release();
        ReleasePickedRecords(&objects);
    } catch (...) {
    }
}

void TCM93Inspector::showEvent(QShowEvent*)
{
    FormShow();
}

void TCM93Inspector::hideEvent(QHideEvent*)
{
    FormHide();
}

void TCM93Inspector::FormShow()
{
    MainWindowLink* main = MainWindow();
    if (!main)
        return;
    // The window sits on the lower edge of the main window, above the manual update window if that
    // is open. With heights of 1000, 212 and 100 the top is at 688.
    int top = main->Window()->height() - height();
    if (QWidget* mu = FindToolWindow("FormMU"); mu && mu->isVisible())
        top -= mu->height();
    // A top-level window is moved in screen coordinates, so the height is mapped from the main
    // window; the horizontal position stays as the operator left it.
    move(x(), main->Window()->mapToGlobal(QPoint(0, top)).y());
    if (g_MapManager)
        g_MapManager->ApplyFonts(XObjectInspector1);
    main->ArrangeToolWindows();
}

void TCM93Inspector::FormHide()
{
    selectedObject.Reset();
    // A legend of the view stays; the one of this pick report goes with it.
    if (ChartLegendLink* legend = PickReportLegend())
        legend->Window()->hide();
    ClearChartHighlight();
    mainWindowState.ChartRedrawRequest = true;
    if (auto* main = MainWindow())
        main->ArrangeToolWindows();
    // Emptying comes after the legend was hidden, so ShowObjects finds no pick-report legend to
    // refresh. During program exit the control is not touched.
    if (!mainWindowState.ExitInProgress)
        ShowObjects(nullptr, nullptr, false);
}

void TCM93Inspector::keyPressEvent(QKeyEvent* event)
{
    const int key = VirtualKeyOf(*event);
    if (key == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    FormKeyDown(key, ShiftBitsOf(event->modifiers()));
}

void TCM93Inspector::FormKeyDown(int key, int shift)
{
    // A key that NoteOperatorKey uses up goes no further, not even Esc.
    if (NoteOperatorKey())
        return;
    if (key == vk::Escape) {
        // Hiding triggers hideEvent and with it the whole clean-up in FormHide.
        hide();
        return;
    }
    if (auto* main = MainWindow())
        main->FormKeyDown(nullptr, key, shift);
}

void TCM93Inspector::XObjectInspector1SelectObject(const std::string& id)
{
    try {
        // Dropped before the lookup, so an identifier that is not found leaves nothing selected.
        selectedObject.Reset();
        if (!g_map)
            return;
        // Each byte becomes one UTF-16 unit, which holds for ASCII identifiers.
        const std::u16string text(id.begin(), id.end());
        GeoPoint at;
        int kind = 0;
        if (g_map->GetObjectPosition(text.c_str(), &at, &kind, selectedObject.Put())) {
            // Kinds 0 and 1 announce the object's own position, 2 and 3 its centre; any other kind
            // shows the bare coordinates.
            const std::string prefix =
                kind == 0 || kind == 1 ? LanguageText("CM93Inspector", 4, "Pick report - Selected object at ")
                : kind == 2 || kind == 3
                    ? LanguageText("CM93Inspector", 5, "Pick report - Selected object center at ")
                    : std::string();
            char lat[kGeoTextSize], lon[kGeoTextSize];
            FormatLatLon(TenThousandthMinutesOfDegrees(nrm2deg(at.lat)), lat, false);
            FormatLatLon(TenThousandthMinutesOfDegrees(nrm2deg(at.lon)), lon, true);
            setWindowTitle(FromCp1252(prefix) + QString::fromLatin1(lat) + QStringLiteral("   ") +
                           QString::fromLatin1(lon));
        }
        // The manual update window works on the object picked and says so.
        if (FormMU && selectedObject)
            FormMU->SelectInspectedObject(selectedObject.Get());
        if (!mainWindowState.KeepHighlight) {
            // Every view shows the object; the main view also brings it into sight.
            if (g_MapManager)
                g_MapManager->SelectObjectInViews(0, text.c_str(), false);
            g_map->SelectObject(text.c_str(), true);
            if (auto* main = MainWindow())
                main->DrawMiniMapOverlay();
        }
        mainWindowState.ChartRedrawRequest = true;
    } catch (...) {
    }
}

void TCM93Inspector::sbValDescriptClick()
{
    XObjectInspector1->PutProperty(kInspectorValueFormat,
                                   Variant::Bstr(sbValDescript->isChecked() ? u" (%s)" : u""));
    if (AlarmDlg && AlarmDlg->isVisible()) {
        // The grid counts from 0 and reports -1 without a current row, while SelectRow gets a
        // number from 1: row 4 becomes 5, and no row becomes 1. Selecting the row again follows
        // the change of format.
        const int row = AlarmDlg->Grid->currentRow() + 1;
        AlarmDlg->SelectRow(row < 1 ? 1 : row, false);
    } else if (g_map && (ChartPick.PickPosition.lon != 0 || ChartPick.PickPosition.lat != 0) &&
               selectedObject) {
        XObjectInspector1->PutProperty(kInspectorObject, Variant::Unknown(selectedObject.Get()));
    }
}

void TCM93Inspector::sbLegendClick()
{
    // The legend window opens in its pick-report form over the dataset at the pick position.
    ChartLegendLink* legend = ChartLegend();
    if (!legend || PickReportLegend())
        return;
    // The mode is set before the refresh or the show, so the legend already has it when it builds
    // its contents. A legend open in its ordinary form is switched over in place.
    legend->SetPickReportMode(true);
    if (legend->Window()->isVisible())
        legend->Refresh();
    else
        legend->Window()->show();
}
