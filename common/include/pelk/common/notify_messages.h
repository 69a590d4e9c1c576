/*
 * Defines three fixed-width message bodies as field structs with layout tables, so packing,
 * unpacking and dumping come from the generic engine in message.h. The two reply classes wrap
 * their engine class in a template that adds a list of pointers to further messages. That list
 * affects Dump and GetRecord only: Unpack neither fills nor clears it, so the caller adds each
 * record through AddRecord and keeps it alive while it is listed.
 */
#pragma once
// The parts of a notification reply and of the recovery request: TNotifyResponse, the head of a
// notification reply's body; TNotifyEntries, the head of each notification record in it; and
// TNotifyRequest, the body of "NOTIFRCQ".

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string_view>
#include <vector>

#include "pelk/common/message.h"

namespace pelk::common {

// A message class that also refers to further messages without owning them. The list is not
// packed; copies take the fields only.
template <typename Base, size_t Reserved>
class WithContainedRecords : public Base {
public:
    WithContainedRecords() { records_.reserve(Reserved); }
    // The new object starts with an empty list, so it holds no pointers to the source's records.
    WithContainedRecords(const WithContainedRecords& other) : Base(other) {
        records_.reserve(Reserved);
    }
    // The target keeps the records it already lists; only its fields are overwritten.
    WithContainedRecords& operator=(const WithContainedRecords& other) {
        Base::operator=(other);
        return *this;
    }

    // The contained message at the index, or null when the index is out of range.
    TBaseMessage* GetRecord(int16_t index) const {
        return index >= 0 && static_cast<size_t>(index) < records_.size() ? records_[index]
                                                                          : nullptr;
    }
    // A null is stored too and takes up an index: Dump skips it, and GetRecord then returns null
    // for an index within range. The count field of the message is not touched.
    void AddRecord(TBaseMessage* message) { records_.push_back(message); }

    void Dump(std::ostream& out) const override {
        Base::Dump(out);
        for (const TBaseMessage* record : records_) {
            if (record != nullptr) {
                record->Dump(out);
            }
        }
    }

private:
    std::vector<TBaseMessage*> records_;
};

struct NotifyResponseFields {
    char m_PendigFlag = 0;
    // 26 wire bytes and a terminator; SetStartConfKey cuts a 30-character key to its first 26.
    char m_StartConfKey[27]{};
    char m_EndConfKey[27]{};
    int16_t m_NumOfRec = 0;

    char GetPendigFlag() const { return m_PendigFlag; }
    void SetPendigFlag(char v) { m_PendigFlag = v; }
    // The view points into this object, so it must not outlive it.
    std::string_view GetStartConfKey() const { return GetText(m_StartConfKey); }
    void SetStartConfKey(std::string_view v) { SetText(m_StartConfKey, v); }
    std::string_view GetEndConfKey() const { return GetText(m_EndConfKey); }
    void SetEndConfKey(std::string_view v) { SetText(m_EndConfKey, v); }
    int16_t GetNumOfRec() const { return m_NumOfRec; }
    void SetNumOfRec(int16_t v) { m_NumOfRec = v; }
};

// Row order is wire order: 1 + 26 + 26 + 2 = 55 bytes, which kNotifyResponseSize must equal.
inline constexpr FieldDesc kNotifyResponseFields[] = {
    Char<&NotifyResponseFields::m_PendigFlag>("m_PendigFlag"),
    Text<&NotifyResponseFields::m_StartConfKey>("m_StartConfKey"),
    Text<&NotifyResponseFields::m_EndConfKey>("m_EndConfKey"),
    Short<&NotifyResponseFields::m_NumOfRec>("m_NumOfRec"),
};
inline constexpr MessageLayout kNotifyResponseLayout{"TNotifyResponse", kNotifyResponseFields};

struct NotifyEntriesFields {
    char m_AppMsgType[9]{};
    int32_t m_RecordSize = 0;

    std::string_view GetAppMsgType() const { return GetText(m_AppMsgType); }
    void SetAppMsgType(std::string_view v) { SetText(m_AppMsgType, v); }
    int32_t GetRecordSize() const { return m_RecordSize; }
    void SetRecordSize(int32_t v) { m_RecordSize = v; }
};

inline constexpr FieldDesc kNotifyEntriesFields[] = {
    Labelled(Text<&NotifyEntriesFields::m_AppMsgType>("m_AppMsgType"), " m_AppMsgType------->"),
    Long<&NotifyEntriesFields::m_RecordSize>("m_RecordSize"),
};
inline constexpr MessageLayout kNotifyEntriesLayout{"TNotifyEntries", kNotifyEntriesFields};

struct NotifyRequestFields {
    char m_EndConfKey[27]{};

    std::string_view GetEndConfKey() const { return GetText(m_EndConfKey); }
    void SetEndConfKey(std::string_view v) { SetText(m_EndConfKey, v); }
};

inline constexpr FieldDesc kNotifyRequestFields[] = {
    Text<&NotifyRequestFields::m_EndConfKey>("m_EndConfKey"),
};
inline constexpr MessageLayout kNotifyRequestLayout{"TNotifyRequest", kNotifyRequestFields};

// The 1000 is room reserved at construction, not a limit; the list grows beyond it.
class TNotifyResponse final
    : public WithContainedRecords<InPlaceMessageOf<NotifyResponseFields, kNotifyResponseLayout>,
                                  1000> {};
class TNotifyEntries final
    : public WithContainedRecords<InPlaceMessageOf<NotifyEntriesFields, kNotifyEntriesLayout>,
                                  100> {};
// Built on MessageOf, so its UnpackInPlace is the base one, which reads nothing; use Unpack.
class TNotifyRequest final : public MessageOf<NotifyRequestFields, kNotifyRequestLayout> {};

inline constexpr size_t kNotifyResponseSize = 55;
// 8 bytes of text and a 4-byte number; change it together with the table.
inline constexpr size_t kNotifyEntriesSize = 12;
inline constexpr size_t kNotifyRequestSize = 26;
// One less than the key arrays' size, which counts the terminator.
inline constexpr size_t kConfKeyWidth = 26;

}  // namespace pelk::common
