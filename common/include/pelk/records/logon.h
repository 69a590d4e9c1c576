#pragma once
// Records of log-on, log-off, password change and system information between the main program
// and LoginGate. Strings are platform BSTRs owned by the sender for the length of the call.
// Header-only, no Qt.

#include <cstdint>

namespace pelk::records {

// "LOGONQ": main program -> LoginGate.
struct LogonRequestRec {
    int32_t RequestKind;  // always 1; not read
    char16_t* UserName;
    char16_t* Password;  // wiped by the sender right after the send
};

// "CHGPWDQ": main program -> LoginGate.
struct ChangePasswordRec {
    char16_t* UserId;
    char16_t* OldPassword;
    char16_t* NewPassword;
};

// "LOGOFFQ": main program -> LoginGate and every component that subscribes it.
struct LogOffRequestRec {
    char16_t* Unused;  // sent null
};

// "FILEUPADTED": main program -> LoginGate.
struct FileUpdatedRec {
    char16_t* Text1;  // "FileUpdated"
    char16_t* Text2;  // "FileUpdated"
};

// "UILOGONP", "UILOGOFP": the log-on (and log-off) result.
struct LogonResultRec {
    int32_t ResultCode;  // 0 success, else the reply's response code or a component code
    int32_t LogUserStatus;
    int32_t PasswordExpiry;
    int32_t LastLogonDate;
    int32_t LastLogonTime;
    int32_t ValidAttemptsLeft;
    char16_t* FacilityMap;
    char16_t* ProductMap;
    char16_t* RoleMap;
    char16_t* CtclId;
    char16_t* ParticipantName;
    char16_t* ParticipantId;
};
using LogoffNoticeRec = LogonResultRec;

// "UICHPWDP": the result code and the log-on user status; the other integers 0, the strings
// null. It has the layout of the log-on result.
using PasswordChangeResultRec = LogonResultRec;
using ChangePasswordResultRec = LogonResultRec;

// "UISYSINFO": one entry of the system information, per instrument file.
struct SysInfoEntryRec {
    int32_t Product;  // 2 equity, 5 equity derivatives, 1 currency, 0 commodity
    int32_t Exchange;
    int32_t MarketPhase;
    int32_t SystemDate;
    int32_t MaxOrderQty;
    int32_t MinDisclosedQty;
    int32_t Reserved[2];       // 0
    char16_t* EightByteValue;  // decimal text
    char16_t* RemotePath;
    char16_t* DisplayExchange;
};
using SystemInfoFileRec = SysInfoEntryRec;

// "UIMNUSYSEND": LoginGate -> main program, at the end of a masters download from the menu.
// Failed counts the master files that did not come (0: every one came); Names lists their
// file names, ", " between them. A record of its first word alone says no names.
struct MasterDownloadEndRec {
    int32_t Failed;
    char16_t* Names;  // platform BSTR; empty when none failed
};

// "MRGGRP": LoginGate -> main program.
struct MarginGroupRec {
    int32_t MarginGroupNo;
    int32_t ProductId;
    int32_t Exchange;
    char16_t* MarginGroupName;
};

// "UINAMERQ": order entry windows -> LoginGate.
struct NameQueryRec {
    int32_t Product;
    int32_t Exchange;
    char16_t* UserCode;  // the investor or user code asked for
    char16_t* ClientId;  // for the request header
};
using InvestorNameRequestRec = NameQueryRec;

// "UIUSRRESP": LoginGate -> main program.
struct NameResultRec {
    char16_t* UserCode;
    char16_t* AccountCode;
    char16_t* UserName;
};

// "USRSTANP": LoginGate -> main program.
struct UserStatusRec {
    int32_t CurrUserStat;
    int32_t OldUserStat;
    char16_t* UserCode;
};

}  // namespace pelk::records
