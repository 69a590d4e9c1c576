/*
 * Keeps a mark for each kind of query that waits and turns the end of a wait into a queryEnded
 * signal. QueryEnd, RefreshAll and ReleaseQueryKind clear the mark first and then call Act, which
 * fills a QueryEnding from the routes and emits it, in steps where windows take turns. Because of
 * that order, a window that marks its kind again inside its slot keeps the new mark.
 */
#include "shell/notification/QueryEnd.h"

#include <array>

#include "core/refdata/SettingSource.h"
#include "core/session/SessionState.h"
#include "shell/notification/QueryRows.h"
#include "shell/notification/ReplyRoutes.h"

namespace notification {
namespace {

std::array<int16_t, kPendingEntries>& Table() {
    static std::array<int16_t, kPendingEntries> table{};
    return table;
}

// Entries 0 and 30 exist but are never set, so PendingQuery gives 0 for them.
bool InTable(int32_t kind) {
    return kind >= 1 && kind <= 29;
}

// The ending goes by reference: a directly connected slot sets `taken` before emit returns, and
// the step loops in Act rely on that.
void Hand(QueryEnding& end) {
    emit QueryRows().queryEnded(end);
}

void Act(int32_t kind, bool refreshAll) {
    QueryEnding end;
    end.kind = kind;
    end.refreshAll = refreshAll;
    session::NotificationFlags& flags = session::Flags();
    switch (kind) {
        case kPositions:
            // The equity window first; of the derivative windows (refresh-all: the equity
            // derivative one only) the first that waits.
            for (int step = 0; step <= (refreshAll ? 1 : 3) && !end.taken; ++step) {
                end.step = step;
                Hand(end);
            }
            return;
        case kMargins:
            // The equity margins window, then the derivative ones by family: refresh-all
            // releases each that waits, one query's end only the first.
            for (int step = 0; step <= 3 && !end.taken; ++step) {
                end.step = step;
                Hand(end);
            }
            return;
        case kInvestorOrderBook:
            end.split = Routes().investorOrdersSplit;
            break;
        case kInvestorTradeBook:
            end.split = Routes().investorTradesSplit;
            break;
        case kOptionChain:
            flags.OptionChainReady = true;
            break;
        case kOrderHistory:
            flags.HistoryKeysReady = true;
            break;
        case kFundBooks: {
            const FundBookQuery waiting = Routes().fundBookWaiting;
            // A single query's end leaves a waiting Systematic book alone; only a call with
            // refreshAll ends that wait.
            const bool ends = waiting != FundBookQuery::None &&
                              (refreshAll || waiting != FundBookQuery::Systematic);
            if (!ends) {
                return;
            }
            end.fundBook = waiting;
            // The wait is reset before the signal, so a book that queries again from its slot is
            // not wiped out; `end` carries the old value.
            AwaitFundBookQuery(FundBookQuery::None);
            break;
        }
        default:
            break;
    }
    Hand(end);
}

}  // namespace

int16_t PendingQuery(int32_t kind) {
    return kind >= 0 && kind < kPendingEntries ? Table()[static_cast<size_t>(kind)] : 0;
}

void MarkQueryPending(int32_t kind) {
    if (InTable(kind)) {
        Table()[static_cast<size_t>(kind)] = static_cast<int16_t>(kind);
    }
}

void QueryEnd(int32_t kind) {
    if (InTable(kind)) {
        Table()[static_cast<size_t>(kind)] = 0;  // only this kind: other waits go on
    }
    Act(kind, false);
}

void RefreshAll() {
    std::array<int16_t, kPendingEntries>& table = Table();
    // A slot that marks a higher kind during the pass has it ended in the same pass; a lower one
    // stays marked.
    for (int32_t i = 1; i <= 29; ++i) {
        if (table[static_cast<size_t>(i)] != 0) {
            table[static_cast<size_t>(i)] = 0;
            Act(i, true);
        }
    }
}

void ReleaseQueryKind(int32_t kind) {
    refdata::Settings().WriteLog(
        session::Session().LogTrace, 1,
        QStringLiteral("Query of kind %1 timed out; window released").arg(kind));
    if (InTable(kind)) {
        Table()[static_cast<size_t>(kind)] = 0;
    }
    // Passing true gives the refresh-all rules to this one kind, so kPositions stops after step 1.
    // It acts even if the kind was not marked.
    Act(kind, true);
}

}  // namespace notification
