/*
 * Runs GetWebFile and GetWebFileWithin against web servers on the loopback address that live
 * inside the test. A test scripts replies by path, fetches into a temporary data folder and then
 * compares the returned number, the files left in the folder and the requests the server saw. A
 * result of 0 means that the transfer or the unpacking failed; other results are the HTTP status.
 * A completed fetch shows up as two requests, since a closing request follows the transfer, so the
 * request counts tell how far a call got. Trust in the test authority is set through the
 * environment, which all tests in the process share.
 */
#include "pelk/update/web_file.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "pelk/testsupport/temp_root.h"
#include "pelk/update/testing/web_server.h"
#include "pelk/update/testing/zip_fixture.h"

namespace pelk::update {
namespace {

namespace fs = std::filesystem;
using testing::FilesBelow;
using testing::ReadFileBytes;
using testing::TestWebServer;
using testing::WebResponse;
using testing::WriteFileBytes;

// Compared as one exact string. The compiler joins the two literals, so the blank that ends the
// first one is part of the expected header.
constexpr const char* kAccept =
    "audio/x-aiff, audio/basic, audio/midi, audio/mpeg, audio/wav, image/jpeg, image/gif, "
    "image/jpg, image/png, image/mng, image/bmp, text/plain, text/html, text/htm";

// WriteZip works on a path, while a served reply needs its body in memory, so the archive takes a
// detour over a file. The scratch folder must already exist. Removing the file lets several calls
// in one test use the same name.
std::string ZipBytes(const fs::path& scratch, const std::vector<testing::ZipEntry>& entries) {
    const fs::path file = scratch / "scratch.zip";
    EXPECT_TRUE(testing::WriteZip(file, entries));
    std::string bytes = ReadFileBytes(file);
    fs::remove(file);
    return bytes;
}

// A loopback port nobody listens on.
uint16_t ClosedPort() {
    // The zeroed address leaves sin_port at 0, which makes bind pick a free port. The socket never
    // listens and is closed before the port is returned, so a connection to it is refused.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // getsockname reads the buffer size from length and fills in the port that bind chose. That
    // port is in network byte order, hence the ntohs on return.
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// Keeps the data folder and the scratch folder side by side under one temporary root, so that a
// listing of the data folder shows only what a fetch or the test itself put there.
class WebFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = root.path() / "Data";
        scratch = root.path() / "scratch";
        fs::create_directories(folder);
        fs::create_directories(scratch);
        // The last argument replaces a value already set. Nothing here restores it, so it stays
        // for the rest of the process.
        setenv("PELK_DEBUG_OUTPUT", "1", 1);
    }

    // Fills in the arguments that seldom vary. Tests that need another host or port, untrimmed
    // paths or their own limits call the function under test directly.
    uint32_t Fetch(TestWebServer& web, const std::string& serverPath, const fs::path& local,
                   uint8_t secure = 0, const std::string& proxy = {}) {
        return GetWebFile("Pelk", "127.0.0.1", web.port(), serverPath, local.string(),
                          folder.string(), proxy, secure, 1);
    }

    pelk::testing::TempRoot root;
    fs::path folder;
    fs::path scratch;
};

TEST_F(WebFileTest, PlainFileIsWrittenAndTheClosingRequestSent) {
    TestWebServer web;
    web.Serve("/master/ROLE0312.dat", {200, "H|1\nA\n", {}, {}});

    EXPECT_EQ(Fetch(web, "/master/ROLE0312.dat", folder / "ROLE0312.dat"), 200u);

    EXPECT_EQ(ReadFileBytes(folder / "ROLE0312.dat"), "H|1\nA\n");
    const auto requests = web.Requests();
    ASSERT_EQ(requests.size(), 2u);  // the fetch and the closing request
    for (const auto& request : requests) {
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.target, "/master/ROLE0312.dat");
        // The server keeps header names in lower case. A header that was not sent makes at()
        // throw, which also fails the test.
        EXPECT_EQ(request.headers.at("accept"), kAccept);
        EXPECT_EQ(request.headers.at("user-agent"), "Pelk");
    }
}

// The same bytes are served under both spellings, so only the case of the extension can explain a
// difference. Unpacking keeps the downloaded archive next to its content.
TEST_F(WebFileTest, ArchiveIsUnpackedOnlyForALowerCaseZipPath) {
    TestWebServer web;
    const std::string archive = ZipBytes(scratch, {{"NSE0312.dat", "H|1\nA\n", {}}});
    web.Serve("/m/NSE0312.zip", {200, archive, {}, {}});
    web.Serve("/m/BSE0312.ZIP", {200, archive, {}, {}});

    EXPECT_EQ(Fetch(web, "/m/NSE0312.zip", folder / "NSE0312.zip"), 200u);
    EXPECT_EQ(ReadFileBytes(folder / "NSE0312.zip"), archive);
    EXPECT_EQ(ReadFileBytes(folder / "NSE0312.dat"), "H|1\nA\n");

    // Without this removal the file unpacked by the first fetch would hide whether the second one
    // unpacked as well.
    fs::remove(folder / "NSE0312.dat");
    EXPECT_EQ(Fetch(web, "/m/BSE0312.ZIP", folder / "BSE0312.ZIP"), 200u);
    EXPECT_EQ(FilesBelow(folder), (std::vector<std::string>{"BSE0312.ZIP", "NSE0312.zip"}));
}

TEST_F(WebFileTest, TrailingWhiteSpaceIsRemovedFromBothPaths) {
    TestWebServer web;
    web.Serve("/m/SECT0312.dat", {200, "x", {}, {}});
    // The server path ends in two blanks and a tab, the local path in three blanks. A count of 2
    // for the trimmed path shows that the closing request uses it too.
    EXPECT_EQ(GetWebFile("Pelk", "127.0.0.1", web.port(), "/m/SECT0312.dat  \t",
                         (folder / "SECT0312.dat").string() + "   ", folder.string(), "", 0, 1),
              200u);
    EXPECT_EQ(FilesBelow(folder), (std::vector<std::string>{"SECT0312.dat"}));
    EXPECT_EQ(web.CountRequests("/m/SECT0312.dat"), 2u);
}

TEST_F(WebFileTest, StatusOtherThan200WritesNothing) {
    struct Case {
        int status;
        std::size_t requests;  // 401 sends no closing request
    };
    for (const Case c : {Case{404, 2}, Case{500, 2}, Case{401, 1}}) {
        // A new server for each status starts the request count at zero again.
        TestWebServer web;
        web.Serve("/m/CUST0312.dat", {c.status, "error page", {}, {}});
        EXPECT_EQ(Fetch(web, "/m/CUST0312.dat", folder / "CUST0312.dat"),
                  static_cast<uint32_t>(c.status));
        EXPECT_EQ(web.Requests().size(), c.requests) << c.status;
        EXPECT_TRUE(FilesBelow(folder).empty()) << c.status;
    }
}

TEST_F(WebFileTest, BrokenTransferLeavesNoPartialFile) {
    TestWebServer web;
    // The reply breaks off after 30000 of its 100000 bytes.
    web.Serve("/m/NSE0312.dat", {200, std::string(100000, 'r'), {}, 30000});
    // An older copy at the target would show a fetch that writes into it before the transfer is
    // complete.
    WriteFileBytes(folder / "NSE0312.dat", "yesterday");

    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Fetch(web, "/m/NSE0312.dat", folder / "NSE0312.dat"), 0u);
    const std::string trace = ::testing::internal::GetCapturedStderr();

    EXPECT_NE(trace.find("File transfer failed!! - "), std::string::npos) << trace;
    EXPECT_EQ(ReadFileBytes(folder / "NSE0312.dat"), "yesterday");
    // The listing also rules out a leftover temporary file under another name.
    EXPECT_EQ(FilesBelow(folder), (std::vector<std::string>{"NSE0312.dat"}));
    EXPECT_EQ(web.Requests().size(), 1u);  // no closing request after a broken transfer
}

TEST_F(WebFileTest, CorruptArchiveIsAFailedFetch) {
    TestWebServer web;
    const std::string archive =
        ZipBytes(scratch, {{"NSE0312.dat", std::string(4000, 'z') + "H|1\nA\n", {}}});
    // Three ways to be no usable archive: damaged entry data, a file cut in half and so without
    // the directory at its end, and an empty body. All arrive with status 200, yet the fetch has
    // to return 0.
    web.Serve("/m/NSE0312.zip", {200, testing::DamageFirstEntry(archive), {}, {}});
    web.Serve("/m/BSE0312.zip", {200, archive.substr(0, archive.size() / 2), {}, {}});
    web.Serve("/m/MCX0312.zip", {200, "", {}, {}});

    for (const std::string name : {"NSE0312", "BSE0312", "MCX0312"}) {
        EXPECT_EQ(Fetch(web, "/m/" + name + ".zip", folder / (name + ".zip")), 0u) << name;
    }
    // The downloaded archives are gone too, unlike after a successful fetch, where the archive
    // stays.
    EXPECT_TRUE(FilesBelow(folder).empty());
}

TEST_F(WebFileTest, ArchiveThatInflatesPastItsBoundsLeavesTheDataFolderAsItWas) {
    // About 1 MB on the wire, 1 GiB of zeros inside.
    const fs::path bomb = scratch / "INSF0312.zip";
    ASSERT_TRUE(testing::WriteInflatingZip(bomb, "INSF0312.dat", 1024));
    const std::string archive = ReadFileBytes(bomb);
    // 2u << 20 is 2,097,152 bytes. The small size shows that the refusal comes from what the
    // archive inflates to, not from the size of the download.
    EXPECT_LT(archive.size(), 2u << 20);
    TestWebServer web;
    web.Serve("/m/INSF0312.zip", {200, archive, {}, {}});
    WriteFileBytes(folder / "INSF0312.dat", "yesterday");

    ::testing::internal::CaptureStdout();
    // The refusal is printed on standard output, whereas the messages of failed transfers are
    // looked for on standard error.
    EXPECT_EQ(Fetch(web, "/m/INSF0312.zip", folder / "INSF0312.zip"), 0u);
    const std::string printed = ::testing::internal::GetCapturedStdout();

    EXPECT_NE(printed.find("archive refused: "), std::string::npos) << printed;
    EXPECT_EQ(FilesBelow(folder), std::vector<std::string>{"INSF0312.dat"});
    EXPECT_EQ(ReadFileBytes(folder / "INSF0312.dat"), "yesterday");
}

TEST_F(WebFileTest, ReplyPastTheDownloadBoundFailsAsABrokenOne) {
    // A copy of the normal limits in which only the download bound is lowered, so no other limit
    // can cause the failures below.
    TransferLimits limits = kTransferLimits;
    limits.maxDownloadBytes = 4096;
    TestWebServer web;
    // 4097 is one byte too many, and 4096 in the last reply is still allowed. The two replies
    // ending in false do not announce their length, so the bound must also hold while bytes are
    // arriving.
    web.Serve("/m/announced.dat", {200, std::string(4097, 'a'), {}, {}});
    web.Serve("/m/unannounced.dat", {200, std::string(100000, 'u'), {}, {}, false});
    web.Serve("/m/at-bound.dat", {200, std::string(4096, 'b'), {}, {}, false});
    WriteFileBytes(folder / "announced.dat", "yesterday");
    WriteFileBytes(folder / "unannounced.dat", "yesterday");

    for (const std::string name : {"announced.dat", "unannounced.dat"}) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(GetWebFileWithin(limits, "Pelk", "127.0.0.1", web.port(), "/m/" + name,
                                   (folder / name).string(), folder.string(), {}, 0, 1),
                  0u)
            << name;
        const std::string trace = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(trace.find("is larger than the 4096 bytes a download may have"),
                  std::string::npos)
            << trace;
        EXPECT_EQ(ReadFileBytes(folder / name), "yesterday") << name;
    }
    EXPECT_EQ(GetWebFileWithin(limits, "Pelk", "127.0.0.1", web.port(), "/m/at-bound.dat",
                               (folder / "at-bound.dat").string(), folder.string(), {}, 0, 1),
              200u);
    EXPECT_EQ(ReadFileBytes(folder / "at-bound.dat"), std::string(4096, 'b'));
    EXPECT_EQ(FilesBelow(folder),
              (std::vector<std::string>{"announced.dat", "at-bound.dat", "unannounced.dat"}));
}

TEST_F(WebFileTest, EmptyReplyGivesAnEmptyFile) {
    TestWebServer web;
    // An empty body is a valid plain file. The same body under a .zip path counts as a failed
    // fetch, because it is no archive.
    web.Serve("/m/ROLE0312.dat", {200, "", {}, {}});
    EXPECT_EQ(Fetch(web, "/m/ROLE0312.dat", folder / "ROLE0312.dat"), 200u);
    EXPECT_TRUE(fs::exists(folder / "ROLE0312.dat"));
    EXPECT_EQ(fs::file_size(folder / "ROLE0312.dat"), 0u);
}

TEST_F(WebFileTest, LocalFolderThatDoesNotExistRaisesAFileError) {
    TestWebServer web;
    web.Serve("/m/ROLE0312.dat", {200, "data", {}, {}});
    // A local file problem is thrown rather than returned as 0. The single request shows that the
    // server had been asked by then and that no closing request followed.
    EXPECT_THROW(Fetch(web, "/m/ROLE0312.dat", folder / "missing" / "ROLE0312.dat"), WebFileError);
    EXPECT_EQ(web.Requests().size(), 1u);
}

TEST_F(WebFileTest, UnreachableServerOrBadAddressFails) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(GetWebFile("Pelk", "127.0.0.1", ClosedPort(), "/m/x.dat", (folder / "x.dat").string(),
                         folder.string(), "", 0, 1),
              0u);
    // This host text contains a slash and so is no host name. It has to end in 0, just like the
    // refused connection above.
    EXPECT_EQ(GetWebFile("Pelk", "evil.example/../x", 80, "/m/x.dat", (folder / "x.dat").string(),
                         folder.string(), "", 0, 1),
              0u);
    const std::string trace = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(trace.find("File transfer failed!! - "), std::string::npos);
    EXPECT_TRUE(FilesBelow(folder).empty());
}

TEST_F(WebFileTest, ServerPathIsPercentEncoded) {
    TestWebServer web;
    // The blank becomes %20, the percent sign %25 and the question mark %3f, with lower-case hex
    // digits, while the slashes stay. An unencoded question mark would start a query instead of
    // belonging to the file name.
    web.Serve("/m/a%20b%25%3f.dat", {200, "x", {}, {}});
    EXPECT_EQ(Fetch(web, "/m/a b%?.dat", folder / "ab.dat"), 200u);
}

TEST_F(WebFileTest, PlainModeFollowsRedirectionsItself) {
    TestWebServer web;
    // The Location is only a path, without scheme or host. Plain mode accepts that, while the
    // secure mode tested further down does not.
    web.Serve("/old/NAV0312.dat", {302, "", {{"Location", "/new/NAV0312.dat"}}, {}});
    web.Serve("/new/NAV0312.dat", {200, "moved", {}, {}});
    EXPECT_EQ(Fetch(web, "/old/NAV0312.dat", folder / "NAV0312.dat"), 200u);
    EXPECT_EQ(ReadFileBytes(folder / "NAV0312.dat"), "moved");
}

TEST_F(WebFileTest, NamedProxyCarriesTheRequest) {
    TestWebServer proxy;
    // Nothing listens at the origin, so a request that bypassed the proxy would fail and the 200
    // can only come from the proxy.
    const uint16_t origin = ClosedPort();
    // A request to a proxy names the full URL as its target, so the reply is registered under that
    // and not under the bare path.
    const std::string target = "http://127.0.0.1:" + std::to_string(origin) + "/m/INV0312.dat";
    proxy.Serve(target, {200, "via proxy", {}, {}});

    EXPECT_EQ(
        GetWebFile("Pelk", "127.0.0.1", origin, "/m/INV0312.dat", (folder / "INV0312.dat").string(),
                   folder.string(), "127.0.0.1:" + std::to_string(proxy.port()), 0, 1),
        200u);
    EXPECT_EQ(ReadFileBytes(folder / "INV0312.dat"), "via proxy");
    EXPECT_EQ(proxy.CountRequests(target), 2u);
}

// Adds certificates to the fixture. Tests may use tls without checking it, since SetUp skips them
// when there is none.
class SecureWebFileTest : public WebFileTest {
protected:
    void SetUp() override {
        // Must come first: it creates the scratch folder into which the certificates are written.
        WebFileTest::SetUp();
        tls = testing::MakeTestCertificates(scratch);
        if (!tls) {
            GTEST_SKIP() << "built without TLS";
        }
    }

    // The setting outlives the test that makes it, so a test that needs an unknown authority has
    // to unset it first.
    void TrustTestAuthority() { setenv("PELK_CA_FILE", tls->authority.c_str(), 1); }

    std::optional<testing::TlsFiles> tls;
};

TEST_F(SecureWebFileTest, CertificateIsChecked) {
    TestWebServer web(tls);
    web.Serve("/m/IPO0312.dat", {200, "secure", {}, {}});

    unsetenv("PELK_CA_FILE");  // the system's authorities do not know the test CA
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Fetch(web, "/m/IPO0312.dat", folder / "IPO0312.dat", 1), 0u);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("File transfer failed!! - "),
              std::string::npos);
    EXPECT_TRUE(FilesBelow(folder).empty());

    TrustTestAuthority();
    // Same server, path and target as in the failed fetch above. Only the trusted authority has
    // changed, so the certificate check alone decides between 0 and 200.
    EXPECT_EQ(Fetch(web, "/m/IPO0312.dat", folder / "IPO0312.dat", 1), 200u);
    EXPECT_EQ(ReadFileBytes(folder / "IPO0312.dat"), "secure");
}

TEST_F(SecureWebFileTest, OneRedirectionIsFollowedByHand) {
    TrustTestAuthority();
    TestWebServer first(tls);
    TestWebServer second(tls);
    // The target differs in both port and host name, so following it takes a new connection, with
    // the certificate now checked against localhost.
    const std::string elsewhere =
        "https://localhost:" + std::to_string(second.port()) + "/other/PMF0312.dat";
    first.Serve("/m/PMF0312.dat", {302, "", {{"Location", elsewhere}}, {}});
    second.Serve("/other/PMF0312.dat", {200, "redirected", {}, {}});

    EXPECT_EQ(Fetch(first, "/m/PMF0312.dat", folder / "PMF0312.dat", 1), 200u);

    EXPECT_EQ(ReadFileBytes(folder / "PMF0312.dat"), "redirected");
    EXPECT_EQ(second.CountRequests("/other/PMF0312.dat"), 1u);
    EXPECT_EQ(first.CountRequests("/m/PMF0312.dat"), 2u);  // the closing request goes here
}

TEST_F(SecureWebFileTest, RedirectionThatCannotBeFollowedFails) {
    TrustTestAuthority();
    TestWebServer web(tls);
    web.Serve("/m/relative.dat", {302, "", {{"Location", "/elsewhere/x.dat"}}, {}});
    web.Serve("/m/nowhere.dat", {302, "", {}, {}});
    // This reply redirects to itself. The first redirection is followed, and the second 302
    // becomes the result.
    web.Serve("/m/twice.dat",
              {302,
               "",
               {{"Location", "https://127.0.0.1:" + std::to_string(web.port()) + "/m/twice.dat"}},
               {}});

    // A Location without scheme and host and a missing Location both count as failures and give 0,
    // whereas a second redirection is reported by its own status.
    EXPECT_EQ(Fetch(web, "/m/relative.dat", folder / "x.dat", 1), 0u);
    EXPECT_EQ(Fetch(web, "/m/nowhere.dat", folder / "x.dat", 1), 0u);
    EXPECT_EQ(Fetch(web, "/m/twice.dat", folder / "x.dat", 1), 302u);  // not followed again
    EXPECT_TRUE(FilesBelow(folder).empty());
}

}  // namespace
}  // namespace pelk::update
