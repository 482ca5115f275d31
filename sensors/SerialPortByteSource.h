// The byte source of a serial port of the port table, as the sentence input reads it.
#pragma once

#include "sensors/SentenceByteSource.h"

// Reads port index 0..11 of the port table. The table takes the port's write lock around every status
// call and read itself, so no further lock is handed out.
class SerialPortByteSource : public ISentenceByteSource {
public:
    explicit SerialPortByteSource(int index) : index_(index) {}

    CommStatus GetCommStatus() override;
    int ReadBytes(char* buffer, int count) override;
    void PurgeInput() override;
    std::mutex* WriteLock() override { return nullptr; }

private:
    int index_;
};

// The source the main cycle reads for port 0..11: the one set with SetSentenceByteSource, else the port
// table's port while its open flag is set; null otherwise.
ISentenceByteSource* InputByteSourceOf(int port);
