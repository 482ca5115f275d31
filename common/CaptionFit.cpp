/*
 * Shrinks the font of a control, or of a whole row of controls, until the captions fit. The font
 * found at the first fitting is kept on the widget as a dynamic property, and each later fitting
 * starts from it, so a caption can grow back after a shorter text or a wider place. Single
 * controls are measured against their own width; a row is laid out again and measured after each
 * step, since its controls share the space.
 */
#include "common/CaptionFit.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QVariant>
#include <QLabel>
#include <QLayout>
#include <QWidget>

namespace {

// Because the first font seen is kept, a font given to the widget later is replaced at the next
// fitting.
constexpr const char* kBuiltFont = "captionFitBuiltFont";
constexpr int kSmallestPixels = 6;

} // namespace

void FitCaptionToWidth(QWidget* control)
{
    QString text;
    int room = 0;
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        text = button->text();
        // A button 60 pixels wide leaves 54 for its text. At a width of 6 or less no room is left,
        // the loop below is skipped and the built font stays.
        room = control->width() - 6;
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        text = combo->currentText();
        room = control->width() - 24; // the drop-down arrow
    } else {
        return;
    }
    if (!control->property(kBuiltFont).isValid())
        control->setProperty(kBuiltFont, control->font());
    QFont font = control->property(kBuiltFont).value<QFont>();
    // The line height serves as the starting size because pixelSize() is -1 for a font set in
    // points. It usually lies somewhat above the real pixel size, so the first steps may not make
    // the text narrower yet.
    int pixels = QFontMetrics(font).height();
    while (!text.isEmpty() && room > 0 && QFontMetrics(font).horizontalAdvance(text) > room &&
           pixels > kSmallestPixels) {
        font.setPixelSize(--pixels);
    }
    // An unchanged font is not set again, which spares the control a font change and its parent a
    // new layout.
    if (control->font() != font)
        control->setFont(font);
}

void FitCaptionsToWidth(QWidget* parent)
{
    if (!parent)
        return;
    for (QAbstractButton* b : parent->findChildren<QAbstractButton*>())
        FitCaptionToWidth(b);
    for (QComboBox* c : parent->findChildren<QComboBox*>())
        FitCaptionToWidth(c);
}

void FitRowToWidth(QWidget* row)
{
    if (!row || !row->layout())
        return;
    if (!row->property(kBuiltFont).isValid())
        row->setProperty(kBuiltFont, row->font());
    QFont font = row->property(kBuiltFont).value<QFont>();
    // The row's font reaches the children that have no font of their own, so one call resizes them
    // together.
    row->setFont(font);
    // Each caption whole in the place the row's layout gives its control.
    const auto whole = [row] {
        // A font change only schedules a new layout. Without activating it here, the widths below
        // would still be those of the previous font.
        row->layout()->activate();
        for (QWidget* w : row->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Asks about visibility relative to the row, so the measurement also works while the
            // window itself is not yet shown.
            if (!w->isVisibleTo(row))
                continue;
            const QFontMetrics metrics(w->font());
            if (auto* label = qobject_cast<QLabel*>(w);
                label && metrics.horizontalAdvance(label->text()) > label->contentsRect().width())
                return false;
            if (auto* button = qobject_cast<QAbstractButton*>(w);
                button && metrics.horizontalAdvance(button->text()) > button->width() - 6)
                return false;
            if (auto* combo = qobject_cast<QComboBox*>(w);
                combo && metrics.horizontalAdvance(combo->currentText()) > combo->width() - 32)
                return false;
        }
        return true;
    };
    int pixels = QFontMetrics(font).height();
    // The loop ends at the smallest size even if a caption is still too long.
    while (!whole() && pixels > kSmallestPixels) {
        font.setPixelSize(--pixels);
        row->setFont(font);
    }
}
