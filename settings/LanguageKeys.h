// The key tables of the language files: which key of which section sets which text of which control.
//
// How a window gets its texts translated (the one place this is described):
// 1. Give every control that shows words an object name (setObjectName), and the window the name of its
//    instance ("ArpaDlg"), as the window lookup finds it.
// 2. Add one row per text to kLanguageKeys in settings/LanguageKeyTable.cpp, in the block of its section:
//        {"Section", "key", "Window", "object", TextProperty::Caption},     // caption
//        {"Section", "hkey", "Window", "object", TextProperty::Hint},       // hint
//        {"Section", "key", "Window", "object", TextProperty::Item, 2},     // list item 2
//        {"Section", "key", "Window", "object", TextProperty::Column, 1},   // grid column 1 title
//        {"Section", "1", "Window", "", TextProperty::WindowCaption},       // the window's own caption
//    Keys: a number for a caption ("14"), "h" + that number for the control's hint ("h14"), the list's
//    number and one letter per item ("15a", "15b"). A window of its own gets a section of its own, named
//    after the instance. One key may set several controls (twin tool bars): repeat the row.
// 3. Add "key=text" to the section in settings/languages/english.lng (the text the window is built with)
//    and the translation to every other .lng file there (Windows-1252; a text with leading or trailing
//    blanks in double quotes).
// A message box text or a caption set later goes into kLanguageTextKeys (read with LanguageText when
// shown). Controls that show data, not words (read-outs, values, names, unit marks their handlers set), go
// into kLanguageTextOwners with a null section.
// LanguageTablesTest lists every text of every window of the creation order that no row covers, as rows and
// file lines ready to paste, and every English line that differs from what the window is built with.
#pragma once

#include "settings/WidgetTexts.h"

#include <span>

struct LanguageKey {
    const char* section;
    const char* key;
    const char* window; // instance name of the window; "Form1" is the main window; "" for a text entry
    const char* object; // object name of the control in the window; "" for the window itself
    TextProperty property;
    int index = 0;     // item or column number
    bool step = false; // set by a step of the switch that depends on a state (a unit shown, a source name)
};

// A run-time text (a message box text, a toggled caption) filled into LanguageTexts[entry]; entry -1: a text
// its reader looks up in the file when it shows it (translated message boxes).
struct LanguageTextKey {
    const char* section;
    const char* key;
    int entry;
    const char* english;
};

// A control whose words another loader sets from the same file (`section`), or whose texts are data.
struct LanguageTextOwner {
    const char* window;
    const char* object;  // the control and everything inside it
    const char* section; // null: data, never translated
};

std::span<const LanguageKey> LanguageKeys();
std::span<const LanguageTextKey> LanguageTextKeys();
std::span<const LanguageTextOwner> LanguageTextOwners();
