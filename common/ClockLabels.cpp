/*
 * Builds the clock row of a panel and later writes the time into it. The two halves share nothing
 * but the labels' object names: no pointers are kept, and each update looks the labels up under
 * the given form. A label renamed on one side would silently stop changing.
 */
#include "common/ClockLabels.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include <cstdio>

namespace {

QLabel* ClockLabel(QWidget* parent, const char* name, const char* text, int pointSize, bool bold)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont f = label->font();
    f.setPointSize(pointSize);
    f.setBold(bold);
    label->setFont(f);
    return label;
}

void SetClockLabelText(QWidget& form, const char* name, const char* text)
{
    // The search goes through all levels below the form, so the panel may be nested at any depth.
    if (auto* label = form.findChild<QLabel*>(QString::fromLatin1(name)))
        label->setText(QString::fromLatin1(text));
}

} // namespace

void CreateClockLabels(QWidget* panel, QGridLayout* grid, int row)
{
    auto* line = new QHBoxLayout;
    line->setSpacing(0);
    line->addWidget(ClockLabel(panel, "TimeDateLabel", "--.--.--", 10, false));
    // The stretch keeps the date at the left and pushes the time to the right edge.
    line->addStretch(1);
    line->addWidget(ClockLabel(panel, "TimeHrLabel", "--", 14, true));
    // The colon keeps its width while it blinks, so the minutes stand still.
    QLabel* colon = ClockLabel(panel, "TimeSepLabel", ":", 14, true);
    QSizePolicy keep = colon->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    colon->setSizePolicy(keep);
    line->addWidget(colon);
    line->addWidget(ClockLabel(panel, "TimeMinLabel", "--", 14, true));
    // The row spans the columns the grid has at this moment, so it should be added after them.
    grid->addLayout(line, row, 0, 1, grid->columnCount() > 0 ? grid->columnCount() : 3);
}

void ShowClockTime(QWidget& form, int day, int month, int yearOfCentury, int hour, int minute)
{
    // Eight characters and the terminator fit easily; each text is copied into a QString before
    // the buffer is used again.
    char text[16];
    std::snprintf(text, sizeof text, "%02d.%02d.%02d", day, month, yearOfCentury);
    SetClockLabelText(form, "TimeDateLabel", text);
    std::snprintf(text, sizeof text, "%02d", hour);
    SetClockLabelText(form, "TimeHrLabel", text);
    std::snprintf(text, sizeof text, "%02d", minute);
    SetClockLabelText(form, "TimeMinLabel", text);
}
