#pragma once
// The log-on family of pelksim: log-on, password change and log-off against the users file
// (salted hashes only), a new session context for every accepted log-on, the system parameters
// with the simulator's own addresses and ports, the instrument list, the system information
// naming the day's master files on the web server, the margin groups, the user-name query, and
// the forced log-off and user-status notices.
//
// Data, below the simulator's root:
//   sim/users.dat, sim/demo-password    the users (pelkgen's "users" family) and the demo password
//   <web folder>/master/                the files the system information names, as zip archives
//                                       where their names end in "zip"
//   <web folder>/master/<user>/         each user's own investor and settlor files, written at
//                                       his system information; the rest comes from the folder
//                                       above
//   <web folder>/kvobin/                the update chain's module list (pelkgen's demo set)
// PrepareLogonData writes what is missing.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "pelk/sim/simulator.h"

namespace pelk::sim {

// The participant (the broker) of every user's log-on.
inline constexpr std::string_view kParticipantId = "PELKBRK01";

// The folder of the web server that the system information names.
inline constexpr std::string_view kMasterFolder = "/master/";

// The users file and the demo password file below a root.
std::filesystem::path UsersFile(const std::filesystem::path& root);
std::filesystem::path DemoPasswordFile(const std::filesystem::path& root);

struct LogonDataOptions {
    std::filesystem::path root;       // the simulator's root
    std::filesystem::path webFolder;  // empty: <root>/sim/web
    uint64_t seed = 1;
    // Also the workstation's settings files (pelkgen's CfgFiles) in <root>/Corvane/Pelk/CFG,
    // each one that is missing: a demo installation.
    bool workstationFiles = false;
};

// Writes, when missing, the users file with the demo password beside it, and today's files of the
// web server (the day the system information names): the instrument masters, investor, settlor,
// role, sector, custodian and fund files. False, with the reason, when a file cannot be written.
bool PrepareLogonData(const LogonDataOptions& options, std::string* error = nullptr);

// One user's own investor and settlor files in <web folder>/master/<user>/, as the system
// information names them for his session: a dealer's hold his investors ("*" all of them), an
// investor's only himself, and both headers name the user. Replaced whole; false, with the
// reason, when they cannot be written.
struct UserFilesOptions {
    std::filesystem::path root;
    std::filesystem::path webFolder;  // empty: <root>/sim/web
    uint64_t seed = 1;
    int32_t sessionDate = 0;
    std::string user;
    std::string client = "*";
};
bool WriteUserInvestorFiles(const UserFilesOptions& options, std::string* error = nullptr);

// The scenario switches of the family; each holds until it is changed. The control port and
// scenario files reach them too: "set user.status", "set logon.rc", "set sysprm.rc",
// "set instapi.rc", "set sysinfo.rc", "set margin.rc" and "set chgpwd.rc".
class LogonServer {
public:
    virtual ~LogonServer() = default;

    // Every log-on is answered with this user status (0..5, the status index; -1 normal).
    virtual void SetUserStatus(int32_t statusIndex) = 0;
    // Every log-on is refused with this response code (0 normal).
    virtual void SetLogonResponseCode(int32_t rc) = 0;
    virtual void SetSystemParamResponseCode(int32_t rc) = 0;
    virtual void SetInstrumentListResponseCode(int32_t rc) = 0;
    // 8000: the workstation is to use the master files it has.
    virtual void SetSystemInfoResponseCode(int32_t rc) = 0;
    virtual void SetMarginResponseCode(int32_t rc) = 0;
    // The file name of the n-th entry of the system information (0 from the first).
    virtual void SetSystemInfoEntryName(int index, std::string name) = 0;
    // The system parameters' instrumentation flag ('N' unless set) and price query flag ('N').
    virtual void SetInstrumentationFlag(char flag) = 0;
    virtual void SetPriceQueryFlag(char flag) = 0;
    // Whether the system information names the investor master file (true unless set); without
    // one the workstation runs the session without an investor master.
    virtual void SetInvestorMaster(bool named) = 0;

    // Sends the user's sessions the forced log-off notice (a second log-on of the user does the
    // same); "inject forcelogoff" gives the 1002 reply as well. False when the user has no
    // session.
    virtual bool ForceLogoff(std::string_view user) = 0;
    // Sends the user's sessions a user-status notice (status indexes of the user-status table).
    virtual bool SendUserStatus(std::string_view user, int32_t current, int32_t old) = 0;
};

void RegisterLogonFamily(Simulator& simulator);
// The family of a simulator, null when it has none.
std::shared_ptr<LogonServer> LogonOf(const Simulator& simulator);

}  // namespace pelk::sim
