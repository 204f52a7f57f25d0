// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Screen text through GDI in the system font, drawn as hard white pixels. Needs no
// window or display: the headless backend of the Windows build uses it too.
#include <memory>
#include <string_view>

#include "platform/services.h"

namespace platform {

class GdiTextWriter : public TextWriter {
public:
    GdiTextWriter();
    ~GdiTextWriter() override;
    GdiTextWriter(const GdiTextWriter&) = delete;
    GdiTextWriter& operator=(const GdiTextWriter&) = delete;

    void draw(Image* target, int x, int y, std::string_view text, bool transparent) override;

private:
    struct Canvas;
    std::unique_ptr<Canvas> canvas_;
};

}  // namespace platform
