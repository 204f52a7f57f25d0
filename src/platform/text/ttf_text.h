// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Screen text from a TrueType font, drawn as hard white pixels like the classic
// 16-pixel system font. Needs no window or display: the headless backend uses it too.
#include <memory>
#include <string_view>

#include "platform/services.h"

namespace platform {

class TtfTextWriter : public TextWriter {
public:
    TtfTextWriter();
    ~TtfTextWriter() override;
    TtfTextWriter(const TtfTextWriter&) = delete;
    TtfTextWriter& operator=(const TtfTextWriter&) = delete;

    void draw(Image* target, int x, int y, std::string_view text, bool transparent) override;

private:
    struct Font;
    std::unique_ptr<Font> font_;
};

}  // namespace platform
