// A pseudo-terminal pair standing in for a serial cable: the slave path opens as a serial device, the
// master end sees the bytes written to it and can send bytes back.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool IsValid() const { return master_ >= 0; }
    const std::string& SlavePath() const { return slavePath_; }
    int MasterFd() const { return master_; }

    // Reads from the master end until `count` bytes have come or no byte came for `quietMs`.
    std::string Read(std::size_t count, int quietMs = 3000);
    bool Write(std::string_view bytes);

    // The baud rate the slave end is set to (as the device that opened it configured it); 0 when unknown.
    int SlaveBaudRate() const;

private:
    int master_ = -1;
    int slave_ = -1; // kept open so that the pair lives and the slave's settings can be read
    std::string slavePath_;
};
