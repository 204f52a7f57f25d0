// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/paged_display.h"

namespace platform {

bool PagedDisplay::makePages(int width, int height) {
    std::unique_ptr<Image> primary = makeImage(width, height);
    std::unique_ptr<Image> back = makeImage(width, height);
    if (!primary || !back) return false;
    primary_ = std::move(primary);
    back_ = std::move(back);
    shown_ = std::make_unique<ShownPicture>(width, height);
    primary_->trackChanges();
    back_->trackChanges();
    instead_.reset();
    whole_ = true;
    return true;
}

void PagedDisplay::dropPages() {
    primary_.reset();
    back_.reset();
    shown_.reset();
    instead_.reset();
}

void PagedDisplay::flipPages() {
    if (!isOpen()) return;
    primary_->swapPixels(*back_);
    show();
}

void PagedDisplay::showPrimaryIfChanged() {
    if (isOpen()) show();
}

// A still picture costs nothing here: a page compares with the screen only where it
// may differ from it, and only what really differs is sent.
void PagedDisplay::show() {
    if (!hasScreen() || !shown_ || instead_) return;
    if (!whole_ && primary_->changes().empty()) return;
    const bool whole = whole_;
    const ChangedArea changed = shown_->show(*primary_, *back_, whole);
    if (changed.empty()) return;
    whole_ = !send(*primary_, changed, whole);
    ++presents_;
}

bool PagedDisplay::showInstead(const Image& picture) {
    if (!hasScreen() || !isOpen() || picture.width() != primary_->width() || picture.height() != primary_->height())
        return false;
    instead_ = std::make_unique<Image>(picture);
    presentAgain();
    return true;
}

void PagedDisplay::showPrimaryAgain() {
    instead_.reset();
    presentEverythingNextTime();
    showPrimaryIfChanged();
}

void PagedDisplay::presentAgain() {
    if (!instead_) {
        showPrimaryAgain();
        return;
    }
    if (!hasScreen()) return;
    ChangedArea everything(instead_->width(), instead_->height());
    everything.addEverything();
    send(*instead_, everything, true);
    // The screen no longer shows the pages: they all go out again afterwards.
    whole_ = true;
    ++presents_;
}

}  // namespace platform
