// setup: the service program that writes the settings the display program reads at its start.
#include "setup/SetupEntry.h"

int main(int argc, char** argv)
{
    return SetupWinMain(argc, argv);
}
