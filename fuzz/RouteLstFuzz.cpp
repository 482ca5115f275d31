// Fuzz target: the route sentence file readers. Arbitrary bytes are read line by line by every field reader
// and imported as a route sentence file into user-object files of a private folder, and handed to the
// received-object input; nothing may read or write outside its buffers, and the readers' positions must
// lie inside their lines.
#include "routes/ObjectSentences.h"
#include "routes/RouteLstFile.h"
#include "routes/UserDataImport.h"
#include "sensors/DispatcherHandlers.h"
#include "sensors/OutputSettings.h"
#include "userdb/UserDatabase.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

std::string Folder()
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/routelstfuzz-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made)
            std::abort();
        SetUserDatabaseFileNames(made);
        OpenUserDatabase();
        OutputSettings.SerialPvrkPort = 0;
        return std::string(made);
    }();
    return folder;
}

void ReadFields(char* line)
{
    const std::size_t length = std::strlen(line);
    char copy[kLstLineLength + 1];
    std::memcpy(copy, line, length + 1);
    if (static_cast<std::size_t>(BlankFirstCommas(3, copy)) > length)
        std::abort();
    std::memcpy(copy, line, length + 1);
    ParsePointSentence(copy);
    ReadRoutePointValues(copy);
    std::memcpy(copy, line, length + 1);
    BlankFirstCommas(7, copy);
    LstObjectHeader header;
    if (ParseObjectSentence(copy, header, 199) && (header.code < 0 || header.code > 199))
        std::abort();
    if (ReadHeaderName(line, 0).name.size() > 30)
        std::abort();
    ConvertNordicLetters(line);
    ObjectSentenceInput& in = DispatcherHandlers.ObjectSentences;
    std::snprintf(in.ObjectSentenceBuffer, sizeof in.ObjectSentenceBuffer, "%s", line);
    ReceiveObjectSentence();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = Folder() + "/input.lst";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    file = std::fopen(path.c_str(), "r");
    char line[kLstLineLength + 1];
    while (ReadLstLine(file, line))
        ReadFields(line);
    std::fclose(file);

    UserData.UserFilePath = path;
    UserDataFlags flags;
    flags.routes = flags.tracks = flags.symbols = flags.lines = true;
    flags.interactive = size > 0 && (data[0] & 1);
    ImportUserDataFile(flags);
    return 0;
}
