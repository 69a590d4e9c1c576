// The message window's handlers of the road's rows: user status, market news, order and alert
// texts, fund and IPO order responses.
#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QStatusBar>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/refdata/FundIpoRecords.h"
#include "core/refdata/mdlEnum.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/VbNumber.h"
#include "core/vb/modStrings.h"
#include "shell/messagecentre/CentreState.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/MainWindowCalls.h"
#include "shell/modules/mdlMain.h"
#include "shell/notification/Items.h"

using session::Edition;

namespace {

using messagecentre::Trace;
namespace rec = pelk::records;

// Codes 0 to 7 index the table directly, so the order of the names is the mapping: 2 gives
// SUSPENDED. A code outside that range, such as 8 or -1, gives an empty string, which the caller
// takes as "show nothing". A name added to the table also needs the upper bound in the test
// raised.
QString UserStatusName(int32_t code) {
    static const char* const kNames[] = {"NEW",     "ACTIVE",  "SUSPENDED", "FROZEN",
                                         "DORMANT", "DELETED", "INACTIVE",  "NONE"};
    return code >= 0 && code <= 7 ? QLatin1String(kNames[code]) : QString();
}

// The system's number format with the given decimals; a text that is no number fails (13).
QString FormatAmount(const QString& text, int decimals) {
    return QLocale().toString(vb::CDbl(text), 'f', decimals);
}

}  // namespace

// Both the current and the old status go to the trace, but the status panel is set from the
// current one alone.
void frmMessageWindow::UserNotify(const notification::UserStatusItem& item) {
    err::Guard(QStringLiteral("frmmessagewindow.UserNotify"), [&] {
        Trace(QStringLiteral("--------pelk User Status UI Response Start Dump------"));
        Trace(QString::number(item.raw.CurrUserStat));
        Trace(QString::number(item.raw.OldUserStat));
        Trace(item.text(&rec::UserStatusRec::UserCode));
        Trace(QStringLiteral("--------pelk User Status UI Response End Dump------"));
        const QString name = UserStatusName(item.raw.CurrUserStat);
        // An unknown code leaves the panel with the text it already had instead of blanking it.
        if (!name.isEmpty()) {
            modules::MainWindow().SetStatusPanel(modules::MainStatusPanel::UserStatus, name);
        }
    });
}

// Takes one news row: it records the row in the shared message centre state, starts the timer,
// traces the fields and hands the row to MarketNews, which fills the grid.
void frmMessageWindow::CallResponse(const notification::NewsItem& item) {
    err::Guard(QStringLiteral("frmmessagewindow.CallResponse"), [&] {
        // The news table gets its columns at load, so the window must be loaded before MarketNews
        // sets fields by name.
        ensureLoaded();
        messagecentre::CentreState& s = messagecentre::State();
        s.NewsPriority = item.raw.Priority;
        s.NewsTime = item.raw.NewsTime;
        // Tabs count from 0, so 2 is the news grid.
        s.LastMsgTab = 2;
        // Starting a QTimer that is already running restarts its interval, so news arriving in
        // quick succession puts the next tick off.
        timer1_.start();
        Trace(QStringLiteral("--------pelk Market News UI Response Start Dump------"));
        Trace(QString::number(item.raw.Exchange));
        Trace(item.text(&rec::NewsRec::ClientId));
        Trace(QString::number(item.raw.NewsTime));
        Trace(item.text(&rec::NewsRec::Subject));
        Trace(item.text(&rec::NewsRec::Text));
        Trace(QString::number(item.raw.Priority));
        Trace(QStringLiteral("--------pelk Market News Response End Dump------"));
        MarketNews(news_->table(), item);
    });
}

// Appends the news as a new last row without moving the grid's current row, then, for some
// editions, repeats the text on the alerts tab.
void frmMessageWindow::MarketNews(grid::MemTable& data, const notification::NewsItem& item) {
    err::Guard(QStringLiteral("frmmessagewindow.MarketNews"), [&] {
        const QString source = mdlEnum::GetExchangeName(item.raw.Exchange);
        {
            // The guard lives only for this inner block, so updates are held back while the cursor
            // moves and the row is filled, and resume before any alert is written below.
            const grid::MemTable::UpdateGuard suspended(data);
            // Appending moves the current record, so the position is saved first and restored
            // after the post. It is kept in a member and so outlasts this call.
            NewsBookmark = data.bookmark();
            data.last();
            // Counted before the append: with 4 rows in the table the new row gets number 5.
            const int number = data.recordCount() + 1;
            data.append();
            // The date comes from the exchange clock and the time from the news record itself. Day
            // and month are not padded, so 5 March 2024 reads "5/3/2024 " followed by the time.
            const QDate today = session::ExchangeNow().date();
            data.setFieldByName(QStringLiteral("Uniqueid"), QString::number(number));
            data.setFieldByName(
                QStringLiteral("Time Stamp"),
                QStringLiteral("%1/%2/%3 ").arg(today.day()).arg(today.month()).arg(today.year()) +
                    modStrings::DispTime(QString::number(item.raw.NewsTime)));
            data.setFieldByName(QStringLiteral("Source"), source);
            data.setFieldByName(QStringLiteral("Subject"), item.text(&rec::NewsRec::Subject));
            data.setFieldByName(QStringLiteral("News"), item.text(&rec::NewsRec::Text));
            // Priorities 1, 2 and 3 have names; any other value, 0 included, shows as N/A.
            const QString priority = QString::number(item.raw.Priority).trimmed();
            data.setFieldByName(QStringLiteral("Priority"),
                                priority == QLatin1String("1")   ? QStringLiteral("High")
                                : priority == QLatin1String("2") ? QStringLiteral("Medium")
                                : priority == QLatin1String("3") ? QStringLiteral("Low")
                                                                 : QStringLiteral("N/A"));
            // The row has to be posted before the cursor leaves it for the saved bookmark.
            data.post();
            data.gotoBookmark(NewsBookmark);
        }
        const int32_t edition = session::Session().Edition;
        const bool own = source.toUpper() == QLatin1String("PELK");
        // Mbrtl repeats news only when the source name is PELK; Ulvan also accepts PELK as the
        // participant, whatever the source. Case does not matter in either test. In other editions
        // the news stays in the grid alone.
        const bool toAlerts =
            (edition == Edition::Mbrtl && own) ||
            (edition == Edition::Ulvan &&
             (own || item.text(&rec::NewsRec::ParticipantId).toUpper() == QLatin1String("PELK")));
        if (toAlerts) {
            const QString text = item.text(&rec::NewsRec::Text);
            // This is a reference into the session's flags, not a copy, so each assignment is in
            // force while the call after it runs. The same text is sent once with the flag off and
            // once with it on, and the flag is still on when the handler ends.
            bool& orderMessage = session::Flags().IsOrderMessage;
            orderMessage = false;
            RespLogMessages(text, 3);
            orderMessage = true;
            RespLogMessages(text, 3);
        }
    });
}

void frmMessageWindow::OrderMessages(const notification::UserMessageItem& item) {
    err::Guard(QStringLiteral("frmmessagewindow.OrderMessages"), [&] {
        messagecentre::CentreState& s = messagecentre::State();
        // The pending mark is the opposite of the order flag: an alert sets it, an order message
        // does not. Both must be set before the sink is called, and the mark is cleared afterwards
        // so that later lines from other callers do not inherit it.
        s.AlertRecordPending = !item.IsOrderMessage;
        session::Flags().IsOrderMessage = item.IsOrderMessage;
        RespLogMessages(item.MsgText, item.TabIndex);
        s.AlertRecordPending = false;
    });
}

// Walks the list from 1 to Count, so 0 is free to mean "not found", which is also the answer when
// no list is loaded. Empty entries are skipped, and the comparison is exact, including case and
// spaces.
int32_t frmMessageWindow::GetMFIndexByUniqueSymbol(const QString& symbol) const {
    const std::shared_ptr<CMFCollection>& schemes = refdata::MFMasterList();
    if (!schemes) {
        return 0;
    }
    const int32_t count = schemes->Count();
    for (int32_t i = 1; i <= count; ++i) {
        const std::shared_ptr<const CMF> scheme = schemes->Item(i);
        if (scheme && scheme->PelkUniquesymbol == symbol) {
            return i;
        }
    }
    return 0;
}

void frmMessageWindow::CallResponseMF(const notification::FundMessageItem& item) {
    err::Guard(QStringLiteral("frmMessageWindow.CallResponseMF"), [&] {
        using R = rec::FundMessageRec;
        // Trims whichever field it is given. The emptiness tests below rely on this, because a
        // field holding only blanks must count as empty.
        const auto t = [&](char16_t* R::*field) { return item.text(field).trimmed(); };
        // Traced before the scheme is looked up, so a response that gets no line for the user
        // still leaves its details in the trace.
        Trace(QStringLiteral("-------UI MF ORDER Response Begin---------"));
        Trace(QStringLiteral("Amt ") + item.text(&R::Amount));
        Trace(QStringLiteral("Qty ") + item.text(&R::Units));
        Trace(QStringLiteral("Inst no ") + QString::number(item.raw.InstrNo));
        Trace(QStringLiteral("Cli ID ") + item.text(&R::ClientID));
        Trace(QStringLiteral("Pelk Order No ") + item.text(&R::PelkOrderNo));
        Trace(QStringLiteral("------UI MF ORDER Response End----------"));
        const QString key = QString::number(item.raw.InstrNo).trimmed();
        const int32_t index = GetMFIndexByUniqueSymbol(key);
        // A scheme the session holds no record of gets no line: its number is no name to tell
        // the user.
        if (index == 0) {
            return;
        }
        // A non-zero index proves that the list exists and that this entry is not null, so neither
        // is checked again.
        const std::shared_ptr<const CMF> s = refdata::MFMasterList()->Item(index);
        const QString scheme =
            s->SchemeName + QLatin1Char(' ') + s->SchemePlan + QLatin1Char(' ') + s->Exchange;
        const QString exch = t(&R::ExchOrderNo).isEmpty()
                                 ? QString()
                                 : QStringLiteral(" ExchOrderNo - ") + t(&R::ExchOrderNo);
        // A non-zero amount means the order is shown by amount, otherwise by units. An amount of
        // "5000" gives " for Amount 5000"; "0.00" or an empty one falls through to the units.
        const QString quantity = vb::Val(t(&R::Amount)) != 0
                                     ? QStringLiteral(" for Amount ") + t(&R::Amount)
                                     : QStringLiteral(" for Units ") + t(&R::Units);
        // The error text alone decides failure: when present, the origin is left out of the start
        // of the line and the error is added at its end.
        const bool failed = !t(&R::ErrorText).isEmpty();
        QString line = QStringLiteral("   ") + (failed ? QString() : item.text(&R::Origin)) +
                       QStringLiteral("  : Time ") + modStrings::DispTime(t(&R::OrderTime)) +
                       QStringLiteral(" MF Order ") + t(&R::OrderStatus) + exch +
                       QStringLiteral(" Pelk Order No. - ") + t(&R::PelkOrderNo) +
                       QLatin1Char(' ') + scheme + QLatin1Char(' ') + t(&R::TxnType) + quantity +
                       QStringLiteral(" for Client ID ") + t(&R::ClientID);
        if (failed) {
            line += QStringLiteral(" Error: ") + t(&R::ErrorText);
        }
        Trace(QStringLiteral("Msg-->") + line);
        RespLogMessages(line, 4);
    });
}

void frmMessageWindow::CallResponseIpo(const notification::IpoMessageItem& item) {
    err::Guard(QStringLiteral("frmMessageWindow.CallResponseIpo"), [&] {
        using R = rec::IpoMessageRec;
        // Unlike the helper in CallResponseMF, this one does not trim, so the values that are
        // tested or compared below are trimmed where they are read.
        const auto raw = [&](char16_t* R::*field) { return item.text(field); };
        Trace(QStringLiteral("-------UI Ipo ORDER Response Begin---------"));
        Trace(QStringLiteral("Amt ") + raw(&R::Amount));
        Trace(QStringLiteral("Qty ") + raw(&R::Quantity));
        Trace(QStringLiteral("Inst no ") + QString::number(item.raw.InstrNo));
        Trace(QStringLiteral("Cli ID ") + raw(&R::ClientID));
        Trace(QStringLiteral("Pelk Order No ") + raw(&R::PelkOrderNo));
        Trace(QStringLiteral("------UI Ipo ORDER Response End----------"));
        const QString key = QString::number(item.raw.InstrNo).trimmed();
        // The issue record holds its instrument number padded to its width.
        const int16_t index = mdlMain::GetIPOIndexByInstrNo(refdata::FixedText(key, 9));
        // An issue the session holds no record of (an investor's log-on reads no issue list) gets
        // no line: its number is no name to tell the user.
        if (index == 0) {
            return;
        }
        const std::shared_ptr<const CIPO> i = refdata::gIPOMasterList()->Item(index);
        const QString issue = i->IssueName.trimmed();
        const QString exchange = i->ExchangeID;
        // The bracket opened here is closed by the "]" that starts the text of each action below,
        // so the prefix and those texts must change together.
        const QString p = QStringLiteral("   ") + QStringLiteral(" Exch : ") +
                          QStringLiteral("Time [") +
                          modStrings::DispTime(raw(&R::OrderTime).trimmed());
        const QString reason = raw(&R::RejectReason).trimmed();
        const QString r = QStringLiteral(" Rejected Reason: ") + reason;
        // No reject reason means confirmed; this one flag picks the wording, the amount format and
        // whether the reason is appended in all three actions.
        const bool confirmed = reason.isEmpty();
        const QString action = raw(&R::Action).trimmed();
        const QString amount = raw(&R::Amount);
        const QString exchNo = raw(&R::ExchOrderNo);
        const QString pelkNo = raw(&R::PelkOrderNo);
        const QString client = raw(&R::ClientID);
        // Stays empty for an action other than A, M or C, and the sink is then called with an
        // empty text.
        QString line;
        // Only a confirmed amount is formatted: with US English settings "15000" becomes
        // "15,000.00". A rejected one is shown as received, so an amount that is no number cannot
        // fail the conversion and cost the user the rejection line.
        if (action == QLatin1String("A")) {
            line =
                p + QStringLiteral("]  IPO Subscription for  ") + issue +
                (confirmed ? QStringLiteral(" is Confirmed -") : QStringLiteral(" is Rejected -")) +
                exchange + QStringLiteral(" ExchOrderNo-   ") + exchNo +
                QStringLiteral(" & PELKOrderNo- ") + pelkNo + QStringLiteral(" for Amount  ") +
                (confirmed ? FormatAmount(amount, 2) : amount) +
                QStringLiteral("  for Client ID : ") + client + (confirmed ? QString() : r);
        } else if (action == QLatin1String("M")) {
            // The same rule for the amount holds here, since only the chosen side of the
            // conditional is evaluated.
            line = confirmed ? p + QStringLiteral("] IPO Order Modification for  ") +
                                   FormatAmount(amount, 2) + QStringLiteral(" is Confirmed - ") +
                                   exchange + QStringLiteral(" ExchOrderNo-") + exchNo +
                                   QStringLiteral(" PELKOrderNo-") + pelkNo +
                                   QStringLiteral(" for Client ID :") + client
                             : p + QStringLiteral("] IPO Order Modification for  ") + amount +
                                   QStringLiteral(" is Rejected - ") + exchange +
                                   QStringLiteral("  ExchOrderNo-  ") + exchNo +
                                   QStringLiteral("  PELKOrderNo-  ") + pelkNo +
                                   QStringLiteral("  for Client ID : ") + client + r;
        } else if (action == QLatin1String("C")) {
            // A cancellation names neither the amount nor the issue, so the order numbers and the
            // client identify it.
            line = p +
                   (confirmed ? QStringLiteral("] IPO Order Cancellation Confirmed -")
                              : QStringLiteral("] IPO Order Cancellation Rejected -")) +
                   exchange + QStringLiteral("ExchOrderNo-") + exchNo +
                   QStringLiteral(" PELKOrderNo-") + pelkNo + QStringLiteral(" for Client ID :") +
                   client + (confirmed ? QString() : r);
        }
        Trace(QStringLiteral("Msg-->") + line);
        RespLogMessages(line, 4);
    });
}
