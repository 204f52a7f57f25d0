// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The flip chain in memory, put into the window by a screen that sends only what
// changed (see sdl_screen.h), enlarged with black bars, by whole factors on request.
// A flip returns at the next boundary of the refresh rate; waiting sleeps, it never
// spins.
#include <cstdint>
#include <memory>

#include "platform/paged_display.h"
#include "platform/refresh_pacing.h"
#include "platform/sdl/sdl_context.h"
#include "platform/sdl/sdl_options.h"
#include "platform/sdl/sdl_screen.h"

namespace platform {

class SdlDisplay : public PagedDisplay {
public:
    SdlDisplay(SdlContext& context, const SdlOptions& options);
    ~SdlDisplay() override;
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    bool open(int width, int height) override;
    void close() override;
    void flip() override;

    // The window goes away: its screen goes with it. The pages stay until close(), so
    // the game may go on drawing into them.
    void detachWindow();

    // --integer-scale: the picture is enlarged by whole factors only.
    bool wholeFactors() const { return integerScale_; }

    // What the window shows, in window pixels: the picture scaled into the window,
    // without the letterbox bars. Null when nothing is shown. For screenshots and tests.
    std::unique_ptr<Image> readWindowPixels();

private:
    bool hasScreen() const override { return screen_ != nullptr; }
    bool send(const Image& page, const ChangedArea& changed, bool whole) override;

    SdlContext& context_;
    bool integerScale_;
    std::unique_ptr<SdlScreen> screen_;
    RefreshPacing pacing_;  // on the performance counter, from the moment the display opened
};

}  // namespace platform
