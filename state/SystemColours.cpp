// The scheme's system colours as the application palette, and the desktop palette saved at start.
#include "state/SystemColours.h"
#include "state/ColourMath.h"

#include <QApplication>
#include <QPalette>

#include <cstdlib>
#include <optional>

SystemColourValues SystemColours{};

namespace {

std::optional<QPalette> SavedSysColors;

bool HaveWidgetApplication()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// Grey text closer than this in brightness to the button face cannot be read on it.
constexpr int kMinGreyTextContrast = 32;

// Disabled captions: grey text, unless the face swallows it (the dark schemes' no-data grey makes both nearly
// black); then halfway between the button text and the face, still told apart from enabled captions.
TColor DisabledTextColour(const SystemColourValues& v)
{
    const TColor grey = v[kColorGrayText], face = v[kColorBtnFace];
    if (std::abs(qGray(ToQColor(grey).rgb()) - qGray(ToQColor(face).rgb())) >= kMinGreyTextContrast)
        return grey;
    return BlendColors(v[kColorBtnText], 0.5f, face);
}

// Caption, border and workspace elements have no part in a Qt palette (the window manager draws frames);
// they are kept in SystemColours for the windows that paint with them.
QPalette PaletteOf(const SystemColourValues& v)
{
    QPalette p = QApplication::palette();
    auto set = [&p](QPalette::ColorRole role, TColor c) { p.setColor(role, ToQColor(c)); };
    set(QPalette::Window, v[kColorBtnFace]); // forms and panels are button-face
    set(QPalette::Button, v[kColorBtnFace]);
    set(QPalette::WindowText, v[kColorWindowText]);
    set(QPalette::ButtonText, v[kColorBtnText]);
    set(QPalette::Base, v[kColorWindow]);
    set(QPalette::AlternateBase, v[kColorWindow]);
    set(QPalette::Text, v[kColorWindowText]);
    set(QPalette::Light, v[kColorBtnHighlight]);
    set(QPalette::Midlight, v[kColor3DLight]);
    set(QPalette::Mid, v[kColorBtnShadow]);
    set(QPalette::Dark, v[kColorBtnShadow]);
    set(QPalette::Shadow, v[kColorWindowFrame]);
    set(QPalette::Highlight, v[kColorHighlight]);
    set(QPalette::HighlightedText, v[kColorHighlightText]);
    set(QPalette::ToolTipBase, v[kColorInfoBk]);
    set(QPalette::ToolTipText, v[kColorInfoText]);
    set(QPalette::Link, v[kColorHotLight]);
    set(QPalette::PlaceholderText, v[kColorGrayText]);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, ToQColor(DisabledTextColour(v)));
    return p;
}

} // namespace

void SetSystemColours(const SystemColourValues& values)
{
    SystemColours = values;
    if (!HaveWidgetApplication())
        return;
    // A scheme set before the start-up saved the desktop's colours keeps them all the same.
    if (!SavedSysColors)
        SavedSysColors = QApplication::palette();
    QApplication::setPalette(PaletteOf(values));
}

void SaveSystemColours()
{
    if (HaveWidgetApplication())
        SavedSysColors = QApplication::palette();
}

void RestoreSystemColours()
{
    if (SavedSysColors && HaveWidgetApplication())
        QApplication::setPalette(*SavedSysColors);
}
