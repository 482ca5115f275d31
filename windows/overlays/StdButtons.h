// The Std tool buttons tell which display category the chart shows: Standard, Base or Other, by their
// picture, the start of their hint and, for the Standard preset, their pressed state.
#pragma once

class MainWindowLink;
class QString;

// Both Std buttons as the current preset's tree shows the display: picture and hint (the category's words,
// then the button's own hint) only when the picture changes, the pressed state only when it changes.
void ShowDisplayCategory(MainWindowLink& main);
// A new language: the buttons' own hint as it gives it, written after the category's words.
void SetStdButtonHint(MainWindowLink& main, const QString& hint);
