// SPDX-License-Identifier: GPL-3.0-or-later
// The mixer streamed through waveOut: a few buffers handed to the device in turn,
// each filled again as soon as the device has played it.
#include <windows.h>
#include <mmsystem.h>

#include <array>
#include <atomic>
#include <thread>
#include <vector>

#include "platform/win32/win32_audio.h"
#include "platform/win32/win32_failure.h"

namespace platform {

namespace {

// Feeds the mixer's samples to the device through blocks that circulate between one thread and the
// driver. WHDR_DONE tells whose turn it is: while set, the thread may fill the block; while clear,
// the device holds it. The driver and the destructor signal the same event to wake the thread, and
// the object closes the device and event that openWaveOut hands it.
constexpr std::size_t BlockFrames = 1024;  // 23 ms
constexpr int Blocks = 4;
// A block whose write failed brings no event, so the timeout bounds the wait before it is tried
// again.
constexpr DWORD WakeMs = 50;

class WaveOutOutput : public SoundOutput {
public:
    WaveOutOutput(SoundMixer& mixer, HWAVEOUT device, HANDLE done) : mixer_(mixer), device_(device), done_(done) {
        for (Block& block : blocks_) {
            block.samples.assign(BlockFrames, 0);
            block.header.lpData = reinterpret_cast<LPSTR>(block.samples.data());
            block.header.dwBufferLength = static_cast<DWORD>(BlockFrames * sizeof(std::int16_t));
            waveOutPrepareHeader(device_, &block.header, sizeof block.header);
            // Preparing does not set this mark, and run() would skip every block without it.
            block.header.dwFlags |= WHDR_DONE;  // free to be filled
        }
        thread_ = std::thread([this] { run(); });
    }

    ~WaveOutOutput() override {
        stop_ = true;
        SetEvent(done_);
        thread_.join();
        // Only after the join, so no block is queued behind it; the reset gives back blocks still
        // queued, which could not be unprepared otherwise.
        waveOutReset(device_);
        for (Block& block : blocks_) waveOutUnprepareHeader(device_, &block.header, sizeof block.header);
        waveOutClose(device_);
        CloseHandle(done_);
    }

    const char* name() const override { return "waveOut"; }

private:
    struct Block {
        WAVEHDR header{};
        std::vector<std::int16_t> samples;
    };

    void run() {
        while (!stop_) {
            for (Block& block : blocks_) {
                if (!(block.header.dwFlags & WHDR_DONE)) continue;
                mixer_.mix(block.samples.data(), block.samples.size());
                // Cleared before the write, since the driver may set it again at any moment
                // afterwards.
                block.header.dwFlags &= ~WHDR_DONE;
                if (waveOutWrite(device_, &block.header, sizeof block.header) != MMSYSERR_NOERROR) {
                    block.header.dwFlags |= WHDR_DONE;
                }
            }
            WaitForSingleObject(done_, WakeMs);
        }
    }

    SoundMixer& mixer_;
    HWAVEOUT device_;
    HANDLE done_;
    std::array<Block, Blocks> blocks_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace

std::unique_ptr<SoundOutput> openWaveOut(SoundMixer& mixer) {
    WAVEFORMATEX format = mixWaveFormat();
    HANDLE done = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!done) return nullptr;
    HWAVEOUT device = nullptr;
    const MMRESULT result = waveOutOpen(&device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(done), 0,
                                        CALLBACK_EVENT);
    if (result != MMSYSERR_NOERROR) {
        reportFailure("waveOutOpen", static_cast<HRESULT>(result));
        CloseHandle(done);
        return nullptr;
    }
    return std::make_unique<WaveOutOutput>(mixer, device, done);
}

}  // namespace platform
