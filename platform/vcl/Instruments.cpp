// Instrument controls drawn with QPainter.
#include "platform/vcl/Instruments.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A point on a circle about `centre`, angle in degrees clockwise from up.
QPointF OnCircle(const QPointF& centre, double radius, double degrees)
{
    // Screen y grows downwards, hence the minus on the cosine: 0 degrees lies above the centre, 90
    // to its right. TiKnob::AngleAt is the inverse.
    const double a = degrees * kPi / 180.0;
    return {centre.x() + radius * std::sin(a), centre.y() - radius * std::cos(a)};
}

// A property set from outside repaints the control.
template <class T> void Restyle(QWidget* control, T& field, const T& value)
{
    field = value;
    control->update();
}

// As Restyle, for a new value only; true when the value changed.
template <class T> bool Change(QWidget* control, T& field, const T& value)
{
    // An equal value neither repaints nor returns true. The position setters call their callback
    // only on true, so setting the same position again stays silent.
    if (value == field)
        return false;
    Restyle(control, field, value);
    return true;
}

// A click: the left button let go over the control.
bool IsClick(const QWidget& control, const QMouseEvent& event)
{
    // Qt sends the release to the control that was pressed even when the pointer has left it, so
    // the position test lets the operator cancel by dragging off before letting go.
    return event.button() == Qt::LeftButton && control.rect().contains(event.pos());
}

} // namespace

// --- TiAnalogDisplay

TiAnalogDisplay::TiAnalogDisplay(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    QFont f = font();
    f.setBold(true);
    f.setPixelSize(22);
    setFont(f);
}

void TiAnalogDisplay::SetValue(double value)
{
    Change(this, value_, value);
}

void TiAnalogDisplay::SetPrecision(int decimals)
{
    // Kept within 0 to 6 decimals: -1 becomes 0 and 9 becomes 6.
    Restyle(this, precision_, std::clamp(decimals, 0, 6));
}

void TiAnalogDisplay::SetUnits(const QString& units)
{
    Restyle(this, units_, units);
}

void TiAnalogDisplay::SetFontColour(const QColor& colour)
{
    Restyle(this, colour_, colour);
}

QString TiAnalogDisplay::Text() const
{
    // Only the text is rounded; value_ keeps its full precision. The units follow without a blank,
    // so a separating one must be part of them: 12.345 with one decimal and " m" gives "12.3 m".
    return QString::number(value_, 'f', precision_) + units_;
}

void TiAnalogDisplay::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A recessed window behind the digits.
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.setBrush(QColor(8, 12, 16));
    // The half-pixel inset centres the one-pixel outline on whole pixels and keeps it inside the
    // control.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    p.setPen(colour_);
    p.drawText(rect().adjusted(4, 0, -6, 0), Qt::AlignRight | Qt::AlignVCenter, Text());
}

void TiAnalogDisplay::mouseReleaseEvent(QMouseEvent* event)
{
    if (IsClick(*this, *event) && onClick)
        onClick();
}

// --- TiLedArrow

TiLedArrow::TiLedArrow(Direction direction, QWidget* parent) : QWidget(parent), direction_(direction)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void TiLedArrow::SetActive(bool active)
{
    Change(this, active_, active);
}

void TiLedArrow::SetActiveColour(const QColor& colour)
{
    Restyle(this, activeColour_, colour);
}

void TiLedArrow::SetInactiveColour(const QColor& colour)
{
    Restyle(this, inactiveColour_, colour);
}

void TiLedArrow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The margin leaves room for the outline, which would otherwise be cut off at the control's
    // edge.
    const QRectF r = QRectF(rect()).adjusted(2, 2, -2, -2);
    QPolygonF arrow;
    switch (direction_) {
    case Direction::Up:
        arrow << QPointF(r.center().x(), r.top()) << r.bottomRight() << r.bottomLeft();
        break;
    case Direction::Down:
        arrow << r.topLeft() << r.topRight() << QPointF(r.center().x(), r.bottom());
        break;
    case Direction::Left:
        arrow << QPointF(r.left(), r.center().y()) << r.topRight() << r.bottomRight();
        break;
    case Direction::Right:
        arrow << r.topLeft() << QPointF(r.right(), r.center().y()) << r.bottomLeft();
        break;
    }
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(active_ ? activeColour_ : inactiveColour_);
    p.drawPolygon(arrow);
}

void TiLedArrow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && onMouseDown)
        onMouseDown();
}

// Unlike a click, this does not test where the pointer is: after a press on the arrow the release
// is reported even outside it, so an owner that acts while the button is held gets its signal to
// stop.
void TiLedArrow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && onMouseUp)
        onMouseUp();
}

// --- TiKnob

TiKnob::TiKnob(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void TiKnob::SetRange(double minimum, double maximum)
{
    minimum_ = minimum;
    // A maximum below the minimum collapses the range to the minimum, (10, 5) giving 10 to 10,
    // because std::clamp needs its bounds in order.
    maximum_ = std::max(minimum, maximum);
    // Brings the old position into the new range, which can call onPositionChange: at 80, a new
    // range of 0 to 50 moves it to 50.
    SetPosition(position_);
    // Still needed when the position stays the same, since the indicator's angle depends on the
    // range as well.
    update();
}

void TiKnob::SetRotation(double degrees, double startDegrees)
{
    // A zero or negative rotation is replaced by 270, because mouseMoveEvent divides by the
    // degrees per unit derived from it.
    rotation_ = degrees > 0.0 ? degrees : 270.0;
    start_ = startDegrees;
    update();
}

double TiKnob::DegreesPerUnit() const
{
    // A range of 0 to 360 over 3600 degrees gives 10 degrees per unit. An empty range returns the
    // whole rotation instead of dividing by zero.
    return maximum_ > minimum_ ? rotation_ / (maximum_ - minimum_) : rotation_;
}

void TiKnob::SetPosition(double position)
{
    // Clamping comes before the comparison, so asking for 150 while at a maximum of 100 is no
    // change and calls nothing. Dragging, the wheel and SetRange also pass through here, so the
    // callback does not tell a user's change from a program's.
    const double p = std::clamp(position, minimum_, maximum_);
    if (Change(this, position_, p) && onPositionChange)
        onPositionChange();
}

void TiKnob::SetStyle(Style style)
{
    Restyle(this, style_, style);
}

void TiKnob::SetIndicatorActiveColour(const QColor& colour)
{
    Restyle(this, active_, colour);
}

void TiKnob::SetIndicatorInactiveColour(const QColor& colour)
{
    Restyle(this, inactive_, colour);
}

double TiKnob::AngleAt(const QPointF& point) const
{
    const QPointF d = point - QRectF(rect()).center();
    // Swapping the arguments and negating y turns atan2 into clockwise degrees from up: 0 above
    // the centre, 90 to the right, -90 to the left. The result jumps between 180 and -180 straight
    // below, which mouseMoveEvent has to undo.
    return std::atan2(d.x(), -d.y()) * 180.0 / kPi;
}

void TiKnob::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height()) - 4.0;
    const QPointF c = QRectF(rect()).center();
    const QRectF face(c.x() - side / 2, c.y() - side / 2, side, side);
    // The light spot sits a fifth of the side up and left of the centre, so the face looks lit
    // from there. The RaisedEdge style does not use it.
    QRadialGradient shade(c - QPointF(side / 5, side / 5), side);
    shade.setColorAt(0.0, QColor(150, 150, 150));
    shade.setColorAt(1.0, QColor(30, 30, 30));
    if (style_ == Style::RaisedEdge) {
        p.setPen(QPen(QColor(90, 90, 90), 3));
        p.setBrush(QColor(45, 45, 45));
    } else {
        p.setPen(QPen(QColor(20, 20, 20), 1));
        p.setBrush(shade);
    }
    p.drawEllipse(face);
    // The indicator turns with the position; the knob turns several times over its range.
    const double angle = start_ + (position_ - minimum_) * DegreesPerUnit();
    // The dot's centre at 0.36 of the side plus its radius of 0.07 reaches 0.43, which stays
    // inside the face's radius of 0.5.
    const QPointF dot = OnCircle(c, side * 0.36, angle);
    p.setPen(Qt::NoPen);
    p.setBrush(dragging_ ? active_ : inactive_);
    p.drawEllipse(dot, side * 0.07, side * 0.07);
}

void TiKnob::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    dragging_ = true;
    dragAngle_ = AngleAt(event->position());
    // Dragging continues from the current position, so pressing anywhere on the knob does not make
    // it jump. The drag state is complete before onMouseDown runs.
    dragPosition_ = position_;
    if (onMouseDown)
        onMouseDown();
    update();
}

void TiKnob::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_)
        return;
    const double now = AngleAt(event->position());
    double turn = now - dragAngle_;
    // Takes the short way round where the angle jumps below the centre: from 170 to -170 the
    // difference is -340, which becomes a clockwise turn of 20. This holds while the pointer moves
    // less than half a turn between two events.
    if (turn > 180.0)
        turn -= 360.0;
    else if (turn < -180.0)
        turn += 360.0;
    // Each event measures from the previous one, not from the press, so that several full turns
    // can add up.
    dragAngle_ = now;
    // The unrounded sum is kept apart from position_ so slow turning is not lost: at 10 degrees
    // per unit, three moves of 4 degrees give 0.4, 0.8 and 1.2, shown as 0, 1 and 1. The sum is
    // not clamped, so turning past an end must be turned back before the position moves again.
    dragPosition_ += turn / DegreesPerUnit();
    SetPosition(std::round(dragPosition_));
}

void TiKnob::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !dragging_)
        return;
    // Cleared before the callback, so onMouseUp already sees the drag as over; the repaint returns
    // the dot to its inactive colour.
    dragging_ = false;
    update();
    if (onMouseUp)
        onMouseUp();
}

void TiKnob::wheelEvent(QWheelEvent* event)
{
    // Qt reports 120 for one notch of a common wheel, so -240 gives two units down.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        SetPosition(position_ + steps);
    // Accepted even without a step, so that the wheel does not also scroll a parent of the knob.
    event->accept();
}

// --- TiSlider

TiSlider::TiSlider(Qt::Orientation orientation, QWidget* parent) : QWidget(parent), orientation_(orientation)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void TiSlider::SetRange(int minimum, int maximum)
{
    minimum_ = minimum;
    maximum_ = std::max(minimum, maximum);
    // As in the knob, the position follows the new bounds and may be reported through
    // onPositionChange.
    SetPosition(position_);
    update();
}

void TiSlider::SetPosition(double position)
{
    const double p = std::clamp(position, static_cast<double>(minimum_), static_cast<double>(maximum_));
    if (Change(this, position_, p) && onPositionChange)
        onPositionChange();
}

void TiSlider::SetTicks(int major, int minor)
{
    // Two major ticks are the least, one for each end; paintEvent counts the gaps between them.
    // The minor count is per gap.
    major_ = std::max(2, major);
    minor_ = std::max(0, minor);
    update();
}

void TiSlider::SetPointerColour(const QColor& colour)
{
    Restyle(this, pointer_, colour);
}

void TiSlider::SetTickLabelColour(const QColor& colour)
{
    Restyle(this, labelColour_, colour);
}

// The one source of the track's geometry for drawing and for the mouse. The 8 pixels left at each
// end hold the pointer, which reaches 5 pixels beyond its position.
QRect TiSlider::Track() const
{
    if (orientation_ == Qt::Horizontal)
        return QRect(8, 6, width() - 16, 6);
    return QRect(6, 8, 6, height() - 16);
}

QPoint TiSlider::PointAt(double position) const
{
    const QRect t = Track();
    // The share of the range, from the left or, when vertical, from the bottom. With 0 to 100 on a
    // control 116 wide the track starts at 8 and is 100 long, so 25 lands on x = 33. An empty
    // range puts everything at the start.
    const double f = maximum_ > minimum_ ? (position - minimum_) / (maximum_ - minimum_) : 0.0;
    if (orientation_ == Qt::Horizontal)
        return {t.left() + static_cast<int>(std::lround(f * t.width())), t.center().y()};
    return {t.center().x(), t.bottom() - static_cast<int>(std::lround(f * t.height()))};
}

double TiSlider::PositionAt(const QPoint& point) const
{
    const QRect t = Track();
    // The inverse of PointAt: x = 33 in that example gives 25 again. A length of at least 1 avoids
    // a division by zero on a tiny control, and the clamp below gives a pointer beyond the track
    // the nearest end.
    double f = orientation_ == Qt::Horizontal ? double(point.x() - t.left()) / std::max(1, t.width())
                                              : double(t.bottom() - point.y()) / std::max(1, t.height());
    f = std::clamp(f, 0.0, 1.0);
    return minimum_ + f * (maximum_ - minimum_);
}

void TiSlider::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect t = Track();
    p.setPen(QPen(QColor(20, 20, 20), 1));
    p.setBrush(QColor(60, 60, 60));
    p.drawRect(t);
    // Ticks and their labels on the far side of the track.
    QFont f = font();
    f.setPixelSize(9);
    p.setFont(f);
    // Five major ticks with one minor between them make 4 * 2 = 8 steps, so nine ticks, of which
    // every second is a major one.
    const int steps = (major_ - 1) * (minor_ + 1);
    for (int i = 0; i <= steps; ++i) {
        const bool major = i % (minor_ + 1) == 0;
        // The conversion to double comes before the division; in integers, ticks between whole
        // units would collapse onto lower values.
        const double value = minimum_ + double(maximum_ - minimum_) * i / std::max(1, steps);
        const QPoint at = PointAt(value);
        p.setPen(labelColour_);
        if (orientation_ == Qt::Horizontal) {
            p.drawLine(at.x(), t.bottom() + 3, at.x(), t.bottom() + (major ? 8 : 5));
            if (major)
                p.drawText(QRect(at.x() - 15, t.bottom() + 9, 30, 12), Qt::AlignCenter,
                           QString::number(std::lround(value)));
        } else {
            p.drawLine(t.right() + 3, at.y(), t.right() + (major ? 8 : 5), at.y());
        }
    }
    // Drawn last so that the pointer covers the track and ticks beneath it.
    const QPoint c = PointAt(position_);
    p.setPen(QPen(QColor(20, 20, 20), 1));
    p.setBrush(pointer_);
    const QRect knob = orientation_ == Qt::Horizontal ? QRect(c.x() - 5, t.top() - 4, 10, t.height() + 8)
                                                      : QRect(t.left() - 4, c.y() - 5, t.width() + 8, 10);
    p.drawRect(knob);
}

void TiSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    dragging_ = true;
    moved_ = false;
    if (onMouseDown)
        onMouseDown();
    // Read after onMouseDown, so a position set by that callback does not count as a move by the
    // user.
    const double before = position_;
    // A press takes the pointer straight to the mouse. The fraction is cut off, not rounded: 25.9
    // gives 25.
    SetPosition(std::trunc(PositionAt(event->pos())));
    moved_ = position_ != before;
}

void TiSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_)
        return;
    const double before = position_;
    SetPosition(std::trunc(PositionAt(event->pos())));
    // Once set it stays set for the drag, so moving away and back to the starting position still
    // ends with onPositionChangeFinished.
    moved_ = moved_ || position_ != before;
}

void TiSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !dragging_)
        return;
    dragging_ = false;
    if (onMouseUp)
        onMouseUp();
    // Comes after onMouseUp, and only when the press or the drag changed the position; a click on
    // the current position reports no finished change.
    if (moved_ && onPositionChangeFinished)
        onPositionChangeFinished();
}

// --- TiAngularGauge

TiAngularGauge::TiAngularGauge(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void TiAngularGauge::SetRange(double minimum, double maximum)
{
    minimum_ = minimum;
    maximum_ = std::max(minimum, maximum);
    update();
}

void TiAngularGauge::SetMajorTicks(int count)
{
    // paintEvent divides by the count less one, so it must not fall below two.
    Restyle(this, major_, std::max(2, count));
}

void TiAngularGauge::SetSector(double from, double to, const QColor& colour)
{
    // The ends may come in either order. They are clamped to the range in force now and SetRange
    // does not revisit them, so the range must be set first. A sector wholly outside, such as 120
    // to 150 on 0 to 100, shrinks to nothing and is not drawn.
    from_ = std::clamp(std::min(from, to), minimum_, maximum_);
    to_ = std::clamp(std::max(from, to), minimum_, maximum_);
    sector_ = colour;
    update();
}

void TiAngularGauge::SetCaption(const QString& caption)
{
    Restyle(this, caption_, caption);
}

void TiAngularGauge::SetTickColour(const QColor& colour)
{
    Restyle(this, ticks_, colour);
}

void TiAngularGauge::SetLabelColour(const QColor& colour)
{
    Restyle(this, labels_, colour);
}

void TiAngularGauge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The scale spans the upper half circle: minimum at the left, maximum at the right.
    const double radius = std::min(width() / 2.0, double(height())) - 14.0;
    const QPointF c(width() / 2.0, height() - 6.0);
    // Maps a value to degrees clockwise from up, as OnCircle takes them: the minimum to -90, the
    // middle to 0, the maximum to 90. An empty range points straight up.
    const auto angleOf = [this](double v) {
        const double f = maximum_ > minimum_ ? (v - minimum_) / (maximum_ - minimum_) : 0.5;
        return -90.0 + 180.0 * f;
    };
    const QRectF arc(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius);
    if (to_ > from_) {
        // Qt's angles are counter-clockwise from three o'clock, in sixteenths of a degree.
        const double a0 = 90.0 - angleOf(from_);
        const double a1 = 90.0 - angleOf(to_);
        p.setPen(Qt::NoPen);
        p.setBrush(sector_);
        QPainterPath path;
        path.arcMoveTo(arc, a0);
        // The sweep is negative because the scale runs clockwise: on 0 to 100, a sector from 25 to
        // 75 starts at 135 degrees, ends at 45 and sweeps -90.
        path.arcTo(arc, a0, a1 - a0);
        const QRectF inner = arc.adjusted(radius * 0.25, radius * 0.25, -radius * 0.25, -radius * 0.25);
        // Runs back along a circle of three quarters the radius. arcTo joins the two arcs with a
        // straight line, so the closed path is a band and not a wedge.
        path.arcTo(inner, a1, a0 - a1);
        path.closeSubpath();
        p.drawPath(path);
    }
    QFont f = font();
    f.setPixelSize(9);
    p.setFont(f);
    for (int i = 0; i < major_; ++i) {
        // The first tick falls on the minimum and the last on the maximum: four ticks on 0 to 30
        // give 0, 10, 20 and 30. The labels show whole numbers.
        const double v = minimum_ + (maximum_ - minimum_) * i / (major_ - 1);
        const double a = angleOf(v);
        p.setPen(QPen(ticks_, 1.5));
        // Ticks and labels lie outside the radius, in the 14 pixels taken off it above.
        p.drawLine(OnCircle(c, radius, a), OnCircle(c, radius + 5, a));
        p.setPen(labels_);
        const QPointF at = OnCircle(c, radius + 10, a);
        p.drawText(QRectF(at.x() - 14, at.y() - 6, 28, 12), Qt::AlignCenter, QString::number(std::lround(v)));
    }
    p.setPen(labels_);
    p.drawText(QRectF(c.x() - 30, c.y() - radius * 0.6, 60, 14), Qt::AlignCenter, caption_);
}

// --- TiRotationDisplay

TiRotationDisplay::TiRotationDisplay(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void TiRotationDisplay::SetPicture(const QImage& picture)
{
    Restyle(this, picture_, picture);
}

void TiRotationDisplay::SetAngle(double degrees)
{
    Change(this, angle_, degrees);
}

void TiRotationDisplay::paintEvent(QPaintEvent*)
{
    if (picture_.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The order matters: the origin moves to the control's centre, the axes turn there, and the
    // picture is then drawn half its size back, so it turns about its own middle. It keeps its own
    // size and is not scaled to the control.
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(angle_);
    p.drawImage(QPointF(-picture_.width() / 2.0, -picture_.height() / 2.0), picture_);
}

void TiRotationDisplay::mouseReleaseEvent(QMouseEvent* event)
{
    if (IsClick(*this, *event) && onClick)
        onClick();
}

// --- TiSwitchLed

TiSwitchLed::TiSwitchLed(const QString& caption, QWidget* parent) : QAbstractButton(parent)
{
    setText(caption);
    setCheckable(true);
    // Qt emits clicked after the checked state has switched, and not for setChecked, so
    // onChangeUser sees the new state and stays silent when the program sets the switch.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (onChangeUser)
            onChangeUser();
    });
}

void TiSwitchLed::SetActiveColour(const QColor& colour)
{
    Restyle(this, activeColour_, colour);
}

void TiSwitchLed::SetCaptionColour(const QColor& colour)
{
    Restyle(this, captionColour_, colour);
}

void TiSwitchLed::SetBackground(const QColor& colour)
{
    Restyle(this, background_, colour);
}

void TiSwitchLed::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(background_.lighter(150), 1));
    p.setBrush(background_);
    // A one-pixel outline extends one pixel past the rectangle at the right and bottom, hence the
    // reduction.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // The lamp takes x from 6 to 16; the caption starts at 22 to stay clear of it.
    const QRectF lamp(6, height() / 2.0 - 5, 10, 10);
    p.setPen(QPen(QColor(30, 30, 30), 1));
    p.setBrush(isChecked() ? activeColour_ : QColor(70, 70, 70));
    p.drawEllipse(lamp);
    p.setPen(captionColour_);
    p.drawText(rect().adjusted(22, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
}

// --- TiUpDown

TiUpDown::TiUpDown(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void TiUpDown::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Kept as a fraction, so that both buttons have the same height on an odd number of pixels.
    const double h = height() / 2.0;
    p.setPen(QPen(QColor(30, 30, 30), 1));
    p.setBrush(QColor(170, 170, 170));
    p.drawRect(QRectF(0.5, 0.5, width() - 1, h - 1));
    p.drawRect(QRectF(0.5, h + 0.5, width() - 1, h - 1));
    p.setBrush(QColor(30, 30, 30));
    const double w = width();
    p.drawPolygon(QPolygonF({QPointF(w / 2, 3), QPointF(w - 4, h - 3), QPointF(4, h - 3)}));
    p.drawPolygon(QPolygonF({QPointF(4, h + 3), QPointF(w - 4, h + 3), QPointF(w / 2, 2 * h - 3)}));
}

void TiUpDown::mousePressEvent(QMouseEvent* event)
{
    // True means the upper button. The half is a whole number here: at a height of 21, rows 0 to 9
    // count as up and 10 onwards as down. A press gives one call, with no repeat while held.
    if (event->button() == Qt::LeftButton && onChanging)
        onChanging(event->pos().y() < height() / 2);
}
