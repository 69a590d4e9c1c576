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

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <ioapi.h>
#include <unzip.h>

namespace pelk::update {

class TemporaryFile;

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
    CZipUnpackerBase() = default;

    // False when the archive cannot be opened or one is open already.
    bool Open(const std::filesystem::path& archive);

    // Writes every entry under folder (entry paths kept or only their file names). True when
    // every entry was written or skipped by the policy; false when an entry's information
    // could not be read, an entry was refused, could not be opened, or its file could not be
    // written or failed its checksum.
    virtual bool ExtractAll(bool keepPaths, bool overwrite, const std::filesystem::path& folder);

protected:
    // Yes with the overwrite flag, else only when the target does not exist.
    virtual bool ShouldExtract(const std::filesystem::path& target, bool overwrite);

    CZipFileBridge m_io;

private:
    enum class EntryStatus { Ok, Failed, Skipped };
    EntryStatus ExtractEntry(const std::filesystem::path& target, const unz_file_info& info,
                             bool overwrite);
    bool CopyEntry(TemporaryFile& file);
};

// The unpacker the fetch uses. Where an archive tool would ask on the console before it
// replaces a file, the answer is fixed: replace it when it lies inside the target folder,
// which every accepted entry does.
class CZipUnpacker : public CZipUnpackerBase {
public:
    explicit CZipUnpacker(bool prompt);

    bool ExtractAll(bool keepPaths, bool overwrite, const std::filesystem::path& folder) override;

protected:
    bool ShouldExtract(const std::filesystem::path& target, bool overwrite) override;

private:
    bool m_bPrompt;
    std::filesystem::path folder_;
};

}  // namespace pelk::update
