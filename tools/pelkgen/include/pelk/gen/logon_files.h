#pragma once
// The files of the log-on road: the simulator's users file with salted password hashes and the
// demo password beside it, and the day's investor, settlor, role, sector, custodian and fund
// files that the system information names. pelksim reads the users file and serves the others;
// it also answers user-name queries from the same investors, so they are an API as well.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pelk/gen/masters.h"
#include "pelk/gen/options.h"

namespace pelk::gen {

// ---- Users ----------------------------------------------------------------------------------

inline constexpr std::string_view kUsersFileName = "users.dat";
inline constexpr std::string_view kDemoPasswordFileName = "demo-password";

enum class UserState { Active, Locked, Expired };

struct UserRecord {
    std::string id;      // the log-on name, upper case, at most 12 characters
    std::string number;  // the user number the session is known by
    std::string type;    // "EM" a dealer, "IN" an investor
    uint16_t productMap = 0;
    uint16_t roleMap = 0;
    UserState state = UserState::Active;
    int32_t attempts = 3;     // wrong passwords allowed before the user is locked
    int32_t expiryDays = 30;  // days until the password expires, while it was never changed
    std::string client;       // an investor's own client id; "*" for a dealer's investors
    std::string hash;         // the salted password hash (crypt(3) form)
    // The day (yyyymmdd) the password was last changed, 0 when never: from then on it lasts
    // kPasswordLifeDays.
    int32_t changedOn = 0;
};

// How long a changed password lasts.
inline constexpr int32_t kPasswordLifeDays = 30;
// The days the user's password has left on a day (yyyymmdd), never below 0.
int32_t PasswordDaysLeft(const UserRecord& user, int32_t today);

// What the demo password file says after the password: it keeps the first password only.
inline constexpr std::string_view kDemoPasswordNote =
    "# The demo users' first password. A password changed since is kept nowhere in clear.";

// The users of every generated installation: a dealer of all segments but the two Rix ones, an
// investor of equity and F&O, one of funds and IPO, one of currency and one of commodities, a
// Rix dealer, a locked user, one whose password expired and one of no segment.
std::vector<UserRecord> DefaultUsers();
// The demo dealer's log-on name.
inline constexpr std::string_view kDemoUser = "DEALER01";

// The product map bit of an instrument's segment.
uint16_t ProductBitOf(Segment segment);
// The segments a client holds, as product map bits: those of his own investor log-on, every
// segment for a client without one (a dealer's client of the investor file).
uint16_t ClientProductMap(std::string_view client);
// Who a seeded order of the segment belongs to: the client drawn when he holds the segment, else
// the first investor after him ("INV0012" for "INV0011") who does, as the server takes no order
// of a segment its client does not hold.
std::string ClientHolding(std::string_view client, Segment segment);

// A salted SHA-512 crypt hash of the password; empty when hashing failed.
std::string HashPassword(std::string_view password);
// Whether the password gives the hash, compared in constant time.
bool CheckPassword(std::string_view password, std::string_view hash);
// Twelve letters and digits from the system's random source; empty when it cannot be read.
std::string NewPassword();

// One user per line: id|number|type|product map|role map|state|attempts|expiry days|client|hash
// |changed on after a comment line (a line without the last field was never changed). Written
// with mode 0600.
bool WriteUsersFile(const std::filesystem::path& file, const std::vector<UserRecord>& users);
std::optional<std::vector<UserRecord>> ReadUsersFile(const std::filesystem::path& file,
                                                     std::string* error = nullptr);

// The "users" family: the users file with every default user's hash of one new password, and
// that password in the demo password file (mode 0600) with the note after it, both in the data
// folder.
bool WriteUsers(const Options& options);

// ---- The day's files of the system information ----------------------------------------------

struct LogonFileNames {
    std::string investor;   // "INV" + MMDD + ".dat"
    std::string settlor;    // "SETL" + MMDD + ".dat"
    std::string role;       // "ROLE" + MMDD + ".dat"
    std::string sector;     // "SECT" + MMDD + ".dat"
    std::string custodian;  // "CUST" + MMDD + ".dat"
    std::string mf;         // "MF" + MMDD + ".dat"
    std::string pmf;        // "PMF" + MMDD + ".dat"
    std::string nav;        // "NAV" + MMDD + ".dat"
    std::string mfexh;      // "MFEXH.dat"
};
LogonFileNames LogonNames(int32_t sessionDate);

struct Investor {
    std::string id;       // "INV0001", ...: the client ids of the day book
    std::string name;     // at most 20 characters
    std::string account;  // at most 12 characters
};
// 50 investors for Size::Small, 20,000 for the larger sets.
std::vector<Investor> BuildInvestors(const Options& options);

// The role codes of the role file and their numbers (bit n of a user's role map).
inline constexpr int32_t kRoleSu = 1;
inline constexpr int32_t kRoleDel = 2;
inline constexpr int32_t kRoleInv = 3;
inline constexpr int32_t kRoleRsp = 5;

// Whose investor and settlor files they are: the user the investor file's header names, and
// the investors he trades for ("*" every investor of the set, else one client id).
struct InvestorFileOwner {
    std::string user{kDemoUser};
    std::string client = "*";
};

// The families, each writing its files into the data folder.
bool WriteRoles(const Options& options);
bool WriteInvestors(const Options& options);  // the demo dealer's: every investor
bool WriteInvestors(const Options& options, const InvestorFileOwner& owner);
bool WriteSettlors(const Options& options);
bool WriteSettlors(const Options& options, const InvestorFileOwner& owner);
bool WriteSectors(const Options& options);  // the sector and custodian files
bool WriteFunds(const Options& options);    // the MF, NAV, PMF and MFEXH files

}  // namespace pelk::gen
