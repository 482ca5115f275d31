// The font hand-over of the chart manager to the controls that show chart texts: the heading, caption and
// text fonts, largest first.
#pragma once

class QFont;

class IAppearanceFonts {
public:
    // True when the control took the fonts.
    virtual bool SetFonts(const QFont& heading, const QFont& caption, const QFont& text) = 0;

protected:
    ~IAppearanceFonts() = default;
};
