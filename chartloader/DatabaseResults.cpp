// The database administration's results and their words.
#include "chartloader/DatabaseResults.h"

#include "engine/ICDAdmin.h"

// Reduces the database administration's result codes to small numbers that index the message
// tables, and runs its install and update steps, each stopping at the first failure.
int DatabaseInstallResult(std::uint32_t code)
{
    switch (code) {
    case 0:
        return 0;
    case 0xE0000001u:
        return 3;
    case 0xE0000002u:
        return 4;
    case 0xE0000003u:
        return 5;
    case 0xE0000006u:
        return 6;
    case 0xE0000008u:
        return 7;
    case 0xE0000009u:
        return 2;
    default:
        return 1;
    }
}

int DatabaseRemoveResult(std::uint32_t code)
{
    // Results 2, 3 and 5 fold into 1: code 0xE0000001 gives 3 on installing but 1 here.
    const int result = DatabaseInstallResult(code);
    return result == 0 || result == 4 || result == 6 || result == 7 ? result : 1;
}

const char* DatabaseResultText(const char* const (&texts)[8], int result)
{
    return result >= 1 && result <= 7 ? texts[result] : texts[0];
}

HRESULT InstallMediumDatabase(ICDAdmin& admin, const std::u16string& medium, bool firstDatabase)
{
    std::u16string copied;
    HRESULT hr = admin.CopyFromMedium(medium, 0, &copied);
    if (SUCCEEDED(hr) && firstDatabase)
        hr = admin.SetCurrent(0);
    return hr;
}

HRESULT UpdateMediumDatabase(ICDAdmin& admin, const std::u16string& medium)
{
    std::u16string copied;
    HRESULT hr = admin.CopyFromMedium(medium, 0, &copied);
    // The update works from the path the copy step filled in, so it must follow a successful copy.
    if (SUCCEEDED(hr))
        hr = admin.UpdateDatabase(copied, 0);
    return hr;
}
