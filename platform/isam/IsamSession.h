// The ISAM calls over SQLite: a data file is a table of records, each index a table of keys.
// Every call returns an IsamStatus; a success has been written to disk when the call returns.
#pragma once

#include "platform/isam/IsamTypes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

struct sqlite3;

// Batch request of a read by key prefix: the counts are filled by the session.
#pragma pack(push, 1)
struct IsamBatchRequest {
    std::uint32_t found;       // records matching the prefix
    std::uint32_t available;   // still to be delivered after this batch
    std::uint32_t returned;    // entries in this batch
    std::uint16_t significant; // key bytes that must match
    std::uint8_t key[64];      // prepared target key
};
#pragma pack(pop)

// Batch modes.
constexpr int kBatchStart = 35;
constexpr int kBatchContinue = 34;
constexpr int kBatchEnd = 1;

class IsamSession {
public:
    IsamSession();
    ~IsamSession();
    IsamSession(const IsamSession&) = delete;
    IsamSession& operator=(const IsamSession&) = delete;

    std::int16_t InitIsam(int buffers, int files, int sectors);
    // Opens an existing data file with its index file.
    std::int16_t OpenIFile(const IsamFileDef& def);
    // Makes the index file again from the records of an existing data file; leaves the file closed.
    std::int16_t RebuildIFile(const IsamFileDef& def);
    // Makes new, empty data and index files and leaves them open; fails when the data file exists.
    std::int16_t CreateIFile(const IsamFileDef& def);
    std::int16_t CloseIFile(const IsamFileDef& def);
    void CloseISAM();
    bool IsOpen(int dataFileNumber) const;
    // Selector kIsamInfoFileMode gives the data file's mode; -1 when the file is not open.
    long GetCtFileInfo(int dataFileNumber, int selector) const;

    std::int16_t AddRecord(int dataFile, const void* record);
    std::int16_t ReWriteRecord(int dataFile, const void* record);
    std::int16_t DeleteRecord(int dataFile);
    std::int16_t AddVRecord(int dataFile, const void* record, int length);
    std::int16_t ReWriteVRecord(int dataFile, const void* record, int length);
    // Bytes of the current variable record, 0 when there is none.
    int GetVRecordLength(int dataFile) const;
    std::int16_t ReadVData(int dataFile, void* buffer, int length);
    std::int16_t DeleteVRecord(int dataFile) { return DeleteRecord(dataFile); }

    // Converts a target key from record byte order to the index's order, in place.
    std::int16_t TransformKey(int index, void* key) const;
    // Nonzero (the record position) when a record has that prepared key.
    long GetKey(int index, const void* key) const;

    std::int16_t GetRecord(int index, const void* key, void* record);    // equal
    std::int16_t GetGTERecord(int index, const void* key, void* record); // first greater or equal
    std::int16_t GetGTRecord(int index, const void* key, void* record);  // first greater
    std::int16_t GetLTERecord(int index, const void* key, void* record); // last less or equal
    std::int16_t GetLTRecord(int index, const void* key, void* record);  // last less
    std::int16_t FirstRecord(int index, void* record);
    std::int16_t LastRecord(int index, void* record);
    std::int16_t NextRecord(int index, void* record);
    std::int16_t PreviousRecord(int index, void* record);

    // Reads the records whose key in the file's first index starts with the request's significant bytes,
    // as entries of a 4-byte record position and the record, as many as fit into the buffer.
    std::int16_t DoBatch(int dataFile, IsamBatchRequest* request, void* buffer, int bufferLength, int mode);

private:
    struct OpenFile;
    struct IndexRef {
        OpenFile* file;
        int slot;
    };
    enum class Seek { Equal, GreaterEqual, Greater, LessEqual, Less, First, Last, Next, Previous };

    OpenFile* DataFile(int number) const;
    bool FindIndex(int number, IndexRef* ref) const;
    std::int16_t Search(int index, const void* key, void* record, Seek seek);
    std::int16_t ReadCurrent(OpenFile* file, std::int64_t pos, void* record, int length) const;
    std::int16_t Store(int dataFile, const void* record, int length, bool rewrite);

    bool initialised_ = false;
    std::map<int, std::unique_ptr<OpenFile>> files_; // by data file number
};
