// The Std tool buttons and the display category they show.
#include "windows/overlays/StdButtons.h"

#include "common/GlyphImages.h"
#include "overlays/DisplayPresetApply.h"
#include "presentation/DisplayPresets.h"
#include "state/MainWindowLink.h"

#include <QAbstractButton>
#include <QString>
#include <QVariant>

namespace {

// The button's own hint (as the language gives it) is kept on the button; until a language gives one,
// the hint it was built with.
const char* const kOwnHint = "stdButtonHint";

QString OwnHint(QAbstractButton& button)
{
    if (!button.property(kOwnHint).isValid())
        button.setProperty(kOwnHint, button.toolTip());
    return button.property(kOwnHint).toString();
}

StdButtonState CurrentCategory()
{
    return StdButtonStateFor(DisplayPresets.ViewingGroupPresets[DisplayPresets.CurrentDisplayPreset],
                             DisplayPresets.CurrentDisplayPreset);
}

} // namespace

void ShowDisplayCategory(MainWindowLink& main)
{
    const StdButtonState state = CurrentCategory();
    const MainControlPair stdPair = main.Control(MainControl::StdBtn);
    for (QAbstractButton* button : {stdPair.top, stdPair.side}) {
        if (!button)
            continue;
        if (button->property(kToolBarGlyphProperty).toInt() != state.image) {
            const QString hint = OwnHint(*button);
            main.SetToolBarGlyph(button, state.image);
            button->setToolTip(QString::fromStdString(state.hintPrefix) + hint);
        }
        if (button->isDown() != state.pressed)
            button->setDown(state.pressed);
    }
}

void SetStdButtonHint(MainWindowLink& main, const QString& hint)
{
    const StdButtonState state = CurrentCategory();
    const MainControlPair stdPair = main.Control(MainControl::StdBtn);
    for (QAbstractButton* button : {stdPair.top, stdPair.side}) {
        if (!button)
            continue;
        button->setProperty(kOwnHint, hint);
        button->setToolTip(QString::fromStdString(state.hintPrefix) + hint);
    }
}
