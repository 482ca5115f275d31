// The own-ship panels of the information column (position, course, speed, heading and the sensor status;
// depth, wind and drift, each compact or expanded), their buttons and the wind rose's picture.
#include "common/ClockLabels.h"
#include "mainwindow/DriftCompass.h"
#include "mainwindow/FilledPanel.h"
#include "mainwindow/Form1.h"
#include "mainwindow/Form1Handlers.h"
#include "mainwindow/WindIndicator.h"
#include "sensors/OwnShipReadouts.h"
#include "sensors/OwnShipSensorState.h"
#include "state/SetupParameters.h"
#include "state/UiColours.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <functional>

namespace {

// Design sizes: the information column is 236 pixels wide; compact panels 28, expanded ones 166 high.
constexpr int kColumnWidth = 236;
constexpr int kGpsPanelHeight = 179;
constexpr int kGpsPanelXHeight = 230;
constexpr int kCompactHeight = 28;
constexpr int kExpandedHeight = 166;

// A point size of 0 keeps the inherited size. The parent may be null; the label then belongs to
// nobody until it is put into a panel.
QLabel* Label(QWidget* parent, const char* name, const QString& text = {}, int pointSize = 0,
              bool bold = false)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    if (pointSize > 0 || bold) {
        QFont f = label->font();
        if (pointSize > 0)
            f.setPointSize(pointSize);
        f.setBold(bold);
        label->setFont(f);
    }
    return label;
}

// Buttons take no keyboard focus, so clicking one leaves typing with the control that had it.
QPushButton* Button(QWidget* parent, const char* name, const QString& caption, int width = 22)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(width, 22);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QWidget* Panel(QWidget* parent, const char* name, int height)
{
    QWidget* panel = FilledPanel(parent, name);
    panel->resize(kColumnWidth, height);
    return panel;
}

// A label click of either GPS panel switches between them.
class ClickFilter : public QObject {
public:
    // One filter object serves the labels of both GPS panels; its parent owns it.
    ClickFilter(QObject* parent, std::function<void()> onClick) : QObject(parent), click(std::move(onClick))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            click();
        // The event is passed on after the callback has run, so the label still gets its own mouse
        // handling.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> click;
};

// The depth history of the expanded depth panel, oldest first.
class DepthGraph : public QWidget {
public:
    // Only the pointer is kept, so the array must outlive the widget, and a repaint shows the
    // values then in it. The count must be at least 2, because the horizontal spacing divides by n
    // - 1.
    DepthGraph(QWidget* parent, const double* history, int count) : QWidget(parent), values(history), n(count)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        // The graph scales itself to the largest depth in the history.
        double deepest = 0.0;
        for (int i = 0; i < n; ++i)
            deepest = std::max(deepest, values[i]);
        // Without a positive depth only the frame is drawn; this also prevents a division by zero
        // below.
        if (deepest <= 0.0)
            return;
        QPolygonF line;
        // Depth is drawn downwards from the top edge, as y grows downwards in Qt. In a graph 134
        // pixels high with a largest depth of 20, a value of 10 lies at 0.5 * 132 = 66, and 20
        // lies at the bottom.
        for (int i = 0; i < n; ++i)
            line << QPointF(i * (width() - 1.0) / (n - 1), values[i] / deepest * (height() - 2));
        p.drawPolyline(line);
    }

private:
    const double* values;
    int n;
};

} // namespace

// Builds the panels once, as children of MainPanel, which must already exist. Compact and expanded
// forms are separate widgets, and the expanded ones start hidden. The buttons are connected after
// they have all been made, and the first wind picture comes last because it needs the finished
// label.
void TForm1::CreateOwnShipPanels()
{
    auto* clicks = new ClickFilter(this, [this] { GpsPanelClick(nullptr); });

    // Position, course, speed, heading and speed through the water with the position source and fix.
    GpsPanel = Panel(MainPanel, "GpsPanel", kGpsPanelHeight);
    {
        auto* g = new QGridLayout(GpsPanel);
        g->setContentsMargins(4, 2, 4, 2);
        g->setVerticalSpacing(0);
        // The readouts start with placeholder texts, which stand until values are written to them.
        txGPS = Label(GpsPanel, "txGPS", QStringLiteral("none"), 0, true);
        txSats = Label(GpsPanel, "txSats");
        txLat = Label(GpsPanel, "txLat", QString::fromLatin1(kNoReadout), 12, true);
        txLon = Label(GpsPanel, "txLon", QString::fromLatin1(kNoReadout), 12, true);
        txCOGlbl = Label(GpsPanel, "txCOGlbl", QStringLiteral("COG"));
        txCOG = Label(GpsPanel, "txCOG", QString::fromLatin1(kNoReadout), 12, true);
        txCOGref = Label(GpsPanel, "txCOGref");
        txSOGlbl = Label(GpsPanel, "txSOGlbl", QStringLiteral("SOG"));
        txSOG = Label(GpsPanel, "txSOG", QStringLiteral("---"), 12, true);
        txSOGref = Label(GpsPanel, "txSOGref");
        txHDG = Label(GpsPanel, "txHDG", QStringLiteral("HDG"));
        txHDT = Label(GpsPanel, "txHDT", QString::fromLatin1(kNoReadout), 12, true);
        txHDG2 = Label(GpsPanel, "txHDG2", QStringLiteral("2"));
        txSTWlbl = Label(GpsPanel, "txSTWlbl", QStringLiteral("STW"));
        txSTW = Label(GpsPanel, "txSTW", QStringLiteral("---"), 12, true);
        g->addWidget(txGPS, 0, 0, 1, 2);
        g->addWidget(txSats, 0, 2);
        g->addWidget(Label(GpsPanel, "lbLat", QStringLiteral("LAT")), 1, 0);
        g->addWidget(txLat, 1, 1, 1, 2);
        g->addWidget(Label(GpsPanel, "lbLon", QStringLiteral("LON")), 2, 0);
        g->addWidget(txLon, 2, 1, 1, 2);
        g->addWidget(txCOGlbl, 3, 0);
        g->addWidget(txCOG, 3, 1);
        g->addWidget(txCOGref, 3, 2);
        g->addWidget(txSOGlbl, 4, 0);
        g->addWidget(txSOG, 4, 1);
        g->addWidget(txSOGref, 4, 2);
        g->addWidget(txHDG, 5, 0);
        g->addWidget(txHDT, 5, 1);
        g->addWidget(txHDG2, 5, 2);
        g->addWidget(txSTWlbl, 6, 0);
        g->addWidget(txSTW, 6, 1);
        // Rows 0 to 6 are used above, so the clock labels are given row 7, the first free one.
        // Adding a row above means changing this number.
        CreateClockLabels(GpsPanel, g, 7);
        txHDG2->hide();
    }
    // The large style: course, speed, heading and speed through the water in big figures.
    GpsPanelX = Panel(MainPanel, "GpsPanelX", kGpsPanelXHeight);
    {
        auto* g = new QGridLayout(GpsPanelX);
        g->setContentsMargins(4, 2, 4, 2);
        g->setVerticalSpacing(0);
        txCOGlblX = Label(GpsPanelX, "txCOGlblX", QStringLiteral("COG"), 11);
        txCOGX = Label(GpsPanelX, "txCOGX", QString::fromLatin1(kNoReadout), 22, true);
        txCOGrefX = Label(GpsPanelX, "txCOGrefX");
        txSOGlblX = Label(GpsPanelX, "txSOGlblX", QStringLiteral("SOG"), 11);
        txSOGX = Label(GpsPanelX, "txSOGX", QStringLiteral("---"), 22, true);
        txSOGrefX = Label(GpsPanelX, "txSOGrefX");
        txHDGX = Label(GpsPanelX, "txHDGX", QStringLiteral("HDG"), 11);
        txHDTX = Label(GpsPanelX, "txHDTX", QString::fromLatin1(kNoReadout), 22, true);
        txHDG2X = Label(GpsPanelX, "txHDG2X", QStringLiteral("2"));
        txSTWlblX = Label(GpsPanelX, "txSTWlblX", QStringLiteral("STW"), 11);
        txSTWX = Label(GpsPanelX, "txSTWX", QStringLiteral("---"), 22, true);
        // The table keeps the row order in one place. Speed through the water has no third label,
        // hence the null entry and the test in the loop.
        const struct {
            QLabel *label, *value, *extra;
        } rows[] = {{txCOGlblX, txCOGX, txCOGrefX},
                    {txSOGlblX, txSOGX, txSOGrefX},
                    {txHDGX, txHDTX, txHDG2X},
                    {txSTWlblX, txSTWX, nullptr}};
        int row = 0;
        for (const auto& r : rows) {
            g->addWidget(r.label, row, 0);
            g->addWidget(r.value, row, 1);
            if (r.extra)
                g->addWidget(r.extra, row, 2);
            ++row;
        }
        txHDG2X->hide();
        GpsPanelX->hide();
    }
    // The filter goes only onto labels that exist at this point, so this loop must follow the
    // filling of both panels; a label added later would not switch them. Clicks on the bare panel
    // do nothing.
    for (QWidget* panel : {GpsPanel, GpsPanelX})
        for (QLabel* label : panel->findChildren<QLabel*>())
            label->installEventFilter(clicks);

    // Depth, wind and drift: a compact line each, or the expanded instrument.
    auto compact = [this](const char* name, QLabel* caption, QLabel* a, QLabel* b, QPushButton* down) {
        // The labels and the button arrive without a parent, and the panel takes them over here,
        // so from then on it deletes them.
        QWidget* panel = Panel(MainPanel, name, kCompactHeight);
        auto* row = new QHBoxLayout(panel);
        row->setContentsMargins(4, 2, 2, 2);
        for (QWidget* w :
             {static_cast<QWidget*>(caption), static_cast<QWidget*>(a), static_cast<QWidget*>(b)})
            if (w) {
                w->setParent(panel);
                // The caption keeps its natural width and the values share the remaining space. A
                // null label is skipped, as with depth, which has a single value.
                row->addWidget(w, w == caption ? 0 : 1);
            }
        down->setParent(panel);
        row->addWidget(down);
        return panel;
    };
    txDPTlbl = Label(nullptr, "txDPTlbl", QStringLiteral("Depth m"));
    txDpt = Label(nullptr, "txDpt", QStringLiteral("---"), 12, true);
    btnDepthDn = Button(nullptr, "btnDepthDn", QStringLiteral("\u25BC"));
    DepthPanel = compact("DepthPanel", txDPTlbl, txDpt, nullptr, btnDepthDn);
    // The tide window of the nearest port, enabled once a chart database is open.
    btnTide = Button(DepthPanel, "btnTide", QStringLiteral("Tide"), 40);
    btnTide->setEnabled(false);
    // Position 2 is behind the caption and the value and in front of the arrow button. The cast
    // relies on the helper above giving each compact panel a QHBoxLayout.
    static_cast<QHBoxLayout*>(DepthPanel->layout())->insertWidget(2, btnTide);
    txWndSpd = Label(nullptr, "txWndSpd", QStringLiteral("---"), 12, true);
    txWndDir = Label(nullptr, "txWndDir", QStringLiteral("---"), 12, true);
    btnWindDn = Button(nullptr, "btnWindDn", QStringLiteral("\u25BC"));
    WindPanel =
        compact("WindPanel", Label(nullptr, "lbWind", QStringLiteral("Wind")), txWndSpd, txWndDir, btnWindDn);
    txDriftSpd = Label(nullptr, "txDriftSpd", QStringLiteral("0.0"), 12, true);
    txDriftDir = Label(nullptr, "txDriftDir", QStringLiteral("000\u00B0"), 12, true);
    btnDriftDn = Button(nullptr, "btnDriftDn", QStringLiteral("\u25BC"));
    DriftPanel = compact("DriftPanel", Label(nullptr, "lbDrift", QStringLiteral("Drift")), txDriftSpd,
                         txDriftDir, btnDriftDn);

    // The expanded panels have no layout; their contents are placed by pixel.
    DepthPanelX = Panel(MainPanel, "DepthPanelX", kExpandedHeight);
    btnDepthUp = Button(DepthPanelX, "btnDepthUp", QStringLiteral("\u25B2"));
    // The arrow starts at 236 - 26 = 210 and is 22 wide, which leaves 4 pixels to the right edge.
    // The other two expanded panels place theirs the same way.
    btnDepthUp->move(kColumnWidth - 26, 2);
    Label(DepthPanelX, "lbDepthX", QStringLiteral("Depth history"))->move(4, 4);
    auto* graph =
        new DepthGraph(DepthPanelX, ownShipPanels.DepthHistory, OwnShipPanelsController::kDepthHistorySize);
    graph->setGeometry(4, 28, kColumnWidth - 8, kExpandedHeight - 32);
    DepthPanelX->hide();

    WindPanelX = Panel(MainPanel, "WindPanelX", kExpandedHeight);
    pnWind = new QWidget(WindPanelX);
    pnWind->setObjectName(QStringLiteral("pnWind"));
    // The square picture ends at 165, so the two unit buttons, which begin at 236 - 50 = 186, stay
    // clear of it.
    pnWind->setGeometry(1, 1, 164, 164);
    pbWind = new QLabel(pnWind);
    pbWind->setObjectName(QStringLiteral("pbWind"));
    pbWind->setGeometry(0, 0, 164, 164);
    btnTR = Button(WindPanelX, "btnTR", QStringLiteral("T"), 40);
    btnWindKnot = Button(WindPanelX, "btnWindKnot", QStringLiteral("m/s"), 40);
    btnWindKnot->setToolTip(QStringLiteral("knot or m/s"));
    btnWindUp = Button(WindPanelX, "btnWindUp", QStringLiteral("\u25B2"));
    btnWindUp->move(kColumnWidth - 26, 2);
    btnTR->move(kColumnWidth - 50, 60);
    btnWindKnot->move(kColumnWidth - 50, 90);
    WindPanelX->hide();

    DriftPanelX = Panel(MainPanel, "DriftPanelX", kExpandedHeight);
    sDrift = new TDriftCompass(DriftPanelX);
    sDrift->setObjectName(QStringLiteral("sDrift"));
    // The compass spans 30 to 194 and so does not reach the arrow button at 210.
    sDrift->setGeometry(30, 1, 164, 164);
    btnDriftUp = Button(DriftPanelX, "btnDriftUp", QStringLiteral("\u25B2"));
    btnDriftUp->move(kColumnWidth - 26, 2);
    DriftPanelX->hide();

    PelmoraPanel = Panel(MainPanel, "PelmoraPanel", kCompactHeight);
    PelmoraPanel->hide();
    // Until the column is stacked, the panels sit in their design order.
    GpsPanel->move(0, 0);
    // Both GPS panels share one place, as only one of them is meant to be seen at a time.
    GpsPanelX->move(0, 0);
    // The compact panels start at 179 + 150 = 329 and follow at 28 + 4 = 32 pixels: 329, 361 and
    // 393. The expanded ones all wait at 329, which does no harm while they are hidden.
    int y = kGpsPanelHeight + 150;
    for (QWidget* pair : {DepthPanel, WindPanel, DriftPanel}) {
        pair->move(0, y);
        y += kCompactHeight + 4;
    }
    for (QWidget* panel : {DepthPanelX, WindPanelX, DriftPanelX})
        panel->move(0, kGpsPanelHeight + 150);

    OnClick(this, btnTR, &TForm1::btnTRClick);
    OnClick(this, btnWindKnot, &TForm1::btnWindKnotClick);
    OnClick(this, btnWindDn, &TForm1::btnWindDnClick);
    OnClick(this, btnDepthDn, &TForm1::btnDepthDnClick);
    OnClick(this, btnDriftDn, &TForm1::btnDriftDnClick);
    // The three up buttons share one handler, which is told by its argument which of them was
    // pressed.
    for (QPushButton* up : {btnDepthUp, btnWindUp, btnDriftUp})
        connect(up, &QPushButton::clicked, this, [this, up] { btnDepthUpClick(up); });

    CreateDeadReckoningPanels();
    // The first picture is drawn with relative set to false, so the label is not blank before wind
    // data arrive.
    DrawWindIndicator(false);
}

// Switches the large panel on or off. It is raised when shown, because it covers the same place as
// the normal panel, and the column is arranged afterwards, since the two differ in height (179 and
// 230).
void TForm1::GpsPanelClick(QObject*)
{
    GpsPanelX->setVisible(!GpsPanelX->isVisible());
    if (GpsPanelX->isVisible())
        GpsPanelX->raise();
    ArrangeInfoPanels();
}

// Hands both the relative and the true wind to WindPicture, with the flag saying which is wanted,
// and replaces the whole pixmap. The result is a fixed image: new wind values, another unit or
// other colours show only after another call.
void TForm1::DrawWindIndicator(bool relative)
{
    const OwnShipSensorState& s = OwnShipState;
    WindPictureInput in;
    in.relative = relative;
    in.knots = ownShipPanels.WindSpeedInKnots;
    in.relativeSpeed = s.relativeWindSpeed;
    in.relativeAngle = s.relativeWindAngle;
    in.trueSpeed = s.trueWindSpeed;
    in.trueDirection = s.trueWindDirection;
    in.heading = s.heading;
    in.colourScheme = SetupParameters.colour_scheme;
    // The face and text colours come from the label's own palette at the time of the call, so a
    // palette change has to come before the redraw.
    in.buttonFace = pbWind->palette().color(QPalette::Button);
    in.windowText = pbWind->palette().color(QPalette::WindowText);
    in.arrow = ToQColor(UiColours.WindArrowColour);
    pbWind->setPixmap(QPixmap::fromImage(WindPicture(in)));
}

// Passes the outline on to the shared drawing function, which takes the canvas first and the
// centre as separate coordinates.
void TForm1::DrawShipOutline(QPoint centre, int length, QPainter* canvas, double angle, int beam)
{
    DrawShipOutlinePolygon(canvas, centre.x(), centre.y(), length, angle, beam);
}
