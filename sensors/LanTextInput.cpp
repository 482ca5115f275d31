// The six LAN text inputs.
#include "sensors/LanTextInput.h"

// Buffers received text for the main cycle and passes replies to an installable callback;
// appending only extends the text and leaves readPosition alone.
LanTextInputRecord LanTextInput[6];

void AppendLanText(int input, const char* data, std::size_t count)
{
    if (input < 0 || input >= 6 || data == nullptr)
        return;
    LanTextInput[input].text.append(data, count);
}

std::function<bool(int source, const std::string& text)> LanTextReply;

bool SendLanText(int source, const std::string& text)
{
    return LanTextReply && LanTextReply(source, text);
}
