// The start the broadcast road tests share: the master files of a small generated market where
// the master download reads them, pelksim serving them and its feed, and ScripMaster,
// FeedReceiver and LinkAdapter between the feed and the notification road. Each step asserts, so
// a test's SetUp wraps them in ASSERT_NO_FATAL_FAILURE and adds its own steps between them.

#pragma once

#include <gtest/gtest.h>

#include <QLocale>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "core/notification/ClientWindow.h"
#include "core/notification/NotifyPump.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/mdlLineReader.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "pelk/common/testing/bus_recorder.h"
#include "pelk/common/testing/setting_store.h"
#include "pelk/gen/masters.h"
#include "pelk/gen/session_date.h"
#include "pelk/platform/library.h"
#include "pelk/platform/registry.h"
#include "pelk/sim/broadcast_feed.h"
#include "pelk/testsupport/temp_root.h"
#include "shell/modules/mdlMain.h"
#include "shell/modules/mdlMainCodes.h"
#include "shell/notification/DispatchNotify.h"
#include "testsupport/QtTestEnvironment.h"

namespace e2e {

template <typename Fn, typename... Args>
auto Call(uint32_t lib, const char* name, Args... args) {
    auto* fn = platform::BindProc<Fn>(lib, name);
    EXPECT_NE(fn, nullptr) << name;
    return fn(args...);
}

class FeedRoad : public ::testing::Test {
protected:
    explicit FeedRoad(uint64_t seed) : seed_(seed) {}

    // The market's master files, written where the master download reads them.
    void WriteMasters() {
        date_ = pelk::gen::SessionDate(pelk::gen::Options{});
        universe_ = pelk::gen::BuildUniverse(seed_, pelk::gen::Size::Small, date_);
        data_ = root_.path().string() + "/data/";
        ASSERT_TRUE(pelk::gen::WriteMasterFiles(universe_, data_));
        platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\MASTERDOWNLOAD",
                                    "LOCALFILEPATH", data_);
        settings_.EnableAll();
    }
    // The windows' own reference data, from the equity and derivative files ScripMaster reads.
    void ReadScripFiles() const {
        const auto files = pelk::gen::MasterNames(date_);
        ASSERT_EQ(mdlLineReader::ScripFilesRead(QString::fromStdString(data_ + files.equity),
                                                QStringLiteral("EQ")),
                  0);
        mdlLineReader::ScripFilesRead(QString::fromStdString(data_ + files.fo),
                                      QStringLiteral("FO"));
    }
    // The setting store names the files, and pelksim serves them with its feed.
    void StartSimulator() {
        store_ = platform::LoadLibrary("SettingStore.dll");
        ASSERT_NE(store_, 0u);
        const auto names = pelk::gen::MasterNames(date_);
        Text("SetNSE_EQPathName", names.equity);
        Text("SetNSE_FNOPathName", names.fo);
        Text("SetIPO_PathName", names.ipo);
        Text("SetCurrncyPathName", names.currency);
        Text("SetCommodityPathName", names.commodity);
        Text("SetUniqueUserID", "USER01");
        platform::BindProc<int32_t(char)>(store_, "SetPriceQryFlag")('N');

        pelk::sim::Options o;
        o.seed = seed_;
        sim_ = std::make_unique<pelk::sim::Simulator>(o);
        ASSERT_TRUE(sim_->Start());
        const auto& p = sim_->ports();
        pelk::common::testing::PointLinkAt({}, {p.primary, p.backup, p.nonPersistent, p.broadcast});
    }
    static void InstallRoad() {
        notification::NotifyPump::Install();
        notification::CreateNotifyWindow();
        notification::InstallRoad();
        refdata::MarketDisplayNames().NseEquity = "NSE";
        mdlMain::InitEnum();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::India));
    }
    // As the start-up does: ScripMaster posts to the Client window, FeedReceiver feeds it.
    void StartScripMaster() {
        sm_ = platform::LoadLibrary("ScripMaster.dll");
        ASSERT_EQ(Call<int32_t()>(sm_, "InitialiseScripMaster"), 0);
        Call<int32_t(int32_t)>(sm_, "GetWindowHandle", mdlMainGenericCode::ClientHandle());
        ASSERT_EQ(
            Call<int32_t()>(platform::LoadLibrary("FeedReceiver.dll"), "InitialiseFeedReceiver"),
            0);
    }
    // The link connects, recording the topics named, and the feed is there once its broadcast
    // connection is.
    void StartLink(std::initializer_list<const char*> recorded) {
        link_ = platform::LoadLibrary("LinkAdapter.dll");
        ASSERT_EQ(Call<long()>(link_, "InitialiseCPHandler"), 0);
        for (const char* topic : recorded) {
            ASSERT_TRUE(bus_.Record(topic));
        }
        int32_t reconnect = 0;
        bus_.Publish("RECONN", &reconnect, sizeof reconnect);
        ASSERT_TRUE(uitest::WaitFor(
            [&] {
                return sim_->Command("state dump connections").find("broadcast") !=
                       std::string::npos;
            },
            5000));
        feed_ = pelk::sim::BroadcastFeedOf(*sim_);
        ASSERT_NE(feed_, nullptr);
    }
    void StopRoad() {
        Call<long()>(link_, "UnInitialiseCPHandler");
        std::vector<uint8_t> quit(4, 0);
        bus_.Publish("UIAPPQUIT", quit.data(), 4);
        sim_->Stop();
        notification::DestroyNotifyWindow();
        notification::NotifyPump::Uninstall();
        QLocale::setDefault(QLocale::c());
    }
    void Text(const char* setter, const std::string& value) const {
        platform::BindProc<int32_t(const char*)>(store_, setter)(value.c_str());
    }

    const uint64_t seed_;
    int32_t date_ = 0;
    std::string data_;
    pelk::testing::TempRoot root_;
    refdatatest::FakeSettings settings_;
    pelk::gen::Universe universe_;
    std::unique_ptr<pelk::sim::Simulator> sim_;
    std::shared_ptr<pelk::sim::BroadcastFeed> feed_;
    pelk::common::testing::BusRecorder bus_;
    uint32_t store_ = 0, sm_ = 0, link_ = 0;
};

}  // namespace e2e
