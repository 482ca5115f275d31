// A stand-in for the chart synchroniser: listens as its window ("#32770" titled "Dravn Synchronizer") in a
// program folder, answers the display's 15-byte state, offers a chart update, and while it "writes" the
// update holds the chart databases: it asks the display to detach them and marks each installed database
// folder with "dravn-updating.dat" until it has finished.
//
// Its state bytes: 0 active, 2 answers about the charts, 3 update running, 4 dialogs granted, 6 update
// received, 7 sign of life. Bytes 8 to 14 echo the display's state as last received.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>

class WindowMessageServer;
struct WindowMessage;

class StandInSynchronizer : public QObject {
public:
    explicit StandInSynchronizer(QString programFolder, QObject* parent = nullptr);
    ~StandInSynchronizer() override;

    bool Listen();
    // Operator commands of the stand-in: "offer", "finish", "busy on", "busy off"; false when unknown.
    bool Command(const QString& command);

    // A line for each event ("registered", "unregistered", "request", "granted", "locked", "finished").
    std::function<void(const QString& line)> report;

private:
    std::int32_t Receive(const WindowMessage& message);
    void React();
    void StartWriting();
    void Finish();
    // Sends the state to the display; a failed send is tried again shortly.
    void Send();

    QString folder_;
    WindowMessageServer* server_ = nullptr;
    QTimer retry_;
    std::array<std::uint8_t, 8> state_{1, 0, 0, 0, 0, 0, 0, 0};
    std::array<std::uint8_t, 7> display_{};
    bool received_ = false;
    bool offered_ = false;
    bool writing_ = false;
    bool busy_ = false;
    bool registered_ = false;
    bool requested_ = false;
};
