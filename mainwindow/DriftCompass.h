// The dual compass of the expanded drift panel: a rose with the heading as first pointer, the set as
// second pointer and the drift speed in its centre.
#pragma once

#include <QColor>
#include <QWidget>

class TDriftCompass : public QWidget {
public:
    explicit TDriftCompass(QWidget* parent = nullptr);
    void SetValues(double centreValue, double pointer1, double pointer2);
    double CenterValue() const { return centre; }
    double Pointer1() const { return first; }
    double Pointer2() const { return second; }
    QColor InnerColor{224, 224, 224};
    QColor Pointer1Color{0, 0, 0};
    QColor Pointer2Color{0, 96, 192};

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double centre = 0.0;
    double first = 0.0;
    double second = 0.0;
};
