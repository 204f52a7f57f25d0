// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/sdl_context.h"

#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_display.h"

namespace platform {

// Passes each request on to the display or the audio, and does nothing while that pointer is null.
void SdlContext::showPrimaryIfChanged() {
    if (display) display->showPrimaryIfChanged();
}

void SdlContext::startQueuedMusic() {
    if (audio) audio->startQueuedMusic();
}

}  // namespace platform
