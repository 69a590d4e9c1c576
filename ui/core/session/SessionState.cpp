/*
 * Holds the session's shared state in function-local statics, each created on first use and handed
 * out by reference, so every caller works on the same object. The configuration paths are worked
 * out from that state on each call, so they follow the current user and folder. The log-on
 * password is checked against a kept hash; until one has been kept, every check answers false.
 */
#include "core/session/SessionState.h"

#include <crypt.h>

#include <QByteArray>
#include <QFileInfo>
#include <QRegularExpression>

#include <chrono>
#include <cstring>
#include <string>

#include "pelk/platform/exchange_clock.h"
#include "pelk/platform/paths.h"

namespace session {

WorkSpaceState& WorkSpace() {
    static WorkSpaceState state;
    return state;
}

WindowPlacement& PendingWatchPlacement() {
    static WindowPlacement placement;
    return placement;
}

namespace {

// crypt_data is large; one per use, wiped afterwards.
struct CryptScratch {
    crypt_data data{};
    // A plain memset just before the object dies could be optimised away; explicit_bzero is not.
    ~CryptScratch() { explicit_bzero(&data, sizeof data); }
};

class WipedBytes {
public:
    explicit WipedBytes(const QString& text) : bytes_(text.toUtf8()) {}
    ~WipedBytes() { explicit_bzero(bytes_.data(), static_cast<size_t>(bytes_.size())); }
    // A copy would share the buffer, and data() in the destructor would then detach and wipe a
    // fresh duplicate, leaving the original bytes in memory.
    WipedBytes(const WipedBytes&) = delete;
    WipedBytes& operator=(const WipedBytes&) = delete;
    const char* c_str() const { return bytes_.constData(); }

private:
    QByteArray bytes_;
};

std::string& KeptHash() {
    static std::string hash;
    return hash;
}

// Equal without an early exit on the first difference.
bool SameText(const std::string& a, const char* b) {
    const size_t length = std::strlen(b);
    if (length != a.size()) {
        return false;
    }
    unsigned char difference = 0;
    for (size_t i = 0; i < length; ++i) {
        // Differences accumulate: one unequal byte leaves a bit set that later equal bytes cannot
        // clear.
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return difference == 0;
}

}  // namespace

NotificationFlags& Flags() {
    static NotificationFlags flags;
    return flags;
}

QDateTime ExchangeNow() {
    return QDateTime::fromMSecsSinceEpoch(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              platform::ExchangeNow().time_since_epoch())
                                              .count());
}

SessionValues& Session() {
    static SessionValues values;
    return values;
}

namespace {

bool IsWorkspaceFile(const QString& name) {
    // Matches the whole name in any case: tworkspace5.txt counts, TworkSpace6.txt does not.
    static const QRegularExpression kNames(QStringLiteral("^(TworkSpace[1-5]|WS)\\.txt$"),
                                           QRegularExpression::CaseInsensitiveOption);
    return kNames.match(name).hasMatch();
}

QString MappedPath(const QString& name) {
    // No separator is added, so ConfigFolder must end with one.
    const std::string joined = (Session().ConfigFolder + name).toStdString();
    return QString::fromStdString(platform::MapPath(joined).string());
}

}  // namespace

QString UserFileName(const QString& user, const QString& name) {
    // For example, " j.doe " becomes J_DOE, and WS.txt becomes J_DOE_WS.txt.
    QString safe = user.trimmed().toUpper();
    // Only plain characters: a user id never names another folder.
    for (QChar& c : safe) {
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != QLatin1Char('-')) {
            c = QLatin1Char('_');
        }
    }
    return safe.isEmpty() ? name : safe + QLatin1Char('_') + name;
}

QString ConfigFilePath(const QString& name) {
    // Workspaces belong to their user: an investor on a dealer's machine never opens the
    // dealer's windows. A dealer keeps the shared files until he has files of his own.
    if (IsWorkspaceFile(name) && !Session().Logon.UserName.trimmed().isEmpty()) {
        const QString own = MappedPath(UserFileName(Session().Logon.UserName, name));
        // An investor gets this path even before the file exists, so callers must cope with a
        // missing file.
        if (Session().InvestorLogin || QFileInfo::exists(own)) {
            return own;
        }
    }
    return MappedPath(name);
}

void KeepLogonPassword(const QString& typed) {
    // Done first, so that a failure below leaves no password accepted instead of the previous one.
    ForgetLogonPassword();
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    if (crypt_gensalt_rn("$y$", 0, nullptr, 0, setting, sizeof setting) == nullptr) {
        return;
    }
    const WipedBytes password(typed);
    CryptScratch scratch;
    const char* hash = crypt_rn(password.c_str(), setting, &scratch.data, sizeof scratch.data);
    // Failure shows as null or as text starting with an asterisk; neither may be kept as a hash.
    if (hash != nullptr && hash[0] != '*') {
        KeptHash() = hash;
    }
}

bool IsLogonPassword(const QString& typed) {
    if (KeptHash().empty()) {
        return false;
    }
    const WipedBytes password(typed);
    CryptScratch scratch;
    const char* hash =
        crypt_rn(password.c_str(), KeptHash().c_str(), &scratch.data, sizeof scratch.data);
    return hash != nullptr && SameText(KeptHash(), hash);
}

void ForgetLogonPassword() {
    std::string& hash = KeptHash();
    // Wiped before clear, which only resets the length and leaves the characters in the buffer.
    explicit_bzero(hash.data(), hash.size());
    hash.clear();
}

}  // namespace session
