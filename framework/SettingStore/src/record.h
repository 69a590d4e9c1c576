#pragma once
// The one settings record of the process, described once: each member is a field, its type
// says its kind (Text<capacity>, ByteMap<size>, or a number of its width) and its initialiser
// its value before log-on. The accessors below are generic over those kinds; the exports are
// one line each on top of them.
//
// Setters, the byte maps' copies and the display-name table take the store's lock; text and
// number getters take none. A text's value is a copy made whole by its setter and kept, unchanged,
// for the life of the process (one copy per distinct value); the field holds an atomic pointer to
// it. So an in-place getter's address always reads one whole value, never a mix of an old value and
// the one a setter on another thread is writing, and stays valid however long the caller keeps it;
// a later set publishes another copy, which the next call returns. Numbers are atomic.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace pelk::settings {

// The kept copy of the text's first capacity - 1 characters (null counts as empty), made once
// per distinct value and never freed. Safe on any thread.
const char* KeptText(const char* text, size_t capacity);

// A terminated text of at most N - 1 characters.
template <size_t N>
struct Text {
    static constexpr size_t kCapacity = N;
    Text() : Text("") {}
    explicit Text(const char* initial) : current(KeptText(initial, N)) {}
    const char* get() const { return current.load(std::memory_order_acquire); }
    void Publish(const char* text) { current.store(KeptText(text, N), std::memory_order_release); }

    std::atomic<const char*> current;
};

// Bytes held as received, not terminated.
template <size_t N>
struct ByteMap {
    char value[N] = {};
};

using Int32 = std::atomic<int32_t>;
using Int16 = std::atomic<int16_t>;
using Byte = std::atomic<uint8_t>;  // 8-bit values and switches
using Char = std::atomic<char>;     // 8-bit characters
using Int64 = std::atomic<int64_t>;

constexpr int kDisplayExchCapacity = 20;

struct SettingsRecord {
    Text<19> ParticipantID{" "};
    Text<16> UniqueUserID{" "};
    Text<101> FacilityPathName;
    Text<101> RolePathName;
    Text<101> BSE_EQPathName;
    Text<101> NSE_EQPathName;
    Text<101> NSE_FNOPathName;
    Text<101> CurrncyPathName;
    Text<101> CommodityPathName;
    Text<101> SettlorFileName;
    Text<101> MFEXH_PathName;
    Text<101> SectorFileName;
    Text<101> CustFileName;
    Text<101> LocalPath;
    Text<101> InvestorFileName;
    Text<19> SessionContext{" "};
    Text<101> IPO_PathName;
    Text<101> MF_PathName;
    Text<101> MFNAV_PathName;
    Text<101> PMF_PathName;
    Text<7> FiledownloadForScripFiles{" "};
    ByteMap<101> FaclityMap;
    ByteMap<3> ProductMap;
    ByteMap<3> RoleMap;
    Text<17> UserName{" "};
    Int32 NotifyInterval{0};
    Int32 PriceQryInterval{0};
    Int32 SystemCurrentTime{0};
    Int32 PollStartCount{0};
    Int32 PollEndCount{0};
    Int32 SeqNo{0};
    Int32 SystemDate{0};
    Int64 LoginSystemTime{0};
    Text<200> Company;
    Int32 WebIPPort{0};
    Int32 UserType{3};
    Int32 SYP_Date{0};
    Byte UserRole{0};
    Int32 PollTime{0};
    Int16 PriceIndexRatio{0};
    Byte LoginStatus{0};
    Byte MFEnabled{0};
    Byte IPOEnabled{0};
    Byte CUREnabled{0};
    Byte MCXEnabled{0};
    Byte NCDEnabled{0};
    Byte MCDEnabled{0};
    Byte BseEnabled{0};
    Byte NseEQEnabled{0};
    Byte NseFnoEnabled{0};
    Byte RixSLEnabled{0};
    Byte RixDAKAEnabled{0};
    Byte DownloadStatus{0};
    Char Querytype{0};
    Int32 MaxMWs{0};
    Int32 MaxStks{0};
    Text<1024> CFGPath;
    Text<101> WebIPAdress;
    Int16 ConnStatus{0};
    Text<21> PrimaryIPAddress;
    Int32 PrimaryIPPort{0};
    Text<21> BackUpIPAddress;
    Int32 BackUpIPPort{0};
    Text<21> DownLoadIPAddress;
    Int32 DownLoadIPPort{0};
    Text<21> MulticastIPAddress;
    Int32 MulticastIPPort{0};
    Text<21> PriceQryIPAddress;
    Int32 PriceQryIPPort{0};
    Int32 InstrType{0};
    Char IsInstrumentationEnable{0};
    Char PriceQryFlag{' '};
    Int32 ReconnAttempts{0};
    Int32 ReconnAttemptsInterval{0};
    Int16 IndicatorCount{0};
    Text<15> ProxySettings;
    Text<20> ManualProxyIP;
    Int32 ManualProxyPort{0};
    Text<200> Protocol;
    Int32 APPProcessID{0};
    // The display names of the exchanges, appended by SetDisplayExch under the store's lock.
    int32_t DisplayExchCodes[kDisplayExchCapacity] = {};
    int32_t DisplayExchCount = 0;
    int32_t DisplayExchTypes[kDisplayExchCapacity] = {};
    Text<20> DisplayExchNames[kDisplayExchCapacity];
    Text<20> OfficeID;
    Byte FNOProductEnable{0};
    Int32 UserStatus{0};
    Int32 EditionBase{0};
    Int32 StramQryPort{0};
    Text<21> StramQryIP;
};

// Created on first use, whichever export comes first; never destroyed.
SettingsRecord& Record();
std::mutex& StoreMutex();

// A malloc'ed terminated copy; callers release it with FreeSettingText.
char* MallocCopy(const char* text, size_t length);

template <size_t N>
int32_t Set(Text<N>& field, const char* text, int32_t result) {
    const std::lock_guard lock(StoreMutex());
    field.Publish(text);
    return result;
}

template <size_t N>
const char* InPlace(const Text<N>& field) {
    return field.get();
}

template <size_t N>
char* Copy(const Text<N>& field) {
    const char* text = field.get();
    return MallocCopy(text, std::strlen(text));
}

template <size_t N>
int32_t Set(ByteMap<N>& field, const char* bytes, int32_t result) {
    if (bytes != nullptr) {
        const std::lock_guard lock(StoreMutex());
        std::memcpy(field.value, bytes, N);
    }
    return result;
}

template <size_t N>
char* Copy(const ByteMap<N>& field) {
    const std::lock_guard lock(StoreMutex());
    char* copy = static_cast<char*>(std::malloc(N));
    if (copy != nullptr) {
        std::memcpy(copy, field.value, N);
    }
    return copy;
}

// Numbers keep the low bits of the 32-bit argument that fit their width.
template <typename T>
int32_t Set(std::atomic<T>& field, int32_t value, int32_t result) {
    field.store(static_cast<T>(value), std::memory_order_relaxed);
    return result;
}

template <typename T>
T Get(const std::atomic<T>& field) {
    return field.load(std::memory_order_relaxed);
}

inline int32_t SwitchOf(const Byte& field) {
    return Get(field) != 0 ? 1 : 0;
}

}  // namespace pelk::settings
