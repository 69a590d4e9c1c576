/*
 * Describes every log-on message by a struct of members, a constexpr table of wire rows and a
 * layout that the message template turns into packing, reading and dumping. Rows are in wire
 * order, which for some messages differs from the order of the members, and the static_asserts
 * stop the build when an edit changes a fixed size. Messages with a variable tail wrap their head
 * in ListMessage, which reads as many entries as the count in the head says. That count is an
 * ordinary member: adding an entry does not change it, so the sender sets it before Pack.
 * Enumerated members hold table indexes and start at -1.
 */
#pragma once
// The message classes of the log-on protocol, shared by LoginGate and pelksim:
//   TLogonRequest, TLogonResponse           log-on, log-off, password change, forced log-off
//   TRegistryInfoReq, TRegistryInfoRsp,     system parameters and server addresses
//   TSysParamResponse
//   TSysInfoRsp, TSysInfoRspEntries         system information and the master files of the day
//   TInstrSeqNoP, TInstrApiInfo             instrumentation settings
//   TMarginGrpContainer, TMrgnGrpsRec,      margin groups
//   TExchngPrdContainer
//   TUsernameDet, TUsernameDetRes           user name query
//   TUserStatNotification                   user status notice
//
// Texts travel in fixed widths padded with zero bytes; integers big-endian; enumerated fields as
// the code of their table. The password fields of TLogonRequest are never dumped and are wiped
// when the object is destroyed or WipePasswords() is called.
//
// The list holders own their entries. Unpack reads the head and then as many entries as the head
// counts; a body that ends before them fails and leaves the object as it was. Pack writes nothing
// (and returns 0) when the whole message does not fit the output.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string_view>
#include <utility>
#include <vector>

#include "pelk/common/code_tables.h"
#include "pelk/common/list_message.h"
#include "pelk/common/message.h"

namespace pelk::common {

// The code tables under the names of the log-on protocol.
inline constexpr CodeDecoder UserDeviceTypeFromCode{kClientAppType};
// Decoder and encoder of a pair must name the same table. With two different tables an index read
// from one message would go out as another code.
inline constexpr CodeEncoder UserDeviceTypeToCode{kClientAppType};
// The request type is a single character on the wire, so it takes the character form of the
// decoder. The device type and the user statuses are two characters wide and take the code form.
inline constexpr CharDecoder UserRequestTypeFromChar{kOneToFive};
inline constexpr CharEncoder UserRequestTypeToChar{kOneToFive};
// The current and the old status use one table, so their indexes can be compared directly to see
// whether a status changed. The investor status in TLogonResponse uses it too.
inline constexpr CodeDecoder CurrUserStatFromCode{kInvStatus7};
inline constexpr CodeEncoder CurrUserStatToCode{kInvStatus7};
inline constexpr CodeDecoder OldUserStatFromCode{kInvStatus7};
inline constexpr CodeEncoder OldUserStatToCode{kInvStatus7};

// ---- TLogonRequest -------------------------------------------------------------------------

// m_UserRequestType of the three user requests.
inline constexpr int32_t kRequestLogon = 0;
// An index into kOneToFive, not the character that travels. Compare it with GetUserRequestType,
// and do not write it into a buffer by hand.
inline constexpr int32_t kRequestLogoff = 1;
inline constexpr int32_t kRequestChangePassword = 2;
// m_UserDeviceType of the workstation ("GU").
inline constexpr int32_t kDeviceWorkstation = 1;

// One struct serves log-on, log-off and password change; m_UserRequestType says which is meant.
// The wire size is the same for each of them, so members that a request does not need still take
// their place.
struct LogonRequestFields {
    // Both indexes start at -1, since 0 is a real request: a fresh object that began at 0 would
    // already read as a log-on.
    int32_t m_UserDeviceType = -1;
    int32_t m_UserRequestType = -1;
    // Twelve characters on the wire and one byte more in memory. The other texts follow the same
    // rule, so an array size here is always one above the wire width.
    char m_UserName[13]{};
    // Held in the object itself as plain characters, not in a separate buffer, which is why
    // WipePasswords and the destructor have to clear it in place.
    char m_Password[13]{};
    char m_NewPassword[13]{};
    // Kept apart from the text: SetRawData does not change it, so a caller sets both. It does not
    // shorten the message either, as the row for m_RawData is 400 bytes wide whatever the length
    // says.
    int32_t m_RawDataLength = 0;
    char m_RawData[401]{};
    // Declared after the raw data but sent before it; the row table decides. The two address texts
    // start at byte 39, after 2 + 1 + 12 + 12 + 12.
    char m_LocIPAddress[21]{};
    char m_LocID[21]{};

    int32_t GetUserDeviceType() const { return m_UserDeviceType; }
    void SetUserDeviceType(int32_t v) { m_UserDeviceType = v; }
    int32_t GetUserRequestType() const { return m_UserRequestType; }
    void SetUserRequestType(int32_t v) { m_UserRequestType = v; }
    std::string_view GetUserName() const { return GetText(m_UserName); }
    void SetUserName(std::string_view v) { SetText(m_UserName, v); }
    // Gives a view, not a copy. After WipePasswords, or once the object is gone, the view no
    // longer shows the password, so use it at once or copy it into memory that the caller clears.
    std::string_view GetPassword() const { return GetText(m_Password); }
    void SetPassword(std::string_view v) { SetText(m_Password, v); }
    std::string_view GetNewPassword() const { return GetText(m_NewPassword); }
    void SetNewPassword(std::string_view v) { SetText(m_NewPassword, v); }
    int32_t GetRawDataLength() const { return m_RawDataLength; }
    void SetRawDataLength(int32_t v) { m_RawDataLength = v; }
    std::string_view GetRawData() const { return GetText(m_RawData); }
    void SetRawData(std::string_view v) { SetText(m_RawData, v); }
    std::string_view GetLocIPAddress() const { return GetText(m_LocIPAddress); }
    void SetLocIPAddress(std::string_view v) { SetText(m_LocIPAddress, v); }
    std::string_view GetLocID() const { return GetText(m_LocID); }
    void SetLocID(std::string_view v) { SetText(m_LocID, v); }
};

// The raw data travels last, after the addresses; the passwords are never dumped.
inline constexpr FieldDesc kLogonRequestFields[] = {
    Code<&LogonRequestFields::m_UserDeviceType>(kClientAppType, 2, "m_UserDeviceType"),
    CodeChar<&LogonRequestFields::m_UserRequestType>(kOneToFive, "m_UserRequestType"),
    Text<&LogonRequestFields::m_UserName>("m_UserName"),
    NoDump(Text<&LogonRequestFields::m_Password>("m_Password")),
    NoDump(Text<&LogonRequestFields::m_NewPassword>("m_NewPassword")),
    Labelled(Text<&LogonRequestFields::m_LocIPAddress>("m_LocIPAddress"), " m_LocIPAddress "),
    Text<&LogonRequestFields::m_LocID>("m_LocID"),
    Long<&LogonRequestFields::m_RawDataLength>("m_RawDataLength"),
    Text<&LogonRequestFields::m_RawData>("m_RawData"),
};
// Row numbers of kLogonRequestFields, counted from 0. The log shows the raw data length and the
// raw data (7 and 8) before the two addresses (5 and 6). Rows 3 and 4, the passwords, are absent
// here as well as marked NoDump. Moving a row in the table means renumbering this list, or a
// different member would be printed.
inline constexpr uint8_t kLogonRequestDumpOrder[] = {0, 1, 2, 7, 8, 5, 6};
inline constexpr MessageLayout kLogonRequestLayout{"TLogonRequest", kLogonRequestFields,
                                                   kLogonRequestDumpOrder};
// FixedWireSize adds up the widths of the rows, so the figure follows the table. It fits layouts
// without counted texts, such as this one.
inline constexpr size_t kLogonRequestSize = FixedWireSize(kLogonRequestFields);
// 2 + 1 for the codes, 36 for name and passwords, 40 for the addresses, 4 for the length and 400
// for the raw data. A member array made one byte longer by mistake fails here and not at the
// server.
static_assert(kLogonRequestSize == 483);

// The class adds nothing to the wire form; it exists to control how long the passwords stay in
// memory.
class TLogonRequest final : public MessageOf<LogonRequestFields, kLogonRequestLayout> {
public:
    // Has to be asked for, because declaring the copy constructor below keeps the compiler from
    // supplying a default constructor.
    TLogonRequest() = default;
    // With copy operations and a destructor declared there are no move operations, so std::move on
    // a request copies it. Source and target then both hold the passwords, and each clears its own
    // when it is wiped or destroyed.
    TLogonRequest(const TLogonRequest&) = default;
    TLogonRequest& operator=(const TLogonRequest&) = default;
    // Runs for each copy, also for a temporary or one left by an early return. It overrides a
    // virtual destructor, so deleting through a base pointer clears the passwords too.
    ~TLogonRequest() override { WipePasswords(); }
    // Zeroes both password fields where the compiler cannot drop it.
    void WipePasswords();
};

// ---- TLogonResponse ------------------------------------------------------------------------

// m_LogUserStatus: index 0 is a successful log-on.
inline constexpr int32_t kUserLoggedIn = 0;

// The answer to a user request. The members are in a different order from the wire: m_passwdExpry
// stands after the participant name here, but travels between the facility map and m_CtclId.
struct LogonResponseFields {
    char m_ParticipentId[19]{};
    char m_UserName[13]{};
    char m_UserNo[13]{};
    int32_t m_UserType = -1;
    // An index into kLogUserStatus. It starts at -1, so an object that was not yet filled does not
    // compare equal to kUserLoggedIn, which is 0.
    int32_t m_LogUserStatus = -1;
    // Two raw bytes and a closing zero, not text. Use the 16-bit getter and setter, since a zero
    // byte is a normal part of the value and would end a text early.
    char m_ProductMap[3]{};
    char m_RoleMap[3]{};
    char m_FacilityMap[101]{};
    char m_CtclId[16]{};
    char m_ParticipantName[71]{};
    int16_t m_passwdExpry = 0;
    int32_t m_LastLogonDate = 0;
    int32_t m_LastLogonTime = 0;
    int16_t m_AvaiValidAttempts = 0;
    // The byte between the attempts and the investor status on the wire. It has no accessor and is
    // not dumped, but its row must stay, or m_InvStatus would be read one byte too early.
    char m_CharAfterAvaiValidAttempts = 0;
    int32_t m_InvStatus = -1;

    std::string_view GetParticipentId() const { return GetText(m_ParticipentId); }
    void SetParticipentId(std::string_view v) { SetText(m_ParticipentId, v); }
    std::string_view GetUserName() const { return GetText(m_UserName); }
    void SetUserName(std::string_view v) { SetText(m_UserName, v); }
    std::string_view GetUserNo() const { return GetText(m_UserNo); }
    void SetUserNo(std::string_view v) { SetText(m_UserNo, v); }
    int32_t GetUserType() const { return m_UserType; }
    void SetUserType(int32_t v) { m_UserType = v; }
    int32_t GetLogUserStatus() const { return m_LogUserStatus; }
    void SetLogUserStatus(int32_t v) { m_LogUserStatus = v; }
    // The maps are raw bytes, most significant first.
    uint16_t GetProductMap() const { return Raw16(m_ProductMap); }
    // Takes the whole 16-bit value and replaces the old one; to set a single bit, read the map,
    // change it and write it back.
    void SetProductMap(uint16_t v) { SetRaw16(m_ProductMap, v); }
    uint16_t GetRoleMap() const { return Raw16(m_RoleMap); }
    void SetRoleMap(uint16_t v) { SetRaw16(m_RoleMap, v); }
    std::string_view GetFacilityMap() const { return GetText(m_FacilityMap); }
    void SetFacilityMap(std::string_view v) { SetText(m_FacilityMap, v); }
    std::string_view GetCtclId() const { return GetText(m_CtclId); }
    void SetCtclId(std::string_view v) { SetText(m_CtclId, v); }
    std::string_view GetParticipantName() const { return GetText(m_ParticipantName); }
    void SetParticipantName(std::string_view v) { SetText(m_ParticipantName, v); }
    int16_t GetpasswdExpry() const { return m_passwdExpry; }
    void SetpasswdExpry(int16_t v) { m_passwdExpry = v; }
    int32_t GetLastLogonDate() const { return m_LastLogonDate; }
    void SetLastLogonDate(int32_t v) { m_LastLogonDate = v; }
    int32_t GetLastLogonTime() const { return m_LastLogonTime; }
    void SetLastLogonTime(int32_t v) { m_LastLogonTime = v; }
    int16_t GetAvaiValidAttempts() const { return m_AvaiValidAttempts; }
    void SetAvaiValidAttempts(int16_t v) { m_AvaiValidAttempts = v; }
    int32_t GetInvStatus() const { return m_InvStatus; }
    void SetInvStatus(int32_t v) { m_InvStatus = v; }

private:
    // Puts the first byte in the high half: the bytes 01 and 80 (hex) give 0x0180, or 384. The
    // casts to uint8_t matter where char is signed. Without them the byte 80 would widen to a
    // negative number, its high bits would cover the first byte, and the result would be 0xFF80.
    static uint16_t Raw16(const char (&map)[3]) {
        return static_cast<uint16_t>((static_cast<uint8_t>(map[0]) << 8) |
                                     static_cast<uint8_t>(map[1]));
    }
    // The reverse of Raw16: 0x0180 is stored as the bytes 01 and 80. The third byte only closes
    // the array in memory and does not travel, since the field is two bytes wide.
    static void SetRaw16(char (&map)[3], uint16_t v) {
        map[0] = static_cast<char>(v >> 8);
        map[1] = static_cast<char>(v & 0xFF);
        map[2] = '\0';
    }
};

// The order here is the one on the wire. The two maps have text rows of width 2, which settles
// their place and size; how their bytes are written is the business of the Pack in TLogonResponse.
inline constexpr FieldDesc kLogonResponseFields[] = {
    Text<&LogonResponseFields::m_ParticipentId>("m_ParticipentId"),
    Text<&LogonResponseFields::m_UserName>("m_UserName"),
    Text<&LogonResponseFields::m_UserNo>("m_UserNo"),
    Code<&LogonResponseFields::m_UserType>(kUserType, 2, "m_UserType"),
    CodeChar<&LogonResponseFields::m_LogUserStatus>(kLogUserStatus, "m_LogUserStatus"),
    Text<&LogonResponseFields::m_ProductMap>("m_ProductMap"),
    Text<&LogonResponseFields::m_RoleMap>("m_RoleMap"),
    Text<&LogonResponseFields::m_FacilityMap>("m_FacilityMap"),
    Labelled(Short<&LogonResponseFields::m_passwdExpry>("m_passwdExpry"), " m_passwdExpry-"),
    Text<&LogonResponseFields::m_CtclId>("m_CtclId"),
    Text<&LogonResponseFields::m_ParticipantName>("m_ParticipantName"),
    Long<&LogonResponseFields::m_LastLogonDate>("m_LastLogonDate"),
    Long<&LogonResponseFields::m_LastLogonTime>("m_LastLogonTime"),
    Short<&LogonResponseFields::m_AvaiValidAttempts>("m_AvaiValidAttempts"),
    NoDump(
        Char<&LogonResponseFields::m_CharAfterAvaiValidAttempts>("m_CharAfterAvaiValidAttempts")),
    Code<&LogonResponseFields::m_InvStatus>(kInvStatus7, 2, "m_InvStatus"),
};
inline constexpr MessageLayout kLogonResponseLayout{"TLogonResponse", kLogonResponseFields};
inline constexpr size_t kLogonResponseSize = FixedWireSize(kLogonResponseFields);
// The texts and maps take 231 bytes, the two codes and the status character 5, the two 16-bit
// numbers 4, the date and time 8 and the single extra byte 1.
static_assert(kLogonResponseSize == 249);

// Has its own Pack for the sake of the maps. A role map of 0x0005 is held as the bytes 00 and 05;
// treated as a text it would be empty at the first byte and the 05 would be lost.
class TLogonResponse final : public MessageOf<LogonResponseFields, kLogonResponseLayout> {
public:
    // The maps travel byte for byte, zero bytes included.
    int Pack(MutableBytes out) const override;
};

// ---- TRegistryInfoReq, TRegistryInfoRsp, TSysParamResponse ---------------------------------

struct RegistryInfoReqFields {
    // Up to 20 characters, the width that the address fields of the answer have as well, so an
    // address from one fits the other uncut.
    char m_PrimaryHostAddress[21]{};

    std::string_view GetPrimaryHostAddress() const { return GetText(m_PrimaryHostAddress); }
    void SetPrimaryHostAddress(std::string_view v) { SetText(m_PrimaryHostAddress, v); }
};

inline constexpr FieldDesc kRegistryInfoReqFields[] = {
    Text<&RegistryInfoReqFields::m_PrimaryHostAddress>("m_PrimaryHostAddress"),
};
inline constexpr MessageLayout kRegistryInfoReqLayout{"TRegistryInfoReq", kRegistryInfoReqFields};
inline constexpr size_t kRegistryInfoReqSize = FixedWireSize(kRegistryInfoReqFields);
static_assert(kRegistryInfoReqSize == 20);

class TRegistryInfoReq final
    : public InPlaceMessageOf<RegistryInfoReqFields, kRegistryInfoReqLayout> {};

// Carries two groups of settings: server addresses with their ports, then the system parameters
// that TSysParamResponse can also bring by themselves. Each port is a 32-bit number next to a text
// of 20 characters.
struct RegistryInfoRspFields {
    int16_t m_ConnectStatus = 0;
    char m_PrimaryHostAddress[21]{};
    int32_t m_PrimaryHostPort = 0;
    char m_BackupHostAddress[21]{};
    int32_t m_BackupHostPort = 0;
    char m_DownLoadHostAddress[21]{};
    int32_t m_DownLoadHostPort = 0;
    // A single character, kept as it came; no code table stands behind it, so callers compare
    // characters and not indexes.
    char m_PriceQueryFlag = 0;
    char m_MultiCastAddress[21]{};
    int32_t m_MultiCastPort = 0;
    char m_PriceQueryAddress[21]{};
    int32_t m_PriceQueryPort = 0;
    int32_t m_ReconnectAttempts = 0;
    int32_t m_ReconnectInterval = 0;
    // From here to m_InstrumentationFlag the members repeat SysParamResponseFields with the same
    // names, types and order. On the wire this block starts at byte 131 and is 131 bytes long.
    // Change both structs and both tables together.
    int16_t m_MaxMarketWatch = 0;
    int16_t m_MaxStockPerMarketWatch = 0;
    int32_t m_NotifyInterval = 0;
    int32_t m_PriceInterval = 0;
    int16_t m_PriceIndexRatio = 0;
    // At 100 characters the longest text of the message, against 20 for the addresses. SetWebURL
    // stores it through SetText, which cuts a longer text to the array.
    char m_WebURL[101]{};
    int32_t m_WebPort = 0;
    int32_t m_SystemCurrentTime = 0;
    int32_t m_PollStartCount = 0;
    int32_t m_PollEndCount = 0;
    // This member and the three after it travel but are marked NoDump, so a log of the message
    // does not show whether they were filled.
    char m_InstrumentationFlag = 0;
    // A plain number here, not the count of a list: the class is no ListMessage, and no entries
    // are read on its account.
    int16_t m_IndicatorCount = 0;
    char m_StreamQueryAddress[21]{};
    int32_t m_StreamQueryPort = 0;

    int16_t GetConnectStatus() const { return m_ConnectStatus; }
    void SetConnectStatus(int16_t v) { m_ConnectStatus = v; }
    std::string_view GetPrimaryHostAddress() const { return GetText(m_PrimaryHostAddress); }
    void SetPrimaryHostAddress(std::string_view v) { SetText(m_PrimaryHostAddress, v); }
    int32_t GetPrimaryHostPort() const { return m_PrimaryHostPort; }
    void SetPrimaryHostPort(int32_t v) { m_PrimaryHostPort = v; }
    std::string_view GetBackupHostAddress() const { return GetText(m_BackupHostAddress); }
    void SetBackupHostAddress(std::string_view v) { SetText(m_BackupHostAddress, v); }
    int32_t GetBackupHostPort() const { return m_BackupHostPort; }
    void SetBackupHostPort(int32_t v) { m_BackupHostPort = v; }
    std::string_view GetDownLoadHostAddress() const { return GetText(m_DownLoadHostAddress); }
    void SetDownLoadHostAddress(std::string_view v) { SetText(m_DownLoadHostAddress, v); }
    int32_t GetDownLoadHostPort() const { return m_DownLoadHostPort; }
    void SetDownLoadHostPort(int32_t v) { m_DownLoadHostPort = v; }
    char GetPriceQueryFlag() const { return m_PriceQueryFlag; }
    void SetPriceQueryFlag(char v) { m_PriceQueryFlag = v; }
    std::string_view GetMultiCastAddress() const { return GetText(m_MultiCastAddress); }
    void SetMultiCastAddress(std::string_view v) { SetText(m_MultiCastAddress, v); }
    int32_t GetMultiCastPort() const { return m_MultiCastPort; }
    void SetMultiCastPort(int32_t v) { m_MultiCastPort = v; }
    std::string_view GetPriceQueryAddress() const { return GetText(m_PriceQueryAddress); }
    void SetPriceQueryAddress(std::string_view v) { SetText(m_PriceQueryAddress, v); }
    int32_t GetPriceQueryPort() const { return m_PriceQueryPort; }
    void SetPriceQueryPort(int32_t v) { m_PriceQueryPort = v; }
    int32_t GetReconnectAttempts() const { return m_ReconnectAttempts; }
    void SetReconnectAttempts(int32_t v) { m_ReconnectAttempts = v; }
    int32_t GetReconnectInterval() const { return m_ReconnectInterval; }
    void SetReconnectInterval(int32_t v) { m_ReconnectInterval = v; }
    int16_t GetMaxMarketWatch() const { return m_MaxMarketWatch; }
    void SetMaxMarketWatch(int16_t v) { m_MaxMarketWatch = v; }
    int16_t GetMaxStockPerMarketWatch() const { return m_MaxStockPerMarketWatch; }
    void SetMaxStockPerMarketWatch(int16_t v) { m_MaxStockPerMarketWatch = v; }
    int32_t GetNotifyInterval() const { return m_NotifyInterval; }
    void SetNotifyInterval(int32_t v) { m_NotifyInterval = v; }
    int32_t GetPriceInterval() const { return m_PriceInterval; }
    void SetPriceInterval(int32_t v) { m_PriceInterval = v; }
    int16_t GetPriceIndexRatio() const { return m_PriceIndexRatio; }
    void SetPriceIndexRatio(int16_t v) { m_PriceIndexRatio = v; }
    std::string_view GetWebURL() const { return GetText(m_WebURL); }
    void SetWebURL(std::string_view v) { SetText(m_WebURL, v); }
    int32_t GetWebPort() const { return m_WebPort; }
    void SetWebPort(int32_t v) { m_WebPort = v; }
    int32_t GetSystemCurrentTime() const { return m_SystemCurrentTime; }
    void SetSystemCurrentTime(int32_t v) { m_SystemCurrentTime = v; }
    int32_t GetPollStartCount() const { return m_PollStartCount; }
    void SetPollStartCount(int32_t v) { m_PollStartCount = v; }
    int32_t GetPollEndCount() const { return m_PollEndCount; }
    void SetPollEndCount(int32_t v) { m_PollEndCount = v; }
    char GetInstrumentationFlag() const { return m_InstrumentationFlag; }
    void SetInstrumentationFlag(char v) { m_InstrumentationFlag = v; }
    int16_t GetIndicatorCount() const { return m_IndicatorCount; }
    void SetIndicatorCount(int16_t v) { m_IndicatorCount = v; }
    std::string_view GetStreamQueryAddress() const { return GetText(m_StreamQueryAddress); }
    void SetStreamQueryAddress(std::string_view v) { SetText(m_StreamQueryAddress, v); }
    int32_t GetStreamQueryPort() const { return m_StreamQueryPort; }
    void SetStreamQueryPort(int32_t v) { m_StreamQueryPort = v; }
};

// The four fields from m_InstrumentationFlag on are not dumped.
inline constexpr FieldDesc kRegistryInfoRspFields[] = {
    Short<&RegistryInfoRspFields::m_ConnectStatus>("m_ConnectStatus"),
    Text<&RegistryInfoRspFields::m_PrimaryHostAddress>("m_PrimaryHostAddress"),
    Long<&RegistryInfoRspFields::m_PrimaryHostPort>("m_PrimaryHostPort"),
    Text<&RegistryInfoRspFields::m_BackupHostAddress>("m_BackupHostAddress"),
    Long<&RegistryInfoRspFields::m_BackupHostPort>("m_BackupHostPort"),
    Text<&RegistryInfoRspFields::m_DownLoadHostAddress>("m_DownLoadHostAddress"),
    Long<&RegistryInfoRspFields::m_DownLoadHostPort>("m_DownLoadHostPort"),
    Char<&RegistryInfoRspFields::m_PriceQueryFlag>("m_PriceQueryFlag"),
    Text<&RegistryInfoRspFields::m_MultiCastAddress>("m_MultiCastAddress"),
    Long<&RegistryInfoRspFields::m_MultiCastPort>("m_MultiCastPort"),
    Text<&RegistryInfoRspFields::m_PriceQueryAddress>("m_PriceQueryAddress"),
    Long<&RegistryInfoRspFields::m_PriceQueryPort>("m_PriceQueryPort"),
    Long<&RegistryInfoRspFields::m_ReconnectAttempts>("m_ReconnectAttempts"),
    Long<&RegistryInfoRspFields::m_ReconnectInterval>("m_ReconnectInterval"),
    Short<&RegistryInfoRspFields::m_MaxMarketWatch>("m_MaxMarketWatch"),
    Short<&RegistryInfoRspFields::m_MaxStockPerMarketWatch>("m_MaxStockPerMarketWatch"),
    Long<&RegistryInfoRspFields::m_NotifyInterval>("m_NotifyInterval"),
    Long<&RegistryInfoRspFields::m_PriceInterval>("m_PriceInterval"),
    Short<&RegistryInfoRspFields::m_PriceIndexRatio>("m_PriceIndexRatio"),
    Text<&RegistryInfoRspFields::m_WebURL>("m_WebURL"),
    Long<&RegistryInfoRspFields::m_WebPort>("m_WebPort"),
    Long<&RegistryInfoRspFields::m_SystemCurrentTime>("m_SystemCurrentTime"),
    Long<&RegistryInfoRspFields::m_PollStartCount>("m_PollStartCount"),
    Long<&RegistryInfoRspFields::m_PollEndCount>("m_PollEndCount"),
    NoDump(Char<&RegistryInfoRspFields::m_InstrumentationFlag>("m_InstrumentationFlag")),
    NoDump(Short<&RegistryInfoRspFields::m_IndicatorCount>("m_IndicatorCount")),
    NoDump(Text<&RegistryInfoRspFields::m_StreamQueryAddress>("m_StreamQueryAddress")),
    NoDump(Long<&RegistryInfoRspFields::m_StreamQueryPort>("m_StreamQueryPort")),
};
inline constexpr MessageLayout kRegistryInfoRspLayout{"TRegistryInfoRsp", kRegistryInfoRspFields};
inline constexpr size_t kRegistryInfoRspSize = FixedWireSize(kRegistryInfoRspFields);
// 131 bytes up to m_ReconnectInterval, 131 for the system parameters, and 1 + 2 + 20 + 4 = 27 less
// the flag already counted, that is 26, for the rest.
static_assert(kRegistryInfoRspSize == 288);

class TRegistryInfoRsp final
    : public InPlaceMessageOf<RegistryInfoRspFields, kRegistryInfoRspLayout> {};

// The system parameters without the server addresses. Code that takes them from either message has
// to copy member by member, because the two structs share no base.
struct SysParamResponseFields {
    int16_t m_MaxMarketWatch = 0;
    int16_t m_MaxStockPerMarketWatch = 0;
    int32_t m_NotifyInterval = 0;
    int32_t m_PriceInterval = 0;
    int16_t m_PriceIndexRatio = 0;
    char m_WebURL[101]{};
    int32_t m_WebPort = 0;
    int32_t m_SystemCurrentTime = 0;
    int32_t m_PollStartCount = 0;
    int32_t m_PollEndCount = 0;
    char m_InstrumentationFlag = 0;

    int16_t GetMaxMarketWatch() const { return m_MaxMarketWatch; }
    void SetMaxMarketWatch(int16_t v) { m_MaxMarketWatch = v; }
    int16_t GetMaxStockPerMarketWatch() const { return m_MaxStockPerMarketWatch; }
    void SetMaxStockPerMarketWatch(int16_t v) { m_MaxStockPerMarketWatch = v; }
    int32_t GetNotifyInterval() const { return m_NotifyInterval; }
    void SetNotifyInterval(int32_t v) { m_NotifyInterval = v; }
    int32_t GetPriceInterval() const { return m_PriceInterval; }
    void SetPriceInterval(int32_t v) { m_PriceInterval = v; }
    int16_t GetPriceIndexRatio() const { return m_PriceIndexRatio; }
    void SetPriceIndexRatio(int16_t v) { m_PriceIndexRatio = v; }
    std::string_view GetWebURL() const { return GetText(m_WebURL); }
    void SetWebURL(std::string_view v) { SetText(m_WebURL, v); }
    int32_t GetWebPort() const { return m_WebPort; }
    void SetWebPort(int32_t v) { m_WebPort = v; }
    int32_t GetSystemCurrentTime() const { return m_SystemCurrentTime; }
    void SetSystemCurrentTime(int32_t v) { m_SystemCurrentTime = v; }
    int32_t GetPollStartCount() const { return m_PollStartCount; }
    void SetPollStartCount(int32_t v) { m_PollStartCount = v; }
    int32_t GetPollEndCount() const { return m_PollEndCount; }
    void SetPollEndCount(int32_t v) { m_PollEndCount = v; }
    char GetInstrumentationFlag() const { return m_InstrumentationFlag; }
    void SetInstrumentationFlag(char v) { m_InstrumentationFlag = v; }
};

// The same rows as the parameter part of kRegistryInfoRspFields, bound to this struct. A member
// pointer belongs to one struct, so the table cannot be reused and has to be kept in step by hand.
inline constexpr FieldDesc kSysParamResponseFields[] = {
    Short<&SysParamResponseFields::m_MaxMarketWatch>("m_MaxMarketWatch"),
    Short<&SysParamResponseFields::m_MaxStockPerMarketWatch>("m_MaxStockPerMarketWatch"),
    Long<&SysParamResponseFields::m_NotifyInterval>("m_NotifyInterval"),
    Long<&SysParamResponseFields::m_PriceInterval>("m_PriceInterval"),
    Short<&SysParamResponseFields::m_PriceIndexRatio>("m_PriceIndexRatio"),
    Text<&SysParamResponseFields::m_WebURL>("m_WebURL"),
    Long<&SysParamResponseFields::m_WebPort>("m_WebPort"),
    Long<&SysParamResponseFields::m_SystemCurrentTime>("m_SystemCurrentTime"),
    Long<&SysParamResponseFields::m_PollStartCount>("m_PollStartCount"),
    Long<&SysParamResponseFields::m_PollEndCount>("m_PollEndCount"),
    NoDump(Char<&SysParamResponseFields::m_InstrumentationFlag>("m_InstrumentationFlag")),
};
inline constexpr MessageLayout kSysParamResponseLayout{"TSysParamResponse",
                                                       kSysParamResponseFields};
inline constexpr size_t kSysParamResponseSize = FixedWireSize(kSysParamResponseFields);
// Three 16-bit numbers make 6, the URL 100, six 32-bit numbers 24 and the flag 1.
static_assert(kSysParamResponseSize == 131);

class TSysParamResponse final
    : public InPlaceMessageOf<SysParamResponseFields, kSysParamResponseLayout> {};

// ---- TSysInfoRsp, TSysInfoRspEntries -------------------------------------------------------

struct SysInfoRspEntriesFields {
    // An index into kProduct, sent as two characters; the destination after it is an index into
    // kExchange3, sent as four. Both start at -1.
    int32_t m_Product = -1;
    int32_t m_ExDestination = -1;
    char m_VersionNumber[9]{};
    int32_t m_CDate = 0;
    int32_t m_CTime = 0;
    // The only 16-bit member of the entry, and the only one whose accessors use a wider type. It
    // starts at -1 although it has no code table.
    int16_t m_MarketPhase = -1;
    char m_OrderCollectionFlag = 0;
    // Four bytes between the flag and the file name on the wire. They have no accessor and are not
    // dumped, but without their row the file name and the fields after it would be read four bytes
    // too early.
    int32_t m_IntAfterOrderCollectionFlag = 0;
    // Sent in 32 characters, so a longer name is cut by the setter. The facility path in the head
    // has 100.
    char m_FileNamePath[33]{};
    int32_t m_LDate = 0;
    int32_t m_LTime = 0;
    int32_t m_MinDisclosedQty = 0;
    char m_DisplayExhnage[11]{};

    int32_t GetProduct() const { return m_Product; }
    void SetProduct(int32_t v) { m_Product = v; }
    int32_t GetExDestination() const { return m_ExDestination; }
    void SetExDestination(int32_t v) { m_ExDestination = v; }
    std::string_view GetVersionNumber() const { return GetText(m_VersionNumber); }
    void SetVersionNumber(std::string_view v) { SetText(m_VersionNumber, v); }
    int32_t GetCDate() const { return m_CDate; }
    void SetCDate(int32_t v) { m_CDate = v; }
    int32_t GetCTime() const { return m_CTime; }
    void SetCTime(int32_t v) { m_CTime = v; }
    // The market phase travels as a 16-bit number and reads back widened with its sign.
    int32_t GetMarketPhase() const { return m_MarketPhase; }
    // Keeps the low 16 bits. Values from -32768 to 32767 come back unchanged; 40000 would come
    // back as -25536.
    void SetMarketPhase(int32_t v) { m_MarketPhase = static_cast<int16_t>(v); }
    char GetOrderCollectionFlag() const { return m_OrderCollectionFlag; }
    void SetOrderCollectionFlag(char v) { m_OrderCollectionFlag = v; }
    std::string_view GetFileNamePath() const { return GetText(m_FileNamePath); }
    void SetFileNamePath(std::string_view v) { SetText(m_FileNamePath, v); }
    int32_t GetLDate() const { return m_LDate; }
    void SetLDate(int32_t v) { m_LDate = v; }
    int32_t GetLTime() const { return m_LTime; }
    void SetLTime(int32_t v) { m_LTime = v; }
    int32_t GetMinDisclosedQty() const { return m_MinDisclosedQty; }
    void SetMinDisclosedQty(int32_t v) { m_MinDisclosedQty = v; }
    std::string_view GetDisplayExhnage() const { return GetText(m_DisplayExhnage); }
    void SetDisplayExhnage(std::string_view v) { SetText(m_DisplayExhnage, v); }
};

inline constexpr FieldDesc kSysInfoRspEntriesFields[] = {
    Code<&SysInfoRspEntriesFields::m_Product>(kProduct, 2, "m_Product"),
    Code<&SysInfoRspEntriesFields::m_ExDestination>(kExchange3, 4, "m_ExDestination"),
    Text<&SysInfoRspEntriesFields::m_VersionNumber>("m_VersionNumber"),
    Long<&SysInfoRspEntriesFields::m_CDate>("m_CDate"),
    Long<&SysInfoRspEntriesFields::m_CTime>("m_CTime"),
    Short<&SysInfoRspEntriesFields::m_MarketPhase>("m_MarketPhase"),
    Char<&SysInfoRspEntriesFields::m_OrderCollectionFlag>("m_OrderCollectionFlag"),
    NoDump(Long<&SysInfoRspEntriesFields::m_IntAfterOrderCollectionFlag>(
        "m_IntAfterOrderCollectionFlag")),
    Text<&SysInfoRspEntriesFields::m_FileNamePath>("m_FileNamePath"),
    Long<&SysInfoRspEntriesFields::m_LDate>("m_LDate"),
    Long<&SysInfoRspEntriesFields::m_LTime>("m_LTime"),
    Long<&SysInfoRspEntriesFields::m_MinDisclosedQty>("m_MinDisclosedQty"),
    Labelled(Text<&SysInfoRspEntriesFields::m_DisplayExhnage>("m_DisplayExhnage"),
             " m_DisplayExhnage "),
};
inline constexpr MessageLayout kSysInfoRspEntriesLayout{"TSysInfoRspEntries",
                                                        kSysInfoRspEntriesFields};
inline constexpr size_t kSysInfoRspEntrySize = FixedWireSize(kSysInfoRspEntriesFields);
// Codes 2 + 4, texts 8 + 32 + 10, six 32-bit numbers 24, the market phase 2 and the flag 1. One
// entry more or less moves the end of the whole message by this amount.
static_assert(kSysInfoRspEntrySize == 83);

class TSysInfoRspEntries final
    : public InPlaceMessageOf<SysInfoRspEntriesFields, kSysInfoRspEntriesLayout> {};

// The head of the list. The number of files stands in the middle of the struct but travels after
// the 64-bit value; its place does not matter to ListMessage, which looks at it once the whole
// head has been read.
struct SysInfoRspFields {
    int32_t m_SystemDate = 0;
    char m_FacilityFilePath[101]{};
    // How many entries Unpack will read. AddEntry leaves it alone, so set it to EntryCount()
    // before packing. A negative count reads no entries.
    int16_t m_NumberOffiles = 0;
    char m_InvestorFileName[33]{};
    int32_t m_Maxorderqty = 0;
    // Has a row like the others and is not marked NoDump; it stays out of the log because the dump
    // order below does not list it.
    int64_t m_EightByteValue = 0;
    int16_t m_InstrumentIntval = 0;
    int16_t m_BdcastLossCount = 0;

    int32_t GetSystemDate() const { return m_SystemDate; }
    void SetSystemDate(int32_t v) { m_SystemDate = v; }
    std::string_view GetFacilityFilePath() const { return GetText(m_FacilityFilePath); }
    void SetFacilityFilePath(std::string_view v) { SetText(m_FacilityFilePath, v); }
    int16_t GetNumberOffiles() const { return m_NumberOffiles; }
    void SetNumberOffiles(int16_t v) { m_NumberOffiles = v; }
    std::string_view GetInvestorFileName() const { return GetText(m_InvestorFileName); }
    void SetInvestorFileName(std::string_view v) { SetText(m_InvestorFileName, v); }
    int32_t GetMaxorderqty() const { return m_Maxorderqty; }
    void SetMaxorderqty(int32_t v) { m_Maxorderqty = v; }
    int64_t GetEightByteValue() const { return m_EightByteValue; }
    void SetEightByteValue(int64_t v) { m_EightByteValue = v; }
    int16_t GetInstrumentIntval() const { return m_InstrumentIntval; }
    void SetInstrumentIntval(int16_t v) { m_InstrumentIntval = v; }
    int16_t GetBdcastLossCount() const { return m_BdcastLossCount; }
    void SetBdcastLossCount(int16_t v) { m_BdcastLossCount = v; }
};

inline constexpr FieldDesc kSysInfoRspFields[] = {
    Long<&SysInfoRspFields::m_SystemDate>("m_SystemDate"),
    Text<&SysInfoRspFields::m_FacilityFilePath>("m_FacilityFilePath"),
    Text<&SysInfoRspFields::m_InvestorFileName>("m_InvestorFileName"),
    Long<&SysInfoRspFields::m_Maxorderqty>("m_Maxorderqty"),
    Int64<&SysInfoRspFields::m_EightByteValue>("m_EightByteValue"),
    Short<&SysInfoRspFields::m_NumberOffiles>("m_NumberOffiles"),
    Short<&SysInfoRspFields::m_InstrumentIntval>("m_InstrumentIntval"),
    Labelled(Short<&SysInfoRspFields::m_BdcastLossCount>("m_BdcastLossCount"),
             " m_m_BdcastLossCount "),
};
// Row numbers of kSysInfoRspFields. Rows 2 and 4, the investor file name and the 64-bit value, are
// not listed. A row inserted before the end shifts the numbers after it, and this list with them.
inline constexpr uint8_t kSysInfoRspDumpOrder[] = {0, 1, 3, 5, 6, 7};
inline constexpr MessageLayout kSysInfoRspLayout{"TSysInfoRsp", kSysInfoRspFields,
                                                 kSysInfoRspDumpOrder};
inline constexpr size_t kSysInfoRspHeadSize = FixedWireSize(kSysInfoRspFields);
// The fixed part before the first entry: 4 + 100 + 32 + 4 + 8 + 2 + 2 + 2.
static_assert(kSysInfoRspHeadSize == 154);

// Packs every entry it holds, whatever the count says, so three files make 154 + 3 * 83 = 403
// bytes. If the count said 2, a reader would stop before the third. The dump includes the entries.
// The 100 is room reserved in advance, not a limit.
class TSysInfoRsp final
    : public ListMessage<InPlaceMessageOf<SysInfoRspFields, kSysInfoRspLayout>, TSysInfoRspEntries,
                         &SysInfoRspFields::m_NumberOffiles, PackEntries::Held, true, 100> {};

// ---- TInstrSeqNoP, TInstrApiInfo -----------------------------------------------------------

struct InstrApiInfoFields {
    // Eight characters on the wire; a longer name is cut when it is set, so compare against the
    // cut form.
    char m_ApiName[9]{};

    std::string_view GetApiName() const { return GetText(m_ApiName); }
    void SetApiName(std::string_view v) { SetText(m_ApiName, v); }
};

inline constexpr FieldDesc kInstrApiInfoFields[] = {
    Text<&InstrApiInfoFields::m_ApiName>("m_ApiName"),
};
inline constexpr MessageLayout kInstrApiInfoLayout{"TInstrApiInfo", kInstrApiInfoFields};
inline constexpr size_t kInstrApiInfoSize = FixedWireSize(kInstrApiInfoFields);
static_assert(kInstrApiInfoSize == 8);

class TInstrApiInfo final : public InPlaceMessageOf<InstrApiInfoFields, kInstrApiInfoLayout> {};

// The head of the instrumentation settings: a number, a type and the count of names that follow.
struct InstrSeqNoPFields {
    int32_t m_LastSeqNo = 0;
    // An index into kInstrType, sent as one character. It starts at -1 to keep an unset type apart
    // from the first one in the table.
    int32_t m_InstrType = -1;
    // Must equal the number of names added, since the holder below sends all it has without
    // looking here.
    int16_t m_CountOfApi = 0;

    int32_t GetLastSeqNo() const { return m_LastSeqNo; }
    void SetLastSeqNo(int32_t v) { m_LastSeqNo = v; }
    int32_t GetInstrType() const { return m_InstrType; }
    void SetInstrType(int32_t v) { m_InstrType = v; }
    int16_t GetCountOfApi() const { return m_CountOfApi; }
    void SetCountOfApi(int16_t v) { m_CountOfApi = v; }
};

inline constexpr FieldDesc kInstrSeqNoPFields[] = {
    Long<&InstrSeqNoPFields::m_LastSeqNo>("m_LastSeqNo"),
    CodeChar<&InstrSeqNoPFields::m_InstrType>(kInstrType, "m_InstrType"),
    Short<&InstrSeqNoPFields::m_CountOfApi>("m_CountOfApi"),
};
inline constexpr MessageLayout kInstrSeqNoPLayout{"TInstrSeqNoP", kInstrSeqNoPFields};
inline constexpr size_t kInstrSeqNoPHeadSize = FixedWireSize(kInstrSeqNoPFields);
// 4 + 1 + 2. The first name starts at byte 7.
static_assert(kInstrSeqNoPHeadSize == 7);

// Two names make 7 + 2 * 8 = 23 bytes. Unlike TSysInfoRsp it dumps the head alone, so the names
// have to be logged by the caller if they are wanted.
class TInstrSeqNoP final
    : public ListMessage<InPlaceMessageOf<InstrSeqNoPFields, kInstrSeqNoPLayout>, TInstrApiInfo,
                         &InstrSeqNoPFields::m_CountOfApi, PackEntries::Held, false, 100> {};

// ---- TMarginGrpContainer, TMrgnGrpsRec, TExchngPrdContainer --------------------------------

struct ExchngPrdContainerFields {
    char m_ExchangeID[5]{};
    int32_t m_ProductID = -1;

    std::string_view GetExchangeID() const { return GetText(m_ExchangeID); }
    void SetExchangeID(std::string_view v) { SetText(m_ExchangeID, v); }
    int32_t GetProductID() const { return m_ProductID; }
    void SetProductID(int32_t v) { m_ProductID = v; }
};

inline constexpr FieldDesc kExchngPrdContainerFields[] = {
    Text<&ExchngPrdContainerFields::m_ExchangeID>("m_ExchangeID"),
    Labelled(Code<&ExchngPrdContainerFields::m_ProductID>(kProduct, 2, "m_ProductID"),
             " m_ProductID-"),
};
inline constexpr MessageLayout kExchngPrdContainerLayout{"TExchngPrdContainer",
                                                         kExchngPrdContainerFields};
inline constexpr size_t kExchngPrdContainerSize = FixedWireSize(kExchngPrdContainerFields);
// Four characters of exchange and two of product code.
static_assert(kExchngPrdContainerSize == 6);

class TExchngPrdContainer final
    : public MessageOf<ExchngPrdContainerFields, kExchngPrdContainerLayout> {};

// A margin group is both an entry of the container and the head of its own product list.
struct MrgnGrpsRecFields {
    int32_t m_MrgnGrpNo = 0;
    char m_MrgnGroupName[26]{};
    // The count of products in this group. It decides what is sent as well as what is read, so a
    // group with products but a count of 0 goes out as its head alone.
    int16_t m_NoPrdRec = 0;

    int32_t GetMrgnGrpNo() const { return m_MrgnGrpNo; }
    void SetMrgnGrpNo(int32_t v) { m_MrgnGrpNo = v; }
    std::string_view GetMrgnGroupName() const { return GetText(m_MrgnGroupName); }
    void SetMrgnGroupName(std::string_view v) { SetText(m_MrgnGroupName, v); }
    int16_t GetNoPrdRec() const { return m_NoPrdRec; }
    void SetNoPrdRec(int16_t v) { m_NoPrdRec = v; }
};

inline constexpr FieldDesc kMrgnGrpsRecFields[] = {
    Long<&MrgnGrpsRecFields::m_MrgnGrpNo>("m_MrgnGrpNo"),
    Text<&MrgnGrpsRecFields::m_MrgnGroupName>("m_MrgnGroupName"),
    Short<&MrgnGrpsRecFields::m_NoPrdRec>("m_NoPrdRec"),
};
inline constexpr MessageLayout kMrgnGrpsRecLayout{"TMrgnGrpsRec", kMrgnGrpsRecFields};
inline constexpr size_t kMrgnGrpsRecHeadSize = FixedWireSize(kMrgnGrpsRecFields);
// 4 + 25 + 2, the size of a group without products.
static_assert(kMrgnGrpsRecHeadSize == 31);

// Packs the entries from 0 up to the count and no more: with five products held and a count of 3,
// three go out. With a count above the number held, all held are sent while the head still names
// the larger figure, and a reader fails for want of the rest. A group with two products takes 31 +
// 2 * 6 = 43 bytes.
class TMrgnGrpsRec final
    : public ListMessage<MessageOf<MrgnGrpsRecFields, kMrgnGrpsRecLayout>, TExchngPrdContainer,
                         &MrgnGrpsRecFields::m_NoPrdRec, PackEntries::Counted, false, 100> {};

// Nothing but the count of groups, two bytes on the wire.
struct MarginGrpContainerFields {
    int16_t m_NoMrgnGrpRec = 0;

    int16_t GetNoMrgnGrpRec() const { return m_NoMrgnGrpRec; }
    void SetNoMrgnGrpRec(int16_t v) { m_NoMrgnGrpRec = v; }
};

inline constexpr FieldDesc kMarginGrpContainerFields[] = {
    Short<&MarginGrpContainerFields::m_NoMrgnGrpRec>("m_NoMrgnGrpRec"),
};
inline constexpr MessageLayout kMarginGrpContainerLayout{"TMarginGrpContainer",
                                                         kMarginGrpContainerFields};

// A list of lists. Each group reads its own products and moves the common offset on, so the next
// group starts where the last product ended. Two groups with two products and one take 2 + 43 + 37
// = 82 bytes. A group cut short fails the whole Unpack, and the container keeps what it held
// before. Set the counts at both levels before Pack.
class TMarginGrpContainer final
    : public ListMessage<MessageOf<MarginGrpContainerFields, kMarginGrpContainerLayout>,
                         TMrgnGrpsRec, &MarginGrpContainerFields::m_NoMrgnGrpRec,
                         PackEntries::Counted, false, 100> {};

// ---- TUsernameDet, TUsernameDetRes, TUserStatNotification ----------------------------------

struct UsernameDetFields {
    char m_UserCode[13]{};
    int32_t m_Product = -1;
    int32_t m_Exchange = -1;

    std::string_view GetUserCode() const { return GetText(m_UserCode); }
    void SetUserCode(std::string_view v) { SetText(m_UserCode, v); }
    int32_t GetProduct() const { return m_Product; }
    void SetProduct(int32_t v) { m_Product = v; }
    int32_t GetExchange() const { return m_Exchange; }
    void SetExchange(int32_t v) { m_Exchange = v; }
};

inline constexpr FieldDesc kUsernameDetFields[] = {
    Text<&UsernameDetFields::m_UserCode>("m_UserCode"),
    Code<&UsernameDetFields::m_Product>(kProduct, 2, "m_Product"),
    Code<&UsernameDetFields::m_Exchange>(kExchange3, 4, "m_Exchange"),
};
inline constexpr MessageLayout kUsernameDetLayout{"TUsernameDet", kUsernameDetFields};
// Its dump names the message "Username".
inline constexpr MessageLayout kUsernameDetDumpLayout{"TUsername", kUsernameDetFields};
inline constexpr size_t kUsernameDetSize = FixedWireSize(kUsernameDetFields);
// 12 for the user code, 2 for the product and 4 for the exchange.
static_assert(kUsernameDetSize == 18);

class TUsernameDet final : public MessageOf<UsernameDetFields, kUsernameDetLayout> {
public:
    // Overridden because the class is bound to kUsernameDetLayout, whose name differs from the
    // heading in the log. Both layouts point at the same rows, so a field added to the table
    // reaches the packing and the dump together.
    void Dump(std::ostream& out) const override;
};

// The answer repeats the user code, which lets a caller match it to the question without keeping
// other state.
struct UsernameDetResFields {
    char m_UserCode[13]{};
    char m_Accountcode[13]{};
    char m_UserName[21]{};

    std::string_view GetUserCode() const { return GetText(m_UserCode); }
    void SetUserCode(std::string_view v) { SetText(m_UserCode, v); }
    std::string_view GetAccountcode() const { return GetText(m_Accountcode); }
    void SetAccountcode(std::string_view v) { SetText(m_Accountcode, v); }
    std::string_view GetUserName() const { return GetText(m_UserName); }
    void SetUserName(std::string_view v) { SetText(m_UserName, v); }
};

inline constexpr FieldDesc kUsernameDetResFields[] = {
    Text<&UsernameDetResFields::m_UserCode>("m_UserCode"),
    Text<&UsernameDetResFields::m_Accountcode>("m_Accountcode"),
    Text<&UsernameDetResFields::m_UserName>("m_UserName"),
};
inline constexpr MessageLayout kUsernameDetResLayout{"TUsernameDetRes", kUsernameDetResFields};
inline constexpr size_t kUsernameDetResSize = FixedWireSize(kUsernameDetResFields);
// 12 + 12 + 20. The user name has 20 characters here but 12 in the log-on messages, so copying it
// there can cut it.
static_assert(kUsernameDetResSize == 44);

class TUsernameDetRes final : public MessageOf<UsernameDetResFields, kUsernameDetResLayout> {};

// Both statuses come in the one notice, so the receiver can see the change without remembering the
// earlier status.
struct UserStatNotificationFields {
    char m_UserCode[13]{};
    // An index into kInvStatus7, as is the old status. The two start equal at -1, so check for -1
    // before taking equality to mean that nothing changed.
    int32_t m_CurrUserStat = -1;
    int32_t m_OldUserStat = -1;

    std::string_view GetUserCode() const { return GetText(m_UserCode); }
    void SetUserCode(std::string_view v) { SetText(m_UserCode, v); }
    int32_t GetCurrUserStat() const { return m_CurrUserStat; }
    void SetCurrUserStat(int32_t v) { m_CurrUserStat = v; }
    int32_t GetOldUserStat() const { return m_OldUserStat; }
    void SetOldUserStat(int32_t v) { m_OldUserStat = v; }
};

inline constexpr FieldDesc kUserStatNotificationFields[] = {
    Text<&UserStatNotificationFields::m_UserCode>("m_UserCode"),
    Code<&UserStatNotificationFields::m_CurrUserStat>(kInvStatus7, 2, "m_CurrUserStat"),
    Code<&UserStatNotificationFields::m_OldUserStat>(kInvStatus7, 2, "m_OldUserStat"),
};
inline constexpr MessageLayout kUserStatNotificationLayout{"TUserStatNotification",
                                                           kUserStatNotificationFields};
inline constexpr size_t kUserStatNotificationSize = FixedWireSize(kUserStatNotificationFields);
// 12 + 2 + 2.
static_assert(kUserStatNotificationSize == 16);

class TUserStatNotification final
    : public MessageOf<UserStatNotificationFields, kUserStatNotificationLayout> {};

}  // namespace pelk::common
