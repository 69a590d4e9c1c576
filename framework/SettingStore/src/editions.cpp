// The edition chosen from the company tag with its texts, the proxy settings file and the
// protocol tag.

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "edition_texts.h"
#include "pelk/platform/export.h"
#include "pelk/platform/msgbox.h"
#include "record.h"
#include "text_file.h"

using namespace pelk::settings;

namespace {

// Matches the stored company tag to an edition, serves that edition's texts, and keeps the proxy
// settings and the protocol tag in the shared record. SetCompany only stores the tag; GetCompany
// resolves it and saves the edition's base, which Getstringsdata then adds to its key. GetCompany
// must therefore run after each change of tag and before texts are requested.
struct Edition {
    const char* tag;
    int32_t number;
    int32_t base;
};

constexpr Edition kEditions[] = {
    {"<TOLMO>", 1, 1000},
    {"<QUILLON>", 2, 2000},
    {"<MBRTL>", 3, 3000},
    {"<ULVAN>", 4, 4000},
};

constexpr size_t kStringBufferBytes = 1000;
constexpr const char* kProxyFile = "C:\\Corvane\\Pelk\\CFG\\ProxySettings.CFG";
// SetCFGPath uses the same number for a missing message-type file, so it has meaning only together
// with the call that returned it.
constexpr int32_t kNoProxyFile = 1010;

// The next "|"-separated piece at or after pos, skipping empty ones as strtok does.
bool NextToken(std::string_view line, size_t& pos, std::string_view& token) {
    // "x||y" gives "x", then "y". After the last piece pos becomes npos, and further calls simply
    // return false again.
    pos = line.find_first_not_of('|', pos);
    if (pos == std::string_view::npos) {
        return false;
    }
    const size_t end = std::min(line.find('|', pos), line.size());
    token = line.substr(pos, end - pos);
    pos = end;
    return true;
}

}  // namespace

PELK_EXPORT int32_t SetCompany(const char* tag) {
    return Set(Record().Company, tag, 0);
}

PELK_EXPORT int32_t GetCompany() {
    SettingsRecord& r = Record();
    const std::string company = r.Company.get();
    for (const Edition& edition : kEditions) {
        if (EqualsNoCase(company, edition.tag)) {
            r.EditionBase.store(edition.base);
            return edition.number;
        }
    }
    // An unknown tag clears the base, so texts of an earlier edition are no longer served.
    r.EditionBase.store(0);
    return 0;
}

PELK_EXPORT char* Getstringsdata(int32_t key) {
    const int32_t base = Get(Record().EditionBase);
    // The sum is made in 64 bits so that no key can overflow it. Base 2000 with key 5 looks up
    // 2005; base 0 means no edition, and the caller gets a blank.
    const char* text = base == 0 ? nullptr : EditionString(int64_t{base} + key);
    if (text == nullptr || *text == '\0') {
        text = " ";
    }
    return MallocCopy(text, strnlen(text, kStringBufferBytes - 1));
}

// The library's one bitmap resource has no use on this platform; nothing calls this.
PELK_EXPORT int32_t GetPicturedata() {
    return 0;
}

PELK_EXPORT int32_t SetProxyParameter() {
    const auto lines = ReadTerminatedLines(kProxyFile);
    if (!lines) {
        platform::MessageBox(0, "ProxySettings CFG File does not Exist", "File Error",
                             platform::MB_OK);
        return kNoProxyFile;
    }
    SettingsRecord& r = Record();
    // Every line is applied in turn, so later lines overwrite earlier ones, and a line with fewer
    // pieces leaves the remaining fields as they were.
    for (const std::string& line : *lines) {
        size_t pos = 0;
        std::string_view token;
        if (NextToken(line, pos, token)) {
            // The token is a view without a terminator, hence the temporary string, which lives
            // until Set returns.
            Set(r.ProxySettings, std::string(token).c_str(), 0);
        }
        if (NextToken(line, pos, token)) {
            Set(r.ManualProxyIP, std::string(token).c_str(), 0);
        }
        if (NextToken(line, pos, token)) {
            Set(r.ManualProxyPort, DecimalPrefix(token), 0);
        }
    }
    return 0;
}

PELK_EXPORT const char* GetProxySettings() {
    return InPlace(Record().ProxySettings);
}
PELK_EXPORT const char* GetManualProxyIP() {
    return InPlace(Record().ManualProxyIP);
}
PELK_EXPORT int32_t GetManualProxyPort() {
    return Get(Record().ManualProxyPort);
}

PELK_EXPORT int32_t SetProtocol(const char* tag) {
    return Set(Record().Protocol, tag, 0);
}

PELK_EXPORT int32_t GetProtocol() {
    const char* protocol = Record().Protocol.get();
    // The angle brackets are part of the tag and case is ignored; any other tag gives 0.
    return EqualsNoCase(protocol, "<HTTP>") ? 1 : EqualsNoCase(protocol, "<HTTPS>") ? 2 : 0;
}
