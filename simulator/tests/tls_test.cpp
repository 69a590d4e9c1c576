// LinkCore to pelksim, and an HTTPS client to the web listener, over TLS with the test CA.
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "pelk/linkcore/link_core.h"
#include "pelk/linkcore/testing/callback_recorder.h"
#include "pelk/linkcore/testing/test_ca.h"
#include "pelk/platform/log.h"
#include "pelk/sim/simulator.h"

namespace pelk::sim {
namespace {

namespace fs = std::filesystem;
using pelk::testing::CallbackRecorder;

// Record takes the recorder as a template argument, so it must have static storage and cannot be a
// fixture member. Tests running in one process therefore share it, and SetUp clears it to keep an
// earlier test's replies from satisfying a later wait.
CallbackRecorder gTlsReplies;
constexpr LinkCallback OnTlsReply = pelk::testing::Record<gTlsReplies>;

class TlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running in parallel apart. Tests within one process
        // get the same path, so TearDown has to remove the tree.
        dir_ = fs::temp_directory_path() / ("pelksim-tls-" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "good");
        fs::create_directories(dir_ / "other");
        fs::create_directories(dir_ / "web");
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the simulator starts.
        std::ofstream(dir_ / "web" / "MFEXH.zip") << "archive";
        std::string error;
        ASSERT_TRUE(pelk::testing::MakeTestCertificates(dir_ / "good", certs_, &error)) << error;
        // The server never uses this second set; its CA file serves as the wrong trust anchor in
        // the refusal checks.
        ASSERT_TRUE(pelk::testing::MakeTestCertificates(dir_ / "other", otherCerts_, &error))
            << error;
        Options o;
        o.tlsCertFile = certs_.certFile;
        o.tlsKeyFile = certs_.keyFile;
        o.webFolder = dir_ / "web";
        sim_ = std::make_unique<Simulator>(o);
        sim_->Handle("TESTREQQ", [](Request& r) { r.Reply(r.BuildReply("TESTREQP", {})); });
        ASSERT_TRUE(sim_->Start(&error)) << error;
        gTlsReplies.Clear();
    }
    void TearDown() override {
        // The simulator goes before the directory that holds its certificate, key and web folder.
        // After a failed SetUp the pointer may still be null, and reset accepts that.
        sim_.reset();
        ::unsetenv("PELK_CA_FILE");
        fs::remove_all(dir_);
    }
    int Open(LinkCore& link, bool ssl, void** ctx) {
        return link.InitializeAppContext("127.0.0.1", static_cast<short>(sim_->ports().primary), "",
                                         0, true, ctx, "/", OnTlsReply, ssl);
    }

    fs::path dir_;
    pelk::testing::TestCertificates certs_;
    pelk::testing::TestCertificates otherCerts_;
    std::unique_ptr<Simulator> sim_;
};

TEST_F(TlsTest, AContextOverTlsCarriesRequestsAndReplies) {
    ::setenv("PELK_CA_FILE", certs_.caFile.c_str(), 1);
    LinkCore link;
    void* ctx = nullptr;
    ASSERT_EQ(Open(link, true, &ctx), 0);
    ReplyFields f;
    f.code = "TESTREQQ";
    auto m = BuildMessage(f, std::vector<uint8_t>(100, 'x'));
    ASSERT_EQ(link.SendMessageA(ctx, 'N', 'N', m.data(), static_cast<short>(m.size()), OnTlsReply),
              0);
    // The assertion also guards the index below: without a reply the test stops here instead of
    // reading element 0 of an empty list.
    ASSERT_TRUE(gTlsReplies.WaitCount(1));
    EXPECT_EQ(MessageCode(gTlsReplies.All()[0].bytes), "TESTREQP");
    EXPECT_EQ(link.ShutdownAppContext(ctx, 1), 0);
}

TEST_F(TlsTest, AnUntrustedCertificateOrPlainTextIsRefused) {
    std::vector<std::string> errors;
    // The sink holds a reference to a local vector, so it must be replaced before this test
    // returns. The checks up to that point are EXPECTs, which do not return early and skip the
    // reset.
    platform::SetLogSink([&errors](platform::LogLevel level, std::string_view text) {
        if (level == platform::LogLevel::Err) {
            errors.emplace_back(text);
        }
    });
    ::setenv("PELK_CA_FILE", otherCerts_.caFile.c_str(), 1);
    {
        // The inner scope destroys the link while the sink and its vector are still in place.
        LinkCore link;
        void* ctx = nullptr;
        EXPECT_EQ(Open(link, true, &ctx), linkcore::kTlsFailed);
        EXPECT_EQ(ctx, nullptr);
        // Plain frames to a TLS port: the server drops the connection during the open.
        EXPECT_EQ(Open(link, false, &ctx), linkcore::kUnreachable);
    }
    platform::SetLogSink({});
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("certificate"), std::string::npos) << errors[0];
    EXPECT_EQ(sim_->RequestCount("TESTREQQ"), 0u);
}

// libcurl may deliver a body in several pieces, hence the append. Returning any count other than
// size * n would make it abort the transfer.
size_t Collect(char* data, size_t size, size_t n, void* out) {
    static_cast<std::string*>(out)->append(data, size * n);
    return size * n;
}

TEST_F(TlsTest, TheWebListenerServesHttpsVerifiedAgainstTheTestCa) {
    // The start-up port answers a request line after the handshake as the web port does.
    for (const uint16_t port : {sim_->ports().web, sim_->ports().primary}) {
        CURL* curl = curl_easy_init();
        ASSERT_NE(curl, nullptr);
        const std::string url = "https://127.0.0.1:" + std::to_string(port) + "/MFEXH.zip";
        std::string body;
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_CAINFO, certs_.caFile.c_str());
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
        // From here the checks are EXPECTs, so a failure still reaches curl_easy_cleanup.
        EXPECT_EQ(curl_easy_perform(curl), CURLE_OK);
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        EXPECT_EQ(status, 200);
        EXPECT_EQ(body, "archive");
        // Another CA: the client refuses the server.
        curl_easy_setopt(curl, CURLOPT_CAINFO, otherCerts_.caFile.c_str());
        curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
        // The handle may still hold the connection verified in the first transfer. A fresh one
        // forces a new handshake, so the replaced CA is really tested.
        curl_easy_setopt(curl, CURLOPT_FRESH_CONNECT, 1L);
        EXPECT_NE(curl_easy_perform(curl), CURLE_OK);
        curl_easy_cleanup(curl);
    }
}

}  // namespace
}  // namespace pelk::sim
