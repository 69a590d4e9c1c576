#pragma once
// The log's entry points as the layer binds them by name, and the layer's own WriteLog binding
// for the components that log without a business handler (the price stream, the price poll).

#include <cstdint>
#include <string_view>

#include "pelk/records/framework.h"

namespace pelk::common {

using records::WriteLogFn;
using records::WriteLogObjectFn;

inline constexpr int32_t kLogInfo = 1;
inline constexpr int32_t kLogWarn = 2;
inline constexpr int32_t kLogErr = 3;

// The type of a line written once per record (a price, a tick, a broadcast block): the journal
// writes it only from trace level 5 on, never at an installation's level, so that a fast feed
// cannot push the day's order, reply and error lines out of the files.
inline constexpr int32_t kLogRecord = 5;
// The type of the day's order, reply, error and session lines: the journal writes them to its
// main file and keeps them again in a day file of their own, which the feed never fills.
inline constexpr int32_t kLogDay = 6;

// The highest trace level: only there do the logs take byte dumps of what the server sent
// (statements, investor details, order downloads).
inline constexpr int32_t kDumpTraceLevel = 4;

// Loads "EventJournal.dll" and resolves "WriteLog", keeping it as the layer's entry point. When
// the library cannot be loaded, returns null and keeps the entry point it had.
WriteLogFn* BindWriteLog();
// The entry point BindWriteLog kept, or null.
WriteLogFn* BoundWriteLog();
// Writes one line through the kept entry point; nothing when none is bound.
void LayerWriteLog(int32_t type, int32_t severity, std::string_view text);

// The journal's trace level ("Log_Trace"), so that a component formats a line only when the
// journal will write it; missing or negative reads as 0.
int32_t JournalTraceLevel();

}  // namespace pelk::common
