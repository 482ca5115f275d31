// The chart presentation presets: the "Std" and "User" commands of the tool bars, the floating "Std" button
// of a hidden top bar, and the chart page's preset buttons, presentation choice, symbol size and legend.
// What the preset and presentation commands change is the display controller's.
#include "common/ScaleControls.h"
#include "mainwindow/FilledPanel.h"
#include "mainwindow/Form1.h"
#include "mainwindow/Form1Handlers.h"
#include "state/ChartLegendLink.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

namespace {

constexpr int kPresetRowHeight = 26;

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

} // namespace

void TForm1::CreateChartPresetPage()
{
    pnPresets = FilledPanel(TabChart, "pnPresets");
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
    edXfact->setText(DisplayController::FactorText(10));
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

    OnClick(this, rbBase, &TForm1::rbBaseClick);
    OnClick(this, rbStd, &TForm1::rbStdClick);
    for (QAbstractButton* rb : {rbFull1, rbFull2, rbFull3})
        connect(rb, &QAbstractButton::clicked, this, [this, rb] { rbFull1Click(rb); });
    OnClick(this, btnS52, &TForm1::btnS52Click);
    OnClick(this, btnInt1, &TForm1::btnInt1Click);
    OnClick(this, btnLegend, &TForm1::btnLegendClick);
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
    OnClick(this, StdBtnX, &TForm1::StdExecute);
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
    displayController.SelectStandard(sender);
}

void TForm1::SelectStandardPreset()
{
    displayController.SelectStandardPreset();
}

void TForm1::UserExecute(QObject* sender)
{
    displayController.SelectUserDisplay(sender);
}

void TForm1::rbBaseClick(QObject*)
{
    displayController.ChoosePreset(0);
}

void TForm1::rbStdClick(QObject*)
{
    displayController.StandardPresetClick();
}

void TForm1::rbFull1Click(QObject*)
{
    displayController.UserPresetClick();
}

void TForm1::btnS52Click(QObject* sender)
{
    displayController.ChoosePresentation(sender, false);
}

void TForm1::btnInt1Click(QObject* sender)
{
    displayController.ChoosePresentation(sender, true);
}

void TForm1::udXfactChangingEx(QObject*, int position)
{
    displayController.SymbolFactorChanging(position);
}

void TForm1::btnLegendClick(QObject*)
{
    ChartLegendLink* legend = ChartLegend();
    // The view's legend: opened, taken anew over a pick report's, or closed when it already shows.
    if (!legend || legend->Window()->isHidden() || legend->PickReportMode()) {
        if (legend) {
            const bool shown = !legend->Window()->isHidden();
            legend->SetPickReportMode(false);
            if (shown)
                legend->Refresh();
            else
                legend->Window()->show();
            legend->Window()->raise();
        }
        btnLegend->setChecked(true);
        return;
    }
    legend->Window()->hide();
    btnLegend->setChecked(false);
}
