#pragma once
// The books of TickReplay, one per recovery subject (2 odd lot, 3 ticker, 4 auction, 5 bulk,
// 6 foreign): the windows that want the subject, the last sequence number passed on, the mode
// and request state that decide when "RECREQ" goes out and what it asks for, and the responses
// held back because of a sequence gap. Everything here runs under the component lock.

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "context.h"
#include "pelk/common/code_table.h"

namespace pelk::tickreplay {

inline constexpr int32_t kTickerSubject = 3;

enum BookMode : int32_t { kSnapshot = 0, kRecovery = 1, kRealtime = 2, kNone = 3 };
enum RequestState : int32_t { kRequestSent = 0, kDownloadDone = 1, kRetransSent = 2, kIdle = 3 };

// The book modes as characters: 'S', 'R', 'R', ' '; reading gives 'S' 0, 'R' 1, anything else 3.
inline constexpr std::string_view kBookModeRows[] = {"S", "R", "R", " "};
inline constexpr common::CodeTable kBookMode{kBookModeRows, 4, 3};
inline constexpr common::CharEncoder BookModeToChar{kBookMode};
inline constexpr common::CharDecoder BookModeFromChar{kBookMode};

// A response held back: its bytes as delivered (at most 6144), their length and the sequence
// number of the record that showed the gap.
struct MismatchEntry {
    static constexpr size_t kCapacity = 6144;
    std::vector<uint8_t> message;
    int32_t length = 0;
    int32_t seq = 0;
};

class TOtherMarket {
public:
    TOtherMarket(int32_t bookType, const Logger& log);

    int32_t BookType;
    int32_t Mode = kNone;
    int32_t RequestState = kIdle;
    int32_t LastSeqNo = 0;
    bool m_Subcribed = false;
    bool streamingSubscribed = false;
    int32_t m_NoOfSubcribtions = 0;
    int32_t StreamStarted = 3;

    bool GetStremingSubcribed() const { return streamingSubscribed; }
    void SetSubcribed(bool open);
    void AddMismatch(MismatchEntry entry) { mismatches_.push_back(std::move(entry)); }
    bool PopMismatch(MismatchEntry& entry);
    void ClearMismatch() { mismatches_.clear(); }
    size_t GetMismatchCount() const { return mismatches_.size(); }

private:
    const Logger& log_;
    std::deque<MismatchEntry> mismatches_;
};

class OtherMarketCollection {
public:
    OtherMarketCollection(bool pollingMode, std::string userId, const int32_t* sypDate,
                          const Logger& log, Outbox& outbox);

    bool pollingMode;
    bool pollingFlag = false;
    bool broadcastFlag = false;

    // The book of a subject; null outside 2 to 6.
    TOtherMarket* GetBook(int32_t subject);
    void OpenBook(int32_t subject);
    void CloseBook(int32_t subject);
    void SendRequest(TOtherMarket& book, int32_t toSeq, bool retransmission);
    // True when a retransmission request was outstanding.
    bool DownloadCompleted(int32_t subject);
    void RequestRetransmission(int32_t subject, int32_t seq);
    void RequestAllBooks();
    void SendRequestOnTimer();
    void ResetBooks();
    void ClearStreamingFlags();
    void ClearMismatchLists();

private:
    void UpdateBookState(TOtherMarket& book);

    std::map<int32_t, TOtherMarket> books_;
    std::string userId_;
    const int32_t* sypDate_;
    const Logger& log_;
    Outbox& outbox_;
};

}  // namespace pelk::tickreplay
