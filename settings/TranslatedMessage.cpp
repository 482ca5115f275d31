// Message boxes translated through the operator's language file.
#include "settings/TranslatedMessage.h"

#include "app/Form1.h"
#include "app/Splash.h"
#include "app/StartupState.h"
#include "platform/vcl/IniFile.h"
#include "platform/vcl/MessageBox.h"
#include "platform/win/Cp1252.h"
#include "platform/win/ProgramFolder.h"

std::string CurrentLanguageName = "english";

std::string LanguageText(const std::string& section, int number, const std::string& def)
{
    const std::string language = CurrentLanguageName.empty() ? std::string("english") : CurrentLanguageName;
    const QString path = ProgramPath(language + ".lng");
    std::string text;
    if (!path.isEmpty())
        text = IniFile(path).ReadString(section, std::to_string(number), "");
    return text.empty() ? def : text;
}

std::string TranslatedMessageText(const std::string& section, int number)
{
    return LanguageText(section, number, "Error:" + std::to_string(number));
}

void ShowTranslatedMessage(const std::string& section, int number, int type)
{
    const std::string text = TranslatedMessageText(section, number);
    const bool stop = type == kMessageStop;
    DestroySplash();
    if (stop) {
        if (Form1)
            Form1->StopTimers();
        FatalStop = true;
    }
    const unsigned icon = stop ? MB_ICONERROR : MB_ICONWARNING;
    ShowMessageBox(nullptr, FromCp1252(text), FromCp1252(section),
                   icon | MB_TOPMOST | (stop ? MB_SYSTEMMODAL : MB_TASKMODAL));
    if (stop && Form1)
        Form1->ExitExecute(nullptr);
}
