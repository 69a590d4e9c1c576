#pragma once
// The investor pages' fixture: the accounts' fixture with a session store of its own and the
// participant the addresses carry.

#include "AccountsFixture.h"
#include "shell/modules/SessionStore.h"

namespace accounts_test {

class Store : public web::SessionStore {
public:
    Store() { previous_ = web::InstallStore(this); }
    ~Store() override { web::InstallStore(previous_); }
    QString WebAddress() override { return QStringLiteral("bo.pelk.test"); }
    int32_t WebPort() override { return 8443; }
    QString SessionContext() override { return QStringLiteral("S3ss&on=1"); }
    QString UniqueUserId() override { return QStringLiteral("DLR 07"); }
    int32_t PriceQueryFlag() override { return 0; }
    int32_t QueryType() override { return 1; }
    QString EditionText(int32_t) override { return QStringLiteral(" "); }
    bool MFEnabled() override { return false; }

private:
    web::SessionStore* previous_ = nullptr;
};

class Pages : public AccountsTest {
protected:
    void SetUp() override {
        AccountsTest::SetUp();
        session::Session().Logon.ParticipantId = QStringLiteral("PART#9");
    }
    Store store_;
};

}  // namespace accounts_test
