/*
 * Drives the books from the topic callbacks: it refreshes the user settings, opens and closes
 * books, unpacks recovery responses and publishes their records to the caches through the outbox.
 * A response goes from OnResponse to ProcessRecoveryResponse, which hands it to the ticker path or
 * to the sequence-checked path of the other books. The latter can return one held-back response,
 * which OnResponse then processes in its loop. Completed responses also start the polling timer or
 * the streaming subscription, depending on the kind of user. The methods take no lock themselves
 * and rely on the caller holding the component lock.
 */
#include "replay.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <exception>

#include "pelk/common/req_header.h"
#include "pelk/records/broadcast.h"

namespace pelk::tickreplay {
namespace {

using broadcast::ConstBytes;
using broadcast::TOddLotRecoveryResponse;

// The cast matters because std::toupper is undefined for negative values, which a plain char may
// hold.
char Upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

}  // namespace

Engine::Engine(const Settings& settings, const Logger& log, Outbox& outbox,
               std::function<uint64_t()> createTimer)
    : settings_(settings), log_(log), outbox_(outbox), createTimer_(std::move(createTimer)) {}

// Later calls keep the existing collection with its books and first user id. The collection holds
// a pointer to sypDate_, so the engine must stay at its address while the collection lives.
void Engine::CreateCollection(bool pollingMode, std::string userId) {
    if (!collection_) {
        collection_ = std::make_unique<OtherMarketCollection>(pollingMode, std::move(userId),
                                                              &sypDate_, log_, outbox_);
    }
}

// ---- topic callbacks ----

void Engine::OnRecoveryRequest(int32_t subject) {
    if (!collection_) {
        return;
    }
    // These values are stored before OpenBook because it may send a request at once, using the
    // date and both flags.
    sypDate_ = settings_.SypDate();
    collection_->broadcastFlag = settings_.MulticastUser();
    collection_->pollingFlag = settings_.PollingUser();
    collection_->OpenBook(subject);
}

void Engine::OnResponse(ConstBytes response, int32_t swapDecider, const char* road) {
    log_.RecordLine("Other Board %s Processing Flag [%ld]", road,
                    static_cast<long>(logoffPending_));
    // Between a log-off and the stop or logon that ends it, responses are dropped, so late ones
    // cannot refill the books just reset.
    if (logoffPending_ || !collection_) {
        return;
    }
    // A queued response completed by a later one is replayed here, one after another, rather
    // than from inside the processing of the response that released it.
    try {
        std::optional<Replay> next = ProcessRecoveryResponse(response, swapDecider);
        while (next) {
            // Moved into a local because the call below reads the bytes through a view while its
            // result is assigned to next; the local keeps them alive until the call is done.
            const Replay replay = std::move(*next);
            next = ProcessRecoveryResponse(
                ConstBytes(replay.entry.message.data(), static_cast<size_t>(replay.entry.length)),
                replay.swapDecider);
            log_.Text("MismatchList is Processed");
        }
    } catch (const std::exception&) {
        log_.Text("Exception in TickReplay ProcessOddLotObjectise");
    }
}

void Engine::OnBookRemove(int32_t subject) {
    if (!collection_) {
        return;
    }
    // Closing comes first: SendStreamingRequest chooses between subscribe and unsubscribe by
    // m_Subcribed, which turns false only when the last window is gone.
    collection_->CloseBook(subject);
    TOtherMarket* book = collection_->GetBook(subject);
    if (book != nullptr && settings_.StreamingUser()) {
        book->streamingSubscribed = false;
        if (book->m_NoOfSubcribtions == 0) {
            SendStreamingRequest(subject);
        }
    }
}

void Engine::OnApplicationError() {
    if (!collection_) {
        return;
    }
    // Held responses are dropped before the books are asked again below, so none of them is
    // replayed into the new answers.
    collection_->ClearMismatchLists();
    const char flag = settings_.Flag();
    const char type = settings_.QueryType();
    log_.Line("Entering into ReqTuxErrorCallBack in TickReplay lPollTime[%c] lqrytype [%c]",
              flag != '\0' ? flag : ' ', type != '\0' ? type : ' ');
    if (Upper(flag) == 'Y' || type == 'N') {
        if (!tickerTimerEnabled_) {
            EnableTickerTimer();
        }
    } else if (Upper(flag) == 'S') {
        // Must precede the requests: their completed responses find the flag down and subscribe to
        // the stream again.
        collection_->ClearStreamingFlags();
    }
    collection_->RequestAllBooks();
}

void Engine::OnLogoff() {
    logoffPending_ = true;
    if (collection_) {
        // The books are reset and the held responses cleared in separate steps, because ResetBooks
        // leaves the mismatch lists alone.
        collection_->ResetBooks();
        collection_->ClearMismatchLists();
    }
    DisableTickerTimer();
}

void Engine::OnStopLogoff() {
    logoffPending_ = false;
}

// The log-off's answer can be handled on the reply thread before the log-off itself reaches
// this component, which then holds responses with no answer left to come.
void Engine::OnLogon() {
    logoffPending_ = false;
}

void Engine::OnTimer() {
    // The platform timer keeps firing after DisableTickerTimer, so this flag is what turns those
    // ticks into no-ops.
    if (tickerTimerEnabled_ && collection_) {
        collection_->SendRequestOnTimer();
        log_.Text("TTickReplay::ProcessOddLotTickerReq");
    }
}

// ---- timer ----

void Engine::ProcessRequest(int32_t subject) {
    const char flag = settings_.Flag();
    log_.Line("ProcessRequest Subject[%ld] lPollTime[%c] lqrytype[%c]", static_cast<long>(subject),
              flag != '\0' ? flag : ' ',
              settings_.QueryType() != '\0' ? settings_.QueryType() : ' ');
    // Every polling user gets the timer, also after a log-off disabled it.
    if (!(Upper(flag) == 'Q' || Upper(flag) == 'Y' || settings_.PollingUser())) {
        return;
    }
    log_.Line("Timer Enable in ProcessRequest[%ld]", static_cast<long>(tickerTimerEnabled_));
    if (!tickerTimerEnabled_) {
        log_.Text("EnableTickerTimer Called");
        EnableTickerTimer();
        // Needed after a log-off: the timer still exists then, so EnableTickerTimer returns before
        // it sets the flag, and this line alone brings the ticks back to life.
        tickerTimerEnabled_ = true;
    }
}

void Engine::EnableTickerTimer() {
    // At most one timer is created; a nonzero handle means it is already running.
    if (timer_ != 0) {
        return;
    }
    tickerTimerEnabled_ = true;
    timer_ = createTimer_ ? createTimer_() : 0;
    if (timer_ == 0) {
        log_.Text("CreateTimerQueueTimer failed");
    }
}

// Clears only the flag. The handle is kept, so the same timer serves again after the next logon.
void Engine::DisableTickerTimer() {
    log_.Line("Timer Disable m_TickTimer [%ld]", static_cast<long>(timer_));
    if (timer_ != 0) {
        tickerTimerEnabled_ = false;
        log_.Line("Timer Disable [%ld]", static_cast<long>(tickerTimerEnabled_));
    }
}

// ---- streaming ----

void Engine::SendStreamingRequest(int32_t subject) {
    TOtherMarket* book = collection_->GetBook(subject);
    if (book == nullptr) {
        return;
    }
    int32_t requestType = broadcast::kStreamSubscribe;
    // The request type follows the subscription state, so callers must have updated the window
    // count first. A book without windows is unsubscribed and loses its streaming flag.
    if (!book->m_Subcribed) {
        requestType = broadcast::kStreamUnsubscribe;
        book->streamingSubscribed = false;
    }
    streamRequest_.m_CIFCode = 0;  // "ES"
    streamRequest_.m_RequestType = requestType;
    streamRequest_.m_RecoverySubId = subject;
    streamRequest_.m_NoofProd = 1;
    streamRequest_.m_Product = 2;        // "5"
    streamRequest_.m_ExDestination = 8;  // "Vey"
    log_.Line("Streaming Request Sent for %ld", static_cast<long>(subject));
    log_.Line("Streaming Request Sent for RequestType %ld", static_cast<long>(requestType));
    std::array<uint8_t, 1028> block{};
    if (common::PackTransportBlock(block, "ODDTCKM", settings_.UserId(15), streamRequest_) > 0) {
        outbox_.Push("PELKRETQ", block.data(), block.size());
    }
}

void Engine::InitStreaming(int32_t subject) {
    TOtherMarket* book = collection_->GetBook(subject);
    if (book == nullptr || !settings_.StreamingUser()) {
        return;
    }
    // Set before the request goes out, so that SendStreamingRequest can take it back if the book
    // has no window left.
    book->streamingSubscribed = true;
    // Allows UpdateBookState to take the book from kRecovery to kRealtime. Both response paths
    // call this before DownloadCompleted, so the same response can already make that step.
    book->StreamStarted = 1;
    log_.Line("TTickReplay::InitStreaming for Subject [%ld]", static_cast<long>(subject));
    SendStreamingRequest(subject);
}

// ---- responses ----

std::optional<Engine::Replay> Engine::ProcessRecoveryResponse(ConstBytes response,
                                                              int32_t swapDecider) {
    log_.RecordLine(" Dump For OtherBoards/Ticker in TickReplay Starts SwapDecider[%ld]",
                    static_cast<long>(swapDecider));
    log_.HexDump(response);
    log_.RecordText(" Dump For OtherBoards/Ticker in TickReplay Ends");
    TOddLotRecoveryResponse r;
    int offset = 0;
    const int read =
        swapDecider == 1 ? r.UnpackNet(response, &offset) : r.UnpackHostAlso(response, &offset);
    // A response that cannot be unpacked is dropped whole, before any book or sequence number has
    // changed.
    if (read < 0) {
        log_.Line("Recovery response dropped: %zu bytes do not hold its records", response.size());
        return std::nullopt;
    }
    if (r.m_SubjectID == kTickerSubject) {
        // The ticker never holds responses back, so there is nothing to replay.
        ProcessTickerResponse(r);
        return std::nullopt;
    }
    return ProcessOddLotObjectise(response, r);
}

void Engine::ProcessTickerResponse(const TOddLotRecoveryResponse& r) {
    TOtherMarket* book = collection_->GetBook(r.m_SubjectID);
    if (book == nullptr) {
        return;
    }
    for (const broadcast::TTickerRecResponse& t : r.m_TickerRecords) {
        records::TickerTickRec tick{};
        tick.EntryType = t.m_MDEntryType;
        tick.Exchange = t.m_ExDestination;
        tick.Product = t.m_Product;
        tick.Quantity = t.m_Quantity;
        tick.Price = t.m_Price;
        tick.NetChange = t.m_NetChange;
        tick.TradeTime = t.m_TradeTime;
        common::SetText(tick.Symbol, broadcast::TextOf(t.m_Symbol));
        // The direction comes from the sign of the net change: 5 gives 1, -5 gives 2 and 0 gives
        // 0.
        tick.TickDirection = t.m_NetChange > 0 ? 1 : (t.m_NetChange < 0 ? 2 : 0);
        log_.RecordLine("Netchange in Ticker No[%ld]TickDirection in Ticker[%ld]",
                        static_cast<long>(t.m_NetChange), static_cast<long>(tick.TickDirection));
        log_.RecordText("TickMessage Send to ScripMasterCache from TickReplay for Streaming User");
        log_.RecordLine("Previous Sequence No[%ld]New Sequence No[%ld]",
                        static_cast<long>(book->LastSeqNo), static_cast<long>(t.m_LastSeqNo));
        // Old and repeated ticks are dropped, but gaps are accepted: with 7 passed on last, a
        // second 7 is skipped and a 9 goes out without asking for 8.
        if (book->LastSeqNo < t.m_LastSeqNo) {
            book->LastSeqNo = t.m_LastSeqNo;
            outbox_.Push("GETTIKMSG", &tick, sizeof tick);
        }
    }
    // More is to come: the next part is asked for from the LastSeqNo just reached, unless the last
    // window has closed meanwhile.
    if (r.m_Completed == 'N') {
        if (book->m_Subcribed) {
            collection_->SendRequest(*book, 0, false);
        }
    } else if (r.m_Completed == 'Y') {
        // Tested before DownloadCompleted below, which moves the book out of kSnapshot.
        if (book->Mode == kSnapshot) {
            book->LastSeqNo = r.m_LastSeqNo_Out;
            if (settings_.PollingUser()) {
                ProcessRequest(r.m_SubjectID);
            }
        }
        log_.RecordLine("GetStremingSubcribed For Ticker [%ld]",
                        static_cast<long>(book->GetStremingSubcribed()));
        if (settings_.StreamingUser() && !book->GetStremingSubcribed()) {
            InitStreaming(r.m_SubjectID);
        }
        collection_->DownloadCompleted(r.m_SubjectID);
    }
}

// Publishes the records that continue the book's sequence and holds the response back at a gap.
// Returns the oldest held response when this one completes the download and a replay is due,
// otherwise nothing.
std::optional<Engine::Replay> Engine::ProcessOddLotObjectise(ConstBytes response,
                                                             const TOddLotRecoveryResponse& r) {
    const int32_t subject = r.m_SubjectID;
    const char type = settings_.QueryType();
    const char flag = settings_.Flag();
    log_.RecordLine(
        " Dump Starts for Subject Id [%ld] No Of Records [%ld] LastSequenceNo [%ld] "
        "lqrytype[%c] lPollTime[%c] lCompleted[%c]",
        static_cast<long>(subject), static_cast<long>(r.m_NoOfRecs),
        static_cast<long>(r.m_LastSeqNo_Out), type != '\0' ? type : ' ', flag != '\0' ? flag : ' ',
        r.m_Completed != '\0' ? r.m_Completed : ' ');
    TOtherMarket* book = collection_->GetBook(subject);
    if (book == nullptr) {
        log_.Line("Recovery response for unknown Subject[%ld] ignored", static_cast<long>(subject));
        return std::nullopt;
    }
    // Both recovery and realtime travel as 'R', so this is never kRealtime; an unknown character
    // gives kNone.
    const int32_t responseMode = BookModeFromChar(r.m_Mode);
    for (const broadcast::TOddLotRecResponse& rec : r.m_Records) {
        records::OddLotOrderRec order{};
        order.SequenceNo = rec.m_LastSeqNo;
        order.EntryType = rec.m_MDEntryType;
        order.Exchange = rec.m_ExDestination;
        order.Product = rec.m_Product;
        order.Side = rec.m_Side;
        order.Quantity = rec.m_Quantity;
        order.Price = rec.m_Price;
        order.Action = rec.m_Action;
        common::SetText(order.Symbol, broadcast::TextOf(rec.m_Symbol));
        // Entry type 2, side 1 and reference "A17" give "2-1-A17"; snprintf cuts a longer key to
        // the field and still terminates it.
        std::snprintf(order.ReferenceKey, sizeof order.ReferenceKey, "%d-%d-%s",
                      static_cast<int>(rec.m_MDEntryType), static_cast<int>(rec.m_Side),
                      rec.m_ExchordRefNo);
        const int32_t bookMode = book->Mode;
        // Snapshot records are taken without a sequence check, as they set the starting position
        // instead of continuing one. A book in kNone matches neither branch, so its records are
        // dropped.
        if (bookMode == kSnapshot && responseMode == kSnapshot) {
            log_.RecordText("OddlotMessage Send to OtherCache from TickReplay Snapshot");
            order.SendToUI = book->m_Subcribed ? 1 : 0;
            book->LastSeqNo = rec.m_LastSeqNo;
            log_.RecordLine("SendToUI Flag[%ld]", static_cast<long>(order.SendToUI));
            outbox_.Push("ODDORDCACHE", &order, sizeof order);
        } else if (bookMode != kNone) {
            log_.RecordText("Mode in TickReplay --- Recovery Section");
            const int32_t old = book->LastSeqNo;
            const int32_t seq = rec.m_LastSeqNo;
            log_.RecordLine("Before CheckMisMatch Old Sequence [%ld] New Sequence [%ld]",
                            static_cast<long>(old), static_cast<long>(seq));
            // Already passed on. This is also what lets a held response be replayed whole: its
            // earlier records fall out here.
            if (seq <= old) {
                continue;
            }
            // With 10 passed on last, 11 continues the sequence and 13 is a gap.
            const bool gap = seq != old + 1;
            log_.RecordLine("Old Sequence [%ld] New Sequence [%ld] Status [%ld]",
                            static_cast<long>(old), static_cast<long>(seq), static_cast<long>(gap));
            if (!gap) {
                log_.RecordText("OddlotMessage Send to OtherCache from TickReplay Recovery");
                order.SendToUI = book->m_Subcribed ? 1 : 0;
                book->LastSeqNo = seq;
                outbox_.Push("ODDORDCACHE", &order, sizeof order);
                continue;
            }
            // The whole response is held, not just this record, and LastSeqNo stays where it was
            // so that the missing records still count as new.
            MismatchEntry entry;
            const size_t kept = std::min(response.size(), MismatchEntry::kCapacity);
            // A copy is needed because the view refers to the delivered buffer, or to a replay's
            // bytes, and neither outlives the processing.
            entry.message.assign(response.begin(), response.begin() + static_cast<ptrdiff_t>(kept));
            entry.length = static_cast<int32_t>(kept);
            entry.seq = seq;
            book->AddMismatch(std::move(entry));
            log_.Line("Before Sending Retrans Response  mode [%d] otheremarket mode[%d]",
                      responseMode, bookMode);
            // A book still in its snapshot holds the response but asks for no retransmission.
            if (bookMode == kRecovery || bookMode == kRealtime) {
                log_.Text("Sending Retrans");
                collection_->RequestRetransmission(subject, seq);
            }
        }
    }
    std::optional<Replay> replay;
    if (r.m_Completed == 'N') {
        if (book->m_Subcribed) {
            collection_->SendRequest(*book, 0, false);
        }
        log_.Line("SnapShotRequested in Multiple Hops for SubjectId [%ld]",
                  static_cast<long>(subject));
    } else if (r.m_Completed == 'Y') {
        // Kept from before DownloadCompleted changes the mode; the tests below need the mode this
        // response was processed in.
        const int32_t bookMode = book->Mode;
        log_.RecordLine("Response Processing Completed[%d]", bookMode);
        if (bookMode == kSnapshot) {
            // Takes the position from the response itself, so a snapshot without records still
            // sets where recovery starts.
            book->LastSeqNo = r.m_LastSeqNo_Out;
            if (settings_.PollingUser()) {
                ProcessRequest(subject);
            }
        }
        log_.RecordLine(
            "GetStremingSubcribed For OtherBoards Subject Id [%ld] GetStremingSubcribed [%ld]",
            static_cast<long>(subject), static_cast<long>(book->GetStremingSubcribed()));
        const bool streaming = settings_.StreamingUser();
        if (streaming && !book->GetStremingSubcribed()) {
            InitStreaming(subject);
        }
        const int32_t replayDecider = streaming ? 1 : 0;
        log_.RecordLine("Before DownloadCompleted Response  mode [%d] otheremarket mode[%d]",
                        responseMode, bookMode);
        // A book waiting for its snapshot is not completed by an 'R' response, while one in
        // recovery or realtime is completed by a response of either mode.
        if (responseMode == bookMode || bookMode == kRecovery || bookMode == kRealtime) {
            const bool wasRetransmission = collection_->DownloadCompleted(subject);
            const size_t count = book->GetMismatchCount();
            // An 'R' response that has just met a gap has set kRetransSent itself, so it is not
            // taken straight back from the list to meet the same gap again.
            if (!wasRetransmission || (count > 0 && responseMode == kSnapshot)) {
                Replay next;
                // Takes a single entry; if its replay completes as well, that pass may release the
                // next one.
                const bool popped = book->PopMismatch(next.entry);
                log_.Line("MismatchList is Processing List Size[%ld] Processing Flag[%ld]",
                          static_cast<long>(count), static_cast<long>(logoffPending_));
                if (popped && !logoffPending_) {
                    next.swapDecider = replayDecider;
                    replay = std::move(next);
                }
            }
        }
    }
    return replay;
}

}  // namespace pelk::tickreplay
