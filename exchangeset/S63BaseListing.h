// BASE media entries (register lines and STATUS.LST lines) and their ordered lists.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

struct S63_BaseEntry {
    std::string dataServerCode;
    std::string week;
    double date = 0;
    std::string kind = "B";
    int number = 0;
    std::string description;

    std::string Key() const;
    bool IsValid() const;
    // "code,week,yyyymmdd,kind,number"; empty on a formatting error.
    std::string ToLine() const;
    // 0, -2 short line, -57 format, -3 impossible date.
    int FromLine(const std::string& line);
    // 0, -2 short line, -58 format, -3 impossible date.
    int FromStatusLine(const std::string& line);
};

class S63_BaseListing {
public:
    std::map<std::string, S63_BaseEntry> entries;
    bool statusRead = false;

    void Erase();
    int LoadFromFile(const std::string& path);
    int SaveToFile(const std::string& path) const;
    // 4 when the file is missing (list unchanged).
    int ReadStatusList(const std::string& path);
    S63_BaseEntry Get(const std::string& key) const;
    bool Put(const S63_BaseEntry& entry);
    // Called on the register: descriptions of the wanted required bases it lacks; true when none.
    bool FindMissing(const S63_BaseListing& required, std::vector<std::string>& missing,
                     const std::set<std::string>& wanted) const;
};
