// The text window's opening request.
#include "routes/TextWindowRequest.h"

#include "routes/DlgFileEdit.h"

TextWindowRequest TextWindow;

void ShowTextFileWindow(const std::string& path, int width, int height, bool readOnly)
{
    // The record is filled before the window is shown, because the window loads from it.
    TextWindow.path = path;
    TextWindow.width = width;
    TextWindow.height = height;
    TextWindow.readOnly = readOnly;
    TextWindow.contentKind = 0;
    TextWindow.encLog = false;
    TextWindow.secondFlag = false;
    if (!DlgFileEdit)
        return;
    DlgFileEdit->resize(width, height);
    // A window that is already visible is not shown anew by show(), so its loading is called
    // directly.
    if (DlgFileEdit->isVisible())
        DlgFileEdit->FormShow();
    else
        DlgFileEdit->show();
}
