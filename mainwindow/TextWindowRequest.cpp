// The text window's opening request.
#include "mainwindow/TextWindowRequest.h"

TextWindowRequest TextWindow;
