/*
 * Turns the bytes of one HTTP answer, cut anywhere by the network, into business messages. Feed
 * strips the head and the chunk framing and hands each complete chunk to ParseBusiness, which cuts
 * it by the length in each message header, inflates what is flagged as compressed and calls
 * onMessage. Two tails carry unfinished input between calls: chunkTail_ holds raw HTTP bytes,
 * businessTail_ holds message bytes already freed of chunk framing. A framing error goes through
 * Fail and is final, so a new connection needs a new parser.
 */
#include "stream_parser.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "pelk/common/inflate.h"

namespace pelk::pricestream {
namespace {

// The caller must have checked that four bytes are there. 00 00 01 02 gives 258.
uint32_t BigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// Returns the position of the CR. A lone CR as the last byte is not a match, so the caller waits
// for more input.
const uint8_t* FindCrLf(const uint8_t* from, const uint8_t* end) {
    for (const uint8_t* p = from; p + 1 < end; ++p) {
        if (p[0] == '\r' && p[1] == '\n') {
            return p;
        }
    }
    return nullptr;
}

// Fewer than five bytes give false even when they match so far; Feed tells that case from a wrong
// start.
bool StartsWithHttp(const uint8_t* p, size_t n) {
    static constexpr char kHttp[] = "http/";
    if (n < 5) {
        return false;
    }
    for (size_t i = 0; i < 5; ++i) {
        if (std::tolower(p[i]) != kHttp[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Both tails are dropped because nothing can resume after this: Feed refuses further bytes once
// the state is Failed.
StreamParser::Status StreamParser::Fail(std::string why) {
    state_ = State::Failed;
    failure_ = std::move(why);
    chunkTail_.clear();
    businessTail_.clear();
    return Status::Failed;
}

StreamParser::Status StreamParser::Feed(std::span<const uint8_t> bytes) {
    if (state_ == State::Failed) {
        return Status::Failed;
    }
    // Read in place; only a partial piece kept from the last read is joined with the new bytes.
    std::span<const uint8_t> input = bytes;
    if (!chunkTail_.empty()) {
        work_.clear();
        // The swap leaves chunkTail_ empty and the old bytes in work_, so keepTail can later copy
        // from work_ into chunkTail_ without overlapping itself.
        work_.swap(chunkTail_);
        Trace([&] {
            return std::string("Copy partial buff PartialSize [" + std::to_string(work_.size()) +
                               "] [" + std::to_string(work_.size() + bytes.size()) + "]");
        });
        work_.insert(work_.end(), bytes.begin(), bytes.end());
        input = work_;
    }
    const uint8_t* p = input.data();
    const uint8_t* const end = p + input.size();
    // Copies the bytes, since the caller may reuse its buffer once Feed returns.
    auto keepTail = [&](const uint8_t* from) { chunkTail_.assign(from, end); };
    while (p < end) {
        if (state_ == State::Head) {
            const size_t n = static_cast<size_t>(end - p);
            if (!StartsWithHttp(p, n)) {
                // A start such as "HT" may still become a status line and is kept. The n < 5 test
                // also stops the comparison from running past "HTTP/".
                if (n < 5 && std::equal(p, end, "HTTP/",
                                        [](uint8_t a, char b) { return std::toupper(a) == b; })) {
                    keepTail(p);
                    return Status::Ok;
                }
                return Fail("the answer does not begin with an HTTP status line");
            }
            const uint8_t* headEnd = nullptr;
            for (const uint8_t* q = p; q + 3 < end; ++q) {
                if (std::memcmp(q, "\r\n\r\n", 4) == 0) {
                    headEnd = q;
                    break;
                }
            }
            if (headEnd == nullptr) {
                // Limits how much is buffered while the blank line that ends the head has not
                // arrived.
                if (n > kMaxHead) {
                    return Fail("HTTP head longer than " + std::to_string(kMaxHead));
                }
                keepTail(p);
                return Status::Ok;
            }
            Trace([&] { return std::string("Inside ParseHttpMsg"); });
            // "HTTP/1.1 200 OK": the status is the second word; 1xx heads precede the real one.
            const std::string statusLine(p, FindCrLf(p, headEnd + 2));
            const auto sp = statusLine.find(' ');
            // A line without a space, or with a second word that is no number, gives 0 and is
            // refused below as not 200.
            const int status = sp == std::string::npos ? 0 : std::atoi(statusLine.c_str() + sp + 1);
            p = headEnd + 4;
            if (status >= 100 && status < 200) {
                continue;
            }
            if (status != 200) {
                return Fail("HTTP status " + std::to_string(status) + " from the price server");
            }
            state_ = State::Chunks;
            continue;
        }
        const uint8_t* eol = FindCrLf(p, end);
        if (eol == nullptr) {
            // A size line still without its CR LF may hold at most 16 bytes, which bounds the
            // tail.
            if (end - p > 16) {
                return Fail("chunk size line too long");
            }
            keepTail(p);
            Trace([&] {
                return std::string("Partial Buffer recd Buff Size [" + std::to_string(end - p) +
                                   "]");
            });
            return Status::Ok;
        }
        const std::string sizeText(p, eol);
        const auto semicolon = sizeText.find(';');
        // Drops a chunk extension: "1A;x=1" leaves "1A", a size of 26. Without a semicolon the
        // whole line is taken.
        const std::string digits = sizeText.substr(0, semicolon);
        // Eight hex digits fit in 32 bits, so strtoul cannot overflow. The digit test also refuses
        // the signs, blanks and "0x" that strtoul would accept.
        if (digits.empty() || digits.size() > 8 ||
            !std::all_of(digits.begin(), digits.end(),
                         [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
            return Fail("malformed chunk size line");
        }
        const size_t size = std::strtoul(digits.c_str(), nullptr, 16);
        // A zero chunk is the regular end of a chunked body, but this stream is meant to stay
        // open, so it counts as a failure.
        if (size == 0) {
            return Fail("the price server ended the stream");
        }
        if (size > kMaxChunk) {
            return Fail("chunk of " + std::to_string(size) + " bytes above " +
                        std::to_string(kMaxChunk));
        }
        // Length of the size line with its CR LF. For "1A" that is 4, and the whole chunk takes 4
        // + 26 + 2 = 32 bytes.
        const size_t line = static_cast<size_t>(eol - p) + 2;
        Trace([&] {
            return std::string("lBufferLen [" + std::to_string(size) + "] bytesread[" +
                               std::to_string(end - p) +
                               "] lBufferLen + location + END_OF_HEADERS[" +
                               std::to_string(size + line + 2) + "]");
        });
        // The chunk is kept from its size line on, so the next Feed parses that line again.
        if (static_cast<size_t>(end - p) < line + size + 2) {
            keepTail(p);
            Trace([&] {
                return std::string("Partial Buffer recd Buff Size [" + std::to_string(end - p) +
                                   "] [" + std::to_string(size) + "] [" + std::to_string(line) +
                                   "]");
            });
            return Status::Ok;
        }
        if (p[line + size] != '\r' || p[line + size + 1] != '\n') {
            return Fail("chunk not closed by CR LF");
        }
        // ParseBusiness has already recorded the reason through Fail.
        if (ParseBusiness({p + line, size}) == Status::Failed) {
            return Status::Failed;
        }
        p += line + size + 2;
    }
    return Status::Ok;
}

// Chunk borders and message borders are independent: one chunk may hold several messages, and one
// message may span several chunks.
StreamParser::Status StreamParser::ParseBusiness(std::span<const uint8_t> chunk) {
    std::vector<uint8_t> joined;
    std::span<const uint8_t> data = chunk;
    if (!businessTail_.empty()) {
        Trace([&] {
            return std::string("ParseBusinessMsg   ::  PartialBuffSize [" +
                               std::to_string(businessTail_.size()) + "] piBufferLen[" +
                               std::to_string(chunk.size()) + "]");
        });
        // Moving the tail out first leaves businessTail_ free to take a new remainder copied from
        // joined.
        joined.swap(businessTail_);
        joined.insert(joined.end(), chunk.begin(), chunk.end());
        data = joined;
    }
    size_t at = 0;
    while (at < data.size()) {
        const size_t left = data.size() - at;
        if (left < kMwHeaderSize) {
            businessTail_.assign(data.begin() + static_cast<std::ptrdiff_t>(at), data.end());
            Trace([&] {
                return std::string("ParseBusinessMsg-Saving ::  PartialBuffSize [" +
                                   std::to_string(left) + "] ");
            });
            return Status::Ok;
        }
        const uint8_t* mw = data.data() + at;
        // The length counts the header itself.
        const size_t length = BigEndian32(mw + 6);
        // The lower bound keeps the body size below from wrapping around and makes each round
        // advance; the upper one limits what businessTail_ can grow to.
        if (length < kMwHeaderSize || length > kMaxBusinessMessage) {
            return Fail("business message length " + std::to_string(length) + " outside 12.." +
                        std::to_string(kMaxBusinessMessage));
        }
        if (left < length) {
            businessTail_.assign(data.begin() + static_cast<std::ptrdiff_t>(at), data.end());
            Trace([&] {
                return std::string("ParseBusinessMsg With MW - Saving ::  PartialBuffSize [" +
                                   std::to_string(left) + "] ");
            });
            return Status::Ok;
        }
        const std::span<const uint8_t> body(mw + kMwHeaderSize, length - kMwHeaderSize);
        if (mw[11] == 'Y') {
            // The buffer is reused for each compressed message, so the spans given to onInflated
            // and onMessage hold only during the call.
            inflated_.resize(kMaxInflated);
            const common::Inflated inflated = common::InflateWhole(body, inflated_);
            const int rc = inflated.code;
            const size_t size = inflated.length;
            // A body that does not inflate costs only this message: its length is known, so
            // parsing goes on with the next one.
            if (rc != Z_OK) {
                Trace([&] {
                    return std::string("UnCompress failed [" + std::to_string(rc) +
                                       "] CompressLen [" + std::to_string(body.size()) +
                                       "]: message dropped");
                });
            } else {
                Trace([&] {
                    return std::string("UnCompress Suceess  ::  CompressLen [" +
                                       std::to_string(body.size()) + "] UnCompressLen [" +
                                       std::to_string(size) + "]");
                });
                const std::span<const uint8_t> plain(inflated_.data(), size);
                if (onInflated) {
                    onInflated(plain);
                }
                size_t offset = 0;
                // The application length sits in bytes 8 to 11, hence the 12. With 50 inflated
                // bytes, lengths 30 and 20 give messages at offsets 0 and 30; a rest shorter than
                // 12 is ignored.
                while (offset + 12 <= plain.size()) {
                    const auto appLen =
                        static_cast<int32_t>(BigEndian32(plain.data() + offset + 8));
                    // A length with the top bit set turns negative and stops here too. The rest of
                    // this block is dropped, but messages already delivered stand and the stream
                    // does not fail.
                    if (appLen <= 0 || static_cast<size_t>(appLen) > plain.size() - offset) {
                        break;
                    }
                    Trace([&] {
                        return std::string("lOffSet [" + std::to_string(offset) + "] lAppLen [" +
                                           std::to_string(appLen) + "]");
                    });
                    if (onMessage) {
                        onMessage(plain.subspan(offset, static_cast<size_t>(appLen)));
                    }
                    offset += static_cast<size_t>(appLen);
                }
            }
        } else if (!body.empty()) {
            Trace([&] { return std::string("Buffer After BreakHTTP"); });
            // An uncompressed body goes out as one message, without the split by application
            // length. A message of header only never gets here.
            if (onMessage) {
                onMessage(body);
            }
            Trace([&] { return std::string("Client Callback Called"); });
        }
        at += length;
        Trace([&] {
            return std::string("ParseBusinessMsg ::lBufferLen [" +
                               std::to_string(data.size() - at) + "]");
        });
    }
    return Status::Ok;
}

}  // namespace pelk::pricestream
