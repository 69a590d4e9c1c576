#pragma once
// A family's engine per simulator: built at the first request or the first Of() call, and found
// again by the simulator it belongs to.
//
//   FamilySlots<Engine>& slots = ...;               // one per family, for the process
//   auto slot = slots.Add(simulator, make);          // in Register<Family>Family
//   slot->Get()->OnRequest(request);                 // in the request handlers
//   auto engine = slots.Of(simulator);               // in <Family>Of, null when not registered

#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "pelk/sim/simulator.h"

namespace pelk::sim {

template <typename Engine>
class FamilySlots {
public:
    using Make = std::function<std::shared_ptr<Engine>(Simulator&)>;

    class Slot {
    public:
        Slot(Simulator& simulator, Make make) : simulator_(simulator), make_(std::move(make)) {}
        std::shared_ptr<Engine> Get() {
            const std::lock_guard lock(mutex_);
            if (!engine_) {
                engine_ = make_(simulator_);
            }
            return engine_;
        }

    private:
        Simulator& simulator_;
        Make make_;
        std::mutex mutex_;
        std::shared_ptr<Engine> engine_;
    };

    std::shared_ptr<Slot> Add(Simulator& simulator, Make make) {
        auto slot = std::make_shared<Slot>(simulator, std::move(make));
        const std::lock_guard lock(mutex_);
        slots_[&simulator] = slot;
        return slot;
    }
    std::shared_ptr<Engine> Of(const Simulator& simulator) {
        std::shared_ptr<Slot> slot;
        {
            const std::lock_guard lock(mutex_);
            const auto it = slots_.find(&simulator);
            if (it != slots_.end()) {
                slot = it->second.lock();
            }
        }
        return slot ? slot->Get() : nullptr;
    }

private:
    std::mutex mutex_;
    std::map<const Simulator*, std::weak_ptr<Slot>> slots_;
};

}  // namespace pelk::sim
