#include "common/CaptionFit.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QVariant>

namespace {

constexpr const char* kBuiltFont = "captionFitBuiltFont";
constexpr int kSmallestPixels = 6;

} // namespace

void FitCaptionToWidth(QWidget* control)
{
    QString text;
    int room = 0;
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        text = button->text();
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
    int pixels = QFontMetrics(font).height();
    while (!text.isEmpty() && room > 0 && QFontMetrics(font).horizontalAdvance(text) > room &&
           pixels > kSmallestPixels) {
        font.setPixelSize(--pixels);
    }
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
