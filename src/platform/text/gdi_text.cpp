// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text/gdi_text.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/text/system_text.h"
#include "platform/text/text_mask.h"
#include "platform/text_encoding.h"

namespace platform {

namespace {

// Room to the right of the advance for a last glyph that overhangs it.
constexpr int Overhang = 8;
constexpr int WidestText = 4096;
// A pixel is a letter pixel when it is at least half white: the system font may be
// smoothed, but the text on the page stays crisp, with no grey fringe.
constexpr std::uint32_t CoverageThreshold = 128;

}  // namespace

// A memory device context with the system font and a white-on-black picture of one
// line, grown as longer texts come.
struct GdiTextWriter::Canvas {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    std::uint32_t* pixels = nullptr;
    int width = 0;
    TextMaskCache cache{[this](std::string_view text) { return render(text); }};

    Canvas() {
        dc = CreateCompatibleDC(nullptr);
        if (!dc) return;
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        SetTextColor(dc, RGB(255, 255, 255));
        SetBkMode(dc, TRANSPARENT);
        SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    }

    ~Canvas() {
        if (previous) SelectObject(dc, previous);
        if (bitmap) DeleteObject(bitmap);
        if (dc) DeleteDC(dc);
    }

    bool makeRoom(int needed) {
        if (needed <= width) return true;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = needed;
        info.bmiHeader.biHeight = -TextLineHeight;  // top row first
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HBITMAP grown = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!grown) return false;
        HGDIOBJ old = SelectObject(dc, grown);
        if (!previous) previous = old;
        if (bitmap) DeleteObject(bitmap);
        bitmap = grown;
        pixels = static_cast<std::uint32_t*>(bits);
        width = needed;
        return true;
    }

    TextMask render(std::string_view text) {
        TextMask rendered;
        const std::u16string wide = windows1252ToUtf16(text);
        const auto* characters = reinterpret_cast<const wchar_t*>(wide.c_str());
        const int length = static_cast<int>(std::min<std::size_t>(wide.size(), 1024));
        SIZE extent{};
        if (!dc || length == 0 || !GetTextExtentPoint32W(dc, characters, length, &extent) || extent.cx <= 0) {
            return rendered;
        }
        const int advance = std::min<int>(extent.cx, WidestText);
        if (!makeRoom(advance + Overhang)) return rendered;
        std::fill(pixels, pixels + static_cast<std::size_t>(width) * TextLineHeight, 0u);
        TextOutW(dc, 0, 0, characters, length);
        GdiFlush();
        rendered.advance = advance;
        rendered.width = advance + Overhang;
        rendered.mask.assign(static_cast<std::size_t>(rendered.width) * TextLineHeight, 0);
        for (int row = 0; row < TextLineHeight; ++row) {
            const std::uint32_t* source = pixels + static_cast<std::size_t>(row) * width;
            std::uint8_t* mask = rendered.mask.data() + static_cast<std::size_t>(row) * rendered.width;
            for (int column = 0; column < rendered.width; ++column) {
                mask[column] = ((source[column] >> 8) & 0xFF) >= CoverageThreshold ? 1 : 0;
            }
        }
        return rendered;
    }
};

GdiTextWriter::GdiTextWriter() : canvas_(std::make_unique<Canvas>()) {}

GdiTextWriter::~GdiTextWriter() = default;

void GdiTextWriter::draw(Image* target, int x, int y, std::string_view text, bool transparent) {
    if (!target || !canvas_->dc) return;
    drawTextMask(target, x, y, canvas_->cache.get(text), transparent);
}

std::unique_ptr<TextWriter> makeSystemTextWriter() { return std::make_unique<GdiTextWriter>(); }

}  // namespace platform
