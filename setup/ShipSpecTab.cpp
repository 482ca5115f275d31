/*
 * Builds the ship data controls and keeps them, the settings and the hull diagram in step. Fill
 * pushes the settings into the up-downs, whose handlers store the value, set the form's changed
 * flag and, for sizes and places on the hull, redraw the picture. Text typed into a depth edit
 * goes through TypedKeyUp to the up-down beside it, so typed and clicked values meet the same
 * checks. The handlers and TypedKeyUp share the time of the last keystroke, which keeps a handler
 * from overwriting a number still being typed. Before a save, ReadSpecificationControls must run,
 * because the name and MMSI reach the record only there.
 */
#include "setup/ShipSpecTab.h"

#include "setup/GroupRows.h"
#include "setup/SetupForm.h"
#include "setup/SetupSettings.h"
#include "setup/UpDown.h"
#include "state/SetupParameters.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

// For this long after a keystroke the handlers of the tenths values leave the edit's text alone.
constexpr auto kTypingPause = std::chrono::milliseconds(800);

QString Latin(const char* text)
{
    return QString::fromLatin1(text);
}

// A value typed with a comma or a point as decimal separator; nothing for anything else.
std::optional<double> TypedNumber(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    // A separator at either end is taken as a number still being typed: "7," gives nothing, so the
    // position stays as it is until "7,3" is there.
    const QChar first = text.front();
    const QChar last = text.back();
    for (QChar c : {first, last})
        if (c == QLatin1Char('.') || c == QLatin1Char(','))
            return std::nullopt;
    // The C locale reads only the point as decimal separator, so a comma is turned into one first.
    // Text with two separators, such as "1,2.3", then fails to convert.
    QString number = text;
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = QLocale::c().toDouble(number, &ok);
    // The conversion also takes words such as "nan" and "inf". A NaN would pass through std::clamp
    // in TypedKeyUp unchanged and make the cast to int undefined.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

// The last keystroke is placed ten seconds back, well beyond the typing pause, so that the first
// Fill may write the edits. outline_ is declared before picture_ and so is ready when picture_
// copies it; Build then shows picture_ in the label.
TShipSpecTab::TShipSpecTab(TSetupForm& form, QWidget* page)
    : form_(form), lastEditKeyTime_(std::chrono::steady_clock::now() - std::chrono::seconds(10)),
      outline_(ShipOutline()), picture_(outline_)
{
    Build(page);
}

// The up-down handlers run during Fill too, so filling the tab also sets this flag.
void TShipSpecTab::Changed()
{
    form_.SettingsChanged = true;
}

// Makes an up-down whose handler accepts any position within its range. Values that must agree
// with another setting have handlers of their own instead. The handler keeps `this`, so the tab
// object must live as long as the control can change.
TUpDown* TShipSpecTab::Value(QWidget* parent, const char* name, int minimum, int maximum,
                             std::function<void(int)> store, bool redraws)
{
    auto* ud = new TUpDown(parent, name, minimum, maximum, [this, store, redraws](int v) {
        // The store comes first because the diagram is drawn from the settings, not from the
        // controls.
        store(v);
        if (redraws)
            DrawShipDiagram();
        Changed();
        return true;
    });
    ud->setMaximumWidth(64);
    return ud;
}

// The form's export edits must exist before this runs, as they are placed on the page here.
void TShipSpecTab::Build(QWidget* page)
{
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setSpacing(4);
// Makes a handler body that casts the int to the field's own type. It needs no capture because
// SetupParameters is global and is looked up when the handler runs.
#define STORE(field) [](int v) { SetupParameters.field = static_cast<decltype(SetupParameters.field)>(v); }

    QGroupBox* size = Group(page, " Ship size (m.) ");
    // Length and beam are divisors in the diagram's scaling, so their ranges start at 1.
    udLength = Value(size, "udLength", 1, 500, STORE(boat_length), true);
    udWidth = Value(size, "udWidth", 1, 100, STORE(boat_width), true);
    edDepthMin = new QLineEdit(size);
    edDepthMin->setObjectName(QStringLiteral("edDepthMin"));
    // Draughts are held in tenths of a metre, so 0 to 500 means 0.0 to 50.0 m. The safe depth
    // below is in whole metres, 0 to 50, and so covers the same span.
    udDepthMin = new TUpDown(size, "udDepthMin", 0, 500, [this](int v) { return udDepthMinChangingEx(v); });
    edDepthMax = new QLineEdit(size);
    edDepthMax->setObjectName(QStringLiteral("edDepthMax"));
    udDepthMax = new TUpDown(size, "udDepthMax", 0, 500, [this](int v) { return udDepthMaxChangingEx(v); });
    edSafeDepth = new QLineEdit(size);
    edSafeDepth->setObjectName(QStringLiteral("edSafeDepth"));
    udSafeDepth = new TUpDown(size, "udSafeDepth", 0, 50, [this](int v) { return udSafeDepthChangingEx(v); });
    udHeight = Value(size, "udHeight", 1, 100, STORE(boat_height), false);
    // The up-downs of typed values are only their buttons; the edit beside shows the value.
    for (TUpDown* ud : {udDepthMin, udDepthMax, udSafeDepth})
        ud->setFixedWidth(20);
    for (QLineEdit* edit : {edDepthMin, edDepthMax, edSafeDepth})
        edit->setMaximumWidth(48);
    AddRow(size, Latin("Length"), udLength);
    AddRow(size, Latin("Beam"), udWidth);
    AddRow(size, Latin("Draught min."), edDepthMin, udDepthMin);
    AddRow(size, Latin("Draught max."), edDepthMax, udDepthMax);
    AddRow(size, Latin("Safe dpt. min."), edSafeDepth, udSafeDepth);
    AddRow(size, Latin("Height"), udHeight);

    // Makes a group with the two up-downs of one place on the hull. The pointers are passed by
    // reference so that the members themselves are set. Negative sideways values lie to port.
    auto place = [this, page](const char* caption, TUpDown*& bow, const char* bowName,
                              const std::function<void(int)>& storeBow, TUpDown*& stbd, const char* stbdName,
                              const std::function<void(int)>& storeStbd) {
        QGroupBox* box = Group(page, caption);
        bow = Value(box, bowName, 1, 500, storeBow, true);
        stbd = Value(box, stbdName, -50, 50, storeStbd, true);
        AddRow(box, Latin("m. from bow"), bow);
        AddRow(box, Latin("m. center -> starbrd."), stbd);
        return box;
    };
    QGroupBox* gps1 = place(" Position sensor 1 ", udGpsBow1, "udGpsBow1", STORE(gps_bow1), udGpsStbd1,
                            "udGpsStbd1", STORE(gps_stbd1));
    QGroupBox* gps2 = place(" Position sensor 2 ", udGpsBow2, "udGpsBow2", STORE(gps_bow2), udGpsStbd2,
                            "udGpsStbd2", STORE(gps_stbd2));
    QGroupBox* radar1 = place(" Radar antenna 1 ", udRadarBow1, "udRadarBow1", STORE(radar_bow1),
                              udRadarStbd1, "udRadarStbd1", STORE(radar_stbd1));
    QGroupBox* radar2 = place(" Radar antenna 2 ", udRadarBow2, "udRadarBow2", STORE(radar_bow2),
                              udRadarStbd2, "udRadarStbd2", STORE(radar_stbd2));
    // The anchor's place is kept in the form's SetupValues, not in the record, so it needs its own
    // store functions.
    QGroupBox* anchor = place(
        " Anchor ", udAchBow, "udAchBow", [this](int v) { form_.SetupValues.anchor_bow = v; }, udAchStbd,
        "udAchStbd", [this](int v) { form_.SetupValues.anchor_stbd = v; });
    QGroupBox* conning = place(" Conning position ", udConningBow, "udConningBow", STORE(conn_bow),
                               udConningStbd, "udConningStbd", STORE(conn_stbd));
    udConningHeight = Value(conning, "udConningHeight", 1, 50, STORE(conn_height), false);
    AddRow(conning, Latin("m. height"), udConningHeight);

    QGroupBox* depth = Group(page, " Depth transducer ");
    udDptBow = Value(depth, "udDptBow", 1, 500, STORE(dpt_bow), true);
    edDptDpt = new QLineEdit(depth);
    edDptDpt->setObjectName(QStringLiteral("edDptDpt"));
    // Tenths of a metre again: 200 is 20.0 m.
    udDptDpt = new TUpDown(depth, "udDptDpt", 0, 200, [this](int v) { return udDptDptChangingEx(v); });
    udDptDpt->setFixedWidth(20);
    AddRow(depth, Latin("m. from bow"), udDptBow);
    AddRow(depth, Latin("m. above keel"), edDptDpt, udDptDpt);

    QGroupBox* ship = Group(page, " Ship ");
    edName = new QLineEdit(ship);
    edName->setObjectName(QStringLiteral("edName"));
    edName->setMaxLength(20);
    edName->setMinimumWidth(150);
    edMmsi = new QLineEdit(ship);
    edMmsi->setObjectName(QStringLiteral("edMmsi"));
    // This is an input mask with nine digit places, not a default number.
    edMmsi->setInputMask(QStringLiteral("999999999"));
    edMmsi->setMinimumWidth(100);
    udScreen = Value(ship, "udScreen", 19, 26, STORE(screen_size), false);
    AddRow(ship, Latin("Name"), edName);
    AddRow(ship, Latin("MMSI"), edMmsi);
    AddRow(ship, Latin("Monitor size (inch)"), udScreen);
#undef STORE

    QGroupBox* exports = Group(page, "Other Skarvon station(s) data export:");
    // The cast is unchecked: Group has to give its box a grid layout. Adding the form's edits to
    // that layout also makes them children of this box.
    auto* exportGrid = static_cast<QGridLayout*>(exports->layout());
    // The export rows are the form's controls; they belong on this tab.
    exportGrid->addWidget(form_.edExportId, 0, 0);
    exportGrid->addWidget(form_.edExportIp, 0, 1);
    exportGrid->addWidget(form_.edExportId2, 1, 0);
    exportGrid->addWidget(form_.edExportIp2, 1, 1);

    Ship = new QLabel(page);
    Ship->setObjectName(QStringLiteral("Ship"));
    Ship->setFixedSize(kShipPictureWidth, kShipPictureHeight);
    Ship->setPixmap(QPixmap::fromImage(picture_));
    btnTrackErase = new QPushButton(QStringLiteral("Erase Secondary past track"), page);
    btnTrackErase->setObjectName(QStringLiteral("btnTrackErase"));
    txVersion = new QLabel(Latin(kSetupVersionText), page);
    txVersion->setObjectName(QStringLiteral("txVersion"));

    grid->addWidget(size, 0, 0, 2, 1);
    grid->addWidget(conning, 0, 1);
    grid->addWidget(gps1, 0, 2);
    grid->addWidget(gps2, 0, 3);
    grid->addWidget(Ship, 0, 4, 2, 1);
    grid->addWidget(depth, 1, 1);
    grid->addWidget(radar1, 1, 2);
    grid->addWidget(radar2, 1, 3);
    grid->addWidget(anchor, 2, 1);
    grid->addWidget(ship, 2, 0);
    grid->addWidget(exports, 2, 2, 1, 2);
    grid->addWidget(btnTrackErase, 2, 4);
    grid->addWidget(txVersion, 4, 4);
    // Row 3 is left for the option check boxes.

    QObject::connect(edDepthMin, &QLineEdit::textEdited, page,
                     [this] { TypedKeyUp(edDepthMin, udDepthMin, true); });
    // textEdited is sent for the user's input but not for setText, so text written back by a
    // handler doesn't come round through TypedKeyUp again.
    QObject::connect(edDepthMax, &QLineEdit::textEdited, page,
                     [this] { TypedKeyUp(edDepthMax, udDepthMax, true); });
    QObject::connect(edDptDpt, &QLineEdit::textEdited, page,
                     [this] { TypedKeyUp(edDptDpt, udDptDpt, true); });
    QObject::connect(edSafeDepth, &QLineEdit::textEdited, page,
                     [this] { TypedKeyUp(edSafeDepth, udSafeDepth, false); });
    // Only marks the change; the number is taken from the text in ReadSpecificationControls.
    QObject::connect(edMmsi, &QLineEdit::textEdited, page, [this] { Changed(); });
    QObject::connect(edName, &QLineEdit::textEdited, page, [this] {
        const QString upper = edName->text().toUpper();
        if (upper != edName->text()) {
            // setText moves the cursor to the end, so its place is put back; otherwise a letter
            // typed in the middle of the name would throw the cursor out of position.
            const int cursor = edName->cursorPosition();
            edName->setText(upper);
            edName->setCursorPosition(cursor);
        }
        Changed();
    });
    QObject::connect(btnTrackErase, &QPushButton::clicked, page, [this] { btnTrackEraseClick(); });
}

// The keystroke time is shared by the four depth edits, so typing in one holds back the rewriting
// of the others as well. 73 is shown as "7.3", with a point whatever the system's locale.
void TShipSpecTab::ShowTenths(QLineEdit* edit, int tenths)
{
    if (std::chrono::steady_clock::now() - lastEditKeyTime_ < kTypingPause)
        return;
    edit->setText(QString::asprintf("%.1f", tenths / 10.0));
}

// Keeps draught_min at or below draught_max: a larger position returns false and stores nothing. A
// draught deeper than the safe depth pulls the safe depth up with it, while a smaller draught
// leaves the safe depth alone.
bool TShipSpecTab::udDepthMinChangingEx(int position)
{
    TSetupParameters& s = SetupParameters;
    if (position > s.draught_max)
        return false;
    // Stored before the safe depth is moved, because that up-down's handler checks its position
    // against draught_min.
    s.draught_min = static_cast<std::int16_t>(position);
    Changed();
    // Tenths are rounded up to whole metres: with a safe depth of 7 and a new draught of 73, 70 <
    // 73 and (73 + 9) / 10 gives 8. The largest draught, 500, gives 50, the top of the safe
    // depth's range.
    if (s.safe_depth * 10 < position)
        udSafeDepth->SetPosition((position + 9) / 10);
    ShowTenths(edDepthMin, position);
    return true;
}

// The other half of the draught rule: a maximum below draught_min is refused and nothing is
// stored.
bool TShipSpecTab::udDepthMaxChangingEx(int position)
{
    TSetupParameters& s = SetupParameters;
    if (position < s.draught_min)
        return false;
    s.draught_max = static_cast<std::int16_t>(position);
    Changed();
    ShowTenths(edDepthMax, position);
    return true;
}

// Keeps the safe depth, in whole metres, from falling below the minimum draught, in tenths. A
// refused position is replaced by the lowest allowed one, except just after a keystroke. With a
// draught of 73, typing "12" passes through 1, which is refused without disturbing the text, and
// then 12 is stored because 120 is not below 73.
bool TShipSpecTab::udSafeDepthChangingEx(int position)
{
    TSetupParameters& s = SetupParameters;
    if (position * 10 < s.draught_min) {
        // Back to the draught in whole metres, rounded up; the factor keeps whole metres whole.
        if (std::chrono::steady_clock::now() - lastEditKeyTime_ > kTypingPause)
            udSafeDepth->SetPosition(static_cast<int>(std::ceil(s.draught_min * 0.0999999)));
        return false;
    }
    s.safe_depth = static_cast<std::int16_t>(position);
    Changed();
    // Comparing first spares the cursor a jump when the text already matches. There is no typing
    // pause here: a text of "7.4" at position 7 is replaced by "7".
    if (edSafeDepth->text() != QString::number(position))
        edSafeDepth->setText(QString::number(position));
    return true;
}

// Tenths of a metre, with no other setting to agree with, so no position is refused.
bool TShipSpecTab::udDptDptChangingEx(int position)
{
    SetupParameters.boat_transducer = position;
    Changed();
    ShowTenths(edDptDpt, position);
    return true;
}

void TShipSpecTab::TypedKeyUp(QLineEdit* edit, TUpDown* upDown, bool tenths)
{
    // Taken before the position is set, so that the handler finds a fresh keystroke and leaves the
    // text alone. It is renewed even when the text is not yet a number.
    lastEditKeyTime_ = std::chrono::steady_clock::now();
    const std::optional<double> number = TypedNumber(edit->text());
    if (!number)
        return;
    // Kept inside the up-down's range before it becomes an integer; the small step keeps 7.3 at 73 tenths.
    const double scaled = tenths ? *number * 10.0 + 1e-9 : *number;
    const double limited = std::clamp(scaled, double(upDown->minimum()), double(upDown->maximum()));
    // Surplus digits are cut, not rounded: "7.38" gives 73 tenths, and 7.9 whole metres gives 7.
    upDown->SetPosition(static_cast<int>(std::floor(limited)));
    Changed();
}

// Clears the count and the stored points together, in memory only; the files change at the next
// save.
void TShipSpecTab::btnTrackEraseClick()
{
    SetupParameters.secondary_track_count = 0;
    std::memset(SetupParameters.secondary_track, 0, sizeof SetupParameters.secondary_track);
}

void TShipSpecTab::Fill()
{
    // This refers to the live record, not a copy. If the draught's handler raises the safe depth,
    // the line that fills the safe depth already reads the raised value.
    const TSetupParameters& s = SetupParameters;
    udLength->SetPosition(s.boat_length);
    udWidth->SetPosition(s.boat_width);
    udDepthMin->SetPosition(s.draught_min);
    udDepthMax->SetPosition(s.draught_max);
    udSafeDepth->SetPosition(s.safe_depth);
    udHeight->SetPosition(s.boat_height);
    udConningBow->SetPosition(s.conn_bow);
    udConningStbd->SetPosition(s.conn_stbd);
    udConningHeight->SetPosition(s.conn_height);
    udGpsBow1->SetPosition(s.gps_bow1);
    udGpsStbd1->SetPosition(s.gps_stbd1);
    udGpsBow2->SetPosition(s.gps_bow2);
    udGpsStbd2->SetPosition(s.gps_stbd2);
    udRadarBow1->SetPosition(s.radar_bow1);
    udRadarStbd1->SetPosition(s.radar_stbd1);
    udRadarBow2->SetPosition(s.radar_bow2);
    udRadarStbd2->SetPosition(s.radar_stbd2);
    udAchBow->SetPosition(form_.SetupValues.anchor_bow);
    udAchStbd->SetPosition(form_.SetupValues.anchor_stbd);
    udDptBow->SetPosition(s.dpt_bow);
    udDptDpt->SetPosition(s.boat_transducer);
    udScreen->SetPosition(s.screen_size);
    // Leading zeros are not kept: 002320001 is held as a number and comes back as "2320001".
    edMmsi->setText(QString::number(s.mmsi));
    // The name may fill all 20 bytes without a closing zero, so the length search is bounded.
    edName->setText(QString::fromLatin1(s.name, static_cast<int>(strnlen(s.name, 20))));
    DrawShipDiagram();
}

// For the up-downs this repeats what their handlers stored. Conning height, anchor place and
// monitor size are not read here and depend on their handlers alone.
void TShipSpecTab::ReadSpecificationControls()
{
    TSetupParameters& s = SetupParameters;
    s.boat_length = static_cast<std::int16_t>(udLength->Position());
    s.boat_width = static_cast<std::int16_t>(udWidth->Position());
    s.draught_min = static_cast<std::int16_t>(udDepthMin->Position());
    s.draught_max = static_cast<std::int16_t>(udDepthMax->Position());
    s.safe_depth = static_cast<std::int16_t>(udSafeDepth->Position());
    s.boat_height = static_cast<std::int16_t>(udHeight->Position());
    s.conn_bow = static_cast<std::int16_t>(udConningBow->Position());
    s.conn_stbd = static_cast<std::int16_t>(udConningStbd->Position());
    s.gps_bow1 = static_cast<std::int16_t>(udGpsBow1->Position());
    s.gps_stbd1 = static_cast<std::int16_t>(udGpsStbd1->Position());
    s.gps_bow2 = static_cast<std::int16_t>(udGpsBow2->Position());
    s.gps_stbd2 = static_cast<std::int16_t>(udGpsStbd2->Position());
    s.radar_bow1 = static_cast<std::int16_t>(udRadarBow1->Position());
    s.radar_stbd1 = static_cast<std::int16_t>(udRadarStbd1->Position());
    s.radar_bow2 = static_cast<std::int16_t>(udRadarBow2->Position());
    s.radar_stbd2 = static_cast<std::int16_t>(udRadarStbd2->Position());
    s.dpt_bow = static_cast<std::int16_t>(udDptBow->Position());
    s.boat_transducer = udDptDpt->Position();
    // The number the MMSI text starts with; 0 when it starts with none.
    const QString mmsi = edMmsi->text().trimmed();
    // At most nine digits are taken, and 999999999 fits an int, so the conversion can't overflow.
    int digits = 0;
    while (digits < mmsi.size() && digits < 9 && mmsi[digits].isDigit())
        ++digits;
    s.mmsi = digits > 0 ? mmsi.left(digits).toInt() : 0;
    // Cutting to 20 characters first bounds the copy below, since Latin-1 uses one byte for each.
    // The field must hold at least 20 bytes.
    const QByteArray name = edName->text().left(20).toLatin1();
    // Cleared first so that a shorter name leaves no letters of a longer one behind it.
    std::memset(s.name, 0, sizeof s.name);
    std::memcpy(s.name, name.constData(), static_cast<std::size_t>(name.size()));
}

// Redraws from the settings, so a new value must be stored before this is called. With a length or
// beam of 0 there is no scale, and the last picture and marker places stay.
void TShipSpecTab::DrawShipDiagram()
{
    const std::optional<ShipMarkers> places =
        ShipMarkerPlaces(SetupParameters, form_.SetupValues.anchor_bow, form_.SetupValues.anchor_stbd);
    if (!places)
        return;
    markers_ = *places;
    // The clean outline under every old marker: each drawing starts from it.
    picture_ = PaintShipDiagram(outline_, markers_);
    // The label holds its own pixmap, so it shows a new picture only once it is set again.
    Ship->setPixmap(QPixmap::fromImage(picture_));
}
