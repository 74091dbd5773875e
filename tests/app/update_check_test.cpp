// The update check: the page reader over pieces, and failures that give 0.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "app/update_check.h"
#include "platform/https_get.h"

namespace {

using namespace dv;

int32_t readPage(const std::string& page, size_t piece = updatePagePiece) {
    UpdatePageReader reader;
    for (size_t at = 0; at < page.size(); at += piece)
        if (!reader.add(std::string_view(page).substr(at, piece))) break;
    return reader.version();
}

const std::string tail = "and more text after it";

TEST(UpdateCheck, PageReader) {
    struct Case {
        std::string after;
        int32_t code;
    };
    for (const Case& c : {Case{"2.3 " + tail, 20300}, Case{"2.2.3 " + tail, 20203}, Case{"2.3.100 " + tail, 0},
                          Case{"2.3.1\" " + tail, 0}, Case{"2.3.1 " + tail, 20301}, Case{"99.99.99 " + tail, 999999},
                          Case{"100.1 " + tail, 0}, Case{"2 " + tail, 0}, Case{".3 " + tail, 0},
                          Case{"99999999999999999999.1 " + tail, 0}}) {
        EXPECT_EQ(readPage("<p data-en=\"UPDATE " + c.after), c.code) << c.after;
    }
    // Fewer than 16 characters after the marker: no answer yet.
    EXPECT_EQ(readPage("data-en=\"UPDATE 2.3 x"), 0);
}

TEST(UpdateCheck, MarkerAcrossPiecesAndTheCap) {
    std::string page(4096 - 10, 'a');
    page += "data-en=\"UPDATE 2.3.1 " + tail;
    EXPECT_EQ(readPage(page), 20301);
    // The version in the next piece after a marker ending a piece.
    std::string split(4096 - 16, 'b');
    split += "data-en=\"UPDATE ";
    split += "2.4 " + tail;
    EXPECT_EQ(readPage(split), 20400);
    // Past the cap the page is not searched.
    std::string late(updatePageLimit - 8, 'c');
    late += "data-en=\"UPDATE 2.5 " + tail;
    UpdatePageReader reader;
    bool more = true;
    for (size_t at = 0; at < late.size() && more; at += updatePagePiece)
        more = reader.add(std::string_view(late).substr(at, updatePagePiece));
    EXPECT_FALSE(more);
    EXPECT_EQ(reader.version(), 0);
}

// A local server on a free port that answers each connection its way.
class LocalServer {
public:
    explicit LocalServer(std::string reply) : answer(std::move(reply)) {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(fd, 4);
        socklen_t len = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        worker = std::thread([this] {
            int c = accept(fd, nullptr, nullptr);
            if (c < 0) return;
            if (!answer.empty()) {
                char buffer[1024];
                static_cast<void>(read(c, buffer, sizeof buffer));
                static_cast<void>(write(c, answer.data(), answer.size()));
            }
            while (!stop.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            close(c);
        });
    }
    ~LocalServer() {
        stop.store(true);
        shutdown(fd, SHUT_RDWR);
        close(fd);
        worker.join();
    }
    std::string host() const { return "127.0.0.1:" + std::to_string(port); }

private:
    std::string answer;
    int fd = -1;
    int port = 0;
    std::atomic<bool> stop{false};
    std::thread worker;
};

TEST(UpdateCheck, FailuresGiveZero) {
    initHttps();
    EXPECT_EQ(checkForUpdate(""), 0);
    {
        // Connects, then never says a word: the time-outs end it.
        LocalServer silent("");
        EXPECT_EQ(checkForUpdate(silent.host()), 0);
    }
    {
        // Plain HTTP with a version on the page: not TLS, so not believed.
        LocalServer plain("HTTP/1.1 200 OK\r\nContent-Length: 60\r\n\r\n<p data-en=\"UPDATE 9.9 and more text after it\">");
        EXPECT_EQ(checkForUpdate(plain.host()), 0);
    }
}

}
