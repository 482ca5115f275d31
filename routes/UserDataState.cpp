// The shared state of the user data file functions and the report of an archive import's status.
#include "routes/UserDataState.h"

#include "platform/vcl/MessageBox.h"
#include "platform/win/Cp1252.h"
#include "settings/TranslatedMessage.h"

UserDataState UserData;

void ReportUserDataImportError(const std::function<void()>& pointAtBox)
{
    const int status = UserData.UserDataImportError;
    if (status < 1)
        return;
    UserData.UserDataImportError = 0;
    const std::string invalid = LanguageText("AuxText", 5, "Invalid data !");
    const std::string replaced =
        LanguageText("AuxText", 29, "A received route has replaced the route in use.");
    struct Box {
        const char* caption;
        std::string text;
    };
    const Box boxes[] = {
        {"corviv.dat", "Error un-zip !"},     {"corviv.dat", invalid},
        {"corviv.dat", "Error info-len !"},   {"corviv.dat Indexlines", invalid},
        {"corviv.dat", "Error info-len !"},   {"corviv.dat", "CRC checksum error !"},
        {"Warning Primary Route!", replaced}, {"Warning Secondary Route!", replaced},
    };
    // A code the table does not know still ends the import's report, as a bare warning.
    static const Box unknown{"corviv.dat", {}};
    const Box& box = status <= 8 ? boxes[status - 1] : unknown;
    const unsigned icon = status < 7 ? MB_ICONERROR : MB_ICONWARNING;
    if (pointAtBox)
        pointAtBox();
    ShowMessageBox(nullptr, FromCp1252(box.text), QString::fromLatin1(box.caption),
                   MB_OK | icon | MB_TOPMOST);
}
