#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "pelk/linkcore/socket.h"
#include "pelk/sim/http_files.h"

namespace pelk::sim {
namespace {

namespace fs = std::filesystem;

struct Response {
    int status = 0;
    std::string head;
    std::string body;
};

// Sends the raw request text and reads until the server closes the connection.
std::string Exchange(uint16_t port, const std::string& request) {
    wire::Socket s = wire::ConnectTcp("127.0.0.1", port, 2000);
    if (!s.valid()) {
        return {};  // reset before the connect was seen to complete: no answer either
    }
    wire::WriteAll(s.fd(), request.data(), request.size());
    std::string got;
    char buf[4096];
    while (wire::WaitReadable(s.fd(), 3000)) {
        const long n = wire::ReadSome(s.fd(), buf, sizeof buf);
        if (n <= 0) {
            break;
        }
        got.append(buf, static_cast<size_t>(n));
    }
    return got;
}

Response Get(uint16_t port, const std::string& path) {
    const std::string raw =
        Exchange(port, "GET " + path +
                           " HTTP/1.1\r\nHost: x\r\nAccept: */*\r\nUser-Agent: test\r\n"
                           "Connection: close\r\n\r\n");
    Response r;
    const auto end = raw.find("\r\n\r\n");
    r.head = raw.substr(0, end);
    r.body = end == std::string::npos ? "" : raw.substr(end + 4);
    if (raw.size() > 12) {
        r.status = std::stoi(raw.substr(9, 3));
    }
    return r;
}

class HttpFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("pelk-web-" + std::to_string(::getpid()));
        fs::create_directories(root_ / "web" / "kvobin");
        std::ofstream(root_ / "web" / "kvobin" / "VersionModule.txt") << "ModuleEntries2.txt";
        std::ofstream(root_ / "web" / "NSE 0101.zip") << std::string(1000, 'z');
        std::ofstream(root_ / "secret.txt") << "outside";
        fs::create_symlink(root_ / "secret.txt", root_ / "web" / "link.txt");
        HttpFileServer::Options options;
        options.folder = root_ / "web";
        server_ = std::make_unique<HttpFileServer>(options);
        ASSERT_TRUE(server_->Start());
    }
    void TearDown() override {
        server_.reset();
        fs::remove_all(root_);
    }
    fs::path root_;
    std::unique_ptr<HttpFileServer> server_;
};

TEST_F(HttpFilesTest, ServesFilesByPathAndRecordsTheRequest) {
    const auto r = Get(server_->port(), "/kvobin/VersionModule.txt");
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "ModuleEntries2.txt");
    EXPECT_NE(r.head.find("Content-Length: 18"), std::string::npos);
    const auto z = Get(server_->port(), "/NSE%200101.zip?x=1");
    EXPECT_EQ(z.status, 200);
    EXPECT_EQ(z.body.size(), 1000u);
    ASSERT_EQ(server_->Requests().size(), 2u);
    EXPECT_EQ(server_->Requests()[0].userAgent, "test");
    EXPECT_EQ(server_->Requests()[0].accept, "*/*");
    EXPECT_EQ(server_->RequestCount("/NSE 0101.zip"), 1u);
}

TEST_F(HttpFilesTest, PathsLeavingTheFolderAndMissingFilesGet404) {
    for (const std::string path :
         {"/../secret.txt", "/kvobin/%2e%2e/%2e%2e/secret.txt", "/kvobin\\..\\..\\secret.txt",
          "/link.txt", "/kvobin", "/missing.zip", "/kvobin//VersionModule.txt", "/%00"}) {
        EXPECT_EQ(Get(server_->port(), path).status, 404) << path;
    }
}

TEST_F(HttpFilesTest, ScenarioAnswers) {
    using A = HttpFileServer::Answer;
    const std::string path = "/NSE 0101.zip";
    const std::string wire = "/NSE%200101.zip";
    server_->SetAnswer(path, A::NotFound);
    EXPECT_EQ(Get(server_->port(), wire).status, 404);
    server_->SetAnswer(path, A::Unauthorized);
    EXPECT_EQ(Get(server_->port(), wire).status, 401);
    server_->SetAnswer(path, A::Redirect, "http://127.0.0.1/elsewhere.zip");
    const auto moved = Get(server_->port(), wire);
    EXPECT_EQ(moved.status, 302);
    EXPECT_NE(moved.head.find("Location: http://127.0.0.1/elsewhere.zip"), std::string::npos);
    server_->SetAnswer(path, A::Empty);
    EXPECT_EQ(Get(server_->port(), wire).body, "");
    server_->SetAnswer(path, A::Truncated);
    const auto cut = Get(server_->port(), wire);
    EXPECT_NE(cut.head.find("Content-Length: 1000"), std::string::npos);
    EXPECT_EQ(cut.body.size(), 500u);
    server_->ClearAnswers();
    EXPECT_EQ(Get(server_->port(), wire).body.size(), 1000u);
    EXPECT_EQ(server_->RequestCount(path), 6u);
}

TEST_F(HttpFilesTest, KeepAliveServesSeveralRequestsOnOneConnection) {
    const std::string one = "GET /kvobin/VersionModule.txt HTTP/1.1\r\nHost: x\r\n\r\n";
    const std::string raw =
        Exchange(server_->port(), one + one + "GET /x HTTP/1.1\r\nConnection: close\r\n\r\n");
    size_t oks = 0;
    for (size_t at = raw.find("200 OK"); at != std::string::npos; at = raw.find("200 OK", at + 1)) {
        ++oks;
    }
    EXPECT_EQ(oks, 2u);
    EXPECT_NE(raw.find("404 Not Found"), std::string::npos);
    EXPECT_EQ(server_->RequestCount("/kvobin/VersionModule.txt"), 2u);
}

TEST_F(HttpFilesTest, RefusingResetsConnections) {
    server_->SetRefusing(true);
    EXPECT_EQ(Get(server_->port(), "/kvobin/VersionModule.txt").status, 0);
    server_->SetRefusing(false);
    EXPECT_EQ(Get(server_->port(), "/kvobin/VersionModule.txt").status, 200);
}

}  // namespace
}  // namespace pelk::sim
