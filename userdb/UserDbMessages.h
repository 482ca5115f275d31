// Messages of the user-object layer: the caption, the number of the translated text and the box type
// (16 fatal, 48 warning). The main window installs the translated message box; until then they are logged.
#pragma once

#include <functional>

using UserDbMessageSink = std::function<void(const char* caption, int number, int type)>;

constexpr int kMessageFatal = 16;
constexpr int kMessageWarning = 48;

void SetUserDbMessageSink(UserDbMessageSink sink);
void ShowUserDbMessage(const char* caption, int number, int type);
