// The computer's output volume for alert sounds: master and wave-output lines.
#include "alerts/VolumeManager.h"

#include <QDebug>
#include <QSocketNotifier>
#include <QString>

#include <cstdio>

namespace {

// The instance now in charge of each line; the destructor and the change handler compare
// themselves with it.
VolumeLineManager* liveMaster = nullptr;
VolumeLineManager* liveWave = nullptr;

} // namespace

VolumeLineManager::VolumeLineManager(const Line& line) : line_(line) {}

VolumeLineManager::~VolumeLineManager()
{
    if (open_)
        Close();
    // The pointer is cleared only if it still names this object, so a later instance keeps its
    // place.
    if (live_ && *live_ == this)
        *live_ = nullptr;
}

// The pointer is set before Initialise because the change handler installed there tests it. On
// failure both steps are undone and the object stays usable but inert.
void VolumeLineManager::Construct(VolumeLineManager** live)
{
    live_ = live;
    if (!Open())
        return;
    *live_ = this;
    if (!Initialise()) {
        Close();
        *live_ = nullptr;
    }
}

// No caller can have set EventCallback while the constructor runs, so the texts of Initialise
// reach only the debug output.
void VolumeLineManager::Text(const std::string& text)
{
    const std::string line = line_.prefix + text;
    qDebug().noquote() << QString::fromLatin1(line.c_str());
    if (EventCallback)
        EventCallback(2, 0, 0, 0, line);
}

bool VolumeLineManager::Open()
{
    // No sound device: nothing to say, the manager stays inert.
    if (!mixer_.Open())
        return false;
    // The descriptors to watch come from the mixer, so it has to be open by now.
    WatchChanges();
    open_ = true;
    return true;
}

void VolumeLineManager::WatchChanges()
{
    // Changes made elsewhere arrive as readable mixer descriptors on this (the GUI) thread.
    for (int fd : mixer_.PollDescriptors()) {
        auto notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, [this] { mixer_.HandleEvents(); });
        notifiers_.push_back(std::move(notifier));
    }
}

bool VolumeLineManager::Initialise()
{
    Text("Initializing for Source MasterOut Line ..");
    // Only a missing line fails the initialisation. A missing or disabled volume control still
    // returns true but leaves adopted_ false, so GetVolume gives -1 and SetVolume does nothing.
    if (!mixer_.FindLine(line_.kind)) {
        Text("FAILURE: Could not get Speakers Destionation Line for the MasterOut Source Line while "
             "initilaizing.");
        return false;
    }
    if (!mixer_.HasVolumeControl()) {
        Text("WARNING: Could not get the Speakers Source line Volume Control while initilaizing.");
    } else if (mixer_.ControlDisabled()) {
        Text("WARNING: The Volume Control is disabled.");
    } else {
        adopted_ = true;
        Text("\"" + mixer_.ControlName() + "\" Volume control for the Speakers Source Line adopted.");
        minimum_ = mixer_.Minimum();
        maximum_ = mixer_.Maximum();
        steps_ = mixer_.Steps();
    }
    channels_ = mixer_.Channels();
    mixer_.SetChangeHandler([this] {
        if (live_ && *live_ == this)
            OnControlChange(line_.control);
    });
    initialised_ = true;
    return true;
}

void VolumeLineManager::Close()
{
    // The notifiers go first, since they watch descriptors that belong to the mixer closed next.
    notifiers_.clear();
    mixer_.Close();
    open_ = false;
    initialised_ = false;
    adopted_ = false;
}

int VolumeLineManager::GetVolume()
{
    if (!adopted_)
        return -1;
    std::vector<std::uint32_t> values;
    // An empty result counts as a failure because front() needs an element.
    if (!mixer_.GetVolume(&values) || values.empty()) {
        Text("FAILURE: Could not get volume.");
        return -1;
    }
    return static_cast<int>(values.front());
}

void VolumeLineManager::SetVolume(unsigned volume)
{
    // The sign is tested before the casts: a minimum of -1 would turn into a huge unsigned number.
    // Both bounds are allowed values.
    if (!adopted_ || minimum_ < 0 || volume < static_cast<unsigned>(minimum_) ||
        volume > static_cast<unsigned>(maximum_))
        return;
    const int result = mixer_.SetVolume(volume);
    if (result < 0) {
        char text[96];
        std::snprintf(text, sizeof text, "FAILURE: Could not set volume(%d) mmResult=%d",
                      static_cast<int>(volume), result);
        Text(text);
    }
}

void VolumeLineManager::OnControlChange(unsigned control)
{
    if (!adopted_ || control != line_.control)
        return;
    // The notice carries no value, so the volume is read afresh; a failed read gives -1 and is not
    // reported as a volume.
    const int volume = GetVolume();
    if (volume >= 0 && EventCallback)
        EventCallback(line_.changeKind, volume, 0, 0, std::string());
}

VolumeManager::VolumeManager()
    : VolumeLineManager({sound::MixerLineKind::Master, ".MasterOutputVolume: ", 0, 1})
{
    Construct(&liveMaster);
}

VolumeManager::~VolumeManager() = default;

VolumeWaveManager::VolumeWaveManager()
    : VolumeLineManager({sound::MixerLineKind::Wave, ".WaveOutputVolume: ", 1, 2})
{
    Construct(&liveWave);
}

VolumeWaveManager::~VolumeWaveManager() = default;

int VolumeWaveManager::GetMinVolume() const
{
    // Close keeps the old bounds in place, so adoption decides whether they still mean anything.
    return IsAdopted() ? minimum_ : -1;
}

int VolumeWaveManager::GetMaxVolume() const
{
    return IsAdopted() ? maximum_ : -1;
}
