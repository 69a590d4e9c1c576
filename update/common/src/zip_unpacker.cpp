#include "pelk/update/zip_unpacker.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "pelk/update/confined_path.h"
#include "pelk/update/update_log.h"
#include "temporary_file.h"

namespace pelk::update {

namespace fs = std::filesystem;

namespace {

// minizip's file functions over a stdio stream; the opaque pointer is the bridge.
voidpf ZCALLBACK OpenArchive(voidpf /*opaque*/, const char* name, int mode) {
    const bool create = (mode & ZLIB_FILEFUNC_MODE_CREATE) != 0;
    return std::fopen(name, create ? "w+b" : "rb");
}

uLong ZCALLBACK ReadArchive(voidpf /*opaque*/, voidpf stream, void* buffer, uLong size) {
    return static_cast<uLong>(std::fread(buffer, 1, size, static_cast<std::FILE*>(stream)));
}

uLong ZCALLBACK WriteArchive(voidpf /*opaque*/, voidpf stream, const void* buffer, uLong size) {
    return std::fwrite(buffer, 1, size, static_cast<std::FILE*>(stream)) == size ? size : 0;
}

long ZCALLBACK TellArchive(voidpf /*opaque*/, voidpf stream) {
    return std::ftell(static_cast<std::FILE*>(stream));
}

long ZCALLBACK SeekArchive(voidpf /*opaque*/, voidpf stream, uLong offset, int origin) {
    int whence = SEEK_SET;
    switch (origin) {
        case ZLIB_FILEFUNC_SEEK_SET:
            whence = SEEK_SET;
            break;
        case ZLIB_FILEFUNC_SEEK_CUR:
            whence = SEEK_CUR;
            break;
        case ZLIB_FILEFUNC_SEEK_END:
            whence = SEEK_END;
            break;
        default:
            return -1;
    }
    return std::fseek(static_cast<std::FILE*>(stream), static_cast<long>(offset), whence) == 0 ? 0
                                                                                               : -1;
}

int ZCALLBACK CloseArchive(voidpf /*opaque*/, voidpf stream) {
    std::fclose(static_cast<std::FILE*>(stream));
    return 0;
}

// A short single-byte read is a read error (not the end of the data) when the stream says so.
int ZCALLBACK TestArchiveError(voidpf /*opaque*/, voidpf stream) {
    return std::ferror(static_cast<std::FILE*>(stream));
}

// The entry's stored date and time (local time) becomes the file's modification time; the
// access time stays. Failures are silent.
void SetEntryTime(int fd, const unz_file_info& info) {
    std::tm local{};
    local.tm_sec = static_cast<int>(info.tmu_date.tm_sec);
    local.tm_min = static_cast<int>(info.tmu_date.tm_min);
    local.tm_hour = static_cast<int>(info.tmu_date.tm_hour);
    local.tm_mday = static_cast<int>(info.tmu_date.tm_mday);
    local.tm_mon = static_cast<int>(info.tmu_date.tm_mon);
    local.tm_year = static_cast<int>(info.tmu_date.tm_year) - 1900;
    local.tm_isdst = -1;
    const std::time_t stamp = std::mktime(&local);
    if (stamp == static_cast<std::time_t>(-1)) {
        return;
    }
    const timespec times[2] = {{0, UTIME_OMIT}, {stamp, 0}};
    futimens(fd, times);
}

}  // namespace

std::optional<std::string> ArchiveLimitPassed(const ArchiveLimits& limits, uint64_t archiveBytes,
                                              uint64_t entryBytes, uint64_t totalBytes) {
    if (entryBytes > limits.maxEntryBytes) {
        return "an entry would unpack to more than " + std::to_string(limits.maxEntryBytes) +
               " bytes";
    }
    if (totalBytes > limits.maxTotalBytes) {
        return "it would unpack to more than " + std::to_string(limits.maxTotalBytes) + " bytes";
    }
    uint64_t ratioBound = 0;
    if (__builtin_mul_overflow(archiveBytes, limits.maxRatio, &ratioBound)) {
        ratioBound = UINT64_MAX;
    }
    if (totalBytes > limits.ratioFloorBytes && totalBytes > ratioBound) {
        return "it would unpack to more than " + std::to_string(limits.maxRatio) +
               " times its own " + std::to_string(archiveBytes) + " bytes";
    }
    return std::nullopt;
}

// ---- CZipFileBridge --------------------------------------------------------------------------

CZipFileBridge::CZipFileBridge(std::size_t bufferSize) : buffer_(bufferSize) {}

void CZipFileBridge::Print(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void CZipFileBridge::OnEntryFailed(const fs::path& /*target*/) {}

zlib_filefunc_def* CZipFileBridge::Bind() {
    continue_ = true;
    functions_.zopen_file = OpenArchive;
    functions_.zread_file = ReadArchive;
    functions_.zwrite_file = WriteArchive;
    functions_.ztell_file = TellArchive;
    functions_.zseek_file = SeekArchive;
    functions_.zclose_file = CloseArchive;
    functions_.zerror_file = TestArchiveError;
    functions_.opaque = this;
    return &functions_;
}

// ---- CZipHandleBase --------------------------------------------------------------------------

CZipHandleBase::~CZipHandleBase() {
    if (m_handle != nullptr) {
        unzClose(m_handle);
    }
}

void CZipHandleBase::Close() {
    if (m_handle != nullptr) {
        unzClose(m_handle);
        m_handle = nullptr;
    }
}

bool CZipHandleBase::GoToFirstFile() {
    return m_handle != nullptr && unzGoToFirstFile(m_handle) == UNZ_OK;
}

bool CZipHandleBase::GoToNextFile() {
    return m_handle != nullptr && unzGoToNextFile(m_handle) == UNZ_OK;
}

bool CZipHandleBase::GetCurrentFileInfo(unz_file_info* info, std::string* name,
                                        std::string* comment) {
    if (m_handle == nullptr || info == nullptr) {
        return false;
    }
    if (unzGetCurrentFileInfo(m_handle, info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
        return false;
    }
    std::string nameText(info->size_filename, '\0');
    std::string commentText(comment != nullptr ? info->size_file_comment : 0, '\0');
    if (unzGetCurrentFileInfo(m_handle, info, nameText.data(), nameText.size(), nullptr, 0,
                              commentText.data(), commentText.size()) != UNZ_OK) {
        return false;
    }
    if (name != nullptr) {
        *name = std::move(nameText);
    }
    if (comment != nullptr) {
        *comment = std::move(commentText);
    }
    return true;
}

bool CZipHandleBase::OpenCurrentFile(const char* password) {
    return m_handle != nullptr && unzOpenCurrentFilePassword(m_handle, password) == UNZ_OK;
}

int CZipHandleBase::CloseCurrentFile() {
    return m_handle != nullptr ? unzCloseCurrentFile(m_handle) : UNZ_PARAMERROR;
}

int CZipHandleBase::ReadCurrentFile(void* buffer, unsigned size) {
    return m_handle != nullptr ? unzReadCurrentFile(m_handle, buffer, size) : UNZ_PARAMERROR;
}

// ---- CZipUnpackerBase ------------------------------------------------------------------------

bool CZipUnpackerBase::Open(const fs::path& archive) {
    if (m_handle != nullptr) {
        return false;
    }
    m_handle = unzOpen2(archive.c_str(), m_io.Bind());
    std::error_code ec;
    const auto size = fs::file_size(archive, ec);
    archiveBytes_ = ec ? 0 : size;
    return m_handle != nullptr;
}

std::optional<std::string> CZipUnpackerBase::CheckDeclaredSizes() {
    uint64_t total = 0;
    for (bool atEntry = GoToFirstFile(); atEntry; atEntry = GoToNextFile()) {
        unz_file_info info{};
        if (unzGetCurrentFileInfo(m_handle, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
            return std::nullopt;  // the walk meets it and fails the entry
        }
        const uint64_t entry = info.uncompressed_size;
        total = entry > UINT64_MAX - total ? UINT64_MAX : total + entry;
        if (auto reason = ArchiveLimitPassed(limits_, archiveBytes_, entry, total)) {
            return reason;
        }
    }
    return std::nullopt;
}

bool CZipUnpackerBase::ShouldExtract(const fs::path& target, bool overwrite) {
    std::error_code ec;
    return overwrite || !fs::exists(fs::symlink_status(target, ec));
}

bool CZipUnpackerBase::ExtractAll(bool keepPaths, bool overwrite, const fs::path& folder) {
    if (!IsOpen()) {
        return false;
    }
    if (const auto reason = CheckDeclaredSizes()) {
        WriteUpdateLog("Archive refused, " + *reason + "; nothing unpacked into " +
                       folder.string());
        m_io.Print("archive refused: " + *reason + "\n");
        return false;
    }
    writtenBytes_ = 0;
    bool result = true;
    bool atEntry = GoToFirstFile();
    while (m_io.ShouldContinue() && atEntry) {
        unz_file_info info{};
        std::string name;
        if (!GetCurrentFileInfo(&info, &name, nullptr)) {
            return false;
        }
        bool isFolder = false;
        const auto relative = RelativeEntryPath(name, isFolder);
        const fs::path target =
            !relative ? fs::path() : folder / (keepPaths ? *relative : relative->filename());
        if (!relative || !IsWithinFolder(folder, target)) {
            WriteUpdateLog("Archive entry refused, it would lie outside " + folder.string() + ": " +
                           name);
            result = false;
        } else if (isFolder) {
            if (keepPaths) {
                m_io.Print("creating directory: " + name + "\n");
                std::error_code ec;
                fs::create_directories(target, ec);
            }
        } else if (!OpenCurrentFile()) {
            result = false;
        } else {
            m_io.Print("Extracting " + target.string() + " ...");
            const EntryStatus status = ExtractEntry(target, info, overwrite);
            m_io.Print(status == EntryStatus::Ok       ? " ok\r\n"
                       : status == EntryStatus::Failed ? " failed\r\n"
                                                       : " skipped\r\n");
            result = result && status != EntryStatus::Failed;
        }
        atEntry = GoToNextFile();
    }
    return result;
}

CZipUnpackerBase::EntryStatus CZipUnpackerBase::ExtractEntry(const fs::path& target,
                                                             const unz_file_info& info,
                                                             bool overwrite) {
    if (!ShouldExtract(target, overwrite)) {
        CloseCurrentFile();
        return EntryStatus::Skipped;
    }
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    TemporaryFile file(target);
    if (!file.Open()) {
        CloseCurrentFile();
        m_io.OnEntryFailed(target);
        return EntryStatus::Failed;
    }
    const bool copied = CopyEntry(file);
    const bool checked = CloseCurrentFile() == UNZ_OK;
    if (copied && !checked) {
        WriteUpdateLog("Archive entry damaged (checksum): " + target.string());
    }
    if (copied && checked) {
        SetEntryTime(file.Descriptor(), info);
    }
    if (!copied || !checked || !file.Commit()) {
        m_io.OnEntryFailed(target);
        return EntryStatus::Failed;
    }
    return EntryStatus::Ok;
}

bool CZipUnpackerBase::CopyEntry(TemporaryFile& file) {
    std::vector<char>& buffer = m_io.Buffer();
    uint64_t entryBytes = 0;
    while (true) {
        const int count = ReadCurrentFile(buffer.data(), static_cast<unsigned>(buffer.size()));
        if (count < 0) {
            m_io.Print("error with zipfile in ReadCurrentFile\n");
            return false;
        }
        if (count == 0) {
            return true;
        }
        entryBytes += static_cast<uint64_t>(count);
        writtenBytes_ += static_cast<uint64_t>(count);
        if (const auto reason =
                ArchiveLimitPassed(limits_, archiveBytes_, entryBytes, writtenBytes_)) {
            // More than the archive declared: the walk ends here.
            WriteUpdateLog("Archive entry refused, " + *reason + ": " + file.Target().string());
            m_io.Print("archive entry refused: " + *reason + "\n");
            m_io.StopWalk();
            return false;
        }
        if (!file.Write(buffer.data(), static_cast<std::size_t>(count))) {
            m_io.Print("error in writing extracted file\n");
            return false;
        }
    }
}

// ---- CZipUnpacker ----------------------------------------------------------------------------

CZipUnpacker::CZipUnpacker(bool prompt, const ArchiveLimits& limits)
    : CZipUnpackerBase(limits), m_bPrompt(prompt) {}

bool CZipUnpacker::ExtractAll(bool keepPaths, bool overwrite, const fs::path& folder) {
    folder_ = folder;
    return CZipUnpackerBase::ExtractAll(keepPaths, overwrite, folder);
}

bool CZipUnpacker::ShouldExtract(const fs::path& target, bool overwrite) {
    if (CZipUnpackerBase::ShouldExtract(target, overwrite)) {
        return true;
    }
    // The file exists: without the question it stays; the question is answered by the policy.
    return m_bPrompt && IsWithinFolder(folder_, target);
}

}  // namespace pelk::update
