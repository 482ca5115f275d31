// Stand-in for the outside watchdog program: records the arguments it was started with in
// "watchdog-started.txt" of the program folder (CORVI3_HOME), one per line, and ends.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    const char* home = std::getenv("CORVI3_HOME");
    if (!home || !*home)
        return 1;
    const std::filesystem::path folder(home);
    const std::filesystem::path aside = folder / "watchdog-started.txt.tmp";
    {
        std::ofstream out(aside, std::ios::binary | std::ios::trunc);
        for (int i = 1; i < argc; ++i)
            out << argv[i] << '\n';
        if (!out)
            return 1;
    }
    std::error_code error;
    std::filesystem::rename(aside, folder / "watchdog-started.txt", error);
    return error ? 1 : 0;
}
