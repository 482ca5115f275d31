// Opening the user-object files: open, else rebuild and open again, else keep the damaged file aside and
// create.
#include "userdb/UserDatabase.h"

#include "userdb/UserDbMessages.h"
#include "userdb/UserObjectRecords.h"

#include <filesystem>

IsamSession UserIsam;

namespace {

// File names without extension: object file, point file, note file, AIS register.
std::string UserObjectFileName;
std::string UserPointFileName;
std::string UserNoteFileName;
std::string AisRegisterFileName;

IsamIndexDef Key(int length, bool duplicates, std::vector<IsamSegment> segments)
{
    return IsamIndexDef{length, duplicates, std::move(segments)};
}

// One definition in the start-up order, with the captions of its failures.
struct OpenStep {
    IsamFileDef def;
    const char* createCaption;
    const char* openCaption;
};

// Renames `path` to "<path>.damaged" (".damaged.2" and on when taken); a rename never replaces a file.
// The new name, or empty when it could not be moved.
std::string KeepAside(const std::string& path)
{
    const std::string base = path + ".damaged";
    std::string aside = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(aside, ec) && n <= 999; ++n)
        aside = base + "." + std::to_string(n);
    if (std::filesystem::exists(aside, ec))
        return {};
    std::filesystem::rename(path, aside, ec);
    return ec ? std::string() : aside;
}

// A data file that neither opens nor rebuilds is kept aside untouched, with its index and journals, so a
// fresh one can take its place; the operator is told which file and where it is kept. Nothing happens
// when there is no data file, or when it cannot be moved (the create then fails as before).
void KeepDamagedFiles(const IsamFileDef& def)
{
    const std::string data = def.name + ".dat";
    std::error_code ec;
    if (!std::filesystem::exists(data, ec))
        return;
    const std::string keptAs = KeepAside(data);
    if (keptAs.empty())
        return;
    for (const char* extra : {".dat-wal", ".dat-shm", ".idx", ".idx-wal", ".idx-shm"})
        if (std::filesystem::exists(def.name + extra, ec))
            KeepAside(def.name + extra);
    ShowUserDbNotice("The user database file " + data + " cannot be read. It is kept as " + keptAs +
                     " with its index, and the program starts with an empty one in its place.");
}

} // namespace

void SetUserDatabaseFileNames(const std::string& programFolder)
{
    std::error_code ec;
    std::filesystem::create_directories(programFolder + "/Data_A", ec);
    std::filesystem::create_directories(programFolder + "/Replay", ec);
    UserObjectFileName = programFolder + "/Data_A/id";
    UserPointFileName = programFolder + "/Data_A/point";
    UserNoteFileName = programFolder + "/Data_A/info";
    AisRegisterFileName = programFolder + "/Replay/aisinfo";
}

IsamFileDef ObjectFileDef()
{
    return {UserObjectFileName,
            kObjectFile,
            64,
            0x42,
            {Key(6, false, {{2, 2, kSegSignedInt}, {4, 4, kSegSignedInt}}),
             Key(10, false, {{2, 2, kSegSignedInt}, {8, 4, kSegSignedInt}, {12, 4, kSegSignedInt}}),
             Key(4, false, {{4, 4, kSegSignedInt}})}};
}

IsamFileDef PointFileDef()
{
    return {UserPointFileName,
            kPointFile,
            38,
            0x42,
            {Key(6, false, {{2, 4, kSegSignedInt}, {6, 2, kSegSignedInt}})}};
}

IsamFileDef NoteFileDef()
{
    return {UserNoteFileName,
            kNoteFile,
            8,
            0x46,
            {Key(6, false, {{2, 4, kSegSignedInt}, {6, 2, kSegSignedInt}})}};
}

IsamFileDef AisFileDef()
{
    return {AisRegisterFileName,
            kAisFile,
            84,
            0x42,
            {Key(16, true, {{18, 12, kSegUpperText}}), Key(4, false, {{2, 4, kSegSignedInt}}),
             Key(8, true, {{6, 4, kSegSignedInt}}), Key(12, true, {{10, 8, kSegUpperText}})}};
}

void OpenUserDatabase()
{
    const std::int16_t init = UserIsam.InitIsam(18, 20, 8);
    if (init != kIsamOk)
        ShowUserDbMessage("db InitISAM ERROR", init, kMessageStop);

    const OpenStep steps[] = {
        {ObjectFileDef(), "db CreateId ERROR", "db OpenId ERROR"},
        {PointFileDef(), "db CreatePoint ERROR", "db OpenPoint"},
        {NoteFileDef(), "db CreateInfo ERROR", "db OpenInfo ERROR"},
        {AisFileDef(), "db CreateAis", "db OpenAis"},
    };
    bool objectFileOpenedFirst = false;
    for (const OpenStep& step : steps) {
        if (UserIsam.IsOpen(step.def.dataFileNumber))
            continue;
        if (UserIsam.OpenIFile(step.def) == kIsamOk) {
            objectFileOpenedFirst = objectFileOpenedFirst || step.def.dataFileNumber == kObjectFile;
            continue;
        }
        if (UserIsam.RebuildIFile(step.def) != kIsamOk) {
            KeepDamagedFiles(step.def);
            const std::int16_t created = UserIsam.CreateIFile(step.def);
            if (created != kIsamOk)
                ShowUserDbMessage(step.createCaption, created, kMessageStop);
            continue;
        }
        const std::int16_t reopened = UserIsam.OpenIFile(step.def);
        if (reopened != kIsamOk)
            ShowUserDbMessage(step.openCaption, reopened, kMessageStop);
    }
    if (objectFileOpenedFirst && UserIsam.GetCtFileInfo(kObjectFile, kIsamInfoFileMode) != 0x42)
        ShowUserDbMessage("db GetCtInfo ERROR", 301, kMessageStop);
}

void CloseUserDatabase()
{
    UserIsam.CloseISAM();
}
