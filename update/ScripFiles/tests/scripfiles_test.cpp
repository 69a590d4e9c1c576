// ScripFiles bound by name, as LoginGate binds it, against the real SettingStore and the
// simulator's web server.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "pelk/platform/library.h"
#include "pelk/platform/msgbox.h"
#include "pelk/platform/paths.h"
#include "pelk/platform/registry.h"
#include "pelk/scripfiles/scripfiles.h"
#include "pelk/sim/http_files.h"
#include "pelk/testsupport/recording_msgbox.h"
#include "pelk/testsupport/temp_root.h"
#include "pelk/update/testing/web_server.h"
#include "pelk/update/testing/zip_fixture.h"

namespace pelk::scripfiles {
namespace {

namespace fs = std::filesystem;
using update::testing::FilesBelow;
using update::testing::ReadFileBytes;
using update::testing::WriteFileBytes;
using update::testing::WriteZip;
using update::testing::ZipEntry;
using Answer = sim::HttpFileServer::Answer;

// Must name the folder that LOCALFILEPATH holds, because the download refuses local paths outside
// it. The closing separator lets Download append the bare file name.
constexpr const char* kDataFolder = "C:\\Corvane\\Pelk\\Data\\";
constexpr const char* kNotConnected =
    "Could not connect to ftp server!! \nPlease ensure you have correct address and access "
    "rights!";

// Gives each test an empty change flag, no proxy, a running web server and freshly read ScripFiles
// settings. The window handle is left alone, so tests that fetch must set it themselves.
class ScripFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = platform::MapPath(kDataFolder);
        web = root.path() / "web";
        fs::create_directories(data);
        fs::create_directories(web / "master");

        sim::HttpFileServer::Options options;
        options.folder = web;
        server = std::make_unique<sim::HttpFileServer>(options);
        ASSERT_TRUE(server->Start());

        // ScripFiles loads this library by the same name, so the address, port and proxy set here
        // are the ones its downloads read.
        const uint32_t store = platform::LoadLibrary("SettingStore.dll");
        ASSERT_NE(store, 0u);
        platform::BindProc<int32_t()>(store, "InitialiseSettingStore")();
        setAddress = platform::BindProc<int32_t(const char*)>(store, "SetDownLoadIPAddress");
        setPort = platform::BindProc<int32_t(int32_t)>(store, "SetDownLoadIPPort");
        setProxy = platform::BindProc<int32_t()>(store, "SetProxyParameter");
        setFlag = platform::BindProc<int32_t(const char*)>(store, "SetFiledownloadForScripFiles");
        getFlag = platform::BindProc<const char*()>(store, "GetFiledownloadForScripFiles");
        ASSERT_TRUE(setAddress && setPort && setProxy && setFlag && getFlag);
        setAddress("127.0.0.1");
        // The port is known once the server has started, so this has to follow Start.
        setPort(server->port());
        // A single blank is the resting value. Tests compare Flag() with it to show that no change
        // was announced.
        setFlag(" ");
        UseProxySettings("NoProxy");

        const uint32_t library = platform::LoadLibrary("ScripFiles.dll");
        ASSERT_NE(library, 0u);
        initialise = platform::BindProc<InitialiseScripFilesFn>(library, "InitialiseScripFiles");
        setHandle = platform::BindProc<SetWndHandleFn>(library, "SetWndHandle");
        download = platform::BindProc<GetFileDownloadFn>(library, "GetFileDownload");
        fileDelete = platform::BindProc<FiledeleteFn>(library, "Filedelete");
        ASSERT_TRUE(initialise && setHandle && download && fileDelete);
        // The settings live as long as the library, so reading them again keeps one test's folder
        // or secure flag from reaching the next.
        ASSERT_EQ(initialise(), 0);
    }

    void UseProxySettings(const std::string& line) {
        const fs::path file = platform::MapPath("C:\\Corvane\\Pelk\\CFG\\ProxySettings.CFG");
        fs::create_directories(file.parent_path());
        WriteFileBytes(file, line + "\n");
        setProxy();
    }

    // GetFileDownload of "/master/<name>" into the data folder, as LoginGate calls it.
    int32_t Download(const std::string& name, uint8_t force = 0, std::string* local = nullptr) {
        // A writable array, since the download trims trailing blanks from the path in place. The
        // caller can get the trimmed text back through local.
        char buffer[256] = {};
        std::snprintf(buffer, sizeof buffer, "%s%s", kDataFolder, name.c_str());
        const int32_t result = download(("/master/" + name).c_str(), buffer, force);
        if (local != nullptr) {
            *local = buffer;
        }
        return result;
    }

    void Publish(const std::string& name, const std::string& content) {
        WriteFileBytes(web / "master" / name, content);
    }
    void PublishZip(const std::string& name, const std::vector<ZipEntry>& entries) {
        // A failed assertion here leaves this helper but not the calling test, which runs on with
        // the failure recorded.
        ASSERT_TRUE(WriteZip(web / "master" / name, entries));
    }
    // A successful download counts as two requests, so tests expect 2 for one fetch and 0 when the
    // local copy was kept.
    std::size_t Requests(const std::string& name) const {
        return server->RequestCount("/master/" + name);
    }
    std::string Flag() const { return getFlag(); }

    // Declared first, so it is built before the server and the paths that depend on it, and
    // destroyed after them.
    pelk::testing::TempRoot root;
    fs::path data;
    fs::path web;
    std::unique_ptr<sim::HttpFileServer> server;
    // Records the boxes the library raises, with text, caption, flags and thread, and supplies the
    // answers to questions.
    pelk::testing::RecordingMessageBoxHook hook;

    int32_t (*setAddress)(const char*) = nullptr;
    int32_t (*setPort)(int32_t) = nullptr;
    int32_t (*setProxy)() = nullptr;
    int32_t (*setFlag)(const char*) = nullptr;
    const char* (*getFlag)() = nullptr;
    InitialiseScripFilesFn* initialise = nullptr;
    SetWndHandleFn* setHandle = nullptr;
    GetFileDownloadFn* download = nullptr;
    FiledeleteFn* fileDelete = nullptr;
};

// The count is the last field here: 2, matched by the lines A and B, so a local file with this
// content is complete.
const std::string kNavData = "NAV|20240312|2\nA\nB\n";
// The count of a PMF file is the second-to-last header field; the last one is a date.
const std::string kPmfData = "PMF|3|20240312\nA\nB\nC\n";

// SetUp does not clear the handle, so this test relies on none having been set earlier in the same
// process.
TEST_F(ScripFilesTest, NothingHappensBeforeTheHandleIsSet) {
    Publish("ROLE0312.dat", "ROLE|1\nA\n");
    // An older file of the same kind shows that the refusal comes before any clean-up.
    WriteFileBytes(data / "ROLE0311.dat", "old");

    EXPECT_EQ(Download("ROLE0312.dat"), kDownloadError);

    const auto boxes = hook.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, kNotConnected);
    EXPECT_EQ(boxes[0].caption, "FTP Not Connected");
    EXPECT_EQ(boxes[0].owner, 0u);
    EXPECT_NE(boxes[0].thread, std::this_thread::get_id());  // raised on the download thread
    EXPECT_TRUE(server->Requests().empty());
    EXPECT_EQ(FilesBelow(data), (std::vector<std::string>{"ROLE0311.dat"}));
}

TEST_F(ScripFilesTest, BrowserProxySwitchedOffRefusesTheDownload) {
    // Both spellings are tried because this mode is compared without regard to case, unlike
    // "Manual".
    for (const std::string mode : {"IE", "ie"}) {
        UseProxySettings(mode);
        platform::WriteRegistryDword(platform::Hive::CurrentUser,
                                     "Software\\Microsoft\\Windows\\CurrentVersion\\Internet "
                                     "Settings",
                                     "ProxyEnable", 0);
        // The hook keeps the boxes of the first round, so the second round is measured against the
        // count before it.
        const std::size_t before = hook.count();
        EXPECT_EQ(Download("ROLE0312.dat"), kProxyOff) << mode;  // even without a handle
        const auto boxes = hook.boxes();
        ASSERT_EQ(boxes.size(), before + 1);
        EXPECT_EQ(boxes.back().text, "Unable to connect through Proxy");
        EXPECT_EQ(boxes.back().caption, "Pelk WorkStation");
        EXPECT_EQ(boxes.back().flags, platform::MB_OK | platform::MB_ICONINFORMATION);
    }
    EXPECT_TRUE(server->Requests().empty());
}

TEST_F(ScripFilesTest, ZippedMasterIsFetchedAndUnpacked) {
    setHandle(0x1010);
    PublishZip("NSE_EQ0312.zip", {{"NSE_EQ0312.dat", "NSE|2\nA\nB\n", {}}});
    std::string local;

    // The two blanks end up at the end of the local path. Left in place, they would become part of
    // the file name.
    EXPECT_EQ(Download("NSE_EQ0312.zip  ", 0, &local), kDownloadDone);

    EXPECT_EQ(local, std::string(kDataFolder) + "NSE_EQ0312.zip");  // blanks gone in place
    EXPECT_EQ(FilesBelow(data), (std::vector<std::string>{"NSE_EQ0312.dat", "NSE_EQ0312.zip"}));
    EXPECT_EQ(ReadFileBytes(data / "NSE_EQ0312.dat"), "NSE|2\nA\nB\n");
    EXPECT_EQ(Requests("NSE_EQ0312.zip"), 2u);  // the fetch and the closing request
    // "NSE_EQ" belongs to no kind that is cleaned up or that raises the flag.
    EXPECT_EQ(Flag(), " ");
}

// A ".dat" path is its own data file, so nothing is unpacked and the single fetched file moves
// straight into place.
TEST_F(ScripFilesTest, PlainMasterFileIsFetched) {
    setHandle(0x1010);
    Publish("ROLE0312.dat", "ROLE|1\nA\n");
    EXPECT_EQ(Download("ROLE0312.dat"), kDownloadDone);
    EXPECT_EQ(ReadFileBytes(data / "ROLE0312.dat"), "ROLE|1\nA\n");
    EXPECT_EQ(hook.count(), 0u);
}

TEST_F(ScripFilesTest, CompleteCopyIsKeptAndIncompleteOneReplaced) {
    setHandle(0x1010);
    PublishZip("PMF0312.zip", {{"PMF0312.dat", kPmfData, {}}});
    WriteFileBytes(data / "PMF0311.dat", "older");

    // Archive and complete data file present: nothing is fetched, nothing deleted.
    WriteFileBytes(data / "PMF0312.zip", "local archive");
    WriteFileBytes(data / "PMF0312.dat", kPmfData);
    EXPECT_EQ(Download("PMF0312.zip"), kDownloadDone);
    EXPECT_EQ(Requests("PMF0312.zip"), 0u);
    EXPECT_TRUE(fs::exists(data / "PMF0311.dat"));
    EXPECT_EQ(Flag(), " ");

    // One data line short: the older files of the kind go, the new file comes.
    WriteFileBytes(data / "PMF0312.dat", "PMF|3|20240312\nA\nB\n");
    EXPECT_EQ(Download("PMF0312.zip"), kDownloadDone);
    EXPECT_EQ(Requests("PMF0312.zip"), 2u);
    EXPECT_EQ(FilesBelow(data), (std::vector<std::string>{"PMF0312.dat", "PMF0312.zip"}));
    EXPECT_EQ(ReadFileBytes(data / "PMF0312.dat"), kPmfData);
    // PMF is one of the kinds that raise the flag once the new file has been moved in.
    EXPECT_EQ(Flag(), "FCHANG");
}

TEST_F(ScripFilesTest, ForcedDownloadKeepsTheOlderFiles) {
    setHandle(0x1010);
    PublishZip("NAV0312.zip", {{"NAV0312.dat", kNavData, {}}});
    WriteFileBytes(data / "NAV0311.dat", "older");
    WriteFileBytes(data / "NAV0312.zip", "local archive");
    // Archive and data file are both present and complete, so without the force flag this call
    // would return at once with no request.
    WriteFileBytes(data / "NAV0312.dat", kNavData);

    EXPECT_EQ(Download("NAV0312.zip", 1), kDownloadDone);

    EXPECT_EQ(Requests("NAV0312.zip"), 2u);
    // NAV0311.dat stays because a forced download skips the clean-up. The two files of the new
    // master are replaced all the same.
    EXPECT_EQ(FilesBelow(data),
              (std::vector<std::string>{"NAV0311.dat", "NAV0312.dat", "NAV0312.zip"}));
    EXPECT_NE(ReadFileBytes(data / "NAV0312.zip"), "local archive");
}

TEST_F(ScripFilesTest, FailedFetchLeavesTheDataFolderAsItWas) {
    setHandle(0x1010);
    PublishZip("MF0312.zip", {{"MF0312.dat", std::string(5000, 'm') + "\n", {}}});
    PublishZip("IPO0312.zip", {{"IPO0312.dat", std::string(5000, 'i') + "\n", {}}});
    // Built from the archive on disk, which is still whole: the truncated answer set below affects
    // what the server sends, not the file.
    WriteFileBytes(web / "master" / "PMF0312.zip",
                   update::testing::DamageFirstEntry(ReadFileBytes(web / "master" / "MF0312.zip")));
    // Together with the damaged archive above, these cover a transfer cut short, a missing file,
    // an archive that does not unpack and an empty reply.
    server->SetAnswer("/master/MF0312.zip", Answer::Truncated);
    server->SetAnswer("/master/NAV0312.zip", Answer::NotFound);
    server->SetAnswer("/master/IPO0312.zip", Answer::Empty);
    const std::vector<std::string> before = {"IPO0311.dat", "MF0311.dat", "NAV0311.dat",
                                             "PMF0311.dat"};
    // Each older file shares its kind with one of the failing downloads, so a clean-up run too
    // early would show as a missing name.
    for (const std::string& name : before) {
        WriteFileBytes(data / name, "older");
    }

    for (const std::string name : {"MF0312.zip", "NAV0312.zip", "PMF0312.zip", "IPO0312.zip"}) {
        EXPECT_EQ(Download(name), kDownloadFailed) << name;
    }

    // The comparison depends on order, so before lists the names sorted.
    EXPECT_EQ(FilesBelow(data), before);  // no partial file, no staging folder, nothing deleted
    EXPECT_EQ(Flag(), " ");
    EXPECT_EQ(hook.count(), 0u);
}

// An empty answer, or an archive that unpacks to an empty file or to none, is no master: the
// last good copy stays, forced or not, and a line names the file.
TEST_F(ScripFilesTest, AnEmptyMasterKeepsTheLastGoodCopy) {
    const uint32_t journal = platform::LoadLibrary("EventJournal.dll");
    ASSERT_NE(journal, 0u);
    // The number becomes part of the log's file name, read back below as "-4343_0". Another number
    // in another test keeps their logs apart.
    platform::BindProc<int32_t(int32_t)>(journal, "SetProcessID")(4343);
    platform::BindProc<int32_t()>(journal, "InitialiseLog")();
    setHandle(0x1010);
    const std::string good = "SETL|2\nA\nB\n";
    // Complete, with 2 announced and two lines present, so the call for it below needs the force
    // flag to reach the server at all.
    WriteFileBytes(data / "SETL0312.dat", good);
    WriteFileBytes(data / "SECT0312.dat", "SECT|3\nA\nB\n");  // incomplete: fetched again
    WriteFileBytes(data / "INSE0311.dat", "older");
    WriteFileBytes(data / "INSE0312.zip", "local archive");
    WriteFileBytes(data / "INSE0312.dat", "INSE|2\nA\n");
    Publish("SETL0312.dat", good);
    Publish("SECT0312.dat", "SECT|1\nA\n");
    // The answer set here takes the place of the published content, so the request succeeds but
    // brings no bytes.
    server->SetAnswer("/master/SETL0312.dat", Answer::Empty);
    server->SetAnswer("/master/SECT0312.dat", Answer::Empty);
    // The archive itself is not empty and unpacks without error; its one data file has no content.
    PublishZip("INSE0312.zip", {{"INSE0312.dat", "", {}}});
    // Holds a folder entry and no file, so the count of unpacked files stays 0.
    PublishZip("INSF0312.zip", {{"sub/", "", {}}});
    const std::vector<std::string> before = FilesBelow(data);

    EXPECT_EQ(Download("SETL0312.dat", 1), kDownloadFailed);
    EXPECT_EQ(Download("SECT0312.dat"), kDownloadFailed);
    EXPECT_EQ(Download("INSE0312.zip"), kDownloadFailed);
    EXPECT_EQ(Download("INSF0312.zip", 1), kDownloadFailed);

    // SECT is a kind with a clean-up, so its old file being there shows that the emptiness check
    // runs before the deletion.
    EXPECT_EQ(FilesBelow(data), before);  // nothing replaced, nothing deleted
    EXPECT_EQ(ReadFileBytes(data / "SETL0312.dat"), good);
    EXPECT_EQ(ReadFileBytes(data / "INSE0312.dat"), "INSE|2\nA\n");
    const std::string log =
        ReadFileBytes(platform::MapPath("C:\\Corvane\\Pelk\\Logs\\EventJournal -4343_0.log"));
    // Each line carries the file name and the reason, which differs between an empty reply, an
    // empty unpacked file and an archive without files.
    for (const char* line :
         {"Master file SETL0312.dat came empty; the last good copy is kept",
          "Master file SECT0312.dat came empty; the last good copy is kept",
          "Master file INSE0312.zip holds the empty file INSE0312.dat; the "
          "last good copy is kept",
          "Master file INSF0312.zip holds no file; the last good copy is kept"}) {
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    }
    EXPECT_EQ(hook.count(), 0u);
}

TEST_F(ScripFilesTest, HostileArchiveWritesNothingOutsideTheDataFolder) {
    setHandle(0x1010);
    // Lies inside the temporary root, so the search below would find a file written through the
    // absolute entry.
    const fs::path outside = root.path() / "Corvane" / "Pelk";
    // The third entry is well formed. It shows that one refused entry fails the whole archive
    // instead of letting the good file through.
    PublishZip("CUST0312.zip", {{"../escaped.dat", "evil", {}},
                                {(outside / "absolute.dat").string(), "evil", {}},
                                {"CUST0312.dat", "CUST|1\nA\n", {}}});

    EXPECT_EQ(Download("CUST0312.zip"), kDownloadFailed);

    // Searches the whole root, not just the data folder, because the refused entries name places
    // outside it.
    for (const std::string& file : FilesBelow(root.path())) {
        EXPECT_EQ(file.find("escaped"), std::string::npos) << file;
        EXPECT_EQ(file.find("absolute"), std::string::npos) << file;
    }
    EXPECT_TRUE(FilesBelow(data).empty());
}

// One download is cut short in transfer and the other holds an entry that leads out of its folder,
// so the log gets lines from the fetch and from the unpacking.
TEST_F(ScripFilesTest, FailuresAreLoggedAsWarnings) {
    const uint32_t journal = platform::LoadLibrary("EventJournal.dll");
    ASSERT_NE(journal, 0u);
    // Has to match the number in the log name read below.
    platform::BindProc<int32_t(int32_t)>(journal, "SetProcessID")(4242);
    platform::BindProc<int32_t()>(journal, "InitialiseLog")();
    setHandle(0x1010);
    Publish("SECT0312.dat", std::string(10000, 's'));
    server->SetAnswer("/master/SECT0312.dat", Answer::Truncated);
    PublishZip("CUST0312.zip", {{"../escaped.dat", "evil", {}}});

    EXPECT_EQ(Download("SECT0312.dat"), kDownloadFailed);
    EXPECT_EQ(Download("CUST0312.zip"), kDownloadFailed);

    const std::string log =
        ReadFileBytes(platform::MapPath("C:\\Corvane\\Pelk\\Logs\\EventJournal -4242_0.log"));
    // Level, refused entry, entry name and unpacking failure are looked for separately, so the
    // test does not depend on the layout of a line.
    EXPECT_NE(log.find("WARN"), std::string::npos) << log;
    EXPECT_NE(log.find("Archive entry refused"), std::string::npos) << log;
    EXPECT_NE(log.find("../escaped.dat"), std::string::npos) << log;
    EXPECT_NE(log.find("could not be unpacked"), std::string::npos) << log;
}

TEST_F(ScripFilesTest, LocalPathOutsideTheDataFolderIsRefused) {
    setHandle(0x1010);
    Publish("ROLE0312.dat", "ROLE|1\nA\n");
    // Another folder, a subfolder of the data folder and a path that climbs out through "..": in
    // none of them is the file's parent the data folder.
    for (const std::string local :
         {"C:\\Corvane\\Pelk\\CFG\\ROLE0312.dat", "C:\\Corvane\\Pelk\\Data\\sub\\ROLE0312.dat",
          "C:\\Corvane\\Pelk\\Data\\..\\ROLE0312.dat"}) {
        // Zeroed and filled to one less than its size, so the text stays terminated even if
        // strncpy cuts it.
        char buffer[128] = {};
        std::strncpy(buffer, local.c_str(), sizeof buffer - 1);
        EXPECT_EQ(download("/master/ROLE0312.dat", buffer, 0), kDownloadFailed) << local;
    }
    // The path is refused before the fetch, so the server sees no request even though the file
    // exists there.
    EXPECT_TRUE(server->Requests().empty());
}

TEST_F(ScripFilesTest, ReadOnlyOlderFileIsAskedAboutOnTheDownloadThread) {
    setHandle(0x1010);
    PublishZip("SECT0312.zip", {{"SECT0312.dat", "SECT|1\nA\n", {}}});
    WriteFileBytes(data / "SECT0311.dat", "older");
    fs::permissions(data / "SECT0311.dat", fs::perms::owner_write, fs::perm_options::remove);
    // Must be set before the download, since the question comes up while that call is still
    // running.
    hook.answer(platform::IDNO);

    // Answering no keeps the old file but does not fail the download: the new master was fetched
    // before the question and still moves in.
    EXPECT_EQ(Download("SECT0312.zip"), kDownloadDone);

    const auto boxes = hook.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "SECT0311.dat is read olny. Do you want delete it?");
    EXPECT_NE(boxes[0].thread, std::this_thread::get_id());
    EXPECT_EQ(FilesBelow(data),
              (std::vector<std::string>{"SECT0311.dat", "SECT0312.dat", "SECT0312.zip"}));
    EXPECT_EQ(Flag(), " ");
}

TEST_F(ScripFilesTest, ManualProxyIsUsedOnlyWhenWrittenExactly) {
    setHandle(0x1010);
    update::testing::TestWebServer proxy;
    // A client asks a proxy for the full URL instead of the path, so the proxy is set up to serve
    // that text as its target.
    const std::string target =
        "http://127.0.0.1:" + std::to_string(server->port()) + "/master/INV0312.dat";
    proxy.Serve(target, {200, "INV|x|1\nA\n", {}, {}});
    // The two servers give different content for the same name, so the file that arrives tells
    // which way the request went.
    Publish("INV0312.dat", "INV|x|1|direct\nA\n");

    UseProxySettings("Manual|127.0.0.1|" + std::to_string(proxy.port()));
    // Forced in both calls. The first leaves a complete file, 1 announced in the third field and
    // one line present, so an unforced second call would fetch nothing.
    EXPECT_EQ(Download("INV0312.dat", 1), kDownloadDone);
    EXPECT_EQ(proxy.CountRequests(target), 2u);
    EXPECT_EQ(ReadFileBytes(data / "INV0312.dat"), "INV|x|1\nA\n");

    UseProxySettings("manual|127.0.0.1|" + std::to_string(proxy.port()));
    EXPECT_EQ(Download("INV0312.dat", 1), kDownloadDone);
    // Still 2, the count of the first download: "manual" in lower case matches no proxy mode and
    // the request goes directly to the server.
    EXPECT_EQ(proxy.CountRequests(target), 2u);
    EXPECT_EQ(ReadFileBytes(data / "INV0312.dat"), "INV|x|1|direct\nA\n");
}

TEST_F(ScripFilesTest, SecureFlagFetchesOverVerifiedHttps) {
    const auto tls = update::testing::MakeTestCertificates(root.path());
    if (!tls) {
        GTEST_SKIP() << "built without TLS";
    }
    // Names the authority that signed the test server's certificate, so it must be set before the
    // fetch verifies that server.
    setenv("PELK_CA_FILE", tls->authority.c_str(), 1);
    update::testing::TestWebServer secure(tls);
    secure.Serve("/master/ROLE0312.dat", {200, "ROLE|1\nA\n", {}, {}});
    // Takes the place of the plain server's port from SetUp. SetUp stores that port again for the
    // next test.
    setPort(secure.port());
    setHandle(0x1010);
    ASSERT_TRUE(platform::WriteRegistryText(platform::Hive::LocalMachine,
                                            "SOFTWARE\\Pelk\\LinkCore", "SSLEnableFlag", "y"));
    // The flag is read during initialisation, not per download, so without this second call the
    // fetch would still use plain HTTP.
    ASSERT_EQ(initialise(), 0);

    EXPECT_EQ(Download("ROLE0312.dat"), kDownloadDone);
    EXPECT_EQ(secure.CountRequests("/master/ROLE0312.dat"), 2u);
    EXPECT_EQ(ReadFileBytes(data / "ROLE0312.dat"), "ROLE|1\nA\n");
}

TEST_F(ScripFilesTest, UnusableDataFolderIsReported) {
    setHandle(0x1010);
    ASSERT_TRUE(platform::DeleteRegistryValue(platform::Hive::LocalMachine,
                                              "SOFTWARE\\Pelk\\MASTERDOWNLOAD", "LOCALFILEPATH"));
    // Drops the folder remembered from SetUp. Deleting the registry value alone would leave the
    // old one in use.
    ASSERT_EQ(initialise(), 0);
    // The missing folder is thrown as an exception on the download thread, which turns it into
    // this result and the box checked below.
    EXPECT_EQ(Download("ROLE0312.dat"), kDownloadError);
    const auto boxes = hook.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Master Ftp Error");
    EXPECT_EQ(boxes[0].text, "The master file folder (LOCALFILEPATH) is not configured");
}

TEST_F(ScripFilesTest, FundCatalogueCleanUpRaisesTheChangeFlag) {
    setHandle(0x1010);
    // The mixed case matters: kinds are matched without regard to case, so this name still counts
    // as KVOMFSCRIPFILES.
    Publish("KvoMFSCRIPFILES.dat", "K|1\nA\n");
    WriteFileBytes(data / "KVOMFSCRIPFILES.old", "older");
    EXPECT_EQ(Download("KvoMFSCRIPFILES.dat"), kDownloadDone);
    EXPECT_EQ(FilesBelow(data), (std::vector<std::string>{"KvoMFSCRIPFILES.dat"}));
    // Comes from the clean-up, since the file name itself matches none of the prefixes that raise
    // the flag. The download therefore has to be unforced.
    EXPECT_EQ(Flag(), "FCHANG");
}

// Needs no handle, because the deletion does not look at it.
TEST_F(ScripFilesTest, FiledeleteTakesANamePrefix) {
    for (const std::string name : {"INV0311.dat", "INV0312.zip", "NSE0312.dat"}) {
        WriteFileBytes(data / name, "x");
    }
    // The path ends in the bare prefix "INV", so the ".dat" and the ".zip" both go, while the NSE
    // file stays.
    EXPECT_EQ(fileDelete("C:\\Corvane\\Pelk\\Data\\INV"), 0);
    EXPECT_EQ(FilesBelow(data), (std::vector<std::string>{"NSE0312.dat"}));
}

}  // namespace
}  // namespace pelk::scripfiles
