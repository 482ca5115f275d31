/*
 * Builds a tool window whose two sliders and number box correct one of two radars in the overlay.
 * Each change handler stores its control's value in SetupParameters, under the radar whose button
 * is checked, and passes it on to g_radar if there is one. The radar buttons go through LoadRadar,
 * which puts the stored values of the chosen radar into the controls and runs the same handlers,
 * so the checked button must be right before any handler runs.
 */
#include "windows/targets/RadarDlg.h"

#include "common/NamedControl.h"
#include "state/ServiceMarkers.h"
#include "state/SetupParameters.h"
#include "targets/RadarManager3.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

namespace {

QSlider* Track(QWidget* parent, const char* name, int lo, int hi, int tick)
{
    auto* s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(lo, hi);
    s->setTickInterval(tick);
    s->setTickPosition(QSlider::TicksBelow);
    // A click beside the handle moves by one position as well, the smallest correction there is.
    s->setPageStep(1);
    s->setMinimumWidth(220);
    return s;
}

} // namespace

TRadarDlg::TRadarDlg(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("RadarDlg"));
    setWindowTitle(QStringLiteral("Radar overlay correction"));
    Label1 = Named<QLabel>(this, "Label1", "Heading");
    txHead = Named<QLabel>(this, "txHead", " 0.0 \xB0");
    // Positions are tenths of a degree, so the range is -10.0 to 10.0 degrees; tbRange below
    // counts whole metres.
    tbHead = Track(this, "tbHead", -100, 100, 10);
    Label2 = Named<QLabel>(this, "Label2", "Range");
    txRange = Named<QLabel>(this, "txRange", " 0 m.");
    tbRange = Track(this, "tbRange", -200, 200, 20);
    Label3 = Named<QLabel>(this, "Label3", "Radar");
    csSelect = new QSpinBox(this);
    csSelect->setObjectName(QStringLiteral("csSelect"));
    csSelect->setRange(1, 8);
    csSelect->setValue(1);
    btnRadar1 = new QToolButton(this);
    btnRadar1->setObjectName(QStringLiteral("btnRadar1"));
    btnRadar1->setText(QStringLiteral("1"));
    btnRadar2 = new QToolButton(this);
    btnRadar2->setObjectName(QStringLiteral("btnRadar2"));
    btnRadar2->setText(QStringLiteral("2"));
    // A button group is exclusive by default: checking one radar unchecks the other, so the
    // handlers need to ask btnRadar2 alone.
    auto* group = new QButtonGroup(this);
    for (QToolButton* b : {btnRadar1, btnRadar2}) {
        b->setCheckable(true);
        group->addButton(b);
        b->setVisible(false);
    }
    btnRadar1->setChecked(true);
    txTime = Named<QLabel>(this, "txTime", "--- ms.");
    txTime->setVisible(false);
    txSkip = Named<QLabel>(this, "txSkip", "skip: --");
    txSkip->setVisible(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(tbHead, 0, 1);
    grid->addWidget(txHead, 0, 2);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(tbRange, 1, 1);
    grid->addWidget(txRange, 1, 2);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(csSelect, 2, 1);
    grid->addWidget(btnRadar1, 2, 2);
    grid->addWidget(btnRadar2, 2, 3);
    grid->addWidget(txTime, 3, 0, 1, 2);
    grid->addWidget(txSkip, 3, 2);

    // Connected after the controls have their first values, so building the window writes nothing
    // to the settings.
    connect(tbHead, &QSlider::valueChanged, this, [this] { tbHeadChange(); });
    connect(tbRange, &QSlider::valueChanged, this, [this] { tbRangeChange(); });
    connect(csSelect, &QSpinBox::valueChanged, this, [this] { csSelectChange(); });
    connect(btnRadar1, &QToolButton::clicked, this, [this] { btnRadar1Click(); });
    connect(btnRadar2, &QToolButton::clicked, this, [this] { btnRadar2Click(); });
}

void TRadarDlg::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The bottom lines up with the main window's.
    if (QWidget* main = parentWidget())
        move(x(), std::max(0, main->height() - height()));
    // Read at each showing, so a change of service mode takes effect the next time the window
    // opens.
    csSelect->setEnabled(ServiceMarkers.ServiceMode);
    txTime->setVisible(true);
    if (tbHead->isVisible() && tbRange->isVisible()) {
        // The heading slider is focused last and so keeps the keyboard.
        tbRange->setFocus();
        tbHead->setFocus();
        tbRange->repaint();
        tbHead->repaint();
    }
}

// The setting keeps the slider position itself, and the factor 0.1 is applied on the way out:
// position 25 is stored as 25 and sent and shown as 2.5 degrees.
void TRadarDlg::tbHeadChange()
{
    const int position = tbHead->value();
    const bool second = btnRadar2->isChecked();
    if (second)
        SetupParameters.radar_head2 = position;
    else
        SetupParameters.radar_head = position;
    // Range and heading are sent together, so the range is taken from the same radar's setting.
    if (g_radar)
        g_radar->SetCorrection(second ? 1 : 0, second ? SetupParameters.radar_range2 : SetupParameters.radar_range,
                               position * 0.1);
    txHead->setText(QString::asprintf(" %.1f °", position * 0.1));
}

void TRadarDlg::tbRangeChange()
{
    const int position = tbRange->value();
    const bool second = btnRadar2->isChecked();
    if (second)
        SetupParameters.radar_range2 = position;
    else
        SetupParameters.radar_range = position;
    // The stored heading is a slider position and needs the same factor: -35 goes out as -3.5
    // degrees.
    if (g_radar)
        g_radar->SetCorrection(second ? 1 : 0, position,
                               (second ? SetupParameters.radar_head2 : SetupParameters.radar_head) * 0.1);
    txRange->setText(QString::asprintf(" %.0f m.", static_cast<double>(position)));
}

void TRadarDlg::csSelectChange()
{
    const bool second = btnRadar2->isChecked();
    const int value = csSelect->value();
    if (second)
        SetupParameters.radar_select2 = static_cast<std::uint8_t>(value);
    else
        SetupParameters.radar_select = static_cast<std::uint8_t>(value);
    if (g_radar)
        g_radar->SetRadarSource(second ? 1 : 0, value);
}

// Expects the button of the radar to be checked already, because the handlers choose their fields
// by it and not by `second`.
void TRadarDlg::LoadRadar(bool second)
{
    // A setValue that changes a control runs its handler at once, while the controls after it
    // still show the other radar. The other radar's range does not slip in, since tbHeadChange
    // takes it from the settings and not from the slider. A stored value outside a control's range
    // is clamped and written back so.
    tbHead->setValue(second ? SetupParameters.radar_head2 : SetupParameters.radar_head);
    tbRange->setValue(second ? SetupParameters.radar_range2 : SetupParameters.radar_range);
    csSelect->setValue(second ? SetupParameters.radar_select2 : SetupParameters.radar_select);
    // The handlers apply what was loaded even when a control already showed it.
    tbHeadChange();
    tbRangeChange();
    csSelectChange();
}

void TRadarDlg::btnRadar1Click()
{
    // clicked comes after the button's state has changed, so btnRadar2 already tells the new
    // choice.
    LoadRadar(false);
}

void TRadarDlg::btnRadar2Click()
{
    LoadRadar(true);
}
