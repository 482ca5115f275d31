// Message boxes translated through the operator's language file.
#include "settings/TranslatedMessage.h"

#include "platform/vcl/IniFile.h"
#include "platform/vcl/MessageBox.h"
#include "platform/win/Cp1252.h"
#include "platform/win/ProgramFolder.h"
#include "state/MainWindowLink.h"
#include "state/StartupState.h"

#include <QDir>
#include <QFileInfo>

std::string CurrentLanguageName = "english";

namespace {

QString LanguageFilePath()
{
    const std::string language = CurrentLanguageName.empty() ? std::string("english") : CurrentLanguageName;
    return ProgramPath(language + ".lng");
}

} // namespace

std::string LanguageText(const std::string& section, int number, const std::string& def)
{
    return LanguageText(section, std::to_string(number), def);
}

// The files are opened anew on each call, so a changed CurrentLanguageName takes effect at the
// next lookup. An empty default is passed to ReadString so that a missing text shows as empty, and
// `def` is used only after both files have failed.
std::string LanguageText(const std::string& section, const std::string& key, const std::string& def)
{
    std::string text = IniFile(LanguageFilePath()).ReadString(section, key, "");
    // A text the chosen language lacks is given in English.
    if (text.empty() && CurrentLanguageName != "english")
        text = IniFile(ProgramPath("english.lng")).ReadString(section, key, "");
    return text.empty() ? def : text;
}

std::string TranslatedMessageText(const std::string& section, int number)
{
    return LanguageText(section, number, "Error:" + std::to_string(number));
}

// An empty default tells a missing text from a found one. For number 12 with detail "a.dat" and no
// text, the box reads "Error:12", then "a.dat", then the path line if the language file itself is
// missing.
std::string TranslatedMessageBoxText(const std::string& section, int number, const std::string& detail)
{
    std::string text = LanguageText(section, number, "");
    const bool translated = !text.empty();
    if (!translated)
        text = "Error:" + std::to_string(number);
    if (!detail.empty())
        text += "\n" + detail;
    if (translated)
        return text;
    const QString path = LanguageFilePath();
    if (!QFileInfo(path).isFile())
        text += "\nLanguage file not found: " + ToCp1252(QDir::toNativeSeparators(path));
    return text;
}

// The order matters for a stop message: timers are stopped and FatalStop is set before the box
// opens, so both already hold while it waits for the operator. The exit command runs after the
// box, so that the message can be read first.
void ShowTranslatedMessage(const std::string& section, int number, int type, const std::string& detail,
                           const std::string& caption)
{
    const std::string text = TranslatedMessageBoxText(section, number, detail);
    const bool stop = type == kMessageStop;
    // The hook may be unset, as when no splash window was set up.
    if (startupState.SplashHooks.destroy)
        startupState.SplashHooks.destroy();
    if (auto* main = MainWindow())
        MovePointerToConfirmation(main->Window());
    if (stop) {
        if (auto* main = MainWindow())
            main->StopTimers();
        startupState.FatalStop = true;
    }
    // Any type other than kMessageStop gets the warning icon.
    const unsigned icon = stop ? MB_ICONERROR : MB_ICONWARNING;
    ShowMessageBox(nullptr, FromCp1252(text), FromCp1252(caption.empty() ? section : caption),
                   icon | MB_TOPMOST | (stop ? MB_SYSTEMMODAL : MB_TASKMODAL));
    // The main window is looked up again after the box, and the exit is skipped when there is
    // none.
    if (auto* main = MainWindow(); stop && main)
        main->Run(MainCommand::ExitExecute, nullptr);
}
