#pragma once
// The small routines the investor order books' files share: the log line, the
// text references of the bus records, the numbers read from grid texts and the row writer.
// Private to the investor order books.

#include <QDate>
#include <QString>

#include <cmath>
#include <cstdint>

#include "books/BookShared.h"
#include "core/err/Guard.h"
#include "core/refdata/SettingSource.h"
#include "core/session/SessionState.h"
#include "core/vb/VbNumber.h"
#include "pelk/platform/bstr.h"

namespace books::invbook {

inline void Log(const QString& text) {
    refdata::Settings().WriteLog(session::Session().LogTrace, 1, text);
}

inline platform::Bstr Bstr(const QString& text) {
    return platform::Bstr::Adopt(
        platform::SysAllocString(reinterpret_cast<const char16_t*>(text.utf16())));
}

// A price read the way the row shows it: "MKT" and other text read as 0.
inline double PriceOf(const QString& text) {
    return vb::Val(QString(text).remove(QLatin1Char(',')));
}

inline int32_t WholeOf(const QString& text) {
    return static_cast<int32_t>(std::nearbyint(PriceOf(text)));
}

inline int32_t DateNumber(const QDate& d) {
    return d.year() * 10000 + d.month() * 100 + d.day();
}

inline int32_t Today() {
    return DateNumber(QDate::currentDate());
}

// Runs one step; a step that fails is journalled and skipped.
template <typename F>
void Step(F&& f) {
    err::GuardSilent(QStringLiteral("invbook.Step"), [&] { f(); });
}

// The row of the order (edited or appended), every value that can be written; the post
// announces the row once, without resetting the sorted view.
inline void Upsert(grid::MemTable& t, const QString& key, const RowValues& values) {
    if (t.locate(QStringLiteral("OrderRefNo"), key)) {
        t.edit();
    } else {
        t.append();
    }
    for (const auto& [field, value] : values) {
        Step([&] { t.setFieldByName(field, value); });
    }
    t.post();
}

}  // namespace books::invbook
