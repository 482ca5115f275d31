// dbadmintool [arguments...]
// Stands in for the chart vendor's database tools: appends its arguments, one line per run, to
// "dbadmintool.log" in the folder it was started in, and ends.
#include <fstream>

int main(int argc, char** argv)
{
    std::ofstream log("dbadmintool.log", std::ios::app);
    for (int i = 1; i < argc; ++i)
        log << (i > 1 ? " " : "") << argv[i];
    log << '\n';
    return log ? 0 : 1;
}
