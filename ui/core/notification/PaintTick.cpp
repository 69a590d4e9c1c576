#include "core/notification/PaintTick.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <utility>
#include <vector>

#include "core/vb/ErrorHook.h"

namespace notification {
namespace {

using Clock = std::chrono::steady_clock;

// GUI thread only.
struct Beat {
    std::vector<PaintTick::Client*> due;
    // The clients of the beat that runs now; a client that ends meanwhile leaves a null.
    std::vector<PaintTick::Client*> running;
    bool beating = false;
    uint64_t beats = 0;  // the number of the beat running, or of the last one
    QTimer* timer = nullptr;

    void schedule() {
        if (timer == nullptr) {
            timer = new QTimer(QCoreApplication::instance());
            timer->setSingleShot(true);
            timer->setTimerType(Qt::PreciseTimer);
            QObject::connect(timer, &QTimer::timeout, [] { PaintTick::BeatNow(); });
            // The application goes first: the timer with it.
            QObject::connect(timer, &QObject::destroyed, [this] { timer = nullptr; });
        }
        if (timer->isActive()) {
            return;
        }
        // The next whole multiple of the interval.
        const auto interval = PaintTick::kInterval.count();
        const auto now =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch())
                .count();
        timer->start(static_cast<int>(interval - now % interval));
    }
};

Beat& TheBeat() {
    static Beat beat;
    return beat;
}

}  // namespace

PaintTick::Client::Client(std::function<void()> work) : work_(std::move(work)) {}

PaintTick::Client::~Client() {
    cancel();
    Beat& b = TheBeat();
    std::replace(b.running.begin(), b.running.end(), this, static_cast<Client*>(nullptr));
}

void PaintTick::Client::request() {
    if (requested_) {
        return;
    }
    if (QCoreApplication::instance() == nullptr) {
        work_();
        return;
    }
    requested_ = true;
    Beat& b = TheBeat();
    if (b.beating && ranIn_ != b.beats) {
        b.running.push_back(this);  // after the work that asked
        return;
    }
    b.due.push_back(this);
    b.schedule();
}

void PaintTick::Client::cancel() {
    if (!requested_) {
        return;
    }
    requested_ = false;
    Beat& b = TheBeat();
    b.due.erase(std::remove(b.due.begin(), b.due.end(), this), b.due.end());
}

void PaintTick::BeatNow() {
    Beat& b = TheBeat();
    if (b.beating) {
        return;  // a beat's work asked for one: it is this one
    }
    if (b.timer != nullptr) {
        b.timer->stop();
    }
    // What is asked during the beat waits for the next one.
    b.beating = true;
    ++b.beats;
    b.running.swap(b.due);
    // By place: the work run may add to the list.
    for (size_t i = 0; i < b.running.size(); ++i) {
        Client* c = b.running[i];
        if (c == nullptr || !c->requested_) {
            continue;
        }
        c->requested_ = false;
        c->ranIn_ = b.beats;
        err::CatchAndReport(QStringLiteral("PaintTick"), c->work_);
    }
    b.running.clear();
    b.beating = false;
    if (!b.due.empty()) {
        b.schedule();
    }
}

uint64_t PaintTick::Running() {
    const Beat& b = TheBeat();
    return b.beating ? b.beats : 0;
}

int PaintTick::DueInMs() {
    const Beat& b = TheBeat();
    return b.timer != nullptr && b.timer->isActive() ? std::max(b.timer->remainingTime(), 0) : 0;
}

}  // namespace notification
