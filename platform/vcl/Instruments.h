// Instrument controls of the skinned panels: read-outs, arrow lamps, a knob, a slider, a rate gauge, a
// rotating picture, a switch lamp and an up-down pair. Each draws itself with QPainter on a transparent
// background, so the panel's face picture shows through, and reports the operator's actions through
// plain callbacks.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <QMouseEvent>
#include <QString>
#include <QWidget>

#include <functional>

// A numeric read-out: the value with a fixed number of decimals and a unit text.
class TiAnalogDisplay : public QWidget {
public:
    explicit TiAnalogDisplay(QWidget* parent = nullptr);

    void SetValue(double value);
    double Value() const { return value_; }
    void SetPrecision(int decimals);
    int Precision() const { return precision_; }
    void SetUnits(const QString& units);
    QString Units() const { return units_; }
    void SetFontColour(const QColor& colour);
    QColor FontColour() const { return colour_; }
    // The text shown: value, decimals and unit.
    QString Text() const;

    std::function<void()> onClick;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    double value_ = 0.0;
    int precision_ = 1;
    QString units_;
    QColor colour_ = Qt::black;
};

// A lamp in the shape of an arrow; lit in its active colour. A pressable lamp reports press and release.
class TiLedArrow : public QWidget {
public:
    enum class Direction { Up, Down, Left, Right };
    TiLedArrow(Direction direction, QWidget* parent = nullptr);

    void SetActive(bool active);
    bool Active() const { return active_; }
    void SetActiveColour(const QColor& colour);
    void SetInactiveColour(const QColor& colour);
    QColor ActiveColour() const { return activeColour_; }

    std::function<void()> onMouseDown;
    std::function<void()> onMouseUp;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Direction direction_;
    bool active_ = false;
    QColor activeColour_ = Qt::green;
    QColor inactiveColour_ = Qt::darkGray;
};

// A rotary knob over a range; dragging turns it (one unit per `DegreesPerUnit` of mouse angle), the wheel
// steps it by one. Every change of position, by the operator or the program, runs onPositionChange.
class TiKnob : public QWidget {
public:
    enum class Style { Raised, RaisedEdge };
    explicit TiKnob(QWidget* parent = nullptr);

    void SetRange(double minimum, double maximum);
    double Minimum() const { return minimum_; }
    double Maximum() const { return maximum_; }
    // Degrees of rotation over the whole range, and the angle of the minimum (0 up, clockwise).
    void SetRotation(double degrees, double startDegrees);
    double DegreesPerUnit() const;
    // Clamped to the range; a change runs onPositionChange.
    void SetPosition(double position);
    double Position() const { return position_; }
    void SetStyle(Style style);
    Style KnobStyle() const { return style_; }
    void SetIndicatorActiveColour(const QColor& colour);
    void SetIndicatorInactiveColour(const QColor& colour);
    QColor IndicatorInactiveColour() const { return inactive_; }
    QColor IndicatorActiveColour() const { return active_; }

    std::function<void()> onPositionChange;
    std::function<void()> onMouseDown;
    std::function<void()> onMouseUp;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    double AngleAt(const QPointF& point) const;

    double minimum_ = 0.0, maximum_ = 100.0, position_ = 0.0;
    double rotation_ = 270.0, start_ = 225.0;
    Style style_ = Style::Raised;
    QColor active_ = Qt::green, inactive_ = Qt::darkGreen;
    bool dragging_ = false;
    double dragAngle_ = 0.0, dragPosition_ = 0.0;
};

// A slider with a pointer over a tick scale, horizontal or vertical (vertical: maximum at the top).
class TiSlider : public QWidget {
public:
    TiSlider(Qt::Orientation orientation, QWidget* parent = nullptr);

    void SetRange(int minimum, int maximum);
    int Minimum() const { return minimum_; }
    int Maximum() const { return maximum_; }
    // Clamped to the range; a change runs onPositionChange.
    void SetPosition(double position);
    double Position() const { return position_; }
    void SetTicks(int major, int minor);
    int MajorTicks() const { return major_; }
    int MinorTicks() const { return minor_; }
    void SetPointerColour(const QColor& colour);
    void SetTickLabelColour(const QColor& colour);
    QColor TickLabelColour() const { return labelColour_; }
    // The pointer's centre for a position, in the control's coordinates.
    QPoint PointAt(double position) const;

    std::function<void()> onPositionChange;
    // The operator let go of the pointer after moving it.
    std::function<void()> onPositionChangeFinished;
    std::function<void()> onMouseDown;
    std::function<void()> onMouseUp;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRect Track() const;
    double PositionAt(const QPoint& point) const;

    Qt::Orientation orientation_;
    int minimum_ = 0, maximum_ = 100;
    double position_ = 0.0;
    int major_ = 5, minor_ = 1;
    QColor pointer_ = Qt::green, labelColour_ = Qt::black;
    bool dragging_ = false, moved_ = false;
};

// A half-circle gauge whose scale runs from minimum to maximum; a coloured sector marks a span of it (the
// pointer is not drawn).
class TiAngularGauge : public QWidget {
public:
    explicit TiAngularGauge(QWidget* parent = nullptr);

    void SetRange(double minimum, double maximum);
    double Minimum() const { return minimum_; }
    double Maximum() const { return maximum_; }
    void SetMajorTicks(int count);
    int MajorTicks() const { return major_; }
    void SetSector(double from, double to, const QColor& colour);
    double SectorFrom() const { return from_; }
    double SectorTo() const { return to_; }
    void SetCaption(const QString& caption);
    void SetTickColour(const QColor& colour);
    void SetLabelColour(const QColor& colour);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double minimum_ = -100.0, maximum_ = 100.0;
    int major_ = 5;
    double from_ = 0.0, to_ = 0.0;
    QColor sector_ = Qt::green, ticks_ = Qt::white, labels_ = Qt::black;
    QString caption_;
};

// A picture turned about its centre by an angle (degrees clockwise).
class TiRotationDisplay : public QWidget {
public:
    explicit TiRotationDisplay(QWidget* parent = nullptr);

    void SetPicture(const QImage& picture);
    QImage Picture() const { return picture_; }
    void SetAngle(double degrees);
    double Angle() const { return angle_; }

    std::function<void()> onClick;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage picture_;
    double angle_ = 0.0;
};

// A lamp with a caption that the operator switches on and off by clicking (a checkable button, so its
// caption is translated like any button's); onChangeUser runs after a change by the operator only.
class TiSwitchLed : public QAbstractButton {
public:
    explicit TiSwitchLed(const QString& caption, QWidget* parent = nullptr);

    void SetActive(bool active) { setChecked(active); }
    bool Active() const { return isChecked(); }
    QString Caption() const { return text(); }
    void SetActiveColour(const QColor& colour);
    void SetCaptionColour(const QColor& colour);
    void SetBackground(const QColor& colour);

    std::function<void()> onChangeUser;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor activeColour_ = Qt::green, captionColour_ = Qt::black, background_ = Qt::lightGray;
};

// Two arrow buttons, up above down; onChanging runs with true for up, false for down.
class TiUpDown : public QWidget {
public:
    explicit TiUpDown(QWidget* parent = nullptr);

    std::function<void(bool up)> onChanging;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    // The second press of a quick pair already stepped.
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
};
