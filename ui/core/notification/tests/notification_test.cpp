/*
 * Checks the road from a NOTIFY message or a mailbox push on some thread to a handler on the GUI
 * thread. The fixture installs the pump, creates the client window and sets a dispatcher that
 * records each call and then runs the hook a test has put in onDispatch_. A test queues its work
 * first, mostly from a worker thread, and then turns the event loop until the handlers have run;
 * the test body itself is the GUI thread. Several tests rely on nothing being dispatched before
 * that turn.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/notification/ClientWindow.h"
#include "core/notification/Mailbox.h"
#include "core/notification/NotifyPump.h"
#include "core/prompt/Prompt.h"
#include "core/vb/ErrorHook.h"
#include "pelk/platform/library.h"
#include "pelk/platform/window.h"
#include "pelk/records/framework.h"
#include "testsupport/QtTestEnvironment.h"

namespace {

using notification::Mailbox;
using notification::NotifyPump;

// One call of the dispatcher, with the thread it ran on, so that a test can compare it with its
// own.
struct Call {
    uintptr_t code;
    intptr_t id;
    std::thread::id thread;
};

class NotificationTest : public ::testing::Test {
protected:
    void SetUp() override {
        NotifyPump::Install();
        client_ = notification::CreateNotifyWindow();
        NotifyPump::SetDispatcher([this](uintptr_t code, intptr_t id) {
            calls_.push_back({code, id, std::this_thread::get_id()});
            // The call is recorded before the hook runs, so it counts even when the hook throws.
            if (onDispatch_) {
                onDispatch_(code, id);
            }
        });
    }
    void TearDown() override {
        // The dispatcher holds the fixture's address, so it is emptied before the fixture goes.
        NotifyPump::SetDispatcher({});
        notification::DestroyNotifyWindow();
        NotifyPump::Uninstall();
    }
    int countOf(uintptr_t code) const {
        return static_cast<int>(std::count_if(calls_.begin(), calls_.end(),
                                              [code](const Call& c) { return c.code == code; }));
    }

    uint32_t client_ = 0;
    std::vector<Call> calls_;
    std::function<void(uintptr_t, intptr_t)> onDispatch_;
};

TEST_F(NotificationTest, NotifyFromAnyThreadRunsOnTheGuiThreadWithoutWaiting) {
    ASSERT_NE(client_, 0U);
    EXPECT_EQ(platform::FindWindow(nullptr, "client"), client_);
    const uint32_t notify = notification::NotifyMessage();

    // The GUI thread is held until the worker's sends have returned: a sender that waited for
    // the GUI thread would never get there.
    std::mutex mutex;
    std::condition_variable cv;
    bool sent = false;
    std::thread worker([&] {
        // The first number is the code, the second the id. Four messages make three dispatches:
        // (7, 42), (9992, 5) and (9992, 6), since two of them agree in both code and id.
        platform::SendMessage(client_, notify, 7, 42);
        platform::PostMessage(client_, notify, 9992, 5);
        platform::PostMessage(client_, notify, 9992, 5);  // merged with the one before
        platform::PostMessage(client_, notify, 9992, 6);
        const std::lock_guard lock(mutex);
        sent = true;
        cv.notify_one();
    });
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(5), [&] { return sent; }));
    }
    worker.join();
    // Waiting on the condition variable and joining turn no event loop, so nothing can have been
    // dispatched yet.
    EXPECT_TRUE(calls_.empty());
    ASSERT_TRUE(uitest::WaitFor([&] { return calls_.size() >= 3; }));
    // The wait above ends at the third call; these extra turns give a surplus fourth one time to
    // show before the exact counts are taken.
    uitest::ProcessEventsFor(20);
    EXPECT_EQ(countOf(7), 1);
    EXPECT_EQ(countOf(9992), 2);
    for (const Call& c : calls_) {
        EXPECT_EQ(c.thread, std::this_thread::get_id());
    }
    // A send from the GUI thread itself is a direct call.
    platform::SendMessage(client_, notify, 1001, 0);
    EXPECT_EQ(countOf(1001), 1);
}

// The handler has to run while message() is still waiting for an answer, for it is the handler
// that closes the box. If NOTIFY waited for the box to end, neither would ever finish.
TEST_F(NotificationTest, NotifyFromAWorkerIsHandledInsideAModalBox) {
    std::thread worker;
    bool insideBox = false;
    onDispatch_ = [&](uintptr_t code, intptr_t) {
        if (code != 100) {
            return;
        }
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        insideBox = box != nullptr;
        if (box != nullptr) {
            box->defaultButton()->click();
        }
    };
    // The timer fires only when an event loop runs, which here is the box's own, so the worker's
    // message goes out with the box already opening.
    QTimer::singleShot(0, [&] {
        worker = std::thread(
            [&] { platform::SendMessage(client_, notification::NotifyMessage(), 100, 0); });
    });
    // Default button 2 of OK and Cancel is Cancel, so the handler's click on the default button
    // comes back as vbCancel.
    const prompt::VbMsgBoxResult result = prompt::Prompt().message(
        "Logging on...", "Pelk", prompt::Icon::Information, prompt::Buttons::OKCancel, 2);
    worker.join();
    EXPECT_TRUE(insideBox);
    EXPECT_EQ(result, prompt::vbCancel);
}

// Every push asks for a dispatch of the box's code, and every third item (0, 3, up to 999) also
// sends NOTIFY for the same code. The doubled requests must neither lose, repeat nor reorder an
// item.
TEST_F(NotificationTest, MailboxItemsAreHandledOnceInOrderWithOrWithoutNotify) {
    Mailbox<int> box(0);
    std::vector<int> handled;
    onDispatch_ = [&](uintptr_t code, intptr_t) {
        if (code == 0) {
            box.drain(QStringLiteral("Row1"), [&](const int& item) {
                // The handler gets the very object that current() points to while the item is
                // being handled, not a copy.
                EXPECT_EQ(box.current(), &item);
                handled.push_back(item);
            });
        }
    };
    std::thread worker([&] {
        for (int i = 0; i < 1000; ++i) {
            box.push(i);
            if (i % 3 == 0) {
                platform::SendMessage(client_, notification::NotifyMessage(), 0, 0);
            }
        }
    });
    // No loop has turned so far, so all 1,000 items are in the box before the first drain.
    worker.join();
    ASSERT_TRUE(uitest::WaitFor([&] { return handled.size() >= 1000; }));
    // A late request may still cause a drain here; it must find the box empty and add nothing.
    uitest::ProcessEventsFor(20);
    ASSERT_EQ(handled.size(), 1000U);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(handled[static_cast<size_t>(i)], i);
    }
    EXPECT_FALSE(box.pending());
    EXPECT_EQ(box.current(), nullptr);
}

TEST_F(NotificationTest, AnErrorInOneItemIsReportedAndTheDrainGoesOn) {
    // The pushes below send no NOTIFY: the code given to the box is what gets it dispatched.
    Mailbox<int> box(1002);
    std::vector<int> handled;
    onDispatch_ = [&](uintptr_t code, intptr_t) {
        if (code == 1002) {
            box.drain(QStringLiteral("Trades"), [&](const int& item) {
                if (item == 2) {
                    throw std::runtime_error("bad row");
                }
                handled.push_back(item);
            });
        }
    };
    QStringList reports;
    // The reporter is shared by the program and this one writes to a local list, so the former one
    // goes back as soon as the items are handled.
    const err::ErrorReporter previous =
        err::SetErrorReporter([&](const QString& label, const err::ErrorInfo& info) {
            reports << label + QStringLiteral(" ") + info.description;
        });
    for (int i = 1; i <= 3; ++i) {
        box.push(i);
    }
    ASSERT_TRUE(uitest::WaitFor([&] { return handled.size() >= 2; }));
    err::SetErrorReporter(previous);
    EXPECT_EQ(handled, (std::vector<int>{1, 3}));
    // The label joins the dispatch's name with the name given to the drain, and the description is
    // the exception's text.
    EXPECT_EQ(reports, QStringList{"DispatchNotify.Trades bad row"});
}

// Item 2 arrives while item 1 is still being handled. The nested loop dispatches the code and so
// calls drain on the same box again, but that inner call must take nothing, or "begin 2" would
// come before "end 1".
TEST_F(NotificationTest, ANestedLoopInsideAHandlerDoesNotReenterItsRow) {
    Mailbox<int> box(0);
    QStringList order;
    onDispatch_ = [&](uintptr_t code, intptr_t) {
        if (code != 0) {
            return;
        }
        box.drain(QStringLiteral("Row1"), [&](const int& item) {
            order << QStringLiteral("begin %1").arg(item);
            if (item == 1) {
                // A modal box: the loop runs, the next item arrives and is dispatched, but
                // this row does not take it until the handler is done.
                std::thread([&] { box.push(2); }).join();
                uitest::ProcessEventsFor(30);
                // The inner drain must also leave the current item of the outer one as it was.
                EXPECT_EQ(*box.current(), 1);
            }
            order << QStringLiteral("end %1").arg(item);
        });
    };
    box.push(1);
    ASSERT_TRUE(uitest::WaitFor([&] { return order.size() >= 4; }));
    EXPECT_EQ(order, (QStringList{"begin 1", "end 1", "begin 2", "end 2"}));
}

TEST_F(NotificationTest, ADrainStopsAtItsBudgetAndGoesOnAtTheNextTurn) {
    Mailbox<int> box(1001);
    size_t handled = 0;
    onDispatch_ = [&](uintptr_t code, intptr_t) {
        if (code == 1001) {
            box.drain(QStringLiteral("Orders"), [&](const int&) { ++handled; });
        }
    };
    for (int i = 0; i < 12000; ++i) {
        box.push(i);
    }
    // Delivers what is posted to the pump without turning the loop, so the first drain can be
    // looked at alone.
    QCoreApplication::sendPostedEvents(NotifyPump::Instance(), 0);
    EXPECT_GT(handled, 0U);
    // An upper bound and not an equality, because 8 ms may run out before 5,000 items do. The
    // 12,000 items therefore need at least three drains.
    EXPECT_LE(handled, NotifyPump::Budget::kMaxItems);
    ASSERT_TRUE(uitest::WaitFor([&] { return handled == 12000; }));
}

TEST_F(NotificationTest, WorkAskedForTheDispatchEndRunsOnceAfterItsHandlers) {
    QStringList order;
    // Outside a dispatch the work is refused and dropped, so "outside" must never turn up in the
    // order below.
    EXPECT_FALSE(NotifyPump::AtDispatchEnd([&] { order << "outside"; }));
    onDispatch_ = [&](uintptr_t code, intptr_t) {
        order << QStringLiteral("handler %1").arg(code);
        if (code == 1) {
            EXPECT_TRUE(NotifyPump::AtDispatchEnd([&] { order << "end"; }));
            // The work asked for just before belongs to whichever dispatch ends first, here the
            // nested one: "handler 2" and then "end". What is asked for afterwards waits for the
            // outer dispatch and gives "end again".
            NotifyPump::Dispatch(2, 0);  // a nested dispatch ends first and runs it
            EXPECT_TRUE(NotifyPump::AtDispatchEnd([&] { order << "end again"; }));
        }
        if (code == 3) {
            throw std::runtime_error("handler fails");
        }
    };
    NotifyPump::Dispatch(1, 0);
    EXPECT_EQ(order, (QStringList{"handler 1", "handler 2", "end", "end again"}));
    order.clear();
    // A failing handler still gets its end work.
    onDispatch_ = [&, inner = onDispatch_](uintptr_t code, intptr_t id) {
        // This runs first and then calls inner, the former hook, which was copied before
        // onDispatch_ was overwritten. The end work is thus already asked for when code 3 throws.
        EXPECT_TRUE(NotifyPump::AtDispatchEnd([&] { order << "after failure"; }));
        inner(code, id);
    };
    QStringList reports;
    const err::ErrorReporter previous = err::SetErrorReporter(
        [&](const QString& label, const err::ErrorInfo&) { reports << label; });
    NotifyPump::Dispatch(3, 0);
    NotifyPump::Dispatch(4, 0);
    err::SetErrorReporter(previous);
    // Only code 3 throws, and it does so outside any drain, so the label carries no row name.
    EXPECT_EQ(reports, QStringList{"DispatchNotify"});
    EXPECT_EQ(order, (QStringList{"handler 3", "after failure", "handler 4", "after failure"}));
}

TEST_F(NotificationTest, WithoutTheClientWindowMailboxesStillDispatch) {
    // TearDown destroys the window once more, so DestroyNotifyWindow has to bear a second call.
    notification::DestroyNotifyWindow();
    EXPECT_EQ(platform::FindWindow(nullptr, "Client"), 0U);
    Mailbox<QString> box(0);
    QStringList handled;
    onDispatch_ = [&](uintptr_t, intptr_t) {
        box.drain(QStringLiteral("Row1"), [&](const QString& s) { handled << s; });
    };
    // With no window to send NOTIFY to, the push's own request to the pump is the only way to the
    // handler.
    std::thread([&] { box.push(QStringLiteral("UIORDADDRSP")); }).join();
    ASSERT_TRUE(uitest::WaitFor([&] { return !handled.isEmpty(); }));
    EXPECT_EQ(handled, QStringList{"UIORDADDRSP"});
}

// A "UI" topic subscribed under the Client window's handle: the bus calls back on the
// publisher's thread (the record is copied into a mailbox there) and sends NOTIFY, which the
// GUI thread handles while the publisher goes on.
Mailbox<QByteArray>* gBusBox = nullptr;

// The bus takes a plain function, which can carry no state, so the box is reached through the
// global. The bytes are copied because the record belongs to the publisher.
int32_t BusCallback(const char16_t*, const char16_t*, void* data, intptr_t length) {
    gBusBox->push(QByteArray(static_cast<const char*>(data), static_cast<qsizetype>(length)));
    return 0;
}

TEST_F(NotificationTest, AUiTopicOfTheBusReachesTheGuiThread) {
    const uint32_t bus = platform::LoadLibrary("Dispatcher.dll");
    ASSERT_NE(bus, 0U);
    auto* subscribe = platform::BindProc<pelk::records::SubscribeTopicFn>(bus, "SubscribeTopic");
    auto* send = platform::BindProc<pelk::records::SendMsgFn>(bus, "SendMsg");
    ASSERT_TRUE(subscribe && send);
    Mailbox<QByteArray> box(0);
    // Set before subscribing, since the callback uses the pointer unchecked.
    gBusBox = &box;
    QList<QByteArray> handled;
    std::vector<std::thread::id> threads;
    onDispatch_ = [&](uintptr_t, intptr_t) {
        box.drain(QStringLiteral("Row1"), [&](const QByteArray& r) {
            handled << r;
            threads.push_back(std::this_thread::get_id());
        });
    };
    int32_t id = static_cast<int32_t>(client_);
    const char* topic = "UITESTRP";
    const char* key = "K";
    ASSERT_EQ(subscribe(&id, &topic, &key, &BusCallback), 0);
    std::thread publisher([&] {
        int32_t publisherId = 0x1230;
        for (int i = 0; i < 50; ++i) {
            // A new record for each pass, gone when the pass ends; the mailbox must hold its own
            // copy by the time send returns.
            QByteArray record = QByteArray::number(i);
            int32_t length = static_cast<int32_t>(record.size());
            EXPECT_EQ(send(&publisherId, &topic, &key, record.data(), &length), 0);
        }
    });
    publisher.join();
    ASSERT_TRUE(uitest::WaitFor([&] { return handled.size() >= 50; }));
    EXPECT_EQ(handled.first(), QByteArray("0"));
    EXPECT_EQ(handled.last(), QByteArray("49"));
    for (const auto& t : threads) {
        EXPECT_EQ(t, std::this_thread::get_id());
    }
    auto* unsubscribe =
        platform::BindProc<pelk::records::UnSubscribeTopicFn>(bus, "UnSubscribeTopic");
    // The subscription ends before the pointer is cleared and the local box goes, so no callback
    // finds either missing.
    unsubscribe(&id, &topic, &key);
    gBusBox = nullptr;
}

}  // namespace
