// What the instrument window tests share: the generator's masters, read once for a suite with
// the names the servers give the NSE segments, and the details requests the windows send.

#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <utility>
#include <vector>

#include "Fixtures.h"
#include "core/forms/FormRegistry.h"
#include "core/refdata/MarketDisplayNames.h"
#include "pelk/platform/library.h"
#include "pelk/records/framework.h"
#include "pelk/records/info_request.h"
#include "shell/modules/mdlMain.h"
#include "shell/modules/mdlMainCodes.h"

namespace instrumentstest {

class MastersSuite : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        settings_ = new refdatatest::FakeSettings;
        settings_->EnableAll();
        refdatatest::SetDisplayNames();
        refdata::DisplayNameSet& names = refdata::MarketDisplayNames();
        // The boxes list "NSE" alone for the three segments.
        names.NseEquity = QStringLiteral("NSE");
        names.NseFo = QStringLiteral("NFO");
        names.NseCurrency = QStringLiteral("CDS");
        mdlMain::InitEnum();
        dir_ = new QTemporaryDir;
        generated_ =
            new refdatatest::Generated(refdatatest::LoadGenerated(dir_->path().toStdString()));
    }
    static void TearDownTestSuite() {
        forms::FormRegistry::DestroyAll();
        delete generated_;
        delete dir_;
        delete settings_;
    }

protected:
    static inline refdatatest::FakeSettings* settings_ = nullptr;
    static inline QTemporaryDir* dir_ = nullptr;
    static inline refdatatest::Generated* generated_ = nullptr;
};

// The instrument details requests ("INSINFREQ") as the bus carried them, since the last clear.
struct SentRequest {
    pelk::records::InstrumentInfoRequestRec record{};
    QString symbol;
};
inline std::vector<SentRequest>& Sent() {
    static std::vector<SentRequest> sent;
    return sent;
}
inline int32_t RecordRequest(const char16_t*, const char16_t*, void* data, intptr_t length) {
    if (length == sizeof(pelk::records::InstrumentInfoRequestRec)) {
        SentRequest s;
        s.record = *static_cast<const pelk::records::InstrumentInfoRequestRec*>(data);
        s.symbol = QString::fromUtf16(s.record.Symbol);
        Sent().push_back(s);
    }
    return 0;
}
// Subscribes the recorder on the bus, once for the program.
inline void RecordRequests() {
    static bool done = false;
    if (std::exchange(done, true)) {
        return;
    }
    const uint32_t bus = platform::LoadLibrary("Dispatcher.dll");
    ASSERT_NE(bus, 0U);
    auto* subscribe = platform::BindProc<pelk::records::SubscribeTopicFn>(bus, "SubscribeTopic");
    int32_t id = 79;
    const char* topic = "INSINFREQ";
    ASSERT_EQ(subscribe(&id, &topic, &topic, &RecordRequest), 0);
}

}  // namespace instrumentstest
