// Reading and setting the words a widget shows: its caption, hint, list items, column titles and window
// caption, whatever kind of control it is.
#pragma once

#include <QString>

#include <vector>

class QObject;
class QWidget;

// What a text of a control is.
enum class TextProperty {
    Caption,       // the visible text: button, label, check box, edit box, group box title, tab caption
    Hint,          // the tool tip
    Item,          // list item n of a combo box, list box, radio group or tab bar
    Column,        // title of grid column n
    WindowCaption, // the title of a top-level window
};

const char* TextPropertyName(TextProperty property);

// The text, or a null string when the object has no such text.
QString WidgetText(const QObject* object, TextProperty property, int index = 0);
// Sets the text; false when the object has no such text (a missing item is not added).
bool SetWidgetText(QObject* object, TextProperty property, int index, const QString& text);

// One text a window shows.
struct ShownText {
    QWidget* window = nullptr;
    QObject* object = nullptr;
    TextProperty property = TextProperty::Caption;
    int index = 0;
    QString text;
};

// Every non-empty text of `window` and its descendants, the window's own caption first, then in the order
// of the object tree.
std::vector<ShownText> CollectShownTexts(QWidget* window);
