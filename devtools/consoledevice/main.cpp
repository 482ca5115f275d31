// consoledevice [state lines]: a stand-in console device on a loopback UDP port. Prints its port, then
// every line the display sends; each line typed on standard input is sent to the display. The state
// lines (separated by ';') answer the display's "HELLO", e.g. "PANEL 2;KB1 4;CAM 1".
#include "devtools/consoledevice/ConsoleDevice.h"

#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    std::string state = argc > 1 ? argv[1] : "";
    for (char& c : state)
        if (c == ';')
            c = '\n';
    consoledevice::ConsoleDevice device(state);
    if (!device.IsValid()) {
        std::cerr << "no loopback UDP port\n";
        return 1;
    }
    std::cout << "port " << device.Port() << std::endl;
    std::size_t shown = 0;
    std::string line;
    while (std::getline(std::cin, line)) {
        const auto lines = device.Lines();
        for (; shown < lines.size(); ++shown)
            std::cout << "< " << lines[shown] << std::endl;
        if (!line.empty() && !device.Send(line))
            std::cerr << "the display has not spoken yet\n";
    }
    return 0;
}
