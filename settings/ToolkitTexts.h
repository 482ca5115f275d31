// The toolkit's own texts (message-box buttons, standard dialogs) in the language of the program's texts.
#pragma once

#include <string>

// Loads the toolkit's translation of the language whose file is named `languageName` (the language's own
// name, e.g. "deutsch"), in place of the one loaded before; English, or a language the toolkit has no
// translation for, leaves its texts as built. False when a translation was wanted but not found.
bool LoadToolkitTexts(const std::string& languageName);
