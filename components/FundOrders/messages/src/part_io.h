#pragma once
// Assembly and reading of a message from its fields and nested parts, bounded on both sides.
// The writer is given the whole size first and writes nothing when it exceeds the scratch area
// or the caller's room; the reader fails at the first part that runs past the bytes, and
// UnpackWhole then leaves the message as it was.

#include <cstring>
#include <sstream>
#include <string>
#include <utility>

#include "pelk/common/message.h"
#include "pelk/common/wire.h"
#include "pelk/platform/log.h"

namespace pelk::funds {

class PartWriter {
public:
    PartWriter(common::MutableBytes out, size_t scratch, size_t size, std::string_view what = {})
        : out_(out) {
        ok_ = size <= scratch && size <= out.size();
        if (!ok_ && !what.empty()) {
            platform::LogLine(platform::LogLevel::Err,
                              std::string(what) + "::Pack: " + std::to_string(size) +
                                  " bytes do not fit " +
                                  std::to_string(std::min(scratch, out.size())));
        }
    }

    bool ok() const { return ok_; }
    void Fail() { ok_ = false; }

    void Fields(const common::MessageLayout& layout, const void* fields) {
        Add(ok_ ? common::PackFields(layout, fields, Rest()) : 0);
    }
    void Part(const common::TBaseMessage& m) { Add(ok_ ? m.Pack(Rest()) : 0); }
    template <typename T>
    void PartInPlace(const T& m) {
        Add(ok_ ? m.PackInPlace(Rest()) : 0);
    }
    void Char(char c) {
        Write([&](common::WireWriter& w) { return w.PackChar(c); });
    }
    void Short(int16_t v) {
        Write([&](common::WireWriter& w) { return w.PackShort(v); });
    }
    void Long(int32_t v) {
        Write([&](common::WireWriter& w) { return w.PackLong(v); });
    }
    void Int64(int64_t v) {
        Write([&](common::WireWriter& w) { return w.PackInt64(v); });
    }
    void Text(std::string_view text, size_t width) {
        Write([&](common::WireWriter& w) { return w.PackText(text, width); });
    }
    // The bytes written, 0 when anything failed.
    int Done() const { return ok_ ? static_cast<int>(at_) : 0; }

private:
    common::MutableBytes Rest() const { return out_.subspan(at_); }
    void Add(int n) {
        if (n <= 0) {
            ok_ = false;
            return;
        }
        at_ += static_cast<size_t>(n);
    }
    template <typename F>
    void Write(F f) {
        if (!ok_) {
            return;
        }
        common::WireWriter w(out_, at_);
        ok_ = f(w);
        at_ = w.offset();
    }

    common::MutableBytes out_;
    size_t at_ = 0;
    bool ok_ = true;
};

class PartReader {
public:
    PartReader(common::ConstBytes in, int offset) : in_(in), at_(offset) {
        ok_ = offset >= 0 && static_cast<size_t>(offset) <= in.size();
    }

    bool ok() const { return ok_; }
    int offset() const { return at_; }
    void Fail() { ok_ = false; }

    void Fields(const common::MessageLayout& layout, void* fields) {
        if (ok_) {
            ok_ = common::UnpackFields(layout, fields, in_, &at_) >= 0;
        }
    }
    void Part(common::TBaseMessage& m) {
        if (ok_) {
            ok_ = m.Unpack(in_, &at_) >= 0;
        }
    }
    void PartInPlace(common::TBaseMessage& m) {
        if (ok_) {
            ok_ = m.UnpackInPlace(in_, &at_) >= 0;
        }
    }
    void Char(char* c) {
        Read([&](common::WireReader& r) { return r.UnpackChar(c); });
    }
    void Short(int16_t* v) {
        Read([&](common::WireReader& r) { return r.UnpackShort(v); });
    }
    void Long(int32_t* v) {
        Read([&](common::WireReader& r) { return r.UnpackLong(v); });
    }
    void Int64(int64_t* v) {
        Read([&](common::WireReader& r) { return r.UnpackInt64(v); });
    }
    // width bytes into a field of width + 1 bytes, always terminated.
    void Text(char* field, size_t width) {
        Read([&](common::WireReader& r) { return r.UnpackText(field, width); });
    }
    // width bytes of a code, handed back as text up to its first zero byte.
    std::string Code(size_t width) {
        std::string code(width, '\0');
        Read([&](common::WireReader& r) { return ReadRaw(r, code.data(), width); });
        code.resize(strnlen(code.c_str(), width));
        return code;
    }

private:
    static bool ReadRaw(common::WireReader& r, char* dst, size_t width) {
        const common::ConstBytes b = r.UnpackBytes(width);
        if (b.size() != width) {
            return false;
        }
        std::memcpy(dst, b.data(), width);
        return true;
    }
    template <typename F>
    void Read(F f) {
        if (!ok_) {
            return;
        }
        common::WireReader r(in_, static_cast<size_t>(at_));
        ok_ = f(r);
        at_ = static_cast<int>(r.offset());
    }

    common::ConstBytes in_;
    int at_;
    bool ok_;
};

// Reads into a copy and keeps it only when every part was there.
template <typename T, typename F>
int UnpackWhole(T& message, common::ConstBytes in, int* offset, F read) {
    T copy(message);
    PartReader r(in, offset ? *offset : 0);
    read(copy, r);
    if (!r.ok()) {
        return -1;
    }
    message = std::move(copy);
    if (offset) {
        *offset = r.offset();
    }
    return r.offset();
}

}  // namespace pelk::funds
