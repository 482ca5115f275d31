// The computer's output volume for alert sounds: the master line (VolumeManager, the main window's alert
// volume) and the wave-output line (VolumeWaveManager, set to the middle at start). Twins over one body;
// a computer without a sound device leaves them inert.
#pragma once

#include "platform/sound/MixerLine.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QSocketNotifier;

// kind 0 master volume changed, 1 wave volume changed (value = the volume), 2 a text.
using VolumeEventCallback = std::function<void(int kind, int value, int, int, const std::string& text)>;

class VolumeLineManager {
public:
    virtual ~VolumeLineManager();
    VolumeLineManager(const VolumeLineManager&) = delete;
    VolumeLineManager& operator=(const VolumeLineManager&) = delete;

    bool Open();
    bool Initialise();
    void Close();
    // The first channel's volume; -1 when no control was adopted or the mixer refuses.
    int GetVolume();
    // Every channel to the volume; ignored outside the control's bounds or without a control.
    void SetVolume(unsigned volume);
    // A control of the mixer changed; reports the adopted control's new volume.
    void OnControlChange(unsigned control);

    bool IsOpen() const { return open_; }
    bool IsInitialised() const { return initialised_; }
    bool IsAdopted() const { return adopted_; }

    VolumeEventCallback EventCallback; // none unless a caller sets one

protected:
    struct Line {
        sound::MixerLineKind kind;
        const char* prefix; // of every text
        int changeKind;     // event kind of a volume change
        unsigned control;   // identifier of the line's volume control
    };
    explicit VolumeLineManager(const Line& line);
    // The construction steps; the twin passes where its live-instance pointer is kept.
    void Construct(VolumeLineManager** live);
    void Text(const std::string& text);

    int minimum_ = -1;
    int maximum_ = -1;

private:
    void WatchChanges();

    const Line line_;
    VolumeLineManager** live_ = nullptr;
    bool open_ = false;
    bool initialised_ = false;
    bool adopted_ = false;
    int channels_ = 0;
    int steps_ = 0;
    sound::MixerLine mixer_;
    std::vector<std::unique_ptr<QSocketNotifier>> notifiers_;
};

class VolumeManager final : public VolumeLineManager {
public:
    VolumeManager();
    ~VolumeManager() override;
};

class VolumeWaveManager final : public VolumeLineManager {
public:
    VolumeWaveManager();
    ~VolumeWaveManager() override;
    // The control's bounds, -1 when none was adopted.
    int GetMinVolume() const;
    int GetMaxVolume() const;
};
