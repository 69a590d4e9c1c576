#include "pelk/sim/logon.h"

#include <string.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <map>
#include <mutex>
#include <vector>

#include "pelk/common/logon_messages.h"
#include "pelk/common/strings.h"
#include "pelk/gen/logon_files.h"
#include "pelk/gen/masters.h"
#include "pelk/gen/session_date.h"
#include "pelk/sim/app_message.h"
#include "pelk/sim/control.h"
#include "pelk/sim/notifications.h"

namespace pelk::sim {
namespace {

namespace pc = pelk::common;

// Response codes of the sample error table the workstation reads (TuxErrorCode.csv).
constexpr int32_t kServerError = 1;
constexpr int32_t kInvalidUserOrPassword = 2;
// "Log-on service is not available now": no session context could be made.
constexpr int32_t kServiceUnavailable = 1510;
// A refused password; with 0 attempts left the user is locked.
constexpr int32_t kPasswordRefused = 1503;
constexpr int32_t kNewPasswordRefused = 6;
constexpr int32_t kSessionNotValid = 7;
constexpr int32_t kNotAllowed = 8;
constexpr int32_t kInvalidInvestor = 9;

// m_LogUserStatus indexes.
constexpr int32_t kStatusLoggedIn = 0;
constexpr int32_t kStatusNotLoggedIn = 1;
constexpr int32_t kStatusNotRecognised = 2;
constexpr int32_t kStatusWrongPassword = 3;
constexpr int32_t kStatusPasswordChanged = 4;
constexpr int32_t kStatusPasswordExpired = 5;

constexpr std::string_view kLocation = "LOC001";
constexpr std::string_view kParticipantName = "Pelk Demo Broking Limited";
// The supervisor's limits of every market: a dealer's order above one lakh shares or five
// crore of value asks to be confirmed. The value travels in 1/10000 of the currency unit.
constexpr int32_t kSupervisorQtyLimit = 100000;
constexpr int64_t kSupervisorValueLimit1e4 = int64_t{50000000} * 10000;

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

// The body of a request, inflated when the header marks it compressed; wiped when it goes, as it
// may hold a password.
class RequestBody {
public:
    explicit RequestBody(const Request& request) {
        const auto message = request.message();
        if (message.size() < hdr::kSize) {
            return;
        }
        const auto raw = message.subspan(hdr::kSize);
        if (message[hdr::kFiller] != 'Y') {
            bytes_.assign(raw.begin(), raw.end());
            ok_ = true;
            return;
        }
        bytes_.resize(2048);
        uLongf length = bytes_.size();
        ok_ = uncompress(bytes_.data(), &length, raw.data(), raw.size()) == Z_OK;
        bytes_.resize(ok_ ? length : 0);
    }
    ~RequestBody() { explicit_bzero(bytes_.data(), bytes_.size()); }
    RequestBody(const RequestBody&) = delete;
    RequestBody& operator=(const RequestBody&) = delete;

    // Unpacks the body into m; false when it does not inflate or unpack.
    template <typename M>
    bool Read(M& m) const {
        int offset = 0;
        return ok_ && m.Unpack(bytes_, &offset) >= 0;
    }

private:
    std::vector<uint8_t> bytes_;
    bool ok_ = false;
};

template <typename M>
std::vector<uint8_t> Packed(const M& m) {
    std::vector<uint8_t> out(6144);
    out.resize(static_cast<size_t>(std::max(0, m.Pack(out))));
    return out;
}

struct UserState {
    gen::UserRecord record;
    int32_t failures = 0;
    int32_t lastDate = 0;  // the previous log-on
    int32_t lastTime = 0;
};

class LogonServerImpl final : public LogonServer {
public:
    explicit LogonServerImpl(Simulator& simulator) : simulator_(simulator) {}

    void SetUserStatus(int32_t statusIndex) override { Set(userStatus_, statusIndex); }
    void SetLogonResponseCode(int32_t rc) override { Set(logonRc_, rc); }
    void SetSystemParamResponseCode(int32_t rc) override { Set(sysPrmRc_, rc); }
    void SetInstrumentListResponseCode(int32_t rc) override { Set(instApiRc_, rc); }
    void SetSystemInfoResponseCode(int32_t rc) override { Set(sysInfoRc_, rc); }
    void SetMarginResponseCode(int32_t rc) override { Set(marginRc_, rc); }
    void SetChangePasswordResponseCode(int32_t rc) { Set(chgPwdRc_, rc); }
    void SetSystemInfoEntryName(int index, std::string name) override {
        const std::lock_guard lock(mutex_);
        entryNames_[index] = std::move(name);
    }
    void SetInstrumentationFlag(char flag) override { Set(instrumentationFlag_, flag); }
    void SetPriceQueryFlag(char flag) override { Set(priceQueryFlag_, flag); }
    void SetInvestorMaster(bool named) override { Set(investorMaster_, named); }

    bool ForceLogoff(std::string_view user) override { return Notify(user, &ForcedLogoffNotice); }
    void SendForcedLogoff(const std::shared_ptr<Session>& s) {
        if (const auto chain = NotificationsOf(simulator_)) {
            chain->Send(s, {ForcedLogoffNotice(s)});
        }
    }
    static NotificationSpec ForcedLogoffNotice(const std::shared_ptr<Session>& s) {
        pc::TLogonResponse notice;
        notice.SetUserName(s->user);
        notice.SetLogUserStatus(kStatusNotLoggedIn);
        notice.SetInvStatus(1);
        return NotificationSpec{"FRLOGFNO", Packed(notice)};
    }
    bool SendUserStatus(std::string_view user, int32_t current, int32_t old) override {
        return Notify(user, [current, old](const std::shared_ptr<Session>& s) {
            pc::TUserStatNotification notice;
            notice.SetUserCode(s->user);
            notice.SetCurrUserStat(current);
            notice.SetOldUserStat(old);
            return NotificationSpec{"USRSTANO", Packed(notice)};
        });
    }

    void OnLogon(Request& request);
    void OnChangePassword(Request& request);
    void OnLogoff(Request& request);
    void OnSystemParams(Request& request);
    void OnInstrumentList(Request& request);
    void OnSystemInfo(Request& request);
    void OnMarginGroups(Request& request);
    void OnUserName(Request& request);

private:
    template <typename T, typename V>
    void Set(T& target, V value) {
        const std::lock_guard lock(mutex_);
        target = value;
    }
    template <typename T>
    T Get(const T& source) const {
        const std::lock_guard lock(mutex_);
        return source;
    }
    void Log(const std::string& line) const {
        if (simulator_.options().log) {
            simulator_.options().log(line);
        }
    }
    // The users, read at the first log-on. The caller holds the mutex.
    void LoadUsers();
    // Writes the user's new password hash (and the state a change leaves) into the users file,
    // so that a restart knows it; false when the file could not be read or replaced. The file
    // keeps everything else as it stands. The caller holds the mutex.
    bool SaveChangedPassword(const gen::UserRecord& changed) const;
    pc::TLogonResponse ResponseFor(const UserState& user, int32_t status) const;
    void ReplyLogon(Request& request, const pc::TLogonResponse& body, int32_t rc) const;
    // A request of the start of day without a session is refused; so is every one while the
    // scenario sets a response code for it. True when refused (the answer is sent). A refusal
    // that ends the log-on ends its session too.
    bool Refused(Request& request, std::string_view replyCode, const int32_t& rc,
                 bool endsLogon = false) const;
    template <typename Build>
    bool Notify(std::string_view user, Build build);

    Simulator& simulator_;
    mutable std::mutex mutex_;
    bool loaded_ = false;
    std::map<std::string, UserState> users_;
    std::vector<gen::Investor> investors_;
    int32_t userStatus_ = -1;
    int32_t logonRc_ = 0;
    int32_t chgPwdRc_ = 0;  // non-zero: every password change is refused with it
    int32_t sysPrmRc_ = 0;
    int32_t instApiRc_ = 0;
    int32_t sysInfoRc_ = 0;
    int32_t marginRc_ = 0;
    std::map<int, std::string> entryNames_;
    char instrumentationFlag_ = 'N';
    char priceQueryFlag_ = 'N';
    bool investorMaster_ = true;
};

void LogonServerImpl::LoadUsers() {
    if (loaded_) {
        return;
    }
    loaded_ = true;
    // The investors come from the seed alone: a simulator without a users file still names
    // them.
    gen::Options g;
    g.seed = simulator_.options().seed;
    investors_ = gen::BuildInvestors(g);
    std::string error;
    const auto users = gen::ReadUsersFile(UsersFile(simulator_.options().root), &error);
    if (!users) {
        Log("log-on: no users (" + error + ")");
        return;
    }
    for (const gen::UserRecord& u : *users) {
        users_[Upper(u.id)] = UserState{u, 0, 0, 0};
    }
}

bool LogonServerImpl::SaveChangedPassword(const gen::UserRecord& changed) const {
    const std::filesystem::path file = UsersFile(simulator_.options().root);
    std::string error;
    auto users = gen::ReadUsersFile(file, &error);
    if (!users) {
        Log("password change: " + error);
        return false;
    }
    const auto it = std::find_if(users->begin(), users->end(), [&](const gen::UserRecord& u) {
        return Upper(u.id) == Upper(changed.id);
    });
    if (it == users->end()) {
        Log("password change of " + Upper(changed.id) + ": not in the users file");
        return false;
    }
    it->hash = changed.hash;
    it->state = changed.state;
    it->changedOn = changed.changedOn;
    if (!gen::WriteUsersFile(file, *users)) {
        Log("password change: cannot replace " + file.string());
        return false;
    }
    return true;
}

pc::TLogonResponse LogonServerImpl::ResponseFor(const UserState& user, int32_t status) const {
    const gen::UserRecord& u = user.record;
    pc::TLogonResponse r;
    r.SetParticipentId(kParticipantId);
    r.SetUserName(u.id);
    r.SetUserNo(u.number);
    r.SetUserType(pc::UserTypeFromCode(u.type));
    r.SetLogUserStatus(status);
    r.SetProductMap(u.productMap);
    r.SetRoleMap(u.roleMap);
    r.SetFacilityMap(std::string(100, 'Y'));
    r.SetCtclId("CTCL" + u.number);
    r.SetParticipantName(kParticipantName);
    r.SetpasswdExpry(static_cast<int16_t>(gen::PasswordDaysLeft(u, simulator_.Date())));
    r.SetLastLogonDate(user.lastDate != 0 ? user.lastDate : simulator_.Date());
    r.SetLastLogonTime(user.lastTime);
    // A locked user has no attempts left, however it came to be locked.
    const int32_t left =
        u.state == gen::UserState::Locked ? 0 : std::max(0, u.attempts - user.failures);
    r.SetAvaiValidAttempts(static_cast<int16_t>(left));
    r.SetInvStatus(u.state == gen::UserState::Locked ? 3 : 1);  // frozen or active
    return r;
}

void LogonServerImpl::ReplyLogon(Request& request, const pc::TLogonResponse& body,
                                 int32_t rc) const {
    std::vector<uint8_t> reply = request.BuildReply("LOGONP", Packed(body), rc);
    // The workstation takes its location from the log-on reply.
    WriteText(reply, hdr::kSenderLocationId, 6, kLocation);
    request.Reply(std::move(reply));
}

bool LogonServerImpl::Refused(Request& request, std::string_view replyCode, const int32_t& rc,
                              bool endsLogon) const {
    const auto session = request.session();
    const int32_t code = session == nullptr ? kSessionNotValid : Get(rc);
    if (code == 0) {
        return false;
    }
    request.Reply(request.BuildReply(replyCode, {}, code));
    if (session != nullptr && endsLogon) {
        // The log-on this step belongs to has failed: its session goes with it. Its context
        // stays known, so the log-off the workstation sends for it is answered as such.
        Log("log-on of " + Upper(session->user) + " refused at " + std::string(replyCode) +
            ": session " + std::to_string(session->number) + " ended");
        simulator_.EndSession(session);
    }
    return true;
}

template <typename Build>
bool LogonServerImpl::Notify(std::string_view user, Build build) {
    const auto chain = NotificationsOf(simulator_);
    bool sent = false;
    for (const auto& session : simulator_.Sessions()) {
        if (chain != nullptr && Upper(session->user) == Upper(user)) {
            chain->Send(session, {build(session)});
            sent = true;
        }
    }
    return sent;
}

void LogonServerImpl::OnLogon(Request& request) {
    // The request's passwords are wiped when it goes.
    pc::TLogonRequest asked;
    const RequestBody body(request);
    if (!body.Read(asked)) {
        Log("log-on: a request that does not unpack; refused");
        pc::TLogonResponse refusal;
        refusal.SetLogUserStatus(kStatusNotLoggedIn);
        ReplyLogon(request, refusal, kInvalidUserOrPassword);
        return;
    }
    const std::string id = Upper(asked.GetUserName());

    std::unique_lock lock(mutex_);
    LoadUsers();
    const int32_t forcedStatus = userStatus_;
    const int32_t forcedRc = logonRc_;
    const auto it = users_.find(id);
    if (it == users_.end()) {
        lock.unlock();
        Log("log-on of " + id + ": user not recognised");
        pc::TLogonResponse refusal;
        refusal.SetUserName(id);
        refusal.SetLogUserStatus(kStatusNotRecognised);
        ReplyLogon(request, refusal, forcedRc);
        return;
    }
    UserState& user = it->second;
    const bool passwordOk = gen::CheckPassword(asked.GetPassword(), user.record.hash);
    asked.WipePasswords();

    int32_t rc = forcedRc;
    // A refusing code comes with a refusing status unless the scenario sets one.
    int32_t status =
        forcedStatus >= 0 ? forcedStatus : (rc != 0 ? kStatusNotLoggedIn : kStatusLoggedIn);
    if (rc == 0 && forcedStatus < 0) {
        if (user.record.state == gen::UserState::Locked) {
            rc = kPasswordRefused;
            status = kStatusNotLoggedIn;
        } else if (!passwordOk) {
            ++user.failures;
            status = kStatusWrongPassword;
            if (user.failures >= user.record.attempts) {
                user.record.state = gen::UserState::Locked;
                rc = kPasswordRefused;
                status = kStatusNotLoggedIn;
            }
        } else if (user.record.state == gen::UserState::Expired ||
                   (user.record.changedOn > 0 &&
                    gen::PasswordDaysLeft(user.record, simulator_.Date()) == 0)) {
            status = kStatusPasswordExpired;
        } else {
            user.failures = 0;
        }
    }
    const pc::TLogonResponse response = ResponseFor(user, status);
    const bool accepted = rc == 0 && status == kStatusLoggedIn;
    if (accepted) {
        user.lastDate = simulator_.Date();
        user.lastTime = simulator_.Time() / 1000;
    }
    lock.unlock();

    if (!accepted) {
        Log("log-on of " + id + ": refused, code " + std::to_string(rc) + " status " +
            std::to_string(status));
        ReplyLogon(request, response, rc);
        return;
    }
    // A second log-on of the user: a session elsewhere is told, then ends. One this connection
    // still holds is the logging-on workstation's own earlier one: it ends without a notice,
    // which would reach the workstation that is logging on.
    const auto own = request.session();
    for (const auto& s : simulator_.Sessions()) {
        if (Upper(s->user) != id) {
            continue;
        }
        if (s == own) {
            Log("log-on of " + id + " again on the connection of session " +
                std::to_string(s->number) + ": that session ends");
            simulator_.EndSession(s);
            continue;
        }
        SendForcedLogoff(s);
        Log("log-on of " + id + " again: session " + std::to_string(s->number) + " superseded");
        simulator_.EndAfterNotices(s);
    }
    const auto session = simulator_.CreateSession(id);
    if (session == nullptr) {
        pc::TLogonResponse refusal;
        refusal.SetLogUserStatus(kStatusNotLoggedIn);
        ReplyLogon(request, refusal, kServiceUnavailable);
        return;
    }
    request.Bind(session);
    Log("log-on of " + id + ": session " + std::to_string(session->number));
    ReplyLogon(request, response, 0);
}

void LogonServerImpl::OnChangePassword(Request& request) {
    pc::TLogonRequest asked;
    const RequestBody body(request);
    if (!body.Read(asked)) {
        request.Reply(request.BuildReply("CHGPWDP", {}, kInvalidUserOrPassword));
        return;
    }
    const std::string id = Upper(asked.GetUserName());
    std::unique_lock lock(mutex_);
    LoadUsers();
    const auto it = users_.find(id);
    int32_t rc = 0;
    pc::TLogonResponse response;
    if (chgPwdRc_ != 0) {
        rc = chgPwdRc_;
    } else if (it == users_.end() || it->second.record.state == gen::UserState::Locked ||
               !gen::CheckPassword(asked.GetPassword(), it->second.record.hash)) {
        rc = kInvalidUserOrPassword;
    } else if (asked.GetNewPassword().empty() || asked.GetNewPassword() == asked.GetPassword()) {
        rc = kNewPasswordRefused;
    } else {
        UserState& user = it->second;
        gen::UserRecord changed = user.record;
        changed.hash = gen::HashPassword(asked.GetNewPassword());
        changed.state = gen::UserState::Active;
        // The new password's days count from today.
        changed.changedOn = simulator_.Date();
        if (changed.hash.empty()) {
            rc = kNewPasswordRefused;
        } else if (!SaveChangedPassword(changed)) {
            // Answered as done, the change would be lost at the next start.
            rc = kServerError;
        } else {
            user.record = changed;
            user.failures = 0;
            response = ResponseFor(user, kStatusPasswordChanged);
        }
    }
    lock.unlock();
    asked.WipePasswords();
    Log("password change of " + id + ": code " + std::to_string(rc));
    request.Reply(
        request.BuildReply("CHGPWDP", rc == 0 ? Packed(response) : std::vector<uint8_t>(), rc));
}

void LogonServerImpl::OnLogoff(Request& request) {
    const auto session = request.session();
    pc::TLogonResponse response;
    response.SetLogUserStatus(kStatusLoggedIn);
    if (session != nullptr) {
        response.SetUserName(session->user);
    }
    std::vector<uint8_t> reply = request.BuildReply("LOGOFFP", Packed(response));
    if (session != nullptr) {
        simulator_.EndSession(session);
    }
    request.Reply(std::move(reply));
}

void LogonServerImpl::OnSystemParams(Request& request) {
    if (Refused(request, "SYSPRMRP", sysPrmRc_, true)) {
        return;
    }
    const Ports& ports = simulator_.ports();
    const std::string host = "127.0.0.1";
    pc::TRegistryInfoRsp p;
    p.SetConnectStatus(1);
    p.SetPrimaryHostAddress(host);
    p.SetPrimaryHostPort(ports.primary);
    p.SetBackupHostAddress(host);
    p.SetBackupHostPort(ports.backup);
    p.SetDownLoadHostAddress(host);
    p.SetDownLoadHostPort(ports.web);
    p.SetPriceQueryFlag(Get(priceQueryFlag_));
    p.SetMultiCastAddress(host);
    p.SetMultiCastPort(ports.broadcast);
    p.SetPriceQueryAddress(host);
    p.SetPriceQueryPort(ports.nonPersistent);
    p.SetReconnectAttempts(3);
    p.SetReconnectInterval(500);
    p.SetMaxMarketWatch(10);
    p.SetMaxStockPerMarketWatch(200);
    p.SetNotifyInterval(kNotifyIntervalSeconds);
    p.SetPriceInterval(5);
    p.SetPriceIndexRatio(2);
    p.SetWebURL(host);
    p.SetWebPort(ports.web);
    p.SetSystemCurrentTime(simulator_.Time() / 1000);
    p.SetPollStartCount(1);
    p.SetPollEndCount(10);
    p.SetInstrumentationFlag(Get(instrumentationFlag_));
    p.SetIndicatorCount(0);
    p.SetStreamQueryAddress(host);
    p.SetStreamQueryPort(ports.stream);
    request.Reply(request.BuildReply("SYSPRMRP", Packed(p)));
}

void LogonServerImpl::OnInstrumentList(Request& request) {
    if (Refused(request, "INSTAPIP", instApiRc_, true)) {
        return;
    }
    pc::TInstrSeqNoP list;
    list.SetLastSeqNo(1);
    list.SetInstrType(0);
    for (const char* name : {"EQORADRQ", "EQORMORQ", "EQORCARQ"}) {
        pc::TInstrApiInfo api;
        api.SetApiName(name);
        list.AddEntry(api);
    }
    list.SetCountOfApi(static_cast<int16_t>(list.EntryCount()));
    request.Reply(request.BuildReply("INSTAPIP", Packed(list)));
}

void LogonServerImpl::OnSystemInfo(Request& request) {
    // 8000 comes with the body: the workstation takes its own master files.
    const int32_t rc = Get(sysInfoRc_);
    if (rc != 8000 && Refused(request, "SYSINFOP", sysInfoRc_, true)) {
        return;
    }
    // The files of the day the server opened on, also for a log-on after midnight.
    const int32_t date = simulator_.Date();
    const gen::MasterFileNames masters = gen::MasterNames(date);
    const gen::LogonFileNames day = gen::LogonNames(date);
    const auto zip = [](const std::string& name) {
        return name.substr(0, name.size() - 3) + "zip";
    };
    struct EntrySpec {
        int32_t product;
        int32_t exchange;
        std::string file;
        const char* display;
    };
    // One entry per exchange and product; equities of four markets share one file.
    std::vector<EntrySpec> specs = {
        {2, 0, zip(masters.equity), "NSE"},
        {2, 1, zip(masters.equity), "BSE"},
        {2, 7, zip(masters.equity), "Rix"},
        {2, 8, zip(masters.equity), "Vey"},
        {5, 0, zip(masters.fo), "NFO"},
        {1, 0, zip(masters.currency), "CDS"},
        {1, 2, zip(masters.currency), "MCX-SX"},
        {0, 3, zip(masters.commodity), "NCDEX"},
        {0, 4, zip(masters.commodity), "MCD"},
        {7, 0, zip(masters.ipo), "IPO"},
        {10, 0, zip(day.mf) + "-" + zip(day.pmf), "MF"},
    };
    {
        const std::lock_guard lock(mutex_);
        for (const auto& [index, name] : entryNames_) {
            if (index >= 0 && static_cast<size_t>(index) < specs.size()) {
                specs[static_cast<size_t>(index)].file = name;
            }
        }
    }
    // The user's own investor and settlor files lie in his own folder, the day's other files
    // in the folder above it (the web server serves them from there).
    const auto session = request.session();
    const std::string user = session != nullptr ? Upper(session->user) : std::string();
    if (!user.empty()) {
        const std::lock_guard lock(mutex_);
        LoadUsers();
        const auto it = users_.find(user);
        UserFilesOptions files;
        files.root = simulator_.options().root;
        files.webFolder = simulator_.options().webFolder;
        files.seed = simulator_.options().seed;
        files.sessionDate = date;
        files.user = user;
        files.client = it != users_.end() ? Upper(it->second.record.client) : std::string();
        std::string why;
        if (!WriteUserInvestorFiles(files, &why)) {
            Log("system information of " + user + ": " + why);
        }
    }
    pc::TSysInfoRsp info;
    info.SetSystemDate(date);
    info.SetFacilityFilePath(user.empty() ? std::string(kMasterFolder)
                                          : std::string(kMasterFolder) + user + "/");
    // Without the master the field still holds its separator: an empty one refuses the log-on.
    info.SetInvestorFileName(Get(investorMaster_) ? zip(day.investor) + ";" + day.settlor
                                                  : std::string(";"));
    info.SetMaxorderqty(kSupervisorQtyLimit);
    info.SetEightByteValue(kSupervisorValueLimit1e4);
    info.SetInstrumentIntval(30);
    info.SetBdcastLossCount(5);
    for (const EntrySpec& s : specs) {
        pc::TSysInfoRspEntries e;
        e.SetProduct(s.product);
        e.SetExDestination(s.exchange);
        e.SetVersionNumber("1.0");
        e.SetCDate(date);
        e.SetCTime(80000);
        e.SetMarketPhase(2);
        e.SetOrderCollectionFlag('Y');
        e.SetFileNamePath(s.file);
        e.SetLDate(date);
        e.SetLTime(80000);
        e.SetMinDisclosedQty(10);
        e.SetDisplayExhnage(s.display);
        info.AddEntry(e);
    }
    info.SetNumberOffiles(static_cast<int16_t>(info.EntryCount()));
    request.Reply(request.BuildReply("SYSINFOP", Packed(info), rc));
}

void LogonServerImpl::OnMarginGroups(Request& request) {
    if (Refused(request, "MRNGPRP", marginRc_)) {
        return;
    }
    struct GroupSpec {
        int32_t number;
        const char* name;
        std::vector<std::pair<const char*, int32_t>> pairs;
    };
    const std::vector<GroupSpec> specs = {
        {1, "EQUITY", {{"NSE", 2}, {"BSE", 2}}},
        {2, "DERIVATIVES", {{"NSE", 5}}},
        {3, "CURRENCY", {{"NSE", 1}, {"MCX", 1}}},
        {4, "COMMODITY", {{"NCD", 0}, {"MCD", 0}}},
    };
    pc::TMarginGrpContainer groups;
    for (const GroupSpec& s : specs) {
        pc::TMrgnGrpsRec group;
        group.SetMrgnGrpNo(s.number);
        group.SetMrgnGroupName(s.name);
        for (const auto& [exchange, product] : s.pairs) {
            pc::TExchngPrdContainer pair;
            pair.SetExchangeID(exchange);
            pair.SetProductID(product);
            group.AddEntry(pair);
        }
        group.SetNoPrdRec(static_cast<int16_t>(group.EntryCount()));
        groups.AddEntry(group);
    }
    groups.SetNoMrgnGrpRec(static_cast<int16_t>(groups.EntryCount()));
    request.Reply(request.BuildReply("MRNGPRP", Packed(groups)));
}

void LogonServerImpl::OnUserName(Request& request) {
    static constexpr int32_t kNoScenarioCode = 0;
    if (Refused(request, "USERNAMP", kNoScenarioCode)) {
        return;
    }
    const auto session = request.session();
    pc::TUsernameDet asked;
    const RequestBody body(request);
    if (!body.Read(asked)) {
        request.Reply(request.BuildReply("USERNAMP", {}, kInvalidInvestor));
        return;
    }
    const std::string code(common::TrimPad(asked.GetUserCode(), ' '));
    std::unique_lock lock(mutex_);
    LoadUsers();
    // An investor may ask only after itself.
    const auto user = users_.find(Upper(session->user));
    if (user != users_.end() && user->second.record.client != "*" &&
        Upper(user->second.record.client) != Upper(code)) {
        lock.unlock();
        request.Reply(request.BuildReply("USERNAMP", {}, kNotAllowed));
        return;
    }
    const auto investor = std::find_if(investors_.begin(), investors_.end(),
                                       [&](const gen::Investor& i) { return i.id == Upper(code); });
    if (investor == investors_.end()) {
        lock.unlock();
        request.Reply(request.BuildReply("USERNAMP", {}, kInvalidInvestor));
        return;
    }
    pc::TUsernameDetRes answer;
    answer.SetUserCode(asked.GetUserCode());
    answer.SetAccountcode(investor->account);
    answer.SetUserName(investor->name);
    lock.unlock();
    request.Reply(request.BuildReply("USERNAMP", Packed(answer)));
}

// The one argument of a switch as a 32-bit code; nothing when it is not one.
std::optional<int32_t> ControlCode(ControlArgs args) {
    if (args.size() != 1) {
        return std::nullopt;
    }
    const std::optional<long> value = ParseControlInt(args[0]);
    if (!value.has_value() || *value < std::numeric_limits<int32_t>::min() ||
        *value > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int32_t>(*value);
}

std::mutex gRegistryMutex;
std::map<const Simulator*, std::weak_ptr<LogonServerImpl>> gRegistry;

}  // namespace

void RegisterLogonFamily(Simulator& simulator) {
    auto server = std::make_shared<LogonServerImpl>(simulator);
    {
        const std::lock_guard lock(gRegistryMutex);
        gRegistry[&simulator] = server;
    }
    using Handler = void (LogonServerImpl::*)(Request&);
    const std::pair<const char*, Handler> handlers[] = {
        {"LOGONQ", &LogonServerImpl::OnLogon},
        {"CHGPWDQ", &LogonServerImpl::OnChangePassword},
        {"LOGOFFQ", &LogonServerImpl::OnLogoff},
        {"SYSPRMRQ", &LogonServerImpl::OnSystemParams},
        {"INSTAPIQ", &LogonServerImpl::OnInstrumentList},
        {"SYSINFOQ", &LogonServerImpl::OnSystemInfo},
        {"MRNGRPQ", &LogonServerImpl::OnMarginGroups},
        {"USERNAMQ", &LogonServerImpl::OnUserName},
    };
    for (const auto& entry : handlers) {
        const auto handler = entry.second;
        simulator.Handle(entry.first, [server, handler](Request& r) { ((*server).*handler)(r); });
    }
    simulator.web().SetUserFolders(std::string(kMasterFolder));
    const std::weak_ptr<LogonServerImpl> weak = server;
    simulator.AddControl(ControlVerb::Inject, "frlogfno", "<user>",
                         [weak](ControlArgs a) -> std::optional<std::string> {
                             const auto logon = weak.lock();
                             if (a.size() != 1 || logon == nullptr) {
                                 return std::nullopt;
                             }
                             if (!logon->ForceLogoff(a[0])) {
                                 return ControlError("user " + a[0] + " has no session");
                             }
                             return "ok";
                         });
    // The refusal switches: each reply of the log-on road answered with the code from now on
    // (0 answers normally again).
    using Switch = void (LogonServerImpl::*)(int32_t);
    const std::pair<const char*, Switch> codes[] = {
        {"chgpwd.rc", &LogonServerImpl::SetChangePasswordResponseCode},
        {"logon.rc", &LogonServerImpl::SetLogonResponseCode},
        {"sysprm.rc", &LogonServerImpl::SetSystemParamResponseCode},
        {"instapi.rc", &LogonServerImpl::SetInstrumentListResponseCode},
        {"sysinfo.rc", &LogonServerImpl::SetSystemInfoResponseCode},
        {"margin.rc", &LogonServerImpl::SetMarginResponseCode},
    };
    for (const auto& [name, set] : codes) {
        simulator.AddControl(ControlVerb::Set, name, "<code>",
                             [weak, set = set](ControlArgs a) -> std::optional<std::string> {
                                 const auto logon = weak.lock();
                                 const std::optional<int32_t> code = ControlCode(a);
                                 if (!code || logon == nullptr) {
                                     return std::nullopt;
                                 }
                                 ((*logon).*set)(*code);
                                 return "ok";
                             });
    }
    // The system parameters' instrumentation flag: with "Y" the log-on asks for the instrument
    // list, whose refusal road "set instapi.rc" then walks.
    simulator.AddControl(
        ControlVerb::Set, "instrumentation.flag", "Y|N",
        [weak](ControlArgs a) -> std::optional<std::string> {
            const auto logon = weak.lock();
            if (a.size() != 1 || (a[0] != "Y" && a[0] != "N") || logon == nullptr) {
                return std::nullopt;
            }
            logon->SetInstrumentationFlag(a[0][0]);
            return "ok";
        });
    // Whether the system information names the investor master file.
    simulator.AddControl(
        ControlVerb::Set, "investor.master", "on|off",
        [weak](ControlArgs a) -> std::optional<std::string> {
            const auto logon = weak.lock();
            if (a.size() != 1 || (a[0] != "on" && a[0] != "off") || logon == nullptr) {
                return std::nullopt;
            }
            logon->SetInvestorMaster(a[0] == "on");
            return "ok";
        });
    // Every log-on answered with this user status (0 logged in to 5 password expired), or as
    // the user's password and state decide (-1).
    simulator.AddControl(
        ControlVerb::Set, "user.status", "<status 0..5>|-1",
        [weak](ControlArgs a) -> std::optional<std::string> {
            const auto logon = weak.lock();
            const std::optional<int32_t> status = ControlCode(a);
            if (!status || logon == nullptr || *status < -1 || *status > kStatusPasswordExpired) {
                return std::nullopt;
            }
            logon->SetUserStatus(*status);
            return "ok";
        });
    simulator.AddControl(ControlVerb::Inject, "userstatus", "<user> <current> <old>",
                         [weak](ControlArgs a) -> std::optional<std::string> {
                             const auto current =
                                 a.size() == 3 ? ParseControlInt(a[1]) : std::nullopt;
                             const auto old = a.size() == 3 ? ParseControlInt(a[2]) : std::nullopt;
                             const auto logon = weak.lock();
                             if (!current || !old || logon == nullptr) {
                                 return std::nullopt;
                             }
                             if (!logon->SendUserStatus(a[0], static_cast<int32_t>(*current),
                                                        static_cast<int32_t>(*old))) {
                                 return ControlError("user " + a[0] + " has no session");
                             }
                             return "ok";
                         });
}

std::shared_ptr<LogonServer> LogonOf(const Simulator& simulator) {
    const std::lock_guard lock(gRegistryMutex);
    const auto it = gRegistry.find(&simulator);
    return it != gRegistry.end() ? it->second.lock() : nullptr;
}

}  // namespace pelk::sim
