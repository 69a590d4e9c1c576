#pragma once
// The SettingStore values that the main window and its web pages read, asked again at every
// use: the web server's address and port, the session context and unique user id of the
// log-on, the price-query settings and poll time, the edition texts and the fund business flag. The
// texts come whole (the store keeps plain terminated texts). Tests install their own source.

#include <QString>

#include <cstdint>

namespace web {

class SessionStore {
public:
    virtual ~SessionStore() = default;
    virtual QString WebAddress() = 0;      // GetWebIPAdress
    virtual int32_t WebPort() = 0;         // GetWebIPPort
    virtual QString SessionContext() = 0;  // GetSessionContext
    virtual QString UniqueUserId() = 0;    // GetUniqueUserID
    virtual int32_t PriceQueryFlag() = 0;  // GetPriceQryFlag: 0, 1 or 2
    virtual int32_t QueryType() = 0;       // GetQuerytype: 1 or 2
    // GetPollTime: 0 when prices come by broadcast. A source that does not say answers 0.
    virtual int32_t PollTime() { return 0; }
    // Getstringsdata(n) of the current edition; a single blank when it has none.
    virtual QString EditionText(int32_t n) = 0;
    virtual bool MFEnabled() = 0;  // GetMFEnabled
};

// The installed source; by default the SettingStore library, bound on first use (an unbound
// getter answers 0 or the empty text).
SessionStore& Store();
// Installs a source (tests); null restores the library. Returns the one it replaces.
SessionStore* InstallStore(SessionStore* store);

// An edition text as the windows show it: the texts were written with their terminator, which
// is dropped; a text that comes without one keeps its last letter. A single blank, the store's
// "none", is empty.
QString WholeEditionText(int32_t n);

}  // namespace web
