// The six LAN text inputs.
#include "sensors/LanTextInput.h"

LanTextInputRecord LanTextInput[6];

void AppendLanText(int input, const char* data, std::size_t count)
{
    if (input < 0 || input >= 6 || data == nullptr)
        return;
    LanTextInput[input].text.append(data, count);
}
