// The application's help hints (tool tips), shown only while the operator wants them.
#pragma once

void SetApplicationHints(bool shown);
bool ApplicationHintsShown();
