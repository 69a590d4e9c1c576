/*
 * Carries order requests, replies and message lines between the handlers and the message bus, and
 * links to the order book libraries. Outgoing requests are packed into one transport block and
 * sent. Incoming replies go through TakeReply, which checks the block, splits off the response
 * code and passes the body to a handler that can decode it with UnpackReply. OrderEntryLinks binds
 * the library entry points that OrderCacheLink::Holds later calls to tell whether an order is
 * cached.
 */
#include "pelk/common/order_publish.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <mutex>

#include "pelk/common/req_header.h"
#include "pelk/common/strings.h"
#include "pelk/platform/bstr.h"
#include "pelk/platform/library.h"
#include "pelk/platform/log.h"
#include "pelk/platform/paths.h"
#include "pelk/platform/registry.h"
#include "pelk/records/intake.h"
#include "pelk/records/link.h"

namespace pelk::common {
namespace {

constexpr size_t kLineBuffer = 600;
constexpr const char* kFixedStatsFolder = "C:\\Corvane\\Pelk\\Stats\\";

}  // namespace

int32_t SendOrderRequest(const BusinessHandler& handler, std::string_view code,
                         std::string_view clientId, const TBaseMessage& body) {
    std::array<uint8_t, 1028> block{};
    const int used = PackTransportBlock(block, code, clientId, body);
    // Nothing is sent or logged as an object unless packing produced bytes; a request that fails
    // to pack returns kNotBound.
    if (used <= 0) {
        platform::LogLine(platform::LogLevel::Err,
                          std::string(code) + ": the request does not pack; not sent");
        return kNotBound;
    }
    handler.WriteLogObject(2, 2, body);
    return handler.SendMsg("PELKRETQ", block.data(), used);
}

int32_t PublishOrderMessage(const BusinessHandler& handler, std::string_view text, int32_t kind,
                            int32_t origin) {
    std::string line = origin == 2 ? "    Exch : " : origin == 1 ? "    Pelk : " : "";
    // The line, prefix included, is held to 599 characters. The "Exch" prefix takes 11, so at most
    // 588 characters of text follow it; with no prefix the text may use all 599.
    line.append(text.substr(0, kLineBuffer - 1 - std::min(line.size(), kLineBuffer - 1)));
    platform::Bstr wide(line);
    records::OrderMessageRec rec{};
    rec.Kind = kind;
    // The record only borrows the string, so wide must stay alive until SendMsg has returned.
    rec.Text = wide.get();
    handler.SendMsg("UIORDADDRSP", &rec, sizeof rec);
    return 0;
}

std::optional<ReplyDelivery> ReadReplyDelivery(const char16_t* topic, const void* data,
                                               intptr_t length) {
    const ConstBytes block =
        records::BlockIn(topic, data, length, records::kReplyRecordMinimum,
                         records::kReplyRecordMinimum + records::kReplyRoomLarge);
    if (block.empty()) {
        return std::nullopt;
    }
    ReplyDelivery d;
    std::memcpy(&d.responseCode, block.data(), sizeof d.responseCode);
    // subspan makes no copy, so the body is usable only while the delivered block is.
    d.body = block.subspan(sizeof d.responseCode);
    return d;
}

bool UnpackReply(std::string_view code, ConstBytes body, TBaseMessage& message) {
    int offset = 0;
    if (message.Unpack(body, &offset) < 0) {
        platform::LogLine(platform::LogLevel::Err,
                          std::string(code) + ": the reply does not unpack; dropped");
        return false;
    }
    return true;
}

void AppendBulkOrderLine(std::string_view line) {
    static std::mutex mutex;
    const std::string folder = platform::ReadRegistryText(platform::Hive::LocalMachine,
                                                          "SOFTWARE\\Pelk\\Kvo", "File_Stats")
                                   .value_or(kFixedStatsFolder);
    // One mutex for the whole process covers creating the folder, opening and writing, so lines
    // from different threads do not mix within the file.
    const std::lock_guard lock(mutex);
    if (!platform::CreateDirs(folder)) {
        platform::LogLine(platform::LogLevel::Err,
                          "BulkOrderFile.csv: the stats folder cannot be made; line lost");
        return;
    }
    const std::filesystem::path path =
        platform::JoinPlainName(platform::MapPath(folder), "BulkOrderFile.csv");
    // Binary mode keeps the line end a single '\n' on every platform. The file is opened anew for
    // each line, and closing the stream on return flushes it.
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (!out) {
        platform::LogLine(platform::LogLevel::Err,
                          "BulkOrderFile.csv: cannot be opened for appending; line lost");
        return;
    }
    out << line << '\n';
}

}  // namespace pelk::common

namespace pelk::common {

void OrderEntryLinks::Bind(bool spreadOrders) {
    scrip.Bind();
    settings.Bind();
    // The display function comes out of settings, so settings must be bound first.
    SetDisplayExchEntry(reinterpret_cast<GetDisplayExchFn*>(settings.DisplayExchEntry()));
    derivCache.Bind("DerivOrderBook.dll", "IsOrderCached", "GetOrderTime");
    if (spreadOrders) {
        spreadCache.Bind("SpreadOrderBook.dll", "IsSPOrderCached", "GetSPOrderTime");
    }
}

void OrderCacheLink::Bind(const char* library, const char* exists, const char* time) {
    const uint32_t module = platform::LoadLibrary(library);
    // A library that does not load leaves both entries null, and Holds then answers false for
    // every order.
    exists_ = module == 0 ? nullptr : platform::BindProc<QueryFn>(module, exists);
    time_ = module == 0 ? nullptr : platform::BindProc<QueryFn>(module, time);
}

// The existence query decides, since a cached order may have no exchange time yet.
bool OrderCacheLink::Holds(std::string_view orderNo) const {
    // The library takes a terminated C string and a string_view need not end in a null, so the
    // trimmed number is copied first.
    const std::string key(TrimPad(orderNo, ' '));
    // The pointer is loaded once into a local, so the value tested is the value called even if
    // Bind runs meanwhile. The time query is used only when the existence query is not bound; a
    // "no" from the existence query is final.
    if (QueryFn* fn = exists_.load()) {
        return fn(key.c_str()) != 0;
    }
    if (QueryFn* fn = time_.load()) {
        return fn(key.c_str()) != 0;
    }
    return false;
}

int32_t TakeReply(const char16_t* topic, const void* data, intptr_t length, bool anyResponseCode,
                  std::string_view failure, ReplyHandling handle) {
    if (data == nullptr) {
        return 0;
    }
    const std::string code = records::TopicText(topic);
    const std::optional<ReplyDelivery> delivery = ReadReplyDelivery(topic, data, length);
    // A non-zero response code drops the reply silently unless the caller asked for any code. The
    // return value is 0 on every path, so callers cannot tell a dropped reply from a handled one.
    if (!delivery || (delivery->responseCode != 0 && !anyResponseCode)) {
        return 0;
    }
    // The handler runs before this function returns. An exception derived from std::exception ends
    // here as a log line, so it does not reach whoever delivered the message.
    try {
        handle(code, delivery->body);
    } catch (const std::exception& e) {
        platform::LogLine(platform::LogLevel::Err,
                          code + ": " + std::string(failure) + " " + e.what());
    }
    return 0;
}

}  // namespace pelk::common
