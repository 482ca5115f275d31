// Messages of the user-object layer: the caption, the number of the translated text, the box type and the
// language-file section of the text (the caption when none is given). The start-up installs the translated
// message box; until then they are logged.
#pragma once

#include "settings/TranslatedMessage.h"

#include <functional>
#include <string>

using UserDbMessageSink = std::function<void(const char* caption, int number, int type, const char* section)>;

void SetUserDbMessageSink(UserDbMessageSink sink);
void ShowUserDbMessage(const char* caption, int number, int type, const char* section = nullptr);

// A notice that names files, in plain words (a damaged file kept aside); logged until a sink is set.
using UserDbNoticeSink = std::function<void(const std::string& text)>;
void SetUserDbNoticeSink(UserDbNoticeSink sink);
void ShowUserDbNotice(const std::string& text);
