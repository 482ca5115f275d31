// The mark symbols drawn by the program itself, for an installation that brings no "symbols4.bmp".
#pragma once

#include <QImage>
#include <QString>

// A sheet laid out as the file is (17 x 17 pixel cells, column = symbol code 0 to 50, row 0 the masks,
// rows 1 to 7 the symbol in the sheet's colour entry of that user colour), palettised.
QImage DrawnSymbolSheet();
// Loads `path` into SymbolSheet; when it cannot be read, the drawn sheet takes its place. True when the
// file was read.
bool LoadSymbolSheetOrDrawn(const QString& path);
