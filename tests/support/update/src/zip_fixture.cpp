/*
 * Builds and inspects files for tests of an updater: it writes ordinary zip archives from entries
 * in memory, writes a small archive that inflates to a chosen size, corrupts an archive's bytes,
 * and lists what a folder holds. The functions share no state and meet only through paths and byte
 * strings. A damaged archive takes three steps: write it, read its bytes back, then alter them and
 * write them out again. The zip writers report failure through their result, while the folder
 * listing simply ends early on a walk error.
 */
#include "pelk/update/testing/zip_fixture.h"

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace pelk::update::testing {

namespace fs = std::filesystem;

bool WriteZip(const fs::path& archive, const std::vector<ZipEntry>& entries) {
    zipFile zip = zipOpen(archive.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr) {
        return false;
    }
    bool ok = true;
    for (const ZipEntry& entry : entries) {
        zip_fileinfo info{};
        // A tm_year of zero means the entry has no stamp and gets the fixed one, so repeated runs
        // write the same time. Months count from zero, so 2 is March.
        const bool stamped = entry.stamp.tm_year != 0;
        info.tmz_date.tm_year = stamped ? entry.stamp.tm_year + 1900 : 2024;
        info.tmz_date.tm_mon = stamped ? entry.stamp.tm_mon : 2;
        info.tmz_date.tm_mday = stamped ? entry.stamp.tm_mday : 12;
        info.tmz_date.tm_hour = stamped ? entry.stamp.tm_hour : 9;
        info.tmz_date.tm_min = stamped ? entry.stamp.tm_min : 30;
        info.tmz_date.tm_sec = stamped ? entry.stamp.tm_sec : 10;
        // After a first failure ok stays false and later entries are skipped, but the loop still
        // falls through to zipClose, which releases the handle.
        ok = ok && zipOpenNewFileInZip(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0,
                                       nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION) == ZIP_OK;
        if (ok && !entry.content.empty()) {
            ok = zipWriteInFileInZip(zip, entry.content.data(),
                                     static_cast<unsigned>(entry.content.size())) == ZIP_OK;
        }
        ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

bool WriteInflatingZip(const fs::path& archive, const std::string& name, unsigned inflatedMiB) {
    // One MiB of zeros deflated with a full flush: a piece that stands alone, so the stream is
    // that piece repeated, then an empty final block.
    const std::vector<unsigned char> zeros(1 << 20, 0);
    std::vector<unsigned char> piece(deflateBound(nullptr, zeros.size()) + 64);
    z_stream stream{};
    // Negative window bits give raw deflate without the zlib header and trailer, the form a zip
    // entry holds.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        return false;
    }
    stream.next_in = const_cast<unsigned char*>(zeros.data());
    stream.avail_in = static_cast<uInt>(zeros.size());
    stream.next_out = piece.data();
    stream.avail_out = static_cast<uInt>(piece.size());
    const int flushed = deflate(&stream, Z_FULL_FLUSH);
    piece.resize(piece.size() - stream.avail_out);
    deflateEnd(&stream);
    if (flushed != Z_OK || stream.avail_in != 0) {
        return false;
    }
    const uLong pieceCrc = crc32(0, zeros.data(), static_cast<uInt>(zeros.size()));
    uLong crc = crc32(0, nullptr, 0);
    for (unsigned i = 0; i < inflatedMiB; ++i) {
        // Combining checksums avoids running over the whole inflated size: for 3 MiB the one-MiB
        // checksum is joined three times.
        crc = crc32_combine(crc, pieceCrc, static_cast<z_off_t>(zeros.size()));
    }

    zipFile zip = zipOpen(archive.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr) {
        return false;
    }
    zip_fileinfo info{};
    info.tmz_date.tm_year = 2024;
    // The last argument selects raw mode: the bytes are stored as already deflated, so the
    // inflated size and checksum must be supplied on closing.
    bool ok = zipOpenNewFileInZip2(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                   Z_DEFLATED, Z_BEST_COMPRESSION, 1) == ZIP_OK;
    for (unsigned i = 0; ok && i < inflatedMiB; ++i) {
        ok = zipWriteInFileInZip(zip, piece.data(), static_cast<unsigned>(piece.size())) == ZIP_OK;
    }
    // Final-block bit, fixed Huffman codes and the end-of-block code, padded to two bytes. With
    // inflatedMiB at 0 this is the whole stream.
    const unsigned char finalBlock[] = {0x03, 0x00};
    ok = ok && zipWriteInFileInZip(zip, finalBlock, sizeof finalBlock) == ZIP_OK;
    ok = ok && zipCloseFileInZipRaw(zip, static_cast<uLong>(inflatedMiB) << 20, crc) == ZIP_OK;
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

std::string DamageFirstEntry(const std::string& archiveBytes) {
    std::string bytes = archiveBytes;
    // Local header: 30 bytes, then the name and the extra field, then the data.
    if (bytes.size() < 30) {
        return bytes;
    }
    const auto u16 = [&](std::size_t at) {
        return static_cast<std::size_t>(static_cast<uint8_t>(bytes[at])) |
               static_cast<std::size_t>(static_cast<uint8_t>(bytes[at + 1])) << 8;
    };
    // With a 5-byte name and no extra field, data starts at 35 and byte 36 is changed. XOR with a
    // nonzero value always alters it; the headers stay intact.
    const std::size_t data = 30 + u16(26) + u16(28);
    if (data + 2 < bytes.size()) {
        bytes[data + 1] = static_cast<char>(bytes[data + 1] ^ 0x55);
    }
    return bytes;
}

// A file that cannot be opened reads as an empty string.
std::string ReadFileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFileBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> FilesBelow(const fs::path& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file()) {
            files.push_back(it->path().lexically_relative(folder).string());
        }
    }
    // Directory iteration has no specified order, so sorting makes the list comparable.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace pelk::update::testing
