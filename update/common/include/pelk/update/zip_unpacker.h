#pragma once
// Unpacking zip archives into a folder, over minizip with file functions of our own.
//
// Use: CZipUnpacker unpacker(true); if (unpacker.Open(archive)) { unpacker.ExtractAll(true,
// overwrite, folder); unpacker.Close(); }
//
// Every entry stays inside the target folder: names with "..", a drive, a leading separator or
// empty components are refused, reported and count as a failed entry; no symbolic link inside
// the folder is followed out of it. Each file is written under a temporary name, checked against
// the archive's checksum and only then renamed over its target, so a damaged entry never leaves
// a half file under its name. Progress lines go to standard output.
//
// What an archive unpacks to is bounded: each entry, all entries together, and their ratio to the
// archive's own size. The sizes the archive declares are checked before anything is written (an
// archive over a bound writes nothing), and the bytes actually written are counted against the
// same bounds as they are written.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <ioapi.h>
#include <unzip.h>

namespace pelk::update {

class TemporaryFile;

// The bounds of one archive. A day's master files of 150,000 contracts are about 21 MB of text
// (the F&O master, the largest, about 15 MB, 18 times its compressed size) and a program module
// a few tens of MB; the bounds leave more than ten times that room.
struct ArchiveLimits {
    uint64_t maxEntryBytes;
    uint64_t maxTotalBytes;
    // Bytes unpacked per byte of archive, once the total passes ratioFloorBytes; deflate's
    // own limit is about 1,000, a bomb's mark.
    uint64_t maxRatio;
    uint64_t ratioFloorBytes;
};
inline constexpr uint64_t kMiB = uint64_t{1} << 20;
inline constexpr ArchiveLimits kArchiveLimits{256 * kMiB, 512 * kMiB, 200, 16 * kMiB};

// Why an entry of entryBytes, bringing the archive's total to totalBytes, passes the limits
// of an archive of archiveBytes; nothing when it stays within them.
std::optional<std::string> ArchiveLimitPassed(const ArchiveLimits& limits, uint64_t archiveBytes,
                                              uint64_t entryBytes, uint64_t totalBytes);

// The file functions handed to minizip and the message sink of one unpacker.
class CZipFileBridge {
public:
    explicit CZipFileBridge(std::size_t bufferSize = 16384);
    virtual ~CZipFileBridge() = default;
    CZipFileBridge(const CZipFileBridge&) = delete;
    CZipFileBridge& operator=(const CZipFileBridge&) = delete;

    // Writes a progress text to standard output.
    virtual void Print(std::string_view text);
    // An entry whose target could not be written; the walk goes on.
    virtual void OnEntryFailed(const std::filesystem::path& target);

    // Sets the continue flag and gives the table minizip opens the archive with.
    zlib_filefunc_def* Bind();

    std::vector<char>& Buffer() { return buffer_; }
    bool ShouldContinue() const { return continue_; }
    void StopWalk() { continue_ = false; }

private:
    std::vector<char> buffer_;
    bool continue_ = true;
    zlib_filefunc_def functions_{};
};

// The minizip archive handle.
class CZipHandleBase {
public:
    CZipHandleBase() = default;
    virtual ~CZipHandleBase();
    CZipHandleBase(const CZipHandleBase&) = delete;
    CZipHandleBase& operator=(const CZipHandleBase&) = delete;

    virtual void Close();
    bool IsOpen() const { return m_handle != nullptr; }

    bool GoToFirstFile();
    bool GoToNextFile();
    // The whole name, however long; the comment only when asked for.
    bool GetCurrentFileInfo(unz_file_info* info, std::string* name, std::string* comment);
    bool OpenCurrentFile(const char* password = nullptr);
    // minizip's result: UNZ_OK, or UNZ_CRCERROR when the data did not match its checksum.
    int CloseCurrentFile();
    // Bytes read, 0 at the end of the entry, a negative minizip error.
    int ReadCurrentFile(void* buffer, unsigned size);

protected:
    unzFile m_handle = nullptr;
};

// The walk over the entries, with the overwrite policy that asks nothing.
class CZipUnpackerBase : public CZipHandleBase {
public:
    explicit CZipUnpackerBase(const ArchiveLimits& limits = kArchiveLimits) : limits_(limits) {}

    // False when the archive cannot be opened or one is open already.
    bool Open(const std::filesystem::path& archive);

    // Writes every entry under folder (entry paths kept or only their file names). True when
    // every entry was written or skipped by the policy; false when the archive passes its
    // limits (nothing is written when its declared sizes do; the walk stops at the entry whose
    // written bytes do), when an entry's information could not be read, an entry was refused,
    // could not be opened, or its file could not be written or failed its checksum.
    virtual bool ExtractAll(bool keepPaths, bool overwrite, const std::filesystem::path& folder);

protected:
    // Yes with the overwrite flag, else only when the target does not exist.
    virtual bool ShouldExtract(const std::filesystem::path& target, bool overwrite);

    CZipFileBridge m_io;

private:
    enum class EntryStatus { Ok, Failed, Skipped };
    // The declared sizes against the limits; the reason when they pass one.
    std::optional<std::string> CheckDeclaredSizes();
    EntryStatus ExtractEntry(const std::filesystem::path& target, const unz_file_info& info,
                             bool overwrite);
    bool CopyEntry(TemporaryFile& file);

    ArchiveLimits limits_;
    uint64_t archiveBytes_ = 0;
    uint64_t writtenBytes_ = 0;  // by this walk, all entries
};

// The unpacker the fetch uses. Where an archive tool would ask on the console before it
// replaces a file, the answer is fixed: replace it when it lies inside the target folder,
// which every accepted entry does.
class CZipUnpacker : public CZipUnpackerBase {
public:
    explicit CZipUnpacker(bool prompt, const ArchiveLimits& limits = kArchiveLimits);

    bool ExtractAll(bool keepPaths, bool overwrite, const std::filesystem::path& folder) override;

protected:
    bool ShouldExtract(const std::filesystem::path& target, bool overwrite) override;

private:
    bool m_bPrompt;
    std::filesystem::path folder_;
};

}  // namespace pelk::update
