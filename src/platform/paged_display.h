// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The flip chain in memory, as every backend with a real screen keeps it: two pages
// that trade places on a flip, and beside them what the screen shows, so that a
// present sends only what really changed. While a message box is open a picture of
// its own is shown in the pages' place, and afterwards the pages come back whole.
#include <cstdint>
#include <memory>

#include "platform/services.h"
#include "platform/shown_picture.h"

namespace platform {

class PagedDisplay : public Display {
public:
    Image* primary() override { return primary_.get(); }
    Image* back() override { return back_.get(); }
    bool isOpen() const override { return primary_ != nullptr; }
    void presentEverythingNextTime() override { whole_ = true; }

    // Shows what changed on the primary page since it was last shown, if anything.
    void showPrimaryIfChanged();
    // A picture in place of the pages, for as long as a message box is open. False when
    // there is no screen to show it on.
    bool showInstead(const Image& picture);
    // The whole primary page again, whatever was shown last: after a message box.
    void showPrimaryAgain();
    // Sends the whole of what the screen should show again: the picture shown instead
    // of the pages while there is one, else the primary page.
    void presentAgain();
    // How often a picture has been handed to the screen (flips of an unchanged picture
    // do not count).
    std::uint64_t presentCount() const { return presents_; }

protected:
    // False when there is no memory for them.
    bool makePages(int width, int height);
    void dropPages();
    // The back page becomes the primary one, and shows.
    void flipPages();

    // Whether there is a screen to send to at all.
    virtual bool hasScreen() const = 0;
    // Puts changed of page on the screen; whole: all of the screen, whatever changed
    // says. False when it could not (a surface was lost): the next present then sends
    // everything.
    virtual bool send(const Image& page, const ChangedArea& changed, bool whole) = 0;

private:
    void show();

    std::unique_ptr<Image> primary_;
    std::unique_ptr<Image> back_;
    std::unique_ptr<ShownPicture> shown_;  // what the screen shows, at page size
    std::unique_ptr<Image> instead_;       // shown in place of the pages (a message box)
    bool whole_ = true;                    // the next present sends the whole screen
    std::uint64_t presents_ = 0;
};

}  // namespace platform
