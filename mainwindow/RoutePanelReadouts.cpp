// Read-outs of the route monitoring panel.
#include "mainwindow/RoutePanelReadouts.h"

#include "common/NamedControl.h"
#include "mainwindow/ReadoutPanelEvents.h"
#include "mainwindow/RoutePanelPaint.h"
#include "platform/win/Cp1252.h"
#include "routes/RouteMonitoring.h"
#include "settings/TranslatedMessage.h"
#include "state/SetupParameters.h"
#include "state/UiColours.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <initializer_list>

namespace {

// Moves the labels from the panel into a named row widget. Lookups by name from the panel still
// find them, because findChild searches the whole tree below it.
QWidget* Row(QWidget* panel, const char* name, std::initializer_list<QLabel*> labels)
{
    auto* row = new QWidget(panel);
    row->setObjectName(QString::fromLatin1(name));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QLabel* l : labels) {
        l->setParent(row);
        layout->addWidget(l);
    }
    return row;
}

// Each byte becomes the character of the same Latin-1 code, so 0xB0 shows as the degree sign. A
// name that the panel doesn't have is passed over.
void Set(QWidget* panel, const char* name, const std::string& text)
{
    if (auto* l = panel->findChild<QLabel*>(QString::fromLatin1(name)))
        l->setText(QString::fromLatin1(text.c_str()));
}

// A label's background and text colours; without a pair the panel's own button face and window text.
void Colour(QLabel* label, const ColourPair* pair)
{
    QPalette p = label->palette();
    // The plain colours come from the parent, because the label's own palette may still hold the
    // pair of an earlier call.
    const QPalette plain = label->parentWidget() ? label->parentWidget()->palette() : QPalette();
    p.setColor(QPalette::Window, pair ? ToQColor(pair->background) : plain.color(QPalette::Button));
    p.setColor(QPalette::WindowText, pair ? ToQColor(pair->text) : plain.color(QPalette::WindowText));
    label->setPalette(p);
}

} // namespace

void AddRoutePanelReadouts(QWidget* panel)
{
    // The read-outs' texts come from route monitoring, the speed button's caption from the language texts;
    // the captions and unit marks beside them say what each read-out is.
    auto* g = qobject_cast<QGridLayout*>(panel->layout());
    // The read-outs are placed by grid cell, so a panel with another layout, or none, gets
    // nothing.
    if (!g)
        return;
    g->setVerticalSpacing(1);
    QWidget* full = Row(panel, "pnWpCts",
                        {Named<QLabel>(panel, "boxCTS", ""), Named<QLabel>(panel, "txCTS", "---"),
                         Named<QLabel>(panel, "lbCTS2", "Next"), Named<QLabel>(panel, "txCTS2", "---")});
    QWidget* compact = Row(panel, "pnWpCtsX",
                           {Named<QLabel>(panel, "boxCTSX", ""), Named<QLabel>(panel, "txCTSX", "---"),
                            Named<QLabel>(panel, "txCTS2X", "---"), Named<QLabel>(panel, "txROT", "0"),
                            Named<QLabel>(panel, "lbROTUnit", "\xB0/min")});
    // Both course rows share the same grid cells, so one of them has to be hidden at any time.
    // This explicit hide is also the state that SwapRoutePanelLayouts builds on.
    compact->hide();
    g->addWidget(full, 1, 0, 1, 3);
    g->addWidget(compact, 1, 0, 1, 3);
    // Three columns from here: captions in row 2 above their values in row 3, the same again in
    // rows 4 and 5 with the speed button across both in the last column, then the drawn boxes and
    // the route name.
    g->addWidget(Named<QLabel>(panel, "lbDTGwp", "To WOL"), 2, 0);
    g->addWidget(Named<QLabel>(panel, "lbDTGend", "To ETA wp"), 2, 1);
    g->addWidget(Named<QLabel>(panel, "lbTTG", "TTG"), 2, 2);
    g->addWidget(Row(panel, "pnDTGwp",
                     {Named<QLabel>(panel, "txDTGwp", "---"), Named<QLabel>(panel, "lbDTGwpNm", "NM")}),
                 3, 0);
    g->addWidget(Row(panel, "pnDTGend",
                     {Named<QLabel>(panel, "txDTGend", "---"), Named<QLabel>(panel, "lbDTGendNm", "NM")}),
                 3, 1);
    g->addWidget(Named<QLabel>(panel, "txTTG", "---"), 3, 2);
    g->addWidget(Named<QLabel>(panel, "lbXTE", "XTE"), 4, 0);
    g->addWidget(Named<QLabel>(panel, "lbDev", "Dev."), 4, 1);
    g->addWidget(
        Row(panel, "pnXTE", {Named<QLabel>(panel, "txXTE", "0"), Named<QLabel>(panel, "txXTEXnm", "")}), 5,
        0);
    g->addWidget(Named<QLabel>(panel, "txDev", "0.0 \xB0"), 5, 1);
    g->addWidget(new CourseDeviationBox(panel), 6, 0, Qt::AlignLeft);
    g->addWidget(new XteBarBox(panel), 6, 1, 1, 2, Qt::AlignVCenter);
    auto* routeName = Named<QLabel>(panel, "pnRouteName", "");
    // Without its own background fill the label would not show the Window colour that Colour sets
    // for a note.
    routeName->setAutoFillBackground(true);
    routeName->setWordWrap(true);
    g->addWidget(routeName, 7, 0, 1, 3);
    auto* speed = new QPushButton(panel);
    speed->setObjectName(QStringLiteral("btnWpSpd"));
    // A click on the button leaves the keyboard focus where it was.
    speed->setFocusPolicy(Qt::NoFocus);
    speed->setAutoFillBackground(true);
    g->addWidget(speed, 4, 2, 2, 1);

    // Any read-out of the panel but the ETA and the route name swaps the course layouts.
    auto* events = new ReadoutPanelEvents(panel);
    // Runs after the labels above are in place, since findChildren returns just those that exist
    // now; a label added later would not swap the layouts.
    for (QLabel* l : panel->findChildren<QLabel*>())
        if (l->objectName() != QStringLiteral("txWpEta") && l->objectName() != QStringLiteral("txETA") &&
            l->objectName() != QStringLiteral("pnRouteName"))
            events->OnClick(l, [panel] { SwapRoutePanelLayouts(panel); });
}

void ShowRoutePanelReadouts(QWidget* panel)
{
    // Both course layouts are filled, the hidden one too, so neither holds old texts when it comes
    // into view.
    const RoutePanelTexts& t = RouteMonitorShared.RoutePanel;
    Set(panel, "txETA", t.eta);
    Set(panel, "boxCTS", t.ctsCaption);
    Set(panel, "boxCTSX", t.ctsCaption);
    Set(panel, "txCTS", t.ctsText);
    Set(panel, "txCTSX", t.ctsText);
    Set(panel, "txCTS2", t.nextCourse);
    Set(panel, "txCTS2X", t.nextCourseShort);
    Set(panel, "txROT", t.rateOfTurn);
    Set(panel, "txDTGwp", t.dtgWaypoint);
    Set(panel, "txDTGend", t.dtgEnd);
    Set(panel, "txTTG", t.timeToGo);
    Set(panel, "txXTE", t.xte);
    Set(panel, "txXTEXnm", t.xteUnit);
    Set(panel, "txDev", t.deviation);
    if (auto* eta = panel->findChild<QLabel*>(QStringLiteral("txETA"))) {
        QPalette p = eta->palette();
        // The colour is set in both cases; otherwise the blue of a requested ETA would stay after
        // the request ended.
        p.setColor(QPalette::WindowText, t.etaRequested ? ToQColor(UiColours.BlueText)
                                                        : panel->palette().color(QPalette::WindowText));
        eta->setPalette(p);
    }
    if (auto* name = panel->findChild<QLabel*>(QStringLiteral("pnRouteName"))) {
        // Goes through code page 1252, unlike the texts in Set: the bytes 0x80 to 0x9F are
        // printable there (0x80 is the euro sign) but control characters in Latin-1.
        name->setText(FromCp1252(t.routeName));
        Colour(name, t.routeNameIsNote ? &UiColours.PlainYellowPair : nullptr);
    }
    // The two drawn boxes take no text. They read the monitoring output when they paint, so a
    // repaint request is enough.
    for (const char* box : {"PaintCrs", "paintXTE"})
        if (auto* w = panel->findChild<QWidget*>(QString::fromLatin1(box)))
            w->update();
}

void SwapRoutePanelLayouts(QWidget* panel)
{
    QWidget* full = panel->findChild<QWidget*>(QStringLiteral("pnWpCts"));
    QWidget* compact = panel->findChild<QWidget*>(QStringLiteral("pnWpCtsX"));
    if (!full || !compact)
        return;
    // isHidden tells the row's own state, while isVisible would also be false whenever the panel
    // or its window is hidden, and the swap would then go wrong.
    const bool wasFull = !full->isHidden();
    full->setVisible(!wasFull);
    compact->setVisible(wasFull);
    ShowRoutePanelReadouts(panel);
}

// With fromClick false it brings the caption and colours in line with the setting without changing
// it, as is needed when the panel is first shown or the setting came from elsewhere.
bool EtaSpeedButtonClick(QWidget* panel, bool fromClick)
{
    auto* button = panel->findChild<QPushButton*>(QStringLiteral("btnWpSpd"));
    if (!button)
        return false;
    if (fromClick)
        SetupParameters.wp_eta_curr = !SetupParameters.wp_eta_curr;
    const bool current = SetupParameters.wp_eta_curr;
    // The caption names the speed now in use, not the one a click would switch to.
    button->setText(FromCp1252(current ? LanguageText("AuxText", 32, "current speed")
                                       : LanguageText("AuxText", 31, "planned speed")));
    // Starting from the panel's palette, not the button's, drops the highlight again when the
    // planned speed returns.
    QPalette p = panel->palette();
    if (current) {
        p.setColor(QPalette::Button, p.color(QPalette::Highlight));
        p.setColor(QPalette::ButtonText, p.color(QPalette::HighlightedText));
    }
    button->setPalette(p);
    // True tells the caller that the setting has changed.
    return fromClick;
}
