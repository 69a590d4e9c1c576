#pragma once
// Copies a queued record into the record a market window passes to MarketWatchCallBack. The
// window's text references point to buffers that the window owns; every text is copied into
// its buffer, cut to the buffer's capacity.

#include <array>
#include <string>
#include <string_view>

#include "watch_filter.h"

namespace scripmaster {

void PopulateMarketWatchRec(const QueuedPrice& q, void* caller);
void PopulateDepthRec(const QueuedDepth& q, const std::array<std::string, 6>& lists, void* caller);
void PopulateSpreadDepthRec(const QueuedDepth& q, void* caller);
void PopulateIpoQuoteRec(const QueuedIpo& q, void* caller);
void PopulateTickermsgRec(const QueuedTicker& q, void* caller);
void PopulateOptionChainRec(const OptionRow& row, std::string_view expiry, void* caller);

}  // namespace scripmaster
