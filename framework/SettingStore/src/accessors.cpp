// The settings record's exports. Each is one line over the generic accessors of record.h; the
// names are the ones every binder resolves. Setters give 1, or 0 where the binders expect it.

#include <cctype>
#include <cstdlib>
#include <string>

#include "pelk/platform/export.h"
#include "pelk/platform/log.h"
#include "record.h"

using namespace pelk::settings;

namespace {

// Exports functions that read and write one shared settings record, reached through R(). A setter
// hands its argument to Set, and a getter reads the same field through Get, InPlace, Copy or
// SwitchOf, so the getter chosen decides whether the caller gets a buffer to release. Some getters
// translate the stored value into a number or a text for their callers. The exchange display names
// differ from the plain fields: they form a small table that is searched and extended under
// StoreMutex. InitialiseSettingStore blanks five file names, so it has to run before the setters
// of those names.
SettingsRecord& R() {
    return Record();
}

// Going through unsigned char keeps the result in 0 to 255. Where char is signed, a byte of 0xE9
// would otherwise widen to -23 instead of 233.
int32_t CharCode(char c) {
    return static_cast<unsigned char>(c);
}

}  // namespace

// Blanks five master file names in one go under StoreMutex and leaves the rest of the record as it
// is. A second call blanks them again, so names set in between are lost. The result is 0, not the
// 1 that most of the file-name setters give.
PELK_EXPORT int32_t InitialiseSettingStore() {
    SettingsRecord& r = R();
    const std::lock_guard lock(StoreMutex());
    // The braced list compiles only if the pointers have one common type. A text field of another
    // type cannot join it and needs a Publish call of its own.
    for (auto* field : {&r.BSE_EQPathName, &r.NSE_EQPathName, &r.NSE_FNOPathName,
                        &r.CurrncyPathName, &r.MFEXH_PathName}) {
        // Publish is called directly because the lock is already held; SetDisplayExch follows the
        // same pattern.
        field->Publish("");
    }
    return 0;
}

// Copy getters, GetAppUserName, the byte maps, GetErrorCode and Getstringsdata hand out
// malloc'ed buffers; this releases them.
PELK_EXPORT void FreeSettingText(char* text) {
    // A null pointer is accepted, since free ignores it. A caller built with another C runtime
    // must use this call instead of its own free, because the buffer has to go back to the heap it
    // came from.
    std::free(text);
}

// Identity and session.
PELK_EXPORT int32_t SetParticipantID(const char* t) {
    // The last argument of Set is the number the export returns. It is part of what callers
    // expect, not something that is stored.
    return Set(R().ParticipantID, t, 1);
}
PELK_EXPORT const char* GetParticipantID() {
    // The return type tells who owns the text: a const char* stays with the library and must not
    // be passed to FreeSettingText, while a plain char* is a buffer the caller releases.
    return InPlace(R().ParticipantID);
}
PELK_EXPORT int32_t SetUniqueUserID(const char* t) {
    return Set(R().UniqueUserID, t, 1);
}
PELK_EXPORT const char* GetUniqueUserID() {
    return InPlace(R().UniqueUserID);
}
PELK_EXPORT int32_t SetSessionContext(const char* t) {
    return Set(R().SessionContext, t, 1);
}
PELK_EXPORT char* GetSessionContext() {
    return Copy(R().SessionContext);
}
PELK_EXPORT int32_t SetUserName(const char* t) {
    return Set(R().UserName, t, 1);
}
PELK_EXPORT char* GetAppUserName() {
    // A 16-byte buffer: at most 15 characters of the name.
    const char* name = R().UserName.get();
    // strnlen stops at the terminator or at 15, whichever comes first. A name of 20 characters
    // therefore comes back as its first 15, while one of 6 comes back whole. The stored name
    // itself is not shortened.
    return MallocCopy(name, strnlen(name, 15));
}
PELK_EXPORT int32_t SetUserType(int32_t v) {
    return Set(R().UserType, v, 1);
}
// Type 0 alone counts as an investor; any other value, negative ones included, gives 0.
PELK_EXPORT int32_t IsInvestor() {
    return Get(R().UserType) == 0 ? 1 : 0;
}
PELK_EXPORT int32_t SetUserRole(int32_t v) {
    return Set(R().UserRole, v, 1);
}
// The result type holds 0 to 255 only, although SetUserRole accepts a full int32_t. Roles outside
// that range cannot be read back as they were given; GetLoginStatus has the same limit.
PELK_EXPORT uint8_t GetUserRole() {
    return Get(R().UserRole);
}
PELK_EXPORT int32_t SetUserStatus(int32_t v) {
    return Set(R().UserStatus, v, 0);
}
PELK_EXPORT int32_t GetUserStatus() {
    return Get(R().UserStatus);
}
PELK_EXPORT int32_t SetLoginStatus(int32_t v) {
    return Set(R().LoginStatus, v, 1);
}
PELK_EXPORT uint8_t GetLoginStatus() {
    return Get(R().LoginStatus);
}
PELK_EXPORT int32_t SetFaclityMap(const char* b) {
    return Set(R().FaclityMap, b, 1);
}
// The buffer is a snapshot. Changing it does not alter the record, and a later SetFaclityMap does
// not alter the buffer.
PELK_EXPORT char* GetFaclityMap() {
    return Copy(R().FaclityMap);
}
PELK_EXPORT int32_t SetProductMap(const char* b) {
    return Set(R().ProductMap, b, 1);
}
PELK_EXPORT char* GetProductMap() {
    return Copy(R().ProductMap);
}
PELK_EXPORT int32_t SetRoleMap(const char* b) {
    return Set(R().RoleMap, b, 1);
}
PELK_EXPORT char* GetRoleMap() {
    return Copy(R().RoleMap);
}
PELK_EXPORT int32_t SetOfficeID(const char* t) {
    return Set(R().OfficeID, t, 0);
}
PELK_EXPORT const char* GetOfficeID() {
    return InPlace(R().OfficeID);
}
// Writes the same field as SetOfficeID, so the two names are interchangeable and the last call
// wins.
PELK_EXPORT int32_t SetOfficeIDVC(const char* t) {
    return Set(R().OfficeID, t, 0);
}
// Reads the field that GetOfficeID reads, but as a buffer the caller must release.
PELK_EXPORT char* GetOfficeIDVB() {
    return Copy(R().OfficeID);
}
PELK_EXPORT int32_t SetAPPProcessID(int32_t v) {
    return Set(R().APPProcessID, v, 0);
}
PELK_EXPORT int32_t GetAPPProcessID() {
    return Get(R().APPProcessID);
}
PELK_EXPORT int32_t SetFNOProductEnable(int32_t v) {
    return Set(R().FNOProductEnable, v, 0);
}
// Only a stored 1 counts as enabled. A 2 gives 0 here, whereas the segment switches further down
// treat any non-zero value as on.
PELK_EXPORT int32_t GetFNOProductEnable() {
    return Get(R().FNOProductEnable) == 1 ? 1 : 0;
}

// Master and data file names.
PELK_EXPORT int32_t SetFacilityPathName(const char* t) {
    return Set(R().FacilityPathName, t, 1);
}
PELK_EXPORT const char* GetFacilityPathName() {
    return InPlace(R().FacilityPathName);
}
PELK_EXPORT int32_t SetRolePathName(const char* t) {
    return Set(R().RolePathName, t, 1);
}
PELK_EXPORT const char* GetRolePathName() {
    return InPlace(R().RolePathName);
}
// This is one of the names InitialiseSettingStore blanks, so a value set before that call does not
// survive it.
PELK_EXPORT int32_t SetBSE_EQPathName(const char* t) {
    return Set(R().BSE_EQPathName, t, 1);
}
PELK_EXPORT const char* GetBSE_EQPathName() {
    return InPlace(R().BSE_EQPathName);
}
// The VB getters read the same fields as their plain counterparts and differ in ownership only:
// this one returns a copy to be released, GetBSE_EQPathName a pointer that must not be. Swapping
// Copy for InPlace would make callers free memory that is not theirs.
PELK_EXPORT char* GetVBBseEQFileName() {
    return Copy(R().BSE_EQPathName);
}
PELK_EXPORT int32_t SetNSE_EQPathName(const char* t) {
    return Set(R().NSE_EQPathName, t, 1);
}
PELK_EXPORT const char* GetNSE_EQPathName() {
    return InPlace(R().NSE_EQPathName);
}
PELK_EXPORT char* GetVBNseEQFileName() {
    return Copy(R().NSE_EQPathName);
}
PELK_EXPORT int32_t SetNSE_FNOPathName(const char* t) {
    return Set(R().NSE_FNOPathName, t, 1);
}
PELK_EXPORT const char* GetNSE_FNOPathName() {
    return InPlace(R().NSE_FNOPathName);
}
PELK_EXPORT char* GetVBNseFNOFileName() {
    return Copy(R().NSE_FNOPathName);
}
PELK_EXPORT int32_t SetCurrncyPathName(const char* t) {
    return Set(R().CurrncyPathName, t, 1);
}
PELK_EXPORT const char* GetCurrncyPathName() {
    return InPlace(R().CurrncyPathName);
}
PELK_EXPORT char* GetVBCurrncyPathName() {
    return Copy(R().CurrncyPathName);
}
PELK_EXPORT int32_t SetCommodityPathName(const char* t) {
    return Set(R().CommodityPathName, t, 1);
}
PELK_EXPORT const char* GetCommodityPathName() {
    return InPlace(R().CommodityPathName);
}
PELK_EXPORT char* GetVBCommodityPathName() {
    return Copy(R().CommodityPathName);
}
PELK_EXPORT int32_t SetSettlorFileName(const char* t) {
    return Set(R().SettlorFileName, t, 1);
}
PELK_EXPORT const char* GetSettlorFileName() {
    return InPlace(R().SettlorFileName);
}
PELK_EXPORT char* GetVBSettlorFileName() {
    return Copy(R().SettlorFileName);
}
PELK_EXPORT int32_t SetMFEXH_PathName(const char* t) {
    return Set(R().MFEXH_PathName, t, 1);
}
// The lower-case first letter is part of the exported name, as it is in getStramQryIP and
// getStramQryPort. Lookup of exports by name is case-sensitive, so tidying the spelling would
// break callers.
PELK_EXPORT const char* getMFEXH_PathName() {
    return InPlace(R().MFEXH_PathName);
}
PELK_EXPORT int32_t SetSectorFileName(const char* t) {
    return Set(R().SectorFileName, t, 1);
}
PELK_EXPORT const char* GetSectorFileName() {
    return InPlace(R().SectorFileName);
}
PELK_EXPORT char* GetVBSectorFileName() {
    return Copy(R().SectorFileName);
}
PELK_EXPORT int32_t SetCustFileName(const char* t) {
    return Set(R().CustFileName, t, 1);
}
PELK_EXPORT const char* GetCustFileName() {
    return InPlace(R().CustFileName);
}
PELK_EXPORT char* GetVBCustFileName() {
    return Copy(R().CustFileName);
}
PELK_EXPORT int32_t SetLocalPath(const char* t) {
    return Set(R().LocalPath, t, 1);
}
PELK_EXPORT const char* GetLocalPath() {
    return InPlace(R().LocalPath);
}
PELK_EXPORT int32_t SetInvestorFileName(const char* t) {
    return Set(R().InvestorFileName, t, 1);
}
// This returns a copy although its name has no VB in it, and so do the IPO, MF, MFNAV and PMF
// getters below. Go by the return type, not the name, when deciding whether to release the text.
PELK_EXPORT char* GetInvestorFileName() {
    return Copy(R().InvestorFileName);
}
PELK_EXPORT int32_t SetIPO_PathName(const char* t) {
    return Set(R().IPO_PathName, t, 1);
}
PELK_EXPORT char* GetIPO_PathName() {
    return Copy(R().IPO_PathName);
}
PELK_EXPORT int32_t SetMF_PathName(const char* t) {
    return Set(R().MF_PathName, t, 1);
}
PELK_EXPORT char* GetMF_PathName() {
    return Copy(R().MF_PathName);
}
PELK_EXPORT int32_t SetMFNAV_PathName(const char* t) {
    return Set(R().MFNAV_PathName, t, 1);
}
PELK_EXPORT char* GetMFNAV_PathName() {
    return Copy(R().MFNAV_PathName);
}
PELK_EXPORT int32_t SetPMF_PathName(const char* t) {
    return Set(R().PMF_PathName, t, 1);
}
PELK_EXPORT char* GetPMF_PathName() {
    return Copy(R().PMF_PathName);
}
PELK_EXPORT int32_t SetFiledownloadForScripFiles(const char* t) {
    return Set(R().FiledownloadForScripFiles, t, 1);
}
PELK_EXPORT const char* GetFiledownloadForScripFiles() {
    return InPlace(R().FiledownloadForScripFiles);
}
// There is no plain setter beside this getter: SetCFGPath stores the folder and also loads the
// code tables from it.
PELK_EXPORT const char* GetCFGPath() {
    return InPlace(R().CFGPath);
}

// System parameters and intervals.
PELK_EXPORT int32_t SetNotifyInterval(int32_t v) {
    return Set(R().NotifyInterval, v, 1);
}
PELK_EXPORT int32_t GetNotifyInterval() {
    return Get(R().NotifyInterval);
}
PELK_EXPORT int32_t SetPriceQryInterval(int32_t v) {
    return Set(R().PriceQryInterval, v, 1);
}
PELK_EXPORT int32_t GetPriceQryInterval() {
    return Get(R().PriceQryInterval);
}
PELK_EXPORT int32_t SetSystemCurrentTime(int32_t v) {
    return Set(R().SystemCurrentTime, v, 1);
}
PELK_EXPORT int32_t GetSystemCurrentTime() {
    return Get(R().SystemCurrentTime);
}
PELK_EXPORT int32_t SetPollStartCount(int32_t v) {
    return Set(R().PollStartCount, v, 1);
}
PELK_EXPORT int32_t GetPollStartCount() {
    return Get(R().PollStartCount);
}
PELK_EXPORT int32_t SetPollEndCount(int32_t v) {
    return Set(R().PollEndCount, v, 1);
}
PELK_EXPORT int32_t GetPollEndCount() {
    return Get(R().PollEndCount);
}
// Gives 0 where the neighbouring setters give 1, so a caller must not read 0 as a failure.
PELK_EXPORT int32_t SetSeqNo(int32_t v) {
    return Set(R().SeqNo, v, 0);
}
PELK_EXPORT int32_t GetSeqNo() {
    return Get(R().SeqNo);
}
PELK_EXPORT int32_t SetSystemDate(int32_t v) {
    return Set(R().SystemDate, v, 1);
}
PELK_EXPORT int32_t GetSystemDate() {
    return Get(R().SystemDate);
}
PELK_EXPORT int32_t SetLoginSystemTime(int32_t t) {
    // The server time scaled by 1,000,000, as 64 bits.
    R().LoginSystemTime.store(static_cast<int64_t>(t) * 1'000'000, std::memory_order_relaxed);
    return 1;
}
// Returns the scaled value, not the one passed in: after SetLoginSystemTime(100) it gives
// 100,000,000.
PELK_EXPORT int64_t GetLoginSystemTime() {
    return Get(R().LoginSystemTime);
}
PELK_EXPORT int32_t SetSYP_Date(int32_t v) {
    return Set(R().SYP_Date, v, 1);
}
PELK_EXPORT int32_t GetSYP_Date() {
    return Get(R().SYP_Date);
}
PELK_EXPORT int32_t SetPollTime(int32_t v) {
    return Set(R().PollTime, v, 1);
}
PELK_EXPORT int32_t GetPollTime() {
    return Get(R().PollTime);
}
PELK_EXPORT int32_t SetPriceIndexRatio(int32_t v) {
    return Set(R().PriceIndexRatio, v, 1);
}
// The result is 16 bits wide while the setter takes 32, so only ratios from -32,768 to 32,767 can
// come back unchanged. GetIndicatorCount and GetConnStatus are limited in the same way.
PELK_EXPORT int16_t GetPriceIndexRatio() {
    return Get(R().PriceIndexRatio);
}
PELK_EXPORT int32_t SetMaxMWs(int32_t v) {
    return Set(R().MaxMWs, v, 1);
}
PELK_EXPORT int32_t GetMaxMWs() {
    return Get(R().MaxMWs);
}
PELK_EXPORT int32_t SetMaxStks(int32_t v) {
    return Set(R().MaxStks, v, 1);
}
PELK_EXPORT int32_t GetMaxStks() {
    return Get(R().MaxStks);
}
PELK_EXPORT int32_t SetReconnAttempts(int32_t v) {
    return Set(R().ReconnAttempts, v, 1);
}
PELK_EXPORT int32_t GetReconnAttempts() {
    return Get(R().ReconnAttempts);
}
PELK_EXPORT int32_t SetReconnAttemptsInterval(int32_t v) {
    return Set(R().ReconnAttemptsInterval, v, 1);
}
PELK_EXPORT int32_t GetReconnAttemptsInterval() {
    return Get(R().ReconnAttemptsInterval);
}
PELK_EXPORT int32_t SetIndicatorCount(int32_t v) {
    return Set(R().IndicatorCount, v, 0);
}
PELK_EXPORT int16_t GetIndicatorCount() {
    return Get(R().IndicatorCount);
}

// Server addresses and ports.
PELK_EXPORT int32_t SetWebIPAdress(const char* t) {
    return Set(R().WebIPAdress, t, 1);
}
PELK_EXPORT char* GetWebIPAdress() {
    return Copy(R().WebIPAdress);
}
PELK_EXPORT int32_t SetWebIPPort(int32_t v) {
    return Set(R().WebIPPort, v, 1);
}
PELK_EXPORT int32_t GetWebIPPort() {
    return Get(R().WebIPPort);
}
PELK_EXPORT int32_t SetConnStatus(int32_t v) {
    return Set(R().ConnStatus, v, 1);
}
PELK_EXPORT int16_t GetConnStatus() {
    return Get(R().ConnStatus);
}
PELK_EXPORT int32_t SetPrimaryIPAddress(const char* t) {
    return Set(R().PrimaryIPAddress, t, 1);
}
PELK_EXPORT const char* GetPrimaryIPAddress() {
    return InPlace(R().PrimaryIPAddress);
}
PELK_EXPORT int32_t SetPrimaryIPPort(int32_t v) {
    return Set(R().PrimaryIPPort, v, 1);
}
PELK_EXPORT int32_t GetPrimaryIPPort() {
    return Get(R().PrimaryIPPort);
}
PELK_EXPORT int32_t SetBackUpIPAddress(const char* t) {
    return Set(R().BackUpIPAddress, t, 1);
}
PELK_EXPORT const char* GetBackUpIPAddress() {
    return InPlace(R().BackUpIPAddress);
}
PELK_EXPORT int32_t SetBackUpIPPort(int32_t v) {
    return Set(R().BackUpIPPort, v, 1);
}
PELK_EXPORT int32_t GetBackUpIPPort() {
    return Get(R().BackUpIPPort);
}
PELK_EXPORT int32_t SetDownLoadIPAddress(const char* t) {
    return Set(R().DownLoadIPAddress, t, 1);
}
PELK_EXPORT const char* GetDownLoadIPAddress() {
    return InPlace(R().DownLoadIPAddress);
}
PELK_EXPORT int32_t SetDownLoadIPPort(int32_t v) {
    return Set(R().DownLoadIPPort, v, 1);
}
PELK_EXPORT int32_t GetDownLoadIPPort() {
    return Get(R().DownLoadIPPort);
}
PELK_EXPORT int32_t SetMulticastIPAddress(const char* t) {
    return Set(R().MulticastIPAddress, t, 1);
}
PELK_EXPORT const char* GetMulticastIPAddress() {
    return InPlace(R().MulticastIPAddress);
}
PELK_EXPORT int32_t SetMulticastIPPort(int32_t v) {
    return Set(R().MulticastIPPort, v, 1);
}
PELK_EXPORT int32_t GetMulticastIPPort() {
    return Get(R().MulticastIPPort);
}
PELK_EXPORT int32_t SetPriceQryIPAddress(const char* t) {
    return Set(R().PriceQryIPAddress, t, 1);
}
PELK_EXPORT const char* GetPriceQryIPAddress() {
    return InPlace(R().PriceQryIPAddress);
}
PELK_EXPORT int32_t SetPriceQryIPPort(int32_t v) {
    return Set(R().PriceQryIPPort, v, 1);
}
PELK_EXPORT int32_t GetPriceQryIPPort() {
    return Get(R().PriceQryIPPort);
}
// The export returns nothing, so the 0 given to Set is dropped. SetStramQryPort works alike.
PELK_EXPORT void SetStramQryIP(const char* t) {
    Set(R().StramQryIP, t, 0);
}
PELK_EXPORT const char* getStramQryIP() {
    return InPlace(R().StramQryIP);
}
PELK_EXPORT void SetStramQryPort(int32_t v) {
    Set(R().StramQryPort, v, 0);
}
PELK_EXPORT int32_t getStramQryPort() {
    return Get(R().StramQryPort);
}

// Segment switches: any non-zero byte reads as on.
PELK_EXPORT int32_t SetMFEnabled(int32_t v) {
    // The switch setters give 0 for on and off alike; the result says nothing about the state of
    // the switch.
    return Set(R().MFEnabled, v, 0);
}
PELK_EXPORT int32_t GetMFEnabled() {
    return SwitchOf(R().MFEnabled);
}
PELK_EXPORT int32_t SetIPOEnabled(int32_t v) {
    return Set(R().IPOEnabled, v, 0);
}
PELK_EXPORT int32_t GetIPOEnabled() {
    return SwitchOf(R().IPOEnabled);
}
PELK_EXPORT int32_t SetCUREnabled(int32_t v) {
    return Set(R().CUREnabled, v, 0);
}
PELK_EXPORT int32_t GetCUREnabled() {
    return SwitchOf(R().CUREnabled);
}
PELK_EXPORT int32_t SetMCXEnabled(int32_t v) {
    return Set(R().MCXEnabled, v, 0);
}
PELK_EXPORT int32_t GetMCXEnabled() {
    return SwitchOf(R().MCXEnabled);
}
PELK_EXPORT int32_t SetNCDEnabled(int32_t v) {
    return Set(R().NCDEnabled, v, 0);
}
PELK_EXPORT int32_t GetNCDEnabled() {
    return SwitchOf(R().NCDEnabled);
}
PELK_EXPORT int32_t SetMCDEnabled(int32_t v) {
    return Set(R().MCDEnabled, v, 0);
}
PELK_EXPORT int32_t GetMCDEnabled() {
    return SwitchOf(R().MCDEnabled);
}
PELK_EXPORT int32_t SetBseEnabled(int32_t v) {
    return Set(R().BseEnabled, v, 0);
}
PELK_EXPORT int32_t GetBseEnabled() {
    return SwitchOf(R().BseEnabled);
}
PELK_EXPORT int32_t SetNseEQEnabled(int32_t v) {
    return Set(R().NseEQEnabled, v, 0);
}
PELK_EXPORT int32_t GetNseEQEnabled() {
    return SwitchOf(R().NseEQEnabled);
}
PELK_EXPORT int32_t SetNseFnoEnabled(int32_t v) {
    return Set(R().NseFnoEnabled, v, 0);
}
PELK_EXPORT int32_t GetNseFnoEnabled() {
    return SwitchOf(R().NseFnoEnabled);
}
// Besides being read back below, this switch changes what GetAppMsgTypeDetail returns for one
// message text.
PELK_EXPORT int32_t SetRixSLEnabled(int32_t v) {
    return Set(R().RixSLEnabled, v, 0);
}
PELK_EXPORT int32_t GetRixSLEnabled() {
    return SwitchOf(R().RixSLEnabled);
}
PELK_EXPORT int32_t SetRixDAKAEnabled(int32_t v) {
    return Set(R().RixDAKAEnabled, v, 0);
}
PELK_EXPORT int32_t GetRixDAKAEnabled() {
    return SwitchOf(R().RixDAKAEnabled);
}
PELK_EXPORT int32_t SetDownloadStatus(int32_t v) {
    return Set(R().DownloadStatus, v, 0);
}
// Read as a switch, so different non-zero statuses cannot be told apart by the caller.
PELK_EXPORT int32_t GetDownloadStatus() {
    return SwitchOf(R().DownloadStatus);
}

// How prices are fetched, and instrumentation.
PELK_EXPORT int32_t SetPriceQryFlag(char flag) {
    // The letter is stored in upper case, so 'n' and 'N' are the same flag and GetPriceQryFlag_vb
    // needs to test capitals only. The inner cast is required because toupper is undefined for
    // negative values other than EOF, which a signed char could produce.
    R().PriceQryFlag.store(static_cast<char>(std::toupper(static_cast<unsigned char>(flag))),
                           std::memory_order_relaxed);
    return 1;
}
PELK_EXPORT char GetPriceQryFlag() {
    return Get(R().PriceQryFlag);
}
PELK_EXPORT int32_t GetPriceQryFlag_vb() {
    // The flag is read once, so the case chosen and the code returned by default belong to the
    // same value even if another thread sets the flag meanwhile.
    const char flag = Get(R().PriceQryFlag);
    switch (flag) {
        case 'N':
            return 0;
        case 'Y':
            return 1;
        case 'S':
            return 2;
        default:
            // Any other letter comes back as its character code, for example 'A' as 65. A flag
            // holding the zero character gives 0, the same as 'N'.
            return CharCode(flag);
    }
}
PELK_EXPORT void SetQuerytype(char type) {
    Set(R().Querytype, type, 0);
}
PELK_EXPORT char GetQuerytype() {
    return Get(R().Querytype);
}
// The numbering differs from GetPriceQryFlag_vb: here 'N' is 1 and 'Y' is 2, not 0 and 1. The two
// results must not be handled by the same table.
PELK_EXPORT int32_t GetQuerytype_vb() {
    const char type = Get(R().Querytype);
    // Only capitals are matched, and SetQuerytype does not fold case as SetPriceQryFlag does. A
    // stored 'y' therefore gives its character code, 121.
    return type == 'Y' ? 2 : type == 'N' ? 1 : CharCode(type);
}
PELK_EXPORT int32_t SetInstrType(int32_t v) {
    return Set(R().InstrType, v, 0);
}
PELK_EXPORT const char* GetInstrType() {
    static constexpr const char* kTypes[] = {"Q", "D", "T", "A", "S"};
    const int32_t type = Get(R().InstrType);
    // Types 0 to 4 select a letter, so 0 gives "Q" and 4 gives "S"; -1 or 5 gives an empty text.
    // The bound 5 is the length of kTypes, and the two must change together. All results are
    // literals, which the caller must not release.
    return type >= 0 && type < 5 ? kTypes[type] : "";
}
PELK_EXPORT int32_t SetIsInstrumentationEnable(char c) {
    return Set(R().IsInstrumentationEnable, c, 0);
}
PELK_EXPORT int32_t GetIsInstrumentationEnable() {
    // Case is folded on reading, since the setter passes the character on as given. Both 'y' and
    // 'Y' give 1, everything else 0.
    return std::toupper(static_cast<unsigned char>(Get(R().IsInstrumentationEnable))) == 'Y' ? 1
                                                                                             : 0;
}

// The display names of the exchanges, one entry per (exchange, product).
PELK_EXPORT int32_t SetDisplayExch(int32_t exchange, const char* name, int32_t product) {
    // Two pairs are stored under another product number: (4, 0) becomes (4, 9) and (2, 1) becomes
    // (2, 8). This happens before the search, so (4, 0) followed by (4, 9) counts as a repeat and
    // the first name stays.
    if (exchange == 4 && product == 0) {
        product = 9;
    } else if (exchange == 2 && product == 1) {
        product = 8;
    }
    SettingsRecord& r = R();
    // The lock covers the search, the capacity check and the append, so two threads adding the
    // same pair cannot both find it absent.
    const std::lock_guard lock(StoreMutex());
    for (int i = 0; i < r.DisplayExchCount; ++i) {
        if (r.DisplayExchTypes[i] == exchange && r.DisplayExchCodes[i] == product) {
            return 0;  // the first entry of a pair is the one that is found
        }
    }
    // Checked after the search for a repeat, so setting a known pair again in a full table logs
    // nothing.
    if (r.DisplayExchCount >= kDisplayExchCapacity) {
        platform::LogLine(platform::LogLevel::Warn,
                          "SetDisplayExch: all " + std::to_string(kDisplayExchCapacity) +
                              " display-name entries taken; exchange " + std::to_string(exchange) +
                              " product " + std::to_string(product) + " not stored");
        // The result is 0 here too, as for a stored name and for a repeat. Only the log line tells
        // that the table was full.
        return 0;
    }
    const int i = r.DisplayExchCount;
    r.DisplayExchTypes[i] = exchange;
    r.DisplayExchCodes[i] = product;
    r.DisplayExchNames[i].Publish(name);
    // Entries below DisplayExchCount are complete and are the only ones searched, so the count
    // goes up after the entry has been filled.
    r.DisplayExchCount = i + 1;
    return 0;
}
// The pair is looked up exactly as stored, without the renumbering SetDisplayExch does: a name set
// with (4, 0) is found with (4, 9).
PELK_EXPORT const char* GetDisplayExch(int32_t exchange, int32_t product) {
    const SettingsRecord& r = R();
    const std::lock_guard lock(StoreMutex());
    for (int i = 0; i < r.DisplayExchCount; ++i) {
        if (r.DisplayExchTypes[i] == exchange && r.DisplayExchCodes[i] == product) {
            // The pointer is used after the lock is gone. That works because no function here
            // changes or removes an entry once it is added.
            return r.DisplayExchNames[i].get();
        }
    }
    // An unknown pair gives a single blank, not null or an empty text, so a caller testing for
    // absence must compare with " ".
    return " ";
}
