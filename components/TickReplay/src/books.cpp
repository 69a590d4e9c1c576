/*
 * Tracks who wants each book, how far it has been passed on and what has been asked for, and turns
 * that into "RECREQ" blocks for the outbox. Opening a book, the timer sweep, RequestAllBooks and
 * RequestRetransmission go through SendRequest, which notes the kind of request in RequestState.
 * DownloadCompleted ends that cycle and lets UpdateBookState move the mode on. The polling and
 * broadcast flags and the date behind sypDate_ are set by the caller and must be current before
 * OpenBook runs.
 */
#include "books.h"

#include <array>

#include "pelk/broadcast/recovery.h"
#include "pelk/common/req_header.h"

namespace pelk::tickreplay {

// ---- TOtherMarket ----

TOtherMarket::TOtherMarket(int32_t bookType, const Logger& log) : BookType(bookType), log_(log) {
    log_.Text("TOtherMarket::TOtherMarket");
    // The count is still zero, so nothing is lowered; the call logs the starting state.
    SetSubcribed(false);
}

// Counts windows instead of acting as a switch: two opens and one close leave the count at 1 and
// m_Subcribed true. A close at zero is absorbed, since a negative count would swallow the next
// open.
void TOtherMarket::SetSubcribed(bool open) {
    if (open) {
        ++m_NoOfSubcribtions;
    } else if (m_NoOfSubcribtions > 0) {
        --m_NoOfSubcribtions;
    }
    m_Subcribed = m_NoOfSubcribtions > 0;
    log_.Line("SetSubcribed BookType[%ld] OpenClose[%ld] m_Subcribed[%ld] m_NoOfSubcribtions[%ld]",
              static_cast<long>(BookType), static_cast<long>(open), static_cast<long>(m_Subcribed),
              static_cast<long>(m_NoOfSubcribtions));
}

// Hands out the oldest held response first; on false the caller's entry is left as it was.
bool TOtherMarket::PopMismatch(MismatchEntry& entry) {
    if (mismatches_.empty()) {
        return false;
    }
    entry = std::move(mismatches_.front());
    mismatches_.pop_front();
    return true;
}

// ---- OtherMarketCollection ----

OtherMarketCollection::OtherMarketCollection(bool polling, std::string userId,
                                             const int32_t* sypDate, const Logger& log,
                                             Outbox& outbox)
    : pollingMode(polling),
      userId_(std::move(userId)),
      sypDate_(sypDate),
      log_(log),
      outbox_(outbox) {
    // The map is filled here and never grows or shrinks afterwards, so pointers from GetBook stay
    // valid as long as the collection lives.
    for (const int32_t subject : {2, 3, 4, 5, 6}) {
        books_.emplace(subject, TOtherMarket(subject, log_));
    }
    log_.Text("OtherMarketCollection::InitialiseMap()");
}

TOtherMarket* OtherMarketCollection::GetBook(int32_t subject) {
    const auto it = books_.find(subject);
    return it == books_.end() ? nullptr : &it->second;
}

void OtherMarketCollection::OpenBook(int32_t subject) {
    TOtherMarket* book = GetBook(subject);
    if (book == nullptr) {
        log_.Line("OpenBook for unknown Subject[%ld] ignored", static_cast<long>(subject));
        return;
    }
    // UpdateBookState reads pollingMode when a download completes, so the value given at
    // construction is replaced by the current flag at each open.
    pollingMode = pollingFlag;
    const int32_t mode = book->Mode;
    book->SetSubcribed(true);
    log_.Line("OpenBook For Subject[%ld] Mode [%ld]", static_cast<long>(subject),
              static_cast<long>(mode));
    const auto send = [&](const char* name) {
        log_.Line("Book State for the Board [%ld] When mode is %s Before Send Request  [%ld]",
                  static_cast<long>(subject), name, static_cast<long>(book->RequestState));
        SendRequest(*book, 0, false);
        log_.Line("Book State for the Board [%ld] When mode is %s After Send Request  [%ld]",
                  static_cast<long>(subject), name, static_cast<long>(book->RequestState));
    };
    switch (mode) {
        case kNone:
            // The mode has to change before the send, because SendRequest writes it into the
            // request: 'S' here, where kNone would give a blank.
            book->Mode = kSnapshot;
            book->RequestState = kRequestSent;
            send("None");
            break;
        case kSnapshot:
            break;  // a snapshot is already under way
        case kRecovery:
            book->RequestState = kRequestSent;
            send("Recovery");
            break;
        case kRealtime:
            book->RequestState = kRequestSent;
            send("Realtime");
            // UpdateBookState brings the book back to kRealtime when the download completes,
            // provided StreamStarted is 1. The request reads the same either way, as both modes
            // are encoded as 'R'.
            book->Mode = kRecovery;
            break;
        default:
            break;
    }
}

void OtherMarketCollection::CloseBook(int32_t subject) {
    TOtherMarket* book = GetBook(subject);
    if (book == nullptr) {
        log_.Line("CloseBook for unknown Subject[%ld] ignored", static_cast<long>(subject));
        return;
    }
    log_.Line("Book Closed for Subject[%ld]", static_cast<long>(subject));
    book->SetSubcribed(false);
    // Once its last window closes, the ticker forgets its position and starts over with a
    // snapshot. The other books keep mode and LastSeqNo, so reopening one asks from where it
    // stopped.
    if (subject == kTickerSubject && book->m_NoOfSubcribtions == 0) {
        book->Mode = kNone;
        book->LastSeqNo = 0;
    }
}

void OtherMarketCollection::SendRequest(TOtherMarket& book, int32_t toSeq, bool retransmission) {
    broadcast::TBookRecoveryRequest body;
    body.m_BookType = static_cast<int16_t>(book.BookType);
    // Read through the pointer at each send, so a retransmission or timer request carries the date
    // its owner stored last.
    body.m_SYPDate = *sypDate_;
    body.m_Mode = BookModeToChar(book.Mode);
    // A retransmission names the missing range: with LastSeqNo 10 and a record 14 that showed the
    // gap, it asks from 11 to 14. An ordinary request starts at LastSeqNo itself and passes 0 as
    // its end.
    body.m_FromSeqNo = book.LastSeqNo + (retransmission ? 1 : 0);
    body.m_ToSeqNo = toSeq;
    log_.Line("Book Type[%ld] BcastType[%ld] flgRetransReq [%ld]", static_cast<long>(book.BookType),
              static_cast<long>(broadcastFlag), static_cast<long>(retransmission));
    // A multicast user's ticker comes on the broadcast: nothing is asked for it.
    if (!(book.BookType == kTickerSubject && broadcastFlag)) {
        std::array<uint8_t, 1028> block{};
        if (common::PackTransportBlock(block, "RECREQ", userId_, body) > 0) {
            outbox_.Push("PELKRETQ", block.data(), block.size());
        }
    }
    // The state advances even when the multicast ticker's request was skipped above, so the timer
    // sweep counts that book as asked.
    if (retransmission) {
        book.RequestState = kRetransSent;
        log_.Line("Book Id [%ld] In Retrans Section State of the Book in Send Request Call [%ld]",
                  static_cast<long>(book.BookType), static_cast<long>(book.RequestState));
    } else {
        book.RequestState = kRequestSent;
        log_.Line("Book Id [%ld] State of the Book in Send Request Call [%ld]",
                  static_cast<long>(book.BookType), static_cast<long>(book.RequestState));
    }
}

bool OtherMarketCollection::DownloadCompleted(int32_t subject) {
    TOtherMarket* book = GetBook(subject);
    if (book == nullptr) {
        return false;
    }
    // Saved before it is overwritten, because the result depends on which kind of request was
    // outstanding.
    const int32_t previous = book->RequestState;
    book->RequestState = kDownloadDone;
    log_.RecordLine("piSubjectId[%ld] lRequestState[%ld] ", static_cast<long>(subject),
                    static_cast<long>(previous));
    UpdateBookState(*book);
    log_.RecordLine("In DownloadCompleted piSubjectId[%ld]  DownloadCompleted lRequestState[%ld] ",
                    static_cast<long>(subject), static_cast<long>(book->RequestState));
    return previous == kRetransSent;
}

// Moves the mode on after a completed download. A snapshot leads to kRecovery for polling and to
// kRealtime otherwise; kRecovery leads to kRealtime only after streaming has been started for the
// book, which sets StreamStarted to 1.
void OtherMarketCollection::UpdateBookState(TOtherMarket& book) {
    if (book.RequestState != kDownloadDone) {
        return;
    }
    if (book.Mode == kSnapshot) {
        book.Mode = pollingMode ? kRecovery : kRealtime;
    } else if (book.Mode == kRecovery && book.StreamStarted == 1) {
        book.Mode = kRealtime;
    }
}

void OtherMarketCollection::RequestRetransmission(int32_t subject, int32_t seq) {
    if (subject == kTickerSubject) {
        return;
    }
    if (TOtherMarket* book = GetBook(subject)) {
        SendRequest(*book, seq, true);
    }
}

void OtherMarketCollection::RequestAllBooks() {
    for (auto& [subject, book] : books_) {
        // The ticker is asked from sequence 0 again, while the other books continue from their
        // LastSeqNo.
        if (subject == kTickerSubject) {
            book.Mode = kNone;
            book.LastSeqNo = 0;
        }
        if (book.m_Subcribed) {
            SendRequest(book, 0, false);
        }
    }
}

void OtherMarketCollection::SendRequestOnTimer() {
    for (auto& [subject, book] : books_) {
        log_.Line(" Subscribe[%ld] RequestState[%ld] BookType [%ld]",
                  static_cast<long>(book.m_Subcribed), static_cast<long>(book.RequestState),
                  static_cast<long>(subject));
        // A plain request still unanswered is not repeated at the next tick. A book waiting for a
        // retransmission does pass this test and gets an ordinary request, which replaces
        // kRetransSent.
        if (book.m_Subcribed && book.RequestState != kRequestSent) {
            log_.Text("SendingRequest On Timer ----->");
            SendRequest(book, 0, false);
            book.RequestState = kRequestSent;
        }
    }
}

void OtherMarketCollection::ResetBooks() {
    for (auto& [subject, book] : books_) {
        book.Mode = kNone;
        book.RequestState = kIdle;
        // The ticker keeps its subscription count and position across the reset; the other books
        // lose both and need a new OpenBook.
        if (subject != kTickerSubject) {
            book.SetSubcribed(false);
            book.LastSeqNo = 0;
            // SetSubcribed takes off a single window, so a book with three open windows would
            // still count two without this.
            book.m_NoOfSubcribtions = 0;
            book.m_Subcribed = false;
            book.streamingSubscribed = false;
        }
    }
}

void OtherMarketCollection::ClearStreamingFlags() {
    for (auto& [subject, book] : books_) {
        // With the flag down, the next completed response of a streaming user makes the engine
        // subscribe the book again.
        if (book.m_Subcribed) {
            book.streamingSubscribed = false;
        }
    }
}

void OtherMarketCollection::ClearMismatchLists() {
    for (auto& [subject, book] : books_) {
        log_.Line("Mismatch List Cleared for the Subject[%ld]", static_cast<long>(book.BookType));
        book.ClearMismatch();
    }
}

}  // namespace pelk::tickreplay
