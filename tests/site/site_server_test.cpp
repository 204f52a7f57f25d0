// SPDX-License-Identifier: GPL-3.0-or-later
// The site as a player and a hostile client meet it: started on a free loopback
// port, every outcome of the form, the list after them, and input meant to break it.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <nlohmann/json.hpp>

#include "http_client.h"
#include "screens/highscore_table.h"
#include "screens/internet_code.h"
#include "site_process.h"

using namespace site_tests;

namespace {

// Starts a site process and talks to it over loopback HTTP, then checks the status and text of the
// replies against the JSON list, the stored row count and the log. The fixture's submit() sends
// each form from a fresh address; tests about the per-address limit name their addresses
// themselves. Tests that need a command-line option start their own SiteProcess, because the
// fixture's runs without any. Codes are computed for a score, and the addend picks another code
// valid for the same score. A log is read after stop(), so that the lines written at the end are
// in it.
std::string codeFor(int score, int addend = 0) { return std::to_string(internetCodeWith(score, addend)); }

// googletest builds a new fixture object for each test, so each one has its own process and empty
// database, and the address counter starts again. That is why tests can expect rank 1 or exact row
// counts.
class Site : public ::testing::Test {
protected:
    // The check sits here and not in a constructor because ASSERT macros need a function returning
    // void, and a fatal failure in SetUp keeps the test body from running against port 0.
    void SetUp() override { ASSERT_NE(site.port(), 0) << site.log(); }

    // Each submission from its own address, so the per-address limit stays out of the way.
    HttpReply submit(const std::string& body) { return postForm(site.port(), body, nextAddress()); }
    HttpReply submit(const std::string& name, int score, const std::string& code) {
        return submit(formBody(name, std::to_string(score), code));
    }
    std::string nextAddress() { return "127.0.1." + std::to_string(++addresses); }

    // Parsing runs with exceptions off: a body that is not JSON gives a discarded value, which
    // fails the caller's size check instead of throwing out of the test.
    nlohmann::json list() {
        const HttpReply reply = get(site.port(), "/scores.json");
        EXPECT_EQ(reply.status, 200);
        return nlohmann::json::parse(reply.body, nullptr, false);
    }

    SiteProcess site;
    int addresses = 0;
};

// The rows build on each other and must run in this order. ANNA has to be stored before the
// repeated entry can meet a 409, and the places named in the answers count the entries accepted so
// far.
TEST_F(Site, EveryOutcomeHasItsStatusAndGermanAnswer) {
    struct Case {
        const char* what;
        std::string body;
        int status;
        const char* answer;
    };
    // A code that is well formed but belongs to another score (2844 for 2843) gives 422, while
    // input that breaks the form's own rules gives 400. The second ANNA differs from the first in
    // its code alone, so it counts as a new entry and lands behind the first. One literal is split
    // after \xB6 because the following "c" would otherwise be read as part of the hex escape.
    const Case cases[] = {
        {"accepted", formBody("ANNA", "2843", codeFor(2843)), 201, "ANNA steht jetzt mit 2843 Punkten auf Platz 1"},
        {"small letters, trailing blanks", formBody("bert   ", "960", codeFor(960, 3)), 201,
         "BERT steht jetzt mit 960 Punkten auf Platz 2"},
        {"the same entry again", formBody("ANNA", "2843", codeFor(2843)), 409, "Schon eingetragen"},
        {"same name and score, another code", formBody("ANNA", "2843", codeFor(2843, 1)), 201, "auf Platz 2"},
        {"wrong code", formBody("CARL", "2843", codeFor(2844)), 422, "Der Code passt nicht"},
        {"code not five digits", formBody("CARL", "2843", "1234"), 400, "f\xC3\xBCnf Ziffern"},
        {"score out of reach", formBody("CARL", "45183", codeFor(45183)), 400, "von 1 bis 45182"},
        {"score zero", formBody("CARL", "0", codeFor(0)), 400, "von 1 bis 45182"},
        {"negative score", formBody("CARL", "-40", codeFor(-40)), 400, "ganze Zahl"},
        {"empty name", formBody("   ", "960", codeFor(960)), 400, "Bitte gib einen Namen ein."},
        {"name of 28", formBody(std::string(28, 'X'), "960", codeFor(960)), 400, "h\xC3\xB6" "chstens 27 Zeichen"},
        {"umlaut in the name", formBody("J\xC3\x96RG", "960", codeFor(960)), 400, "nur die Zeichen"},
        {"field missing", "name=CARL&score=960", 400, "nicht lesbar"},
    };
    // Thirteen posts from one address would run into the limit of five; submit() gives each its
    // own. The checks are EXPECTs, so a failing row does not hide the later ones.
    for (const Case& c : cases) {
        const HttpReply reply = submit(c.body);
        EXPECT_EQ(reply.status, c.status) << c.what;
        EXPECT_TRUE(reply.has(c.answer)) << c.what << "\n" << reply.body;
        EXPECT_TRUE(reply.headers.find("text/html; charset=utf-8") != std::string::npos) << c.what;
    }

    // The list holds what was accepted, best first; equal scores in the order entered.
    const nlohmann::json scores = list();
    // This one is an ASSERT because the lines below index the array, and reading a const JSON
    // array past its end is undefined.
    ASSERT_EQ(scores.size(), 3u) << scores.dump();
    EXPECT_EQ(scores[0]["name"], "ANNA");
    EXPECT_EQ(scores[0]["score"], 2843);
    EXPECT_EQ(scores[1]["name"], "ANNA");
    EXPECT_EQ(scores[2]["name"], "BERT");
    // BERT was told place 2 when entered. The second ANNA with 2843 points then went in ahead of
    // 960, so the rank has moved to 3: it follows the current order, not the one at the time of
    // entry.
    EXPECT_EQ(scores[2]["rank"], 3);
    // Only the length is checked, since the value depends on the day of the run.
    EXPECT_EQ(scores[2]["date"].get<std::string>().size(), 10u);
    EXPECT_EQ(site.storedCount(), 3);

    const HttpReply page = get(site.port(), "/");
    EXPECT_EQ(page.status, 200);
    EXPECT_TRUE(page.has("<td>BERT</td><td class=\"number\">960</td>")) << page.body;
    EXPECT_TRUE(page.has("Die besten 100"));
    EXPECT_TRUE(page.has("3 Eintr\xC3\xA4ge insgesamt"));
}

TEST_F(Site, ARefusedEntryFillsTheFormInAgainEscaped) {
    // The code belongs to score 1, not 2843, so the 422 comes from the code and the name itself
    // has passed the character check.
    const HttpReply reply = submit(formBody("<B>\"X\"&'", "2843", codeFor(1)));
    EXPECT_EQ(reply.status, 422);
    // The name carries the five characters that matter in HTML: < > " & and '. A bare quote would
    // end the value attribute early and let the rest of the name become markup.
    EXPECT_TRUE(reply.has("value=\"&lt;B&gt;&quot;X&quot;&amp;&#39;\"")) << reply.body;
    EXPECT_TRUE(reply.has("value=\"2843\""));
}

TEST_F(Site, NamesWithHtmlAndSqlAreStoredAsTextAndShownEscaped) {
    // The names are in capitals because the site turns small letters into capitals, and the JSON
    // is compared with them literally below. Each also stays within the 27 characters a name may
    // have; the longest has 25.
    const std::string hostile[] = {"<SCRIPT>ALERT(1)</SCRIPT>", "'); DROP TABLE SCORES;--", "\" OR \"1\"=\"1",
                                   "A&B<I>"};
    // The scores run from 101 to 104 in the order of the names, so the first name ends up last in
    // a list sorted best first, at index 3.
    int score = 100;
    for (const std::string& name : hostile) {
        ++score;
        const HttpReply reply = submit(name, score, codeFor(score));
        EXPECT_EQ(reply.status, 201) << name << "\n" << reply.body;
        // The answer to a submission repeats the name, so it needs the same escaping as the list.
        EXPECT_EQ(reply.body.find("<SCRIPT>"), std::string::npos) << name;
    }
    const HttpReply page = get(site.port(), "/");
    EXPECT_EQ(page.body.find("<SCRIPT>"), std::string::npos);
    EXPECT_EQ(page.body.find("<I>"), std::string::npos);
    EXPECT_TRUE(page.has("&lt;SCRIPT&gt;ALERT(1)&lt;/SCRIPT&gt;"));
    EXPECT_TRUE(page.has("&#39;); DROP TABLE SCORES;--"));
    const nlohmann::json scores = list();
    ASSERT_EQ(scores.size(), 4u);
    EXPECT_EQ(scores[3]["name"], hostile[0]);  // the JSON holds the name as it was entered
    // The count is read from the scores table itself, so it also shows that the name with DROP
    // TABLE was bound as text and not run.
    EXPECT_EQ(site.storedCount(), 4);
}

TEST_F(Site, HostileRequestsStoreNothingAndTheSiteGoesOnAnswering) {
    // Score and code match, so a refusal below is owed to what the row adds or breaks and not to
    // the entry. The rows using substr(8) rely on the body beginning with "name=EVE", which is
    // eight characters long.
    const std::string valid = formBody("EVE", "960", codeFor(960));
    // Content-Length is taken from the body as given, so these rows are correctly framed and the
    // fault lies in the content or its type.
    auto form = [](const std::string& body, const std::string& type = "application/x-www-form-urlencoded") {
        return "POST /scores HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Type: " + type +
               "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    };
    struct Case {
        const char* what;
        std::string request;
        int status;
    };
    // The limit is approached in three ways: by bytes sent, by a declared length with only a small
    // body behind it, and by chunks, where no length is declared and the bytes must be counted as
    // they arrive. The chunk size is hexadecimal: 4000 stands for the 0x4000 = 16384 letters that
    // follow.
    const Case cases[] = {
        {"a body over the limit", form(valid + "&x=" + std::string(100000, 'A')), 413},
        {"a length far beyond any body",
         "POST /scores HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Type: "
         "application/x-www-form-urlencoded\r\nContent-Length: 99999999999\r\n\r\n" + valid,
         413},
        {"a chunked body over the limit",
         "POST /scores HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Type: "
         "application/x-www-form-urlencoded\r\nTransfer-Encoding: chunked\r\n\r\n4000\r\n" +
             std::string(0x4000, 'A') + "\r\n0\r\n\r\n",
         413},
        {"a broken escape", form("name=E%ZZ&score=960&code=" + codeFor(960)), 400},
        {"a cut escape", form("name=E%4"), 400},
        {"a zero byte in the name", form("name=EVE%00" + valid.substr(8)), 400},
        {"invalid UTF-8", form("name=%FFVE" + valid.substr(8)), 400},
        {"a field twice", form(valid + "&name=BOB"), 400},
        {"not a form", form("{}", "application/json"), 415},
        {"the form as a query", "POST /scores?" + valid + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
                                "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 0\r\n\r\n", 400},
        {"PUT", "PUT /scores HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Length: 0\r\n\r\n", 405},
        {"DELETE", "DELETE /scores HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", 405},
        {"GET of the submission", "GET /scores?" + valid + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", 405},
        {"POST to the list", "POST / HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Length: 0\r\n\r\n", 405},
        {"an unknown page", "GET /admin HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", 404},
        {"a path that climbs", "GET /../../etc/passwd HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", 404},
        {"an unknown method", "BREW / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", 400},
        {"no request line, only rubbish", "\r\n\r\nnot a request\r\n\r\n", 0},
        {"a header without end", "GET / HTTP/1.1\r\nHost: " + std::string(20000, 'h') + "\r\n\r\n", 0},
    };
    for (const Case& c : cases) {
        // A fresh address per row keeps the limit from answering 429 in place of the status under
        // test.
        const HttpReply reply = sendRaw(site.port(), c.request, nextAddress());
        // Zero is a marker in the table, not an expected status: for input that is hardly HTTP, an
        // error reply and a closed connection are both accepted.
        if (c.status == 0) {
            EXPECT_NE(reply.status, 200) << c.what;  // refused or dropped, never served
        } else {
            EXPECT_EQ(reply.status, c.status) << c.what << "\n" << reply.headers;
        }
        // Asking after every row names the request that brought the site down, rather than leaving
        // a later one to fail in its place.
        EXPECT_EQ(get(site.port(), "/").status, 200) << "after " << c.what;
    }
    EXPECT_EQ(site.storedCount(), 0);
    EXPECT_EQ(list().size(), 0u);
    const HttpReply put = sendRaw(site.port(), "PUT /scores HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_NE(put.headers.find("Allow: POST"), std::string::npos) << put.headers;
}

TEST_F(Site, AFewSubmissionsAMinuteFromOneAddress) {
    // Only the first of the five is a valid entry: the score stays 960 while the codes belong to
    // 960 up to 964. The other four are refused for their code and still count as tries.
    for (int i = 0; i < 5; ++i) {
        const HttpReply reply = postForm(site.port(), formBody("OFT", "960", codeFor(960 + i)), "127.0.2.1");
        EXPECT_NE(reply.status, 429) << i;
    }
    // This entry is valid in itself, so the address alone is the reason for the 429. The same body
    // gets 201 from the next address below; had it been stored here, that answer would be 409.
    const HttpReply sixth = postForm(site.port(), formBody("OFT", "961", codeFor(961)), "127.0.2.1");
    EXPECT_EQ(sixth.status, 429);
    EXPECT_TRUE(sixth.has("Bitte warte eine Minute."));
    EXPECT_TRUE(sixth.headers.find("Retry-After: 60") != std::string::npos);
    EXPECT_EQ(postForm(site.port(), formBody("OFT", "961", codeFor(961)), "127.0.2.2").status, 201);
    EXPECT_EQ(get(site.port(), "/", "127.0.2.1").status, 200);  // reading is never limited
    EXPECT_EQ(site.storedCount(), 2);  // 960 with its one valid code, and 961
}

TEST_F(Site, AFormPostedFromAnotherSitesPageIsRefused) {
    struct Case {
        const char* what;
        const char* headers;  // what the browser adds to the post
        int status;
    };
    const Case cases[] = {
        {"no browser at all", "", 201},
        {"the site's own form", "Sec-Fetch-Site: same-origin\r\nOrigin: http://x\r\n", 201},
        {"an address typed in", "Sec-Fetch-Site: none\r\n", 201},
        {"an older browser on the site's own form", "Origin: http://X\r\n", 201},
        {"another site", "Sec-Fetch-Site: cross-site\r\nOrigin: https://elsewhere.example\r\n", 403},
        {"a neighbour under the same domain", "Sec-Fetch-Site: same-site\r\nOrigin: http://x\r\n", 403},
        {"an older browser on another site", "Origin: https://elsewhere.example\r\n", 403},
        {"an older browser, the origin hidden", "Origin: null\r\n", 403},
        {"a name that only begins like the site's", "Origin: http://x.elsewhere.example\r\n", 403},
    };
    // A new score per row keeps the entries distinct, so none is answered 409 as a repeat.
    int score = 500;
    int taken = 0;
    for (const Case& c : cases) {
        ++score;
        const std::string body = formBody("GAST", std::to_string(score), codeFor(score));
        // The request is written out by hand for its extra headers. Each of them brings its own
        // line end, so a row without any adds nothing; a blank line at that point would end the
        // header block early.
        const HttpReply reply = sendRaw(site.port(),
                                        "POST /scores HTTP/1.1\r\nHost: x\r\nConnection: close\r\n" + std::string(c.headers) +
                                            "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                                            std::to_string(body.size()) + "\r\n\r\n" + body,
                                        "127.0.5.1");
        EXPECT_EQ(reply.status, c.status) << c.what;
        if (c.status == 403) {
            EXPECT_TRUE(reply.has("Eintragen geht nur mit dem Formular dieser Seite.")) << c.what;
        }
        taken += c.status == 201;
    }
    EXPECT_EQ(site.storedCount(), taken);
    // The refused posts used up none of the address's five tries.
    EXPECT_EQ(postForm(site.port(), formBody("GAST", "960", codeFor(960)), "127.0.5.1").status, 201);
}

TEST_F(Site, LogsOneLinePerRequestAndStopsCleanlyOnSigterm) {
    get(site.port(), "/");
    get(site.port(), "/eintragen");
    submit("LOG", 960, codeFor(960));
    // The path holds the three characters %0A and a raw byte 1. In the log the percent sign
    // becomes %25 and the byte %01, giving /a%250Ab%01, so a path that was already escaped can be
    // told from a raw control byte.
    sendRaw(site.port(), "GET /a%0Ab\x01 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(site.stop(), 0);
    const std::string log = site.log();
    EXPECT_NE(log.find(" 127.0.0.1 GET / 200 "), std::string::npos) << log;
    EXPECT_NE(log.find(" 127.0.0.1 GET /eintragen 200 "), std::string::npos) << log;
    EXPECT_NE(log.find(" POST /scores 201 "), std::string::npos) << log;
    EXPECT_NE(log.find(" GET /a%250Ab%01 404 "), std::string::npos) << log;  // no line can be forged
    EXPECT_NE(log.find("knoddel-site: stopped"), std::string::npos) << log;
    // The exact count catches stray output as well as a request logged twice or split over two
    // lines.
    int lines = 0;
    for (char c : log) lines += c == '\n';
    EXPECT_EQ(lines, 6) << log;  // listening, four requests, stopped
}

TEST_F(Site, StopsWhileABrowserKeepsItsConnectionOpen) {
    const int connection = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(site.port()));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(connection, reinterpret_cast<const sockaddr*>(&to), sizeof to), 0);
    // Without "Connection: close" an HTTP/1.1 connection stays open after the reply, which is the
    // state this test needs when the signal comes.
    const std::string request = "GET / HTTP/1.1\r\nHost: x\r\n\r\n";  // keep-alive
    ASSERT_EQ(send(connection, request.data(), request.size(), 0), ssize_t(request.size()));
    char answer[64] = {};
    // Waiting for the reply makes sure the site has taken the connection before it is stopped. One
    // byte of the zeroed buffer is left unread, so the text is always terminated.
    ASSERT_GT(recv(connection, answer, sizeof answer - 1, 0), 0);
    EXPECT_EQ(std::string(answer).rfind("HTTP/1.1 200", 0), 0u);
    // The socket is closed only after this; closing it first would let the site end without having
    // to drop an idle client.
    EXPECT_EQ(site.stop(), 0) << site.log();  // -1: it had to be killed
    close(connection);
}

TEST(SiteBehindProxy, CountsEachForwardedAddressOnItsOwn) {
    SiteProcess site({"--behind-proxy"});
    ASSERT_NE(site.port(), 0) << site.log();
    auto postFrom = [&](const std::string& forwarded, int score) {
        const std::string body = formBody("PROXY", std::to_string(score), codeFor(score));
        return sendRaw(site.port(),
                       "POST /scores HTTP/1.1\r\nHost: x\r\nConnection: close\r\nX-Forwarded-For: " + forwarded +
                           "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                           std::to_string(body.size()) + "\r\n\r\n" + body);
    };
    // A client's own X-Forwarded-For comes first; the proxy's last word counts.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(postFrom("6.6.6." + std::to_string(i) + ", 203.0.113.7", 200 + i).status, 201);
    // The five posts before named different first addresses but the same last one, so this is the
    // sixth for 203.0.113.7. Had the first address been counted, each would have had a fresh
    // allowance and this would be 201.
    EXPECT_EQ(postFrom("203.0.113.7", 300).status, 429);
    EXPECT_EQ(postFrom("203.0.113.8", 301).status, 201);
    site.stop();
    // The log names the forwarded client too; the connection itself comes from loopback.
    EXPECT_NE(site.log().find(" 203.0.113.8 POST /scores 201"), std::string::npos) << site.log();
}

TEST(SiteBehindProxy, CountsAnIpv6ClientByItsNetwork) {
    SiteProcess site({"--behind-proxy"});
    ASSERT_NE(site.port(), 0) << site.log();
    auto postFrom = [&](const std::string& forwarded, int score) {
        const std::string body = formBody("NETZ", std::to_string(score), codeFor(score));
        return sendRaw(site.port(),
                       "POST /scores HTTP/1.1\r\nHost: x\r\nConnection: close\r\nX-Forwarded-For: " + forwarded +
                           "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                           std::to_string(body.size()) + "\r\n\r\n" + body);
    };
    // One household's /64 holds as many addresses as it likes; together they get five.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(postFrom("2001:db8:7:7::" + std::to_string(i + 1), 400 + i).status, 201) << i;
    // A /64 covers the first four groups, here 2001:db8:7:7. This address differs only from the
    // fifth group on and so shares the used-up allowance; the next one differs in the fourth group
    // and starts afresh.
    EXPECT_EQ(postFrom("2001:db8:7:7:abcd::1", 410).status, 429);
    EXPECT_EQ(postFrom("2001:db8:7:8::1", 411).status, 201);
    EXPECT_EQ(site.storedCount(), 6);
}

// Every address a page links to, from href="..." and action="...".
std::vector<std::string> linksIn(const std::string& page) {
    // The result lists all href values first and then all action values, not the order on the
    // page. Callers comparing the whole list depend on that.
    std::vector<std::string> links;
    for (const char* attribute : {"href=\"", "action=\""}) {
        for (std::size_t at = page.find(attribute); at != std::string::npos; at = page.find(attribute, at + 1)) {
            const std::size_t start = at + std::strlen(attribute);
            // The value runs up to the next quote: href="/knoddel.css" yields /knoddel.css. It is
            // returned as written, with no HTML unescaping.
            links.push_back(page.substr(start, page.find('"', start) - start));
        }
    }
    return links;
}

TEST(SiteUnderAPath, ServesAndLinksUnderThePathOfTheAddressTheGameShows) {
    // The path of the address the game prints: knoddel.example.org/highscore.
    const std::string shown = HighscoreWebAddress;
    // This takes everything from the first slash, so it needs an address without a scheme; with
    // one, the cut would fall at the slashes after the colon, and the ASSERT below would stop the
    // test.
    const std::string base = shown.substr(shown.find('/'));
    ASSERT_EQ(base, "/highscore");
    SiteProcess site({"--base-path", base});
    ASSERT_NE(site.port(), 0) << site.log();
    EXPECT_EQ(postForm(site.port(), formBody("PFAD", "960", codeFor(960))).status, 404);  // POST /scores
    const std::string body = formBody("PFAD", "960", codeFor(960));
    // Written out by hand because postForm takes no path. It sends the same body as the 404 above,
    // so the 201 also shows that nothing was stored there.
    const HttpReply taken = sendRaw(site.port(), "POST " + base + "/scores HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
                                                 "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                                                     std::to_string(body.size()) + "\r\n\r\n" + body);
    EXPECT_EQ(taken.status, 201);
    struct Case {
        std::string path;
        int status;
        const char* shows;
    };
    // The rows with "x" appended check that the path ends at a segment border: /highscorex begins
    // with /highscore but lies outside it.
    const Case cases[] = {
        {base, 200, "<td>PFAD</td>"},
        {base + "/", 200, "<td>PFAD</td>"},
        {base + "/eintragen", 200, "Highscore eintragen"},
        {base + "/knoddel.css", 200, "body"},
        {base + "/scores.json", 200, "\"PFAD\""},
        {base + "/nichts", 404, "Diese Seite gibt es hier nicht."},
        {"/", 404, "Diese Seite gibt es hier nicht."},
        {"/eintragen", 404, ""},
        {"/scores.json", 404, ""},
        {base + "x", 404, ""},
        {base + "x/eintragen", 404, ""},
    };
    for (const Case& c : cases) {
        const HttpReply reply = get(site.port(), c.path);
        EXPECT_EQ(reply.status, c.status) << c.path;
        EXPECT_TRUE(reply.has(c.shows)) << c.path;
    }
    // Every page links under the path: the list, the form, an answer, an error page.
    for (const HttpReply& page : {get(site.port(), base), get(site.port(), base + "/eintragen"), taken,
                                  get(site.port(), base + "/nichts")}) {
        const std::vector<std::string> links = linksIn(page.body);
        EXPECT_GE(links.size(), 4u) << page.body;  // the logo, the stylesheet, the two in the navigation
        // rfind with position 0 tests for a prefix. The slash belongs to it, so a link from the
        // root such as /scores fails, and so would /highscorex.
        for (const std::string& link : links) EXPECT_EQ(link.rfind(base + "/", 0), 0u) << link;
    }
    EXPECT_TRUE(get(site.port(), base + "/eintragen").has("action=\"" + base + "/scores\""));
}

TEST(SiteUnderAPath, WithoutOneTheSiteLinksFromTheRoot) {
    SiteProcess site;
    ASSERT_NE(site.port(), 0) << site.log();
    const std::vector<std::string> links = linksIn(get(site.port(), "/eintragen").body);
    // The four href values come first and the form's action last, as linksIn gathers them. "/"
    // appears twice, for the logo and the navigation.
    EXPECT_EQ(links, (std::vector<std::string>{"/knoddel.css", "/", "/", "/eintragen", "/scores"}));
}

}  // namespace
