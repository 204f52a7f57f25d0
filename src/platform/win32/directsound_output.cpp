// SPDX-License-Identifier: GPL-3.0-or-later
// The mixer streamed into one looping DirectSound buffer, a few milliseconds ahead of
// the play cursor.
#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/win32/win32_audio.h"
#include "platform/win32/win32_failure.h"

namespace platform {

namespace {

constexpr DWORD FrameBytes = sizeof(std::int16_t);
constexpr DWORD BufferFrames = 8192;  // 186 ms round
constexpr DWORD ChunkFrames = 512;    // 11.6 ms
constexpr DWORD LeadFrames = 4 * ChunkFrames;
constexpr DWORD WakeMs = 5;

class DirectSoundOutput : public SoundOutput {
public:
    DirectSoundOutput(SoundMixer& mixer, IDirectSound8* sound, IDirectSoundBuffer* buffer)
        : mixer_(mixer), sound_(sound), buffer_(buffer), chunk_(ChunkFrames) {
        DWORD play = 0;
        buffer_->GetCurrentPosition(&play, &written_);
        thread_ = std::thread([this] { run(); });
    }

    ~DirectSoundOutput() override {
        stop_ = true;
        thread_.join();
        buffer_->Stop();
        buffer_->Release();
        sound_->Release();
    }

    const char* name() const override { return "DirectSound"; }

private:
    static constexpr DWORD Size = BufferFrames * FrameBytes;

    void run() {
        while (!stop_) {
            DWORD play = 0;
            DWORD write = 0;
            if (SUCCEEDED(buffer_->GetCurrentPosition(&play, &write))) {
                // The lead is kept ahead of the safe write position, not of the play
                // cursor: the device may take everything up to the write cursor at
                // once (wine's mixer does, in steps of several chunks), so a lead
                // counted from the play cursor runs out between two wakes and the
                // device plays what was left in the buffer a round before.
                const DWORD safe = (write + Size - play) % Size;
                DWORD ahead = (written_ + Size - write) % Size;
                // Between the play and the write cursor: the device has taken it already.
                if ((written_ + Size - play) % Size < safe) {
                    written_ = write;
                    ahead = 0;
                }
                while (ahead < LeadFrames * FrameBytes && fill()) ahead += ChunkFrames * FrameBytes;
            }
            Sleep(WakeMs);
        }
    }

    bool fill() {
        mixer_.mix(chunk_.data(), chunk_.size());
        void* first = nullptr;
        void* second = nullptr;
        DWORD firstBytes = 0;
        DWORD secondBytes = 0;
        const DWORD bytes = ChunkFrames * FrameBytes;
        HRESULT result = buffer_->Lock(written_, bytes, &first, &firstBytes, &second, &secondBytes, 0);
        if (result == DSERR_BUFFERLOST) {
            buffer_->Restore();
            result = buffer_->Lock(written_, bytes, &first, &firstBytes, &second, &secondBytes, 0);
        }
        if (FAILED(result)) return false;
        std::memcpy(first, chunk_.data(), firstBytes);
        if (second) std::memcpy(second, reinterpret_cast<const char*>(chunk_.data()) + firstBytes, secondBytes);
        buffer_->Unlock(first, firstBytes, second, secondBytes);
        written_ = (written_ + bytes) % Size;
        return true;
    }

    SoundMixer& mixer_;
    IDirectSound8* sound_;
    IDirectSoundBuffer* buffer_;
    std::vector<std::int16_t> chunk_;
    DWORD written_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace

std::unique_ptr<SoundOutput> openDirectSound(SoundMixer& mixer) {
    IDirectSound8* sound = nullptr;
    HRESULT result = DirectSoundCreate8(nullptr, &sound, nullptr);
    if (FAILED(result)) return reportFailure("DirectSoundCreate8", result), nullptr;
    // The sound belongs to no window of ours: it is opened before the window exists.
    result = sound->SetCooperativeLevel(GetDesktopWindow(), DSSCL_PRIORITY);
    if (FAILED(result)) {
        reportFailure("SetCooperativeLevel (sound)", result);
        sound->Release();
        return nullptr;
    }
    WAVEFORMATEX format = mixWaveFormat();
    DSBUFFERDESC description{};
    description.dwSize = sizeof description;
    description.dwFlags = DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_GLOBALFOCUS;
    description.dwBufferBytes = BufferFrames * FrameBytes;
    description.lpwfxFormat = &format;
    IDirectSoundBuffer* buffer = nullptr;
    result = sound->CreateSoundBuffer(&description, &buffer, nullptr);
    if (FAILED(result)) {
        reportFailure("CreateSoundBuffer", result);
        sound->Release();
        return nullptr;
    }
    void* bytes = nullptr;
    DWORD length = 0;
    if (SUCCEEDED(buffer->Lock(0, 0, &bytes, &length, nullptr, nullptr, DSBLOCK_ENTIREBUFFER))) {
        std::memset(bytes, 0, length);
        buffer->Unlock(bytes, length, nullptr, 0);
    }
    result = buffer->Play(0, 0, DSBPLAY_LOOPING);
    if (FAILED(result)) {
        reportFailure("Play (sound buffer)", result);
        buffer->Release();
        sound->Release();
        return nullptr;
    }
    return std::make_unique<DirectSoundOutput>(mixer, sound, buffer);
}

}  // namespace platform
