// The notices window's attribute page: name and value pairs painted by the list itself with word wrap at
// blanks, the list growing empty rows so that it scrolls over the wrapped lines.
#pragma once

#include <QStringList>
#include <QTreeWidget>

// The lines of one cell. A text narrower than `oneLineWidth` (measured `textWidth`) stays one line; else
// its words (each with one blank appended, estimated `charWidth` per character) fill lines up to
// `wrapWidth`. `breakFirst`: a first word that does not fit leaves an empty first line.
QStringList WrapAttributeCell(const QString& text, int textWidth, int oneLineWidth, int wrapWidth,
                              int charWidth, bool breakFirst);

class TAioAttributeListView : public QTreeWidget {
public:
    explicit TAioAttributeListView(QWidget* parent = nullptr);

    // The lines the last painting took; the list's row count follows it.
    int PaintedLines() const { return paintedLines_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void MatchRowsToLines();

    int paintedLines_ = 0;
    bool matchPending_ = false;
};
