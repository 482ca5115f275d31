// Printing pages of plain text lines on the default printer, as the text windows print them.
#pragma once

#include <QStringList>

#include <vector>

// Prints each page's lines in bold 10-point Courier New; without a default printer, or with no pages,
// nothing is printed.
void PrintTextPages(const std::vector<QStringList>& pages);
