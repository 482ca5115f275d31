// The chart presentation presets: the "Std" and "User" commands of the tool bars, the floating "Std" button
// of a hidden top bar, and the chart page's preset buttons, presentation choice, symbol size and legend.
#include "mainwindow/Form1.h"
#include "chartengine/MapView.h"
#include "chartengine/MapViewingGroup.h"
#include "common/ButtonPairs.h"
#include "common/ScaleControls.h"
#include "overlays/ChartRedrawSteps.h"
#include "presentation/DisplayModes.h"
#include "presentation/DisplayPresets.h"
#include "windows/presentation/ViewGroupsDlg.h"
#include "state/ChartViews.h"
#include "state/SetupParameters.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>

namespace {

constexpr int kPresetRowHeight = 26;

bool ViewsInitialised()
{
    return g_map && g_mini && g_map->IsInitialized() && g_mini->IsInitialized();
}

// The page is full: its choices are compact pressed-in buttons on one row.
QToolButton* PageButton(QWidget* parent, const char* name, const char* caption, int width)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QString::fromLatin1(caption));
    b->setCheckable(true);
    b->setFixedSize(width, kPresetRowHeight - 4);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QString FactorText(int tenths)
{
    return QString::asprintf("x%.1f", tenths / 10.0);
}

} // namespace

void TForm1::CreateChartPresetPage()
{
    pnPresets = new QWidget(TabChart);
    pnPresets->setObjectName(QStringLiteral("pnPresets"));
    pnPresets->setAutoFillBackground(true);
    QFont font = pnPresets->font();
    font.setPointSizeF(font.pointSizeF() * 0.9);
    pnPresets->setFont(font);
    auto* row = new QHBoxLayout(pnPresets);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(1);
    auto* presets = new QButtonGroup(pnPresets);
    const struct {
        QAbstractButton* TForm1::*member;
        const char* name;
        const char* caption;
    } radios[] = {{&TForm1::rbBase, "rbBase", "B"},
                  {&TForm1::rbStd, "rbStd", "S"},
                  {&TForm1::rbFull1, "rbFull1", "1"},
                  {&TForm1::rbFull2, "rbFull2", "2"},
                  {&TForm1::rbFull3, "rbFull3", "3"}};
    for (const auto& r : radios) {
        QToolButton* b = PageButton(pnPresets, r.name, r.caption, 19);
        presets->addButton(b);
        row->addWidget(b);
        this->*r.member = b;
    }
    btnS52 = PageButton(pnPresets, "btnS52", "S 52", 41);
    btnInt1 = PageButton(pnPresets, "btnInt1", "INT 1", 41);
    row->addWidget(btnS52);
    row->addWidget(btnInt1);
    edXfact = new QLineEdit(pnPresets);
    edXfact->setObjectName(QStringLiteral("edXfact"));
    edXfact->setReadOnly(true);
    edXfact->setFixedSize(32, kPresetRowHeight - 4);
    edXfact->setText(FactorText(10));
    row->addWidget(edXfact);
    udXfact = new QSpinBox(pnPresets);
    udXfact->setObjectName(QStringLiteral("udXfact"));
    udXfact->setRange(5, 15);
    udXfact->setValue(10);
    // Only the arrows show; the factor reads in the edit beside it.
    udXfact->setFixedSize(16, kPresetRowHeight - 4);
    row->addWidget(udXfact);
    // The legend button sits on the top row, right of the chart-set buttons.
    btnLegend = PageButton(TabChart, "btnLegend", "?", 22);
    btnLegend->setFixedHeight(24);
    const auto place = [this] {
        pnPresets->setGeometry(0, TabChart->height() - kPresetRowHeight, TabChart->width(), kPresetRowHeight);
        pnPresets->raise();
        btnLegend->move(TabChart->width() - btnLegend->width() - 4, 2);
    };
    TabChart->installEventFilter(new ResizeWatcher(pnPresets, place));
    place();

    connect(rbBase, &QAbstractButton::clicked, this, [this] { rbBaseClick(rbBase); });
    connect(rbStd, &QAbstractButton::clicked, this, [this] { rbStdClick(rbStd); });
    for (QAbstractButton* rb : {rbFull1, rbFull2, rbFull3})
        connect(rb, &QAbstractButton::clicked, this, [this, rb] { rbFull1Click(rb); });
    connect(btnS52, &QAbstractButton::clicked, this, [this] { btnS52Click(btnS52); });
    connect(btnInt1, &QAbstractButton::clicked, this, [this] { btnInt1Click(btnInt1); });
    connect(btnLegend, &QAbstractButton::clicked, this, [this] { btnLegendClick(btnLegend); });
    connect(udXfact, &QSpinBox::valueChanged, this,
            [this](int position) { udXfactChangingEx(udXfact, position); });

    // The presentation command stays reachable while the top tool bar hides.
    pnStdBtnX = new QWidget(this);
    pnStdBtnX->setObjectName(QStringLiteral("pnStdBtnX"));
    StdBtnX = new PressButton(pnStdBtnX);
    StdBtnX->setObjectName(QStringLiteral("StdBtnX"));
    StdBtnX->setText(StdBtn->text());
    StdBtnX->setToolTip(StdBtn->toolTip());
    StdBtnX->setFocusPolicy(Qt::NoFocus);
    pnStdBtnX->hide();
    connect(StdBtnX, &QAbstractButton::clicked, this, [this] { StdExecute(StdBtnX); });
}

void TForm1::PlaceStdBtnX(bool shown, bool side)
{
    if (!pnStdBtnX)
        return;
    QWidget* over = side ? StdBtn2 : StdBtn;
    if (!shown || !over) {
        pnStdBtnX->hide();
        return;
    }
    const QPoint at = over->mapTo(this, QPoint(2, 2));
    pnStdBtnX->setGeometry(at.x(), at.y(), over->width(), over->height());
    StdBtnX->setGeometry(0, 0, over->width(), over->height());
    pnStdBtnX->show();
    pnStdBtnX->raise();
}

void TForm1::StdExecute(QObject* sender)
{
    if (!g_map)
        return;
    g_map->BeginUpdate();
    SelectStandardPreset();
    // The keyboard, the panels and the start-up also clear the screen.
    if (!sender)
        HideToolDialogs(nullptr);
    g_map->EndUpdate(false);
}

void TForm1::SelectStandardPreset()
{
    PresetChangeBusy = true;
    g_map->BeginUpdate();
    try {
        // The operator's own display is left.
        SetPair(UserBtn, UserBtn2, false);
        rbStd->setChecked(true);
        rbStdClick(rbStd);
        CurrentPreset = 1;
        SelectDisplayPreset(1);
        TMapViewingGroup& tree = DisplayPresets.ViewingGroupPresets[1];
        if (tree.number == 0 && !tree.children.empty()) {
            tree.SwitchOn(10000, true, false);
            tree.SwitchOn(20000, true, false);
            tree.SwitchOff(30000, true, false);
        }
        g_map->PutDisplay(1);
        ApplyDisplaySettings();
        ShowChartSettings();
    } catch (...) {
        // The bracket below closes whatever failed inside.
    }
    g_map->EndUpdate(false);
    PresetChangeBusy = false;
}

void TForm1::UserExecute(QObject* sender)
{
    MirrorTwin(sender, UserBtn, UserBtn2);
    if (!ViewsInitialised())
        return;
    {
        const QSignalBlocker quiet(udXfact);
        const int factor =
            SetupParameters.user_res >= 5 && SetupParameters.user_res <= 15 ? SetupParameters.user_res : 10;
        udXfact->setValue(factor);
        edXfact->setText(FactorText(factor));
    }
    const int preset = PresetOfUserChart(SetupParameters.user_chart);
    QAbstractButton* const radios[5] = {rbBase, rbStd, rbFull1, rbFull2, rbFull3};
    radios[preset]->setChecked(true);
    if (preset == 0)
        rbBaseClick(rbBase);
    else if (preset == 1)
        rbStdClick(rbStd);
    else
        rbFull1Click(radios[preset]);
    if (ViewGroupsDlg && ViewGroupsDlg->isVisible())
        ViewGroupsDlg->RefreshTreeStates(true);
}

// What every preset button does: the User buttons down, the chart-set panel laid out again, the preset in
// use on the main view, the choice kept for the next start.
namespace {

void ApplyPresetChoice(TForm1& f, int preset)
{
    SetPair(f.UserBtn, f.UserBtn2, true);
    f.UpdateChartSetPanel();
    if (!g_map)
        return;
    g_map->BeginUpdate();
    f.CurrentPreset = preset < 2 ? preset : 2;
    SelectDisplayPreset(preset);
    f.ShowChartSettings();
    g_map->PutDisplay(PresetDisplayCategory(preset));
    f.ApplyDisplaySettings();
    g_map->EndUpdate(false);
    SetupParameters.user_chart =
        static_cast<std::uint8_t>(UserChartAfterPresetClick(SetupParameters.user_chart, preset));
    f.SettingsSaveCountdown = 2;
    if (ViewGroupsDlg && ViewGroupsDlg->isVisible())
        ViewGroupsDlg->RefreshTreeStates(false);
}

} // namespace

void TForm1::rbBaseClick(QObject*)
{
    ApplyPresetChoice(*this, 0);
}

void TForm1::rbStdClick(QObject*)
{
    if (PresetChangeBusy) {
        UpdateChartSetPanel();
        return;
    }
    ApplyPresetChoice(*this, 1);
}

void TForm1::rbFull1Click(QObject*)
{
    int user = 1;
    if (rbFull3->isChecked())
        user = 3;
    else if (rbFull2->isChecked())
        user = 2;
    else if (!rbFull1->isChecked())
        rbFull1->setChecked(true);
    ApplyPresetChoice(*this, user + 1);
}

// The presentation of both views: S-52 or the paper-chart style of INT 1.
namespace {

void ChoosePresentation(TForm1& f, QObject* sender, bool int1)
{
    TSetupParameters& s = SetupParameters;
    {
        const QSignalBlocker quiet(f.udXfact);
        f.udXfact->setValue(int1 ? f.SymbolFactorInt1 : f.SymbolFactorS52);
        f.edXfact->setText(FactorText(f.udXfact->value()));
    }
    if (int1)
        SetPair(f.UserBtn, f.UserBtn2, true);
    s.pres_mode = int1 ? 1 : 0;
    if (sender)
        s.user_chart = static_cast<std::uint8_t>(UserChartAfterPresentationClick(s.user_chart, int1));
    f.btnS52->setChecked(!int1);
    f.btnInt1->setChecked(int1);
    f.SupplementaryPresentationChanged(int1);
    if (g_mini)
        g_mini->SelectPresentation(!int1);
    if (g_map) {
        g_map->BeginUpdate();
        g_map->SelectPresentation(!int1);
        f.ApplyDisplaySettings();
        g_map->EndUpdate(false);
    }
    ChartRedraw.PaletteChangePending = true;
    f.SettingsSaveCountdown = 3;
}

} // namespace

void TForm1::btnS52Click(QObject* sender)
{
    ChoosePresentation(*this, sender, false);
}

void TForm1::btnInt1Click(QObject* sender)
{
    ChoosePresentation(*this, sender, true);
}

void TForm1::udXfactChangingEx(QObject*, int position)
{
    edXfact->setText(FactorText(position));
    if (UserBtn->isChecked())
        SetupParameters.user_res = static_cast<std::uint8_t>(position);
    ChartRefreshCountdown = 2;
}

void TForm1::btnLegendClick(QObject*)
{
    QWidget* legend = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("Legend"))
            legend = w;
    if (!legend || legend->isHidden() || legend->property("refresh").toBool()) {
        if (legend) {
            legend->setProperty("refresh", false);
            legend->show();
            legend->raise();
        }
        btnLegend->setChecked(true);
        return;
    }
    legend->hide();
    btnLegend->setChecked(false);
}
