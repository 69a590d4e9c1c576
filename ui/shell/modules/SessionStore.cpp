#include "shell/modules/SessionStore.h"

#include "core/refdata/mdlGenericCodes.h"
#include "pelk/platform/library.h"

namespace web {
namespace {

using IntGetter = int32_t();
using CopyGetter = char*();
using InPlaceGetter = const char*();
using EditionGetter = char*(int32_t);
using FreeText = void(char*);

class LibraryStore final : public SessionStore {
public:
    QString WebAddress() override { return Copied(webAddress_); }
    int32_t WebPort() override { return Number(webPort_); }
    QString SessionContext() override { return Copied(context_); }
    QString UniqueUserId() override {
        Bind();
        return userId_ != nullptr ? QString::fromLatin1(userId_()) : QString();
    }
    int32_t PriceQueryFlag() override { return Number(priceFlag_); }
    int32_t QueryType() override { return Number(queryType_); }
    int32_t PollTime() override { return Number(pollTime_); }
    QString EditionText(int32_t n) override {
        Bind();
        return edition_ != nullptr ? Owned(edition_(n)) : QStringLiteral(" ");
    }
    bool MFEnabled() override { return Number(mfEnabled_) == 1; }

private:
    void Bind() {
        if (bound_) {
            return;
        }
        bound_ = true;
        const uint32_t store = platform::LoadLibrary("SettingStore.dll");
        if (store == 0) {
            return;
        }
        webAddress_ = platform::BindProc<CopyGetter>(store, "GetWebIPAdress");
        webPort_ = platform::BindProc<IntGetter>(store, "GetWebIPPort");
        context_ = platform::BindProc<CopyGetter>(store, "GetSessionContext");
        userId_ = platform::BindProc<InPlaceGetter>(store, "GetUniqueUserID");
        priceFlag_ = platform::BindProc<IntGetter>(store, "GetPriceQryFlag_vb");
        queryType_ = platform::BindProc<IntGetter>(store, "GetQuerytype_vb");
        pollTime_ = platform::BindProc<IntGetter>(store, "GetPollTime");
        edition_ = platform::BindProc<EditionGetter>(store, "Getstringsdata");
        mfEnabled_ = platform::BindProc<IntGetter>(store, "GetMFEnabled");
        free_ = platform::BindProc<FreeText>(store, "FreeSettingText");
    }
    int32_t Number(IntGetter*& getter) {
        Bind();
        return getter != nullptr ? getter() : 0;
    }
    QString Copied(CopyGetter*& getter) {
        Bind();
        return getter != nullptr ? Owned(getter()) : QString();
    }
    QString Owned(char* text) {
        const QString value = text != nullptr ? QString::fromLatin1(text) : QString();
        if (text != nullptr && free_ != nullptr) {
            free_(text);
        }
        return value;
    }

    bool bound_ = false;
    CopyGetter* webAddress_ = nullptr;
    IntGetter* webPort_ = nullptr;
    CopyGetter* context_ = nullptr;
    InPlaceGetter* userId_ = nullptr;
    IntGetter* priceFlag_ = nullptr;
    IntGetter* queryType_ = nullptr;
    IntGetter* pollTime_ = nullptr;
    EditionGetter* edition_ = nullptr;
    IntGetter* mfEnabled_ = nullptr;
    FreeText* free_ = nullptr;
};

SessionStore*& Installed() {
    static SessionStore* store = nullptr;
    return store;
}

}  // namespace

SessionStore& Store() {
    static LibraryStore library;
    SessionStore* store = Installed();
    return store != nullptr ? *store : library;
}

SessionStore* InstallStore(SessionStore* store) {
    SessionStore* previous = Installed();
    Installed() = store;
    return previous;
}

QString WholeEditionText(int32_t n) {
    const QString text = Store().EditionText(n);
    if (!text.isEmpty() && text.back().unicode() >= 0x20) {
        return text.size() < 2 ? QString() : text;
    }
    return mdlGenericCodes::RemoveLastChar(text);
}

}  // namespace web
