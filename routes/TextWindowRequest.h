// What the text window (TDlgFileEdit) shows when it opens: the file in its path buffer, its size, whether
// the text may be edited, the kind of content and the ENC-usage log flag. The windows that open it fill
// this record first; the text window loads from it when shown.
#pragma once

#include <string>

struct TextWindowRequest {
    std::string path; // absolute path of the file shown
    int width = 0;
    int height = 0;
    bool readOnly = true;
    int contentKind = 0; // 0 plain text, 3 report, 5 detailed log / route report
    bool encLog = false; // the ENC-usage log is shown
    bool secondFlag = false;
};
extern TextWindowRequest TextWindow;

// Fills the request for a plain text file of that size and shows the text window with it (loaded anew when it
// shows already); nothing when the window does not exist.
void ShowTextFileWindow(const std::string& path, int width, int height, bool readOnly);
