// SPDX-License-Identifier: GPL-3.0-or-later
// A real browser (headless chromium) loads the list and the form, and its
// screenshots show the pages in the game's look. The pictures land in
// build/site-screenshots/; docs/site.md shows them.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "http_client.h"
#include "screens/internet_code.h"
#include "site_process.h"

using namespace site_tests;

namespace {

// Starts the site and lets headless chromium load its pages, once as pictures and once as the
// page's final HTML. The first test stores four entries, takes a picture of the list and of the
// form, and counts pixels close to three colours instead of comparing with a stored picture. The
// second opens a page from outside the site whose form submits itself, and checks that the entry
// is refused and not stored. Both stop the site before they search its log for the expected
// requests.
constexpr int Width = 800;
constexpr int Height = 720;

struct Rgb {
    int r, g, b;
};
constexpr Rgb PanelColour{0x1b, 0x27, 0x46};  // the top of the dark panel
constexpr Rgb HeadingYellow{0xfb, 0xc0, 0x2d};
constexpr Rgb PageWhite{0xff, 0xff, 0xff};

// The differences of the three channels are added up. For the panel colour 27,39,70 a pixel of
// 35,47,78 is 8 + 8 + 8 = 24 away and still counts; one step more does not.
bool near(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) <= 24; }

struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;
    int count(Rgb colour) const {
        int n = 0;
        for (const Rgb& pixel : pixels) n += near(pixel, colour);
        return n;
    }
};

// A file that cannot be loaded, converted or locked gives an empty Screenshot, so the caller's
// check of the width fails.
Screenshot load(const std::filesystem::path& path) {
    Screenshot shot;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    // Whatever format the picture has, this brings it to 32 bits a pixel with red, green and blue
    // from the higher bits down, which the shifts below rely on.
    SDL_Surface* rgb = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0) : nullptr;
    if (rgb && SDL_LockSurface(rgb) == 0) {
        shot.width = rgb->w;
        shot.height = rgb->h;
        for (int y = 0; y < rgb->h; ++y) {
            // Rows lie pitch bytes apart, which may be more than the width needs, so the step to
            // row y is made in bytes before the cast to pixels.
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(rgb->pixels) + y * rgb->pitch);
            for (int x = 0; x < rgb->w; ++x)
                shot.pixels.push_back({int(row[x] >> 16 & 255), int(row[x] >> 8 & 255), int(row[x] & 255)});
        }
        SDL_UnlockSurface(rgb);
    }
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(loaded);
    return shot;
}

// Headless chromium takes a screenshot of url; its profile lives in scratch.
bool screenshot(const std::string& url, const std::filesystem::path& file, const std::filesystem::path& scratch) {
    // The pictures stay in the build folder between runs. An old one left in place would pass the
    // exists check even if chromium wrote nothing.
    std::filesystem::remove(file);
    const std::string command = "timeout 60 chromium --headless=new --no-sandbox --disable-gpu --hide-scrollbars "
                                "--no-first-run --user-data-dir=" + testing_support::shellQuote(scratch.string()) +
                                " --window-size=" + std::to_string(Width) + "," + std::to_string(Height) +
                                " --screenshot=" + testing_support::shellQuote(file.string()) + " " +
                                testing_support::shellQuote(url) + " >/dev/null 2>&1";
    // When the 60 seconds run out, timeout ends with a status other than 0, so a hanging browser
    // counts as a failure.
    return std::system(command.c_str()) == 0 && std::filesystem::exists(file);
}

TEST(SiteInABrowser, TheListAndTheFormShowInTheGamesLook) {
    SiteProcess site;
    ASSERT_NE(site.port(), 0) << site.log();
    // Two of the names hold characters with a meaning in HTML, so the list is pictured with them
    // in it.
    const struct {
        const char* name;
        int score;
    } players[] = {{"KNODDEL", 2843}, {"FRIDA", 2046}, {"<B>OLE</B>", 1523}, {"ANNA & BERT", 960}};
    for (int i = 0; i < 4; ++i) {
        // Entry i takes addend i for its code and an address ending in i + 1, so no two entries
        // share either.
        const std::string code = std::to_string(internetCodeWith(players[i].score, i));
        ASSERT_EQ(postForm(site.port(), formBody(players[i].name, std::to_string(players[i].score), code),
                           "127.0.6." + std::to_string(i + 1))
                      .status,
                  201);
    }

    const std::filesystem::path pictures = std::filesystem::path(KNODDEL_BUILD_DIR) / "site-screenshots";
    std::filesystem::create_directories(pictures);
    testing_support::TempDir scratch;
    const std::string base = "http://127.0.0.1:" + std::to_string(site.port());
    struct Page {
        const char* path;
        const char* file;
        int whiteAtLeast;  // the texts of the page, in white bold type
    };
    for (const Page& page : {Page{"/", "list.png", 1500}, Page{"/eintragen", "form.png", 3000}}) {
        ASSERT_TRUE(screenshot(base + page.path, pictures / page.file, scratch.path()))
            << "chromium could not take " << page.path << " (scripts/setup.sh installs it)";
        const Screenshot shot = load(pictures / page.file);
        ASSERT_EQ(shot.width, Width) << page.file;
        ASSERT_EQ(shot.height, Height) << page.file;
        // The picture has 800 * 720 = 576000 pixels, so the panel must fill more than 11520 of
        // them, a fiftieth. The bounds are low enough to leave room for differences in how type is
        // drawn.
        const int all = Width * Height;
        EXPECT_GT(shot.count(PanelColour), all / 50) << page.file << ": the dark panel";
        EXPECT_GT(shot.count(HeadingYellow), 100) << page.file << ": the yellow headings";
        EXPECT_GT(shot.count(PageWhite), page.whiteAtLeast) << page.file << ": the texts";
    }
    // The browser asked for the page and its stylesheet.
    site.stop();
    EXPECT_NE(site.log().find(" GET /knoddel.css 200 "), std::string::npos) << site.log();
}

// What headless chromium shows after it has loaded url and whatever that page did.
std::string pageAfterLoading(const std::string& url, const std::filesystem::path& scratch) {
    // The time budget lets the page's script run and the page it leads to load before the HTML is
    // written out; 5000 is virtual time in milliseconds, not a real wait.
    const std::string command = "timeout 60 chromium --headless=new --no-sandbox --disable-gpu --no-first-run "
                                "--user-data-dir=" + testing_support::shellQuote(scratch.string()) +
                                " --virtual-time-budget=5000 --dump-dom " + testing_support::shellQuote(url) +
                                " 2>/dev/null";
    std::string shown;
    FILE* pipe = popen(command.c_str(), "r");
    // An empty result makes the caller's search for "Knoddel" fail, so a missing browser cannot
    // pass as a refusal.
    if (pipe == nullptr) return shown;
    char buffer[4096];
    // The buffer has no end mark, so exactly the n bytes read are added; a read of 0 ends the
    // loop.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) shown.append(buffer, n);
    pclose(pipe);
    return shown;
}

TEST(SiteInABrowser, AnotherSitesPageCannotPostInAVisitorsName) {
    SiteProcess site;
    ASSERT_NE(site.port(), 0) << site.log();
    testing_support::TempDir scratch;
    // A page elsewhere that sends the visitor's browser to the form's address with a
    // valid entry the moment it opens.
    const std::filesystem::path elsewhere = scratch.path() / "elsewhere.html";
    // The stream is a temporary that closes at the end of this statement, so the page is complete
    // on disk before chromium opens it. Score and code match, so the refusal cannot come from a
    // wrong code.
    std::ofstream(elsewhere) << "<!DOCTYPE html><html><body><form method=\"post\" action=\"http://127.0.0.1:"
                             << site.port() << "/scores\"><input name=\"name\" value=\"FREMD\">"
                             << "<input name=\"score\" value=\"960\"><input name=\"code\" value=\""
                             << internetCodeWith(960, 0) << "\"></form><script>document.forms[0].submit();</script>"
                             << "</body></html>\n";
    const std::string shown = pageAfterLoading("file://" + elsewhere.string(), scratch.path() / "profile");
    // The page written above does not contain this word, so finding it shows that the browser went
    // on to the site.
    ASSERT_NE(shown.find("Knoddel"), std::string::npos)
        << "chromium did not reach the site (scripts/setup.sh installs it)\n" << shown;
    EXPECT_NE(shown.find("Eintragen geht nur mit dem Formular dieser Seite."), std::string::npos) << shown;
    // The refusal page alone would not prove that nothing was saved, so the stored entries are
    // counted as well.
    EXPECT_EQ(site.storedCount(), 0);
    site.stop();
    EXPECT_NE(site.log().find(" POST /scores 403 "), std::string::npos) << site.log();
}

}  // namespace
