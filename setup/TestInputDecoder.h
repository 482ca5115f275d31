// The set-up program's own sentence reader for the input test: it tells which configured sensors deliver
// valid sentences and what the port under test receives. It is deliberately simpler than the display
// program's dispatcher: one parse line per source, checksums only on the port under test.
#pragma once

#include <array>
#include <functional>
#include <string>

constexpr int kTestSources = 17; // 0..11 COM 1..12, 12..15 IP 1..4, 16 the network
constexpr int kNetworkSource = 16;
constexpr int kTestRows = 20; // grid rows that show received data

struct TestInputView {
    int testPort = -1;       // source of the selected sensor; -1 none
    int testQueue = -1;      // its receive queue (-1 serial and IP)
    bool showLines = false;  // the port under test has a baud code or is an IP source
    bool logVisible = false; // the log takes decoded lines
    bool logRaw = false;
    std::function<bool()> logHasRoom;
    std::function<void(const std::string&)> log;
    std::function<void(const std::string&)> showLine;
    std::function<void(int row)> markRow;
};

class TestInputDecoder {
public:
    // Decodes bytes just received from `source` (0..16); `queue` is -1 for serial and IP sources and the
    // receive queue for the network. 1 when the bytes held a carriage return.
    int Decode(int source, int queue, const char* bytes, int count, const TestInputView& view);
    void ClearDisplay() { collecting_ = false; }

    // Sentence type of a six-character header: 1..27 for the listed formatters, 87..91 for the proprietary
    // ones, 0 otherwise.
    static int TypeOfHeader(const std::string& header);

private:
    struct Source {
        bool inSentence = false;
        int starAt = 0;
        unsigned char xorSum = 0;
        int type = 0;
        bool prho = false;
        char previous = 0;
        std::string line; // parse line: commas as blanks, empty fields as "0"
    };
    static void Evaluate(int source, int queue, const Source& s, const TestInputView& view);

    std::array<Source, kTestSources> sources_{};
    bool collecting_ = false;
    std::string display_;
    std::string logLine_;
};
