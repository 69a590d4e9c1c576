// The simulator's users: who may log on, with which rights, and the salted hash of each
// password. No password is kept in clear but the demo password in its own file of mode 0600.

#include <crypt.h>
#include <string.h>
#include <sys/random.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "pelk/gen/logon_files.h"
#include "pelk/platform/files.h"

namespace pelk::gen {
namespace {

namespace fs = std::filesystem;

// Makes the simulator's user table, hashes one fresh password into each record and writes the
// table and that password as two files. WriteUsers drives this: NewPassword, DefaultUsers,
// HashPassword for each user, then WriteUsersFile. ReadUsersFile takes the same line format back
// in, and CheckPassword tests a password against a stored hash. The product map questions
// (ProductBitOf, ClientProductMap, ClientHolding) are answered from the built-in table, so edits
// to the written file do not change them.
constexpr fs::perms kOwnerOnly = fs::perms::owner_read | fs::perms::owner_write;
constexpr std::string_view kUsersHeader =
    "# id|number|type|product map|role map|state|attempts|expiry days|client|hash|changed on";

// Product map bits (bit n is 1 << (n - 1)).
constexpr uint16_t Bit(int n) {
    // n runs from 1 to 16: Bit(5) is 0x0010. Bit(0) would shift by a negative count, and from 17
    // up the cast leaves 0.
    return static_cast<uint16_t>(1U << (n - 1));
}
constexpr uint16_t kBse = Bit(1), kMutualFunds = Bit(2), kIpo = Bit(3), kNseEquity = Bit(5),
                   kNseFno = Bit(8), kMcx = Bit(9), kMcd = Bit(10), kNcd = Bit(11),
                   kRixSl = Bit(13), kRixDaka = Bit(14), kCurrency = Bit(15);

// These words are stored in the users file and StateOf looks them up again, so a changed word
// makes files already written unreadable.
std::string_view StateName(UserState state) {
    switch (state) {
        case UserState::Active:
            return "active";
        case UserState::Locked:
            return "locked";
        case UserState::Expired:
            return "expired";
    }
    return "active";
}

// Matches exactly, case included. ReadUsersFile turns nullopt into a bad line.
std::optional<UserState> StateOf(std::string_view name) {
    for (const UserState s : {UserState::Active, UserState::Locked, UserState::Expired}) {
        if (StateName(s) == name) {
            return s;
        }
    }
    return std::nullopt;
}

// Keeps empty fields in the middle ("a||b" gives three) but yields none after a trailing bar
// ("a|b|" gives two). The reader's field count depends on this.
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '|')) {
        fields.push_back(field);
    }
    return fields;
}

// crypt_r's work area is large; one per call, wiped afterwards.
struct CryptArea {
    // make_unique zeroes the structure, which crypt_r needs before its first use.
    CryptArea() : data(std::make_unique<crypt_data>()) {}
    // explicit_bzero is not optimised away, as a plain memset before a free may be. The destructor
    // body runs before the member releases the memory.
    ~CryptArea() { explicit_bzero(data.get(), sizeof *data); }
    std::unique_ptr<crypt_data> data;
};

}  // namespace

// The hash of each record is left empty here, and CheckPassword refuses an empty hash, so nobody
// can log on until WriteUsers has filled it in. The "IN" users name themselves as client;
// ClientProductMap finds them by that pair.
std::vector<UserRecord> DefaultUsers() {
    // The bits add up to 0x4797, which is how the map appears in the users file.
    const uint16_t allButRix =
        kBse | kMutualFunds | kIpo | kNseEquity | kNseFno | kMcx | kMcd | kNcd | kCurrency;
    const uint16_t dealerRoles = Bit(kRoleDel) | Bit(kRoleRsp);
    return {
        {std::string(kDemoUser),
         "U0000001",
         "EM",
         allButRix,
         dealerRoles,
         UserState::Active,
         3,
         30,
         "*",
         {}},
        {"INV0001",
         "U0000002",
         "IN",
         kBse | kNseEquity | kNseFno,
         Bit(kRoleInv),
         UserState::Active,
         3,
         30,
         "INV0001",
         {}},
        {"RIXDLR01",
         "U0000003",
         "EM",
         kBse | kRixSl | kRixDaka,
         Bit(kRoleDel),
         UserState::Active,
         3,
         30,
         "*",
         {}},
        {"LOCKED01", "U0000004", "EM", allButRix, dealerRoles, UserState::Locked, 3, 30, "*", {}},
        {"EXPIRED01", "U0000005", "EM", allButRix, dealerRoles, UserState::Expired, 3, 0, "*", {}},
        {"NOSEG01", "U0000006", "EM", 0, Bit(kRoleDel), UserState::Active, 3, 30, "*", {}},
        {"INV0002",
         "U0000007",
         "IN",
         kMutualFunds | kIpo,
         Bit(kRoleInv),
         UserState::Active,
         3,
         30,
         "INV0002",
         {}},
        {"INV0011",
         "U0000008",
         "IN",
         kCurrency | kMcx,
         Bit(kRoleInv),
         UserState::Active,
         3,
         30,
         "INV0011",
         {}},
        {"INV0013",
         "U0000009",
         "IN",
         kNcd | kMcd,
         Bit(kRoleInv),
         UserState::Active,
         3,
         30,
         "INV0013",
         {}},
    };
}

// Each segment has one bit of its own. kMutualFunds is returned for no segment.
uint16_t ProductBitOf(Segment segment) {
    switch (segment) {
        case Segment::NseEquity:
            return kNseEquity;
        case Segment::BseEquity:
            return kBse;
        case Segment::RixEquity:
            return kRixSl;
        case Segment::VeyEquity:
            return kRixDaka;
        case Segment::NseFo:
            return kNseFno;
        case Segment::NseCurrency:
            return kCurrency;
        case Segment::McxCurrency:
            return kMcx;
        case Segment::NcdCommodity:
            return kNcd;
        case Segment::McdCommodity:
            return kMcd;
        case Segment::Ipo:
            return kIpo;
    }
    // A value outside the enumeration gets no bit, so a test against any map fails.
    return 0;
}

uint16_t ClientProductMap(std::string_view client) {
    // Built once, at the first call, and shared by later calls.
    static const std::vector<UserRecord> users = DefaultUsers();
    for (const UserRecord& u : users) {
        if (u.type == "IN" && u.client == client) {
            return u.productMap;
        }
    }
    // A client outside the table counts as holding every product.
    return 0xFFFF;
}

// Finds a client that may hold the segment: the given one if its map allows, else the next higher
// number that does. INV0001 for NseCurrency passes over INV0001 and INV0002, whose maps lack the
// bit, and gives INV0003, which is not in the table and so holds everything.
std::string ClientHolding(std::string_view client, Segment segment) {
    const uint16_t bit = ProductBitOf(segment);
    // The min keeps substr from throwing on an id shorter than three characters.
    const std::string_view digits = client.substr(std::min<size_t>(3, client.size()));
    int number = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // All that follows the prefix must be a number; "INV12A" or a bare "INV" comes back unchanged.
    if (!client.starts_with("INV") || ec != std::errc() || end != digits.data() + digits.size()) {
        return std::string(client);
    }
    for (int n = number; n <= 9999; ++n) {
        char id[16];
        // The id is rebuilt with four digits, so "INV3" can come back as "INV0003".
        std::snprintf(id, sizeof id, "INV%04d", n);
        if ((ClientProductMap(id) & bit) != 0) {
            return id;
        }
    }
    return std::string(client);
}

// Both dates are yyyymmdd numbers. Without a change date the stored expiryDays is the answer,
// never below 0.
int32_t PasswordDaysLeft(const UserRecord& user, int32_t today) {
    if (user.changedOn <= 0) {
        return std::max(0, user.expiryDays);
    }
    // 20240125 splits into 2024, 1 and 25. Going through sys_days makes the difference a true
    // count of days across month ends.
    const auto day = [](int32_t yyyymmdd) {
        return std::chrono::sys_days(std::chrono::year_month_day(
            std::chrono::year(yyyymmdd / 10000),
            std::chrono::month(static_cast<unsigned>(yyyymmdd / 100 % 100)),
            std::chrono::day(static_cast<unsigned>(yyyymmdd % 100))));
    };
    const auto since = (day(today) - day(user.changedOn)).count();
    // A change date after today would give more than the full life and an old one a negative
    // number; the clamp holds both within 0 and kPasswordLifeDays.
    return static_cast<int32_t>(
        std::clamp<long long>(kPasswordLifeDays - since, 0, kPasswordLifeDays));
}

// Returns an empty string on failure. Each call draws its own salt, so users with the same
// password get different hashes.
std::string HashPassword(std::string_view password) {
    char salt[CRYPT_GENSALT_OUTPUT_SIZE];
    // The null pointer and zero length make the library draw the salt's random bytes itself.
    if (crypt_gensalt_rn("$6$", 0, nullptr, 0, salt, sizeof salt) == nullptr) {
        return {};
    }
    // crypt_r needs a terminated string, which a string_view does not promise. The copy is wiped
    // below.
    std::string clear(password);
    CryptArea area;
    const char* hash = crypt_r(clear.c_str(), salt, area.data.get());
    // The result points into the work area, so it is copied before the area is wiped. Failure may
    // show as null or as a text starting with "*".
    std::string out = hash != nullptr && hash[0] != '*' ? hash : "";
    explicit_bzero(clear.data(), clear.size());
    return out;
}

// The stored hash is passed as the setting: its front part names the method and salt, so the right
// password reproduces the whole string.
bool CheckPassword(std::string_view password, std::string_view hash) {
    if (hash.empty() || hash.front() != '$') {
        return false;
    }
    std::string clear(password);
    const std::string setting(hash);
    CryptArea area;
    const char* computed = crypt_r(clear.c_str(), setting.c_str(), area.data.get());
    explicit_bzero(clear.data(), clear.size());
    // Equal lengths are a precondition of the loop below, which indexes both strings.
    if (computed == nullptr || std::strlen(computed) != hash.size()) {
        return false;
    }
    // Differences are gathered over the full length, so the loop does not stop at the first wrong
    // character.
    unsigned char diff = 0;
    for (size_t i = 0; i < hash.size(); ++i) {
        diff |= static_cast<unsigned char>(computed[i] ^ hash[i]);
    }
    return diff == 0;
}

// Twelve characters from an alphabet of 57, which leaves out I, O, l, 0 and 1. A byte of 60 gives
// index 3, "D". Empty means that the random bytes could not be had in full.
std::string NewPassword() {
    static constexpr std::string_view kAlphabet =
        "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    unsigned char random[12];
    if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
        return {};
    }
    std::string password;
    for (const unsigned char r : random) {
        password.push_back(kAlphabet[r % kAlphabet.size()]);
    }
    explicit_bzero(random, sizeof random);
    return password;
}

// Fields are written as they are, so none may hold a bar or a line break.
bool WriteUsersFile(const fs::path& file, const std::vector<UserRecord>& users) {
    std::string text(kUsersHeader);
    text += '\n';
    for (const UserRecord& u : users) {
        char maps[16];
        std::snprintf(maps, sizeof maps, "%04X|%04X", u.productMap, u.roleMap);
        text += u.id + "|" + u.number + "|" + u.type + "|" + maps + "|" +
                std::string(StateName(u.state)) + "|" + std::to_string(u.attempts) + "|" +
                std::to_string(u.expiryDays) + "|" + u.client + "|" + u.hash + "|" +
                std::to_string(u.changedOn) + "\n";
    }
    std::error_code ec;
    // The error code is not examined: a bare file name has an empty parent path, and the write
    // below gives the result.
    fs::create_directories(file.parent_path(), ec);
    return platform::WriteFileAtomic(file, text, kOwnerOnly);
}

// One bad line refuses the whole file, while a file with no data lines gives an empty list. The
// error pointer may be null.
std::optional<std::vector<UserRecord>> ReadUsersFile(const fs::path& file, std::string* error) {
    std::ifstream in(file);
    if (!in) {
        if (error != nullptr) {
            *error = "cannot read " + file.string();
        }
        return std::nullopt;
    }
    std::vector<UserRecord> users;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Skipped lines count too, so the reported number is the line's place in the file.
        ++number;
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const std::vector<std::string> f = Split(line);
        // Ten fields are a line without the change date. The count is tested first because f[5] to
        // f[10] are read without further checks; a wrong count and an unknown state both end as a
        // bad line.
        const std::optional<UserState> state =
            f.size() == 10 || f.size() == 11 ? StateOf(f[5]) : std::nullopt;
        if (!state) {
            if (error != nullptr) {
                *error = file.string() + ":" + std::to_string(number) + ": bad line";
            }
            return std::nullopt;
        }
        UserRecord u;
        u.id = f[0];
        u.number = f[1];
        u.type = f[2];
        u.productMap = static_cast<uint16_t>(std::strtoul(f[3].c_str(), nullptr, 16));
        u.roleMap = static_cast<uint16_t>(std::strtoul(f[4].c_str(), nullptr, 16));
        u.state = *state;
        u.attempts = std::atoi(f[6].c_str());
        u.expiryDays = std::atoi(f[7].c_str());
        u.client = f[8];
        u.hash = f[9];
        // 0 makes PasswordDaysLeft fall back to expiryDays.
        u.changedOn = f.size() == 11 ? std::atoi(f[10].c_str()) : 0;
        users.push_back(std::move(u));
    }
    return users;
}

bool WriteUsers(const Options& options) {
    std::string password = NewPassword();
    if (password.empty()) {
        std::fprintf(stderr, "pelkgen: no random source for the demo password\n");
        return false;
    }
    std::vector<UserRecord> users = DefaultUsers();
    for (UserRecord& u : users) {
        // One password serves all the users.
        u.hash = HashPassword(password);
        if (u.hash.empty()) {
            std::fprintf(stderr, "pelkgen: the password could not be hashed\n");
            return false;
        }
    }
    // Added only after hashing; the line break and the note must not become part of the hashed
    // password.
    password += '\n';
    password += kDemoPasswordNote;
    password += '\n';
    // If the users file fails, the password file is not written.
    const bool ok =
        WriteUsersFile(options.dataFolder / std::string(kUsersFileName), users) &&
        platform::WriteFileAtomic(options.dataFolder / std::string(kDemoPasswordFileName), password,
                                  kOwnerOnly);
    explicit_bzero(password.data(), password.size());
    if (!ok) {
        std::fprintf(stderr, "pelkgen: cannot write the users files in %s\n",
                     options.dataFolder.c_str());
    }
    return ok;
}

}  // namespace pelk::gen
