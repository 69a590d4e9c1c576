#pragma once
// Inflation of one whole zlib stream into a buffer of known size, with the result codes of
// zlib's one-call uncompress, which the callers' log lines print. Streams inflated piece by piece
// keep to zlib itself.

#include <zlib.h>

#include <cstddef>

#include "pelk/common/wire.h"

namespace pelk::common {

struct Inflated {
    int code = Z_OK;    // Z_OK, or zlib's code for why the stream did not inflate
    size_t length = 0;  // bytes written to out; on a failure, those inflated before it
};

// Inflates the zlib stream at the start of compressed into out; bytes after the stream's end
// are not read. Z_BUF_ERROR when out is too small, Z_DATA_ERROR when the stream is damaged or
// cut short, Z_MEM_ERROR. Safe on any thread.
Inflated InflateWhole(ConstBytes compressed, MutableBytes out);

}  // namespace pelk::common
