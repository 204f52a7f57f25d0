// SPDX-License-Identifier: GPL-3.0-or-later
// The site on the open internet: clients that hold connections, flood headers, ask
// for thousands of byte ranges or pipeline requests, a second copy on the same port,
// and a stop while all that goes on. Each bound is checked by counts and order.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "http_client.h"
#include "screens/internet_code.h"
#include "site_process.h"
#include "slow_clients.h"

using namespace site_tests;

namespace {

constexpr long MemoryBoundKiB = 64 * 1024;

std::string validForm(const std::string& name, int score) {
    return formBody(name, std::to_string(score), std::to_string(internetCodeWith(score, 0)));
}

std::string postRequest(const std::string& body, const std::string& connection = "keep-alive") {
    return "POST /scores HTTP/1.1\r\nHost: x\r\nConnection: " + connection +
           "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

std::string chunkedPost(const std::string& body) {
    char size[16];
    std::snprintf(size, sizeof size, "%zx", body.size());
    return "POST /scores HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Type: "
           "application/x-www-form-urlencoded\r\nTransfer-Encoding: chunked\r\n\r\n" +
           std::string(size) + "\r\n" + body + "\r\n0\r\n\r\n";
}

TEST(SiteUnderAttack, AThousandSlowConnectionsLeaveOtherVisitorsAnswered) {
    SiteProcess site;
    ASSERT_NE(site.port(), 0) << site.log();
    // 127.0.0.2 to 127.0.0.101, ten each: under the limit one address may hold.
    SlowClients slow(site.port(), 1000, 10);
    ASSERT_EQ(slow.connected(), 1000);
    for (const char* visitor : {"127.0.9.1", "127.0.9.2", "127.0.9.3"}) {
        EXPECT_EQ(get(site.port(), "/", visitor).status, 200) << visitor;
        EXPECT_EQ(postForm(site.port(), validForm("BESUCH", 960 + visitor[8]), visitor).status, 201) << visitor;
    }
    // The site held every slow connection while it served the others.
    EXPECT_EQ(slow.stillOpen(), 1000);
    EXPECT_LT(site.peakMemoryKiB(), MemoryBoundKiB);
    EXPECT_EQ(site.storedCount(), 3);
}

TEST(SiteUnderAttack, OneAddressHoldsOnlySoManyConnections) {
    SiteProcess site;
    ASSERT_NE(site.port(), 0) << site.log();
    SlowClients slow(site.port(), 32, 32, 0x7F000202);  // all from 127.0.2.2
    ASSERT_EQ(slow.connected(), 32);
    // Answered after the 32 were connected, so the site has taken them all in by then.
    EXPECT_EQ(get(site.port(), "/", "127.0.2.3").status, 200);
    EXPECT_EQ(get(site.port(), "/", "127.0.2.2").status, 0);  // closed unanswered
    EXPECT_EQ(slow.stillOpen(), 32);
    // A flood of refused connections leaves the log readable: a few lines, not one each.
    for (int i = 0; i < 300; ++i) get(site.port(), "/", "127.0.2.2");
    EXPECT_EQ(get(site.port(), "/", "127.0.2.3").status, 200);
    EXPECT_EQ(site.stop(), 0);
    const std::string log = site.log();
    int refusals = 0;
    for (std::size_t at = log.find("connection limit"); at != std::string::npos; at = log.find("connection limit", at + 1))
        ++refusals;
    EXPECT_GE(refusals, 1) << log;
    EXPECT_LT(refusals, 100) << log;
}

TEST(SiteUnderAttack, BehindAProxyOneAddressMayHoldAnyNumberOfConnections) {
    // Every player's connection comes from the proxy's address there.
    SiteProcess site({"--behind-proxy"});
    ASSERT_NE(site.port(), 0) << site.log();
    SlowClients slow(site.port(), 100, 100, 0x7F000001);  // all from 127.0.0.1
    ASSERT_EQ(slow.connected(), 100);
    EXPECT_EQ(get(site.port(), "/", "127.0.0.1").status, 200);
    EXPECT_EQ(slow.stillOpen(), 100);
}

TEST(SiteUnderAttack, AMillionHeadersOrThousandsOfRangesAreRefusedOrAnsweredPlainly) {
    SiteProcess site;
    ASSERT_NE(site.port(), 0) << site.log();
    const HttpReply plain = get(site.port(), "/");
    ASSERT_EQ(plain.status, 200);

    std::string flood = "GET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n";
    for (int i = 0; i < 1000000; ++i) flood += "X-" + std::to_string(i) + ": v\r\n";
    flood += "\r\n";
    EXPECT_NE(sendRaw(site.port(), flood, "127.0.3.1").status, 200);  // refused, or the line cut

    std::string ranges = "bytes=0-0";
    for (int i = 1; i < 2700; ++i) ranges += "," + std::to_string(i) + "-" + std::to_string(i);
    struct Case {
        const char* what;
        std::string range;
    };
    const Case cases[] = {{"2,700 ranges", ranges}, {"two ranges", "bytes=0-10,20-30"}, {"one range", "bytes=5-9"}};
    for (const Case& c : cases) {
        const HttpReply reply = sendRaw(
            site.port(), "GET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\nRange: " + c.range + "\r\n\r\n", "127.0.3.2");
        // A generated page goes out whole, or the request is refused: never in parts.
        EXPECT_NE(reply.status, 206) << c.what;
        if (reply.status == 200) {
            EXPECT_EQ(reply.body, plain.body) << c.what;
        }
        EXPECT_EQ(reply.headers.find("multipart/byteranges"), std::string::npos) << c.what;
    }
    EXPECT_LT(site.peakMemoryKiB(), MemoryBoundKiB);
    EXPECT_EQ(get(site.port(), "/", "127.0.3.3").status, 200);
}

TEST(SiteUnderAttack, ASecondCopyOnTheSamePortStopsWithAClearMessage) {
    SiteProcess first;
    ASSERT_NE(first.port(), 0) << first.log();
    const std::string address = "127.0.0.1:" + std::to_string(first.port());
    SiteProcess second({"--listen", address});
    EXPECT_EQ(second.port(), 0) << second.log();
    EXPECT_EQ(second.waitForExit(std::chrono::seconds(10)), 1) << second.log();  // -1: it kept running
    EXPECT_NE(second.log().find("cannot listen on " + address + ": Address already in use"), std::string::npos)
        << second.log();
    // Every visitor still reaches the first copy.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(get(first.port(), "/").status, 200) << i;
}

TEST(SiteUnderAttack, SigtermEndsItDespiteSlowClientsAndFinishesTheRequestUnderWay) {
    SiteProcess site;
    ASSERT_NE(site.port(), 0) << site.log();
    SlowClients slow(site.port(), 200, 10);
    ASSERT_EQ(slow.connected(), 200);

    // A submission whose headers the site has taken (it says so with 100 Continue)
    // and whose body comes only after the stop signal.
    const std::string body = validForm("LETZTER", 2843);
    KeptConnection submission(site.port());
    const HttpReply goOn = submission.exchange(
        "POST /scores HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\nContent-Type: "
        "application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n");
    ASSERT_EQ(goOn.status, 100) << goOn.headers;
    kill(site.pid(), SIGTERM);
    const HttpReply answer = submission.exchange(body);
    EXPECT_EQ(answer.status, 201) << answer.headers;
    EXPECT_EQ(site.stop(std::chrono::seconds(5)), 0) << site.log();  // -1: still running after 5 s
    EXPECT_EQ(site.storedCount(), 1);
    EXPECT_NE(site.log().find(" POST /scores 201 "), std::string::npos) << site.log();
}

TEST(SiteUnderAttack, KeptConnectionsAnswerFasterThanFreshOnes) {
    SiteProcess site;
    ASSERT_NE(site.port(), 0) << site.log();
    constexpr int Requests = 200;
    const std::string request = "GET /scores.json HTTP/1.1\r\nHost: x\r\n\r\n";
    using Clock = std::chrono::steady_clock;
    const auto keptStart = Clock::now();
    KeptConnection kept(site.port());
    for (int i = 0; i < Requests; ++i) ASSERT_EQ(kept.exchange(request).status, 200) << i;
    const auto keptTime = Clock::now() - keptStart;
    const auto freshStart = Clock::now();
    for (int i = 0; i < Requests; ++i) ASSERT_EQ(get(site.port(), "/scores.json").status, 200) << i;
    const auto freshTime = Clock::now() - freshStart;
    // An answer held back for the client's delayed acknowledgement costs tens of
    // milliseconds per request on a kept connection (about 40 times a fresh one); a
    // fresh one is closed at once. Without the stall the two are close, and on a
    // loaded or sanitized build either may win by a little, so the margin is wide.
    EXPECT_LT(keptTime, 4 * freshTime) << "kept " << std::chrono::duration<double, std::milli>(keptTime).count()
                                   << " ms, fresh " << std::chrono::duration<double, std::milli>(freshTime).count()
                                   << " ms";
}

TEST(SiteUnderAttack, PipelinedRequestsAreEachAnsweredInOrder) {
    SiteProcess site;
    ASSERT_NE(site.port(), 0) << site.log();
    const std::string answers =
        sendRawReadAll(site.port(), "GET /scores.json HTTP/1.1\r\nHost: x\r\n\r\n" +
                                        postRequest(validForm("ROHR", 960)) + postRequest(validForm("ROHR", 960)) +
                                        "GET /scores.json HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    std::vector<int> statuses;
    for (std::size_t at = answers.find("HTTP/1.1 "); at != std::string::npos; at = answers.find("HTTP/1.1 ", at + 1))
        statuses.push_back(std::atoi(answers.c_str() + at + 9));
    EXPECT_EQ(statuses, (std::vector<int>{200, 201, 409, 200})) << answers;
    EXPECT_NE(answers.find("\"name\":\"ROHR\""), std::string::npos);  // the last list holds the entry
    EXPECT_EQ(site.storedCount(), 1);
}

TEST(SiteUnderAttack, AChunkedBodyIsBoundedLikeAnyOther) {
    SiteProcess site;
    ASSERT_NE(site.port(), 0) << site.log();
    const std::string valid = validForm("STUECK", 960);
    struct Case {
        const char* what;
        std::string body;
        int status;
    };
    const Case cases[] = {
        {"a form in chunks", valid, 201},
        {"just past the limit", validForm("STUECK", 961) + "&x=" + std::string(2048, 'A'), 413},
        {"three kilobytes", validForm("STUECK", 962) + "&x=" + std::string(3000, 'A'), 413},
    };
    int source = 0;
    for (const Case& c : cases) {
        const HttpReply reply = sendRaw(site.port(), chunkedPost(c.body), "127.0.4." + std::to_string(++source));
        EXPECT_EQ(reply.status, c.status) << c.what;
    }
    EXPECT_EQ(site.storedCount(), 1);
}

}  // namespace
