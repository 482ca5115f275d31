// The input test: every COM port opened as a test port, the IP test socket and the network queues read on
// the form's 100 ms tick; rows of configured sensors that deliver valid sentences, the activity lamps and
// the last sentences of the port under test.
#pragma once

#include "setup/TestInputDecoder.h"

#include <QString>

#include <array>
#include <memory>
#include <string>

class QAbstractSocket;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;
class SerialLine;
class TNmeaLog;
class TSetupForm;
class TestSocketConnect;

class TInputTestMonitor {
public:
    // Builds the test rows and the IP lamp into the form's test panel.
    explicit TInputTestMonitor(TSetupForm& form);
    ~TInputTestMonitor();

    bool OpenTestPort(int index); // 0..11
    void CloseTestPort(int index);
    bool TestPortOpen(int index) const;
    bool ReadTestPort(int index);
    bool ReadTestSocketData();
    void ReadNetworkTestInput();
    void SendMonitorCommand();
    // One 100 ms step after the serial ports: the IP text, the network, the row ages. True when a row's
    // receiving state changed (the grid is refilled).
    bool Tick(bool nmeaTabShown, int tick);
    bool RowReceiving(int row) const { return row >= 1 && row <= kTestRows && receiving_[row]; }

    void ShowTestLine(const QString& line);
    void btnClearClick();
    void btnTestIpClick();
    // The socket lives until the next "Test", another row or address, or the closing of the form.
    void CloseSocket();

    std::array<QLabel*, 16> Tx{}; // Tx1..Tx15 at 1..15
    QFrame* pnIp = nullptr;
    QPushButton* btnClear = nullptr;
    QPushButton* btnLog = nullptr;
    TNmeaLog* NmeaLog = nullptr;
    QWidget* rows = nullptr;

private:
    TestInputView View();
    void MarkRow(int row);
    void OnSocketState();
    void OnSocketError();
    void OnTcpConnected(int descriptor, int errorCode);
    void ShowSocketError(int code);
    void ListenToSocket();
    void OnSocketData();
    void ShowLineErrors(unsigned errors);
    // Raw bytes of the port under test into a visible log with "Raw" ticked.
    void LogRaw(int source, const char* bytes, std::int64_t count);

    TSetupForm& form_;
    TestInputDecoder decoder_;
    std::array<std::unique_ptr<SerialLine>, 12> lines_;
    std::array<unsigned, 12> lineErrors_{};
    std::array<int, kTestRows + 1> rowDataAge_{};
    std::array<bool, kTestRows + 1> receiving_{};
    std::array<std::string, 16> testRowKeys_;
    std::unique_ptr<QAbstractSocket> socket_;
    std::unique_ptr<TestSocketConnect> connecting_; // a TCP test connect under way
    std::string ipTestText_;
    std::size_t ipTestConsumed_ = 0;
    bool ipLampOn_ = false;
};
