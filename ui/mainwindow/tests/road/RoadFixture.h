#pragma once
// The road under test: the pump, the Client window and the dispatcher installed, the real bus,
// recording consumers by name, and the log lines of the program and of the platform.

#include <gtest/gtest.h>

#include <QObject>
#include <QStringList>

#include <functional>
#include <map>
#include <mutex>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include "core/notification/ClientWindow.h"
#include "core/notification/NotifyPump.h"
#include "core/notification/PriceRoad.h"
#include "core/session/SessionState.h"
#include "pelk/platform/bstr.h"
#include "pelk/platform/library.h"
#include "pelk/platform/log.h"
#include "pelk/records/framework.h"
#include "shell/modules/tests/ModuleFakes.h"
#include "shell/notification/DispatchNotify.h"
#include "shell/notification/FundRows.h"
#include "shell/notification/IpoRows.h"
#include "shell/notification/Items.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/ReplyRoutes.h"
#include "shell/notification/mdlCallBack.h"
#include "testsupport/QtTestEnvironment.h"

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace roadtest {

namespace rec = pelk::records;

// A string of a record, owned by the test for the length of the publication.
class Texts {
public:
    ~Texts() {
        for (char16_t* t : owned_) {
            platform::SysFreeString(t);
        }
    }
    char16_t* operator()(const QString& text) {
        owned_.push_back(platform::SysAllocString(reinterpret_cast<const char16_t*>(text.utf16())));
        return owned_.back();
    }

private:
    std::vector<char16_t*> owned_;
};

class RoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        notification::NotifyPump::Install();
        client_ = static_cast<int32_t>(notification::CreateNotifyWindow());
        notification::InstallRoad();
        platform::SetLogSink([this](platform::LogLevel level, std::string_view text) {
            const std::lock_guard lock(logMutex_);
            platformLog_.push_back({level, std::string(text)});
        });
        bus_ = platform::LoadLibrary("Dispatcher.dll");
        send_ = platform::BindProc<rec::SendMsgFn>(bus_, "SendMsg");
        session::Flags() = {};
        notification::ResetReplyRoutes();
    }
    void TearDown() override {
        uitest::ProcessEventsFor(5);
        // The next test's Client window subscribes afresh.
        auto* unsubscribe = platform::BindProc<rec::UnSubscribeTopicFn>(bus_, "UnSubscribeTopic");
        for (const QString& topic : notification::CallbackTopics()) {
            const QByteArray name = topic.toLatin1();
            const char* t = name.constData();
            unsubscribe(&client_, &t, &t);
        }
        notification::MainSubscriptions::ForgetForTests();
        for (const auto& [name, connection] : rows_) {
            QObject::disconnect(connection);
        }
        for (auto& [window, handler] : priceHandlers_) {
            notification::OnPricesReady(window, std::move(handler));
        }
        platform::SetLogSink({});
        notification::NotifyPump::SetDispatcher({});
        notification::DestroyNotifyWindow();
        notification::NotifyPump::Uninstall();
    }

    // A recorder on a typed row of the road in place of its window: records `name`, and what
    // `read` gives from the row.
    template <typename Road, typename... Args>
    void RecordRow(Road& road, void (Road::*signal)(Args...), const QString& name,
                   std::type_identity_t<std::function<QString(Args...)>> read = {}) {
        OnRow(road, signal, name, [this, name, read](Args... args) {
            calls_ << (read ? name + "=" + read(args...) : name);
        });
    }
    // The same in place of the row's handlers (a log-off's would end the session), as a
    // recording consumer took the place of the one under its name; they stay off afterwards.
    template <typename Road, typename... Args>
    void RecordRowInstead(Road& road, void (Road::*signal)(Args...), const QString& name,
                          std::type_identity_t<std::function<QString(Args...)>> read = {}) {
        QObject::disconnect(&road, signal, nullptr, nullptr);
        RecordRow(road, signal, name, std::move(read));
    }
    // The same for a row handed to one window by its id: "name#id".
    template <typename Road, typename Item>
    void RecordRowWithId(Road& road, void (Road::*signal)(intptr_t, Item), const QString& name) {
        OnRow(road, signal, name,
              [this, name](intptr_t id, Item) { calls_ << name + "#" + QString::number(id); });
    }
    // Runs `handle` for each row of the signal; a second handler of the same name replaces it.
    template <typename Road, typename... Args>
    void OnRow(Road& road, void (Road::*signal)(Args...), const QString& name,
               std::type_identity_t<std::function<void(Args...)>> handle) {
        QObject::disconnect(rows_[name]);
        rows_[name] = QObject::connect(&road, signal, &road, std::move(handle));
    }

    // The same for a kind of row of the road (notification::rows).
    template <typename Item>
    void RecordRow(notification::RowSignal<Item>& kind, const QString& name,
                   std::type_identity_t<std::function<QString(const Item&)>> read = {}) {
        OnRow(kind, name, [this, name, read](const Item& row) {
            calls_ << (read ? name + "=" + read(row) : name);
        });
    }
    template <typename Item>
    void RecordRowInstead(notification::RowSignal<Item>& kind, const QString& name,
                          std::type_identity_t<std::function<QString(const Item&)>> read = {}) {
        QObject::disconnect(&kind, &notification::RowSignalBase::delivered, nullptr, nullptr);
        RecordRow(kind, name, std::move(read));
    }
    template <typename Item>
    void OnRow(notification::RowSignal<Item>& kind, const QString& name,
               std::type_identity_t<std::function<void(const Item&)>> handle) {
        QObject::disconnect(rows_[name]);
        rows_[name] = kind.connect(&kind, std::move(handle));
    }

    // Recorders in place of every market window's price handler: "Watch#11" for a notice to the
    // watch with identifier 11. The windows' handlers come back at the end of the test.
    void RecordPrices() {
        static const char* const kNames[] = {
            "Watch",    "IpoWatch",    "Depth",  "QuickWatch",    "OptionChain",    "BoardDepth",
            "IpoDepth", "SpreadDepth", "Ticker", "RollingTicker", "CustomiseTicker"};
        for (int i = 0; i < static_cast<int>(notification::PriceWindow::Count); ++i) {
            const auto window = static_cast<notification::PriceWindow>(i);
            const QString name = QString::fromLatin1(kNames[i]);
            priceHandlers_.emplace_back(
                window, notification::OnPricesReady(window, [this, name](intptr_t id) {
                    calls_ << name + "#" + QString::number(id);
                }));
        }
    }

    // Publishes a record on the bus from this thread (the road's callback of the topic is
    // subscribed under the Client window once per process).
    template <typename Rec>
    int32_t Publish(const char* topic, Rec& record, int32_t length = sizeof(Rec)) {
        notification::MainSubscriptions::Subscribe(client_, QString::fromLatin1(topic));
        int32_t id = 0x7001;
        const char* t = topic;
        return send_(&id, &t, &t, &record, &length);
    }
    // Lets the pump run what the publications asked for.
    void Settle(int ms = 20) { uitest::ProcessEventsFor(ms); }

    int ErrLines(const std::string& containing) {
        const std::lock_guard lock(logMutex_);
        int n = 0;
        for (const auto& [level, text] : platformLog_) {
            n += level == platform::LogLevel::Err && text.find(containing) != std::string::npos;
        }
        return n;
    }

    int32_t client_ = 0;
    uint32_t bus_ = 0;
    rec::SendMsgFn* send_ = nullptr;
    QStringList calls_;
    std::map<QString, QMetaObject::Connection> rows_;
    std::vector<std::pair<notification::PriceWindow, notification::PriceHandler>> priceHandlers_;
    fakes::Settings settings_;
    std::mutex logMutex_;
    std::vector<std::pair<platform::LogLevel, std::string>> platformLog_;
};

inline notification::Slots& Road() {
    return notification::Road();
}

}  // namespace roadtest
