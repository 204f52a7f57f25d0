// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sound on Windows: our own WAVE reader and mixer, played through DirectSound, or
// through waveOut where DirectSound has no device, or not at all. The files are read
// and checked in every case, so a broken one is found in a silent game as well.
#include <windows.h>
#include <mmsystem.h>

#include <memory>

#include "platform/services.h"
#include "platform/sound_mixer.h"

namespace platform {

// Streams a mixer to a sound device from a thread of its own until destroyed.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    virtual const char* name() const = 0;
};

// 16-bit mono at the mixer's rate, the format both devices are opened with.
WAVEFORMATEX mixWaveFormat();
std::unique_ptr<SoundOutput> openDirectSound(SoundMixer& mixer);  // null without a device
std::unique_ptr<SoundOutput> openWaveOut(SoundMixer& mixer);

class Win32Audio : public Audio {
public:
    Win32Audio() = default;
    ~Win32Audio() override;
    Win32Audio(const Win32Audio&) = delete;
    Win32Audio& operator=(const Win32Audio&) = delete;

    // The backend's own: once at its start, and at its end.
    bool open();  // false: no device, the game is silent
    void close();
    int load(const char* gamePath) override;
    void playEffect(int sound) override { mixer_.playEffect(sound); }
    void playMusic(int sound, int repeats) override { mixer_.playMusic(sound, repeats); }
    void stopAll() override { mixer_.stopAll(); }

    const char* deviceName() const { return output_ ? output_->name() : "none"; }
    const SoundMixer& mixer() const { return mixer_; }

private:
    SoundMixer mixer_;
    std::unique_ptr<SoundOutput> output_;
};

}  // namespace platform
