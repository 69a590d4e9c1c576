/*
 * Loads a small probe library through the Windows-style loader calls and checks names, ids, entry
 * points and search order. A name is reduced to its base, turned into a lib*.so file and looked up
 * in the folders of PELK_LIBDIR; the id that comes back is what the other calls take. Loaded
 * libraries are shared by the whole process, so one id stands for a library however often and from
 * whichever thread it is loaded.
 */
#include "pelk/platform/library.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "pelk/platform/window.h"
#include "pelk/testsupport/log_capture.h"
#include "pelk/testsupport/temp_root.h"

namespace {

using platform::LogLevel;
namespace fs = std::filesystem;

// Its address lies in the test program, which has no module id.
int LocalFunction() {
    return 1;
}

TEST(LibraryTest, EverySpellingLoadsOneLibrary) {
    const uint32_t id = platform::LoadLibrary("PlatformProbe.dll");
    ASSERT_NE(id, 0u);
    // The folder part is ignored, the extension may be missing and case does not matter, so even a
    // path that does not exist finds the loaded library.
    for (const char* name :
         {"PlatformProbe", "platformprobe.DLL", "PLATFORMPROBE.Dll",
          "c:\\corvane\\pelk\\support\\PlatformProbe.dll", "/somewhere/else/PlatformProbe.dll"}) {
        EXPECT_EQ(platform::LoadLibrary(name), id) << name;
    }
    auto* answer = platform::BindProc<int()>(id, "ProbeAnswer");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(fs::path(platform::ModuleFileName(id)).filename(), "libPlatformProbe.so");
    EXPECT_EQ(platform::GetModuleHandle("platformprobe.dll"), id);
    EXPECT_EQ(platform::GetModuleHandle("NotLoaded.dll"), 0u);
}

TEST(LibraryTest, MissingLibraryOrNameGivesNullAndOneErrorLine) {
    const pelk::testing::LogCapture log;
    EXPECT_EQ(platform::LoadLibrary("NoSuchLibrary.dll"), 0u);
    EXPECT_EQ(log.count(LogLevel::Err, "libNoSuchLibrary.so"), 1u);
    EXPECT_EQ(platform::LoadLibrary(""), 0u);
    // Nothing is left after the last backslash, so this counts as an empty name.
    EXPECT_EQ(platform::LoadLibrary("c:\\folder\\"), 0u);

    EXPECT_EQ(platform::GetProcAddress(0, "ProbeAnswer"), nullptr);
    EXPECT_EQ(platform::GetProcAddress(0x12345670, "ProbeAnswer"), nullptr);

    const uint32_t id = platform::LoadLibrary("PlatformProbe");
    ASSERT_NE(id, 0u);
    EXPECT_EQ(platform::GetProcAddress(id, "NoSuchExport"), nullptr);
    // The second lookup of the same missing name fails again but adds no line: the count below
    // stays at 1.
    EXPECT_EQ(platform::GetProcAddress(id, "NoSuchExport"), nullptr);
    EXPECT_EQ(log.count(LogLevel::Err, "NoSuchExport"), 1u);
    EXPECT_EQ(platform::GetProcAddress(id, nullptr), nullptr);
    // An entry point the library may lack is told below ERR.
    EXPECT_EQ(platform::BindOptionalProc<int()>(id, "MaybeExport"), nullptr);
    EXPECT_EQ(log.count(LogLevel::Err, "MaybeExport"), 0u);
    EXPECT_EQ(log.count(LogLevel::Info, "MaybeExport"), 1u);
    EXPECT_NE(platform::BindOptionalProc<int()>(id, "ProbeAnswer"), nullptr);
    // Symbols of the library's dependencies are not its exports.
    EXPECT_EQ(platform::GetProcAddress(id, "malloc"), nullptr);
}

TEST(LibraryTest, IdsAreSmallPositiveAndApartFromWindowHandles) {
    const uint32_t id = platform::LoadLibrary("PlatformProbe");
    ASSERT_NE(id, 0u);
    EXPECT_GE(id, platform::kFirstModuleId);
    EXPECT_LT(id, platform::kFirstWindowHandle);
    EXPECT_EQ((id - platform::kFirstModuleId) % platform::kModuleIdStep, 0u);
    EXPECT_GT(static_cast<int32_t>(id), 0);
    EXPECT_TRUE(platform::IsModuleId(id));
    // id + 1 lies between two steps, while id + kModuleIdStep is a well-formed id that no loaded
    // library holds; both must be refused.
    for (const uint32_t value : {0u, id + 1, id + platform::kModuleIdStep,
                                 platform::kFirstWindowHandle, platform::kLastWindowHandle}) {
        EXPECT_FALSE(platform::IsModuleId(value)) << value;
    }
    // Freeing only counts down: the library stays usable.
    EXPECT_TRUE(platform::FreeLibrary(id));
    EXPECT_TRUE(platform::FreeLibrary(id));
    EXPECT_FALSE(platform::FreeLibrary(id + platform::kModuleIdStep));
    // Two frees against the loads above must not unmap the code, or this call would jump into
    // nothing.
    EXPECT_EQ(platform::BindProc<int()>(id, "ProbeAnswer")(), 42);
}

TEST(LibraryTest, ModuleIdOfAnAddressInsideTheLibrary) {
    const uint32_t id = platform::LoadLibrary("PlatformProbe.dll");
    ASSERT_NE(id, 0u);
    auto* codeAddress = platform::BindProc<const void*()>(id, "ProbeCodeAddress");
    ASSERT_NE(codeAddress, nullptr);
    EXPECT_EQ(platform::ModuleIdOf(codeAddress()), id);
    EXPECT_EQ(platform::ModuleIdOf(reinterpret_cast<const void*>(codeAddress)), id);
    // The program and libraries not loaded by name are in no table entry.
    EXPECT_EQ(platform::ModuleIdOf(reinterpret_cast<const void*>(&LocalFunction)), 0u);
    EXPECT_EQ(platform::ModuleIdOf(reinterpret_cast<const void*>(&platform::LoadLibrary)), 0u);
    EXPECT_EQ(platform::ModuleIdOf(nullptr), 0u);
}

// Relies on PlatformProbe not having been loaded earlier in the process, since a loaded name keeps
// its id and its file.
TEST(LibraryTest, FoldersInOrderExactNameBeforeCaseInsensitive) {
    const pelk::testing::TempRoot root;
    const char* libdir = std::getenv("PELK_LIBDIR");
    ASSERT_NE(libdir, nullptr);
    const fs::path built = fs::path(libdir) / "libPlatformProbe.so";
    const fs::path first = root.path() / "first";
    fs::create_directories(first);
    fs::copy_file(built, first / "libplatformPROBE.so");
    // The leading and the doubled colon make empty entries, which are passed over. The string is
    // built before setenv, because libdir points into the environment value being replaced.
    const std::string search = ":" + first.string() + "::" + libdir;
    setenv("PELK_LIBDIR", search.c_str(), 1);

    // The first folder wins with its case-insensitive match over the exact name further on.
    const uint32_t id = platform::LoadLibrary("PlatformProbe.dll");
    ASSERT_NE(id, 0u);
    EXPECT_EQ(platform::ModuleFileName(id), fs::canonical(first / "libplatformPROBE.so").string());

    // An exact name in the same folder beats the other spelling.
    fs::copy_file(built, first / "libOtherProbe.so");
    fs::copy_file(built, first / "libotherprobe.so");
    // The name becomes "libotherprobe.so", which fits one copy exactly and the other only without
    // case.
    const uint32_t other = platform::LoadLibrary("otherprobe");
    EXPECT_EQ(fs::path(platform::ModuleFileName(other)).filename(), "libotherprobe.so");
}

TEST(LibraryTest, ConcurrentLoadsAgreeOnOneId) {
    std::vector<uint32_t> ids(8);
    std::vector<std::thread> threads;
    // The vector has its full size before the threads start, so each thread writes its own element
    // and no reference moves. The ids are read only after the joins.
    for (uint32_t& id : ids) {
        threads.emplace_back([&id] { id = platform::LoadLibrary("PlatformProbe.dll"); });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    ASSERT_NE(ids[0], 0u);
    for (const uint32_t id : ids) {
        EXPECT_EQ(id, ids[0]);
    }
}

}  // namespace
