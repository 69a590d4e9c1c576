// A window subscribes the kinds of row its registration names, under the identifier it takes
// them on, by the time it has loaded; the statements' kinds the start-up subscribes for the
// session. A row a window names and nobody subscribes would never come.

#include <gtest/gtest.h>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "RoadFixture.h"
#include "accounts/frmCashStatement.h"
#include "accounts/frmStockStatement.h"
#include "core/forms/FormRegistry.h"
#include "market/frmGraph.h"
#include "market/frmPriceGraph.h"
#include "positions/frmEQTradePos.h"
#include "shell/modules/WindowFacts.h"
#include "testsupport/ScriptedPrompt.h"

namespace {

std::string ClassName(std::type_index type) {
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 ? name.get() : type.name();
}

using RowSubscriptions = roadtest::RoadTest;

// The windows that subscribe otherwise than on their load under the Client window.
struct Otherwise {
    std::type_index window;
    bool byStartUp = false;   // the start-up subscribes its kinds for the session
    bool onNoWindow = false;  // its kinds come under identifier 0
    std::function<void(forms::FormBase&)> moment;  // when it subscribes, after its load
};

const Otherwise* OtherwiseOf(std::type_index window) {
    static const std::vector<Otherwise> otherwise = {
        {typeid(frmCashStatement), true, false, {}},
        {typeid(frmStockStatement), true, false, {}},
        {typeid(frmGraph), false, true, {}},
        {typeid(frmPriceGraph), false, true, {}},
        {typeid(frmEQTradePos), false, false,
         [](forms::FormBase& w) { dynamic_cast<frmEQTradePos&>(w).TrdInit(); }},
    };
    for (const Otherwise& o : otherwise) {
        if (o.window == window) {
            return &o;
        }
    }
    return nullptr;
}

TEST_F(RowSubscriptions, EveryKindAWindowNamesIsSubscribedWhenTheWindowSubscribes) {
    namespace subs = notification::MainSubscriptions;
    uitest::ScriptedPrompt prompt;
    ASSERT_FALSE(modules::AllRowTopics().empty());
    const QStringList session =
        subs::kMainWindowTopics + subs::kStartupTopics + subs::kSessionTopics;
    for (const modules::WindowRowTopics& w : modules::AllRowTopics()) {
        SCOPED_TRACE(ClassName(w.window));
        const Otherwise* otherwise = OtherwiseOf(w.window);
        if (otherwise != nullptr && otherwise->byStartUp) {
            for (const QString& topic : w.topics) {
                EXPECT_TRUE(session.contains(topic)) << topic.toStdString();
            }
            continue;
        }
        forms::FormBase* window = forms::FormRegistry::GetByName(w.form);
        ASSERT_NE(window, nullptr) << w.form.toStdString();
        window->ensureLoaded();
        if (otherwise != nullptr && otherwise->moment) {
            otherwise->moment(*window);
        }
        const int32_t id = otherwise != nullptr && otherwise->onNoWindow ? 0 : client_;
        for (const QString& topic : w.topics) {
            EXPECT_TRUE(subs::Subscribed(id, topic)) << topic.toStdString();
        }
    }
    forms::FormRegistry::DestroyAll();
}

// A road's row that carries one topic names it in the registration, which is then the window's
// whole list of topics, in the order the window subscribes them.
TEST_F(RowSubscriptions, ARoadsRowNamesItsTopicSoTheRegistrationIsTheWholeList) {
    const std::vector<std::pair<const char*, QStringList>> windows = {
        {"frmIPOOrderBook", {"UIABCRYRP", "UIQURYEND", "UIRESPCODE"}},
        {"frmMFOrderDetail", {"UIPODETQRYRP", "UIORDDETLEG", "ONLINEBRSP", "UIPODETBQRYRP"}},
        {"frmMFDP", {"STKMFRSP", "UIQURYEND"}},
        {"frmMFOrderBook", {"UIPOQRYRP", "UIQURYEND"}},
        {"frmFundOrders",
         {"UIDTLQRYRP", "UIMFINVDTLRP", "UIDTLQRYBNRP", "UIDTLQRYDPRP", "UINONMINIP",
          "UITXNHOLQRYP"}},
        {"frmMFSysOrderBook", {"UIMFSYSORBRES", "UIQURYEND"}},
        {"frmMarginStatement", {"UIQURYEND", "UIMARVIEWP", "UIMARLIMITS"}},
        {"frmConversionLookup", {"UICTDQRYP", "UIQURYEND"}},
        {"frmExerciseRequest", {"UIEXORDQRYRP", "UIEXTRDQRYRP", "UIQURYEND"}},
        {"frmEqOrderPosition", {"UIEQMARPOSQRY", "UINOREC"}},
        {"frmFNOTradePosition", {"UIFOMARPOSQRY"}},
        {"frmCashTransfer", {"UICASHQRYP", "UIQURYEND"}},
        {"frmOrderTrail", {"UIORDHIS", "UIQURYEND"}},
        {"frmMktNews", {"UINEWSQRYP", "UIQURYEND"}},
        {"frmMostActive", {"UITOPGLP", "UITOPQVALP", "UIQURYEND"}},
    };
    for (const auto& [form, topics] : windows) {
        const auto& all = modules::AllRowTopics();
        const auto it =
            std::find_if(all.begin(), all.end(),
                         [name = QString::fromLatin1(form)](const modules::WindowRowTopics& w) {
                             return w.form == name;
                         });
        ASSERT_NE(it, all.end()) << form;
        EXPECT_EQ(it->topics, topics) << form;
    }
}

}  // namespace
