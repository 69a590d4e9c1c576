#include "pelk/common/inflate.h"

#include <libdeflate.h>

#include <memory>

namespace pelk::common {
namespace {

struct DecompressorFree {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// One decompressor for each thread that inflates; null when it could not be made.
libdeflate_decompressor* ThreadDecompressor() {
    thread_local const std::unique_ptr<libdeflate_decompressor, DecompressorFree> decompressor(
        libdeflate_alloc_decompressor());
    return decompressor.get();
}

}  // namespace

Inflated InflateWhole(ConstBytes compressed, MutableBytes out) {
    if (libdeflate_decompressor* d = ThreadDecompressor()) {
        size_t used = 0;
        size_t length = 0;
        if (libdeflate_zlib_decompress_ex(d, compressed.data(), compressed.size(), out.data(),
                                          out.size(), &used, &length) == LIBDEFLATE_SUCCESS) {
            return {Z_OK, length};
        }
    }
    // A stream that fails is inflated again by zlib: libdeflate's results do not always tell a
    // short buffer from a cut stream, and give none of the bytes before the fault, which the
    // callers log.
    uLongf length = out.size();
    const int code = uncompress(out.data(), &length, compressed.data(), compressed.size());
    return {code, length};
}

}  // namespace pelk::common
