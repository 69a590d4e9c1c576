#pragma once
// The open windows of one depth kind by slot: a new window takes the first free slot, its Tag
// is the slot, a closed window frees it (handle 0), at most `capacity` are open. Also the
// kind's pause flag: while paused the windows keep draining their queues and hold only the
// newest record, drawn when the kind is live again.

#include <QPointer>

#include <cstdint>
#include <vector>

namespace depth {

template <typename Window>
class DepthSlots {
public:
    explicit DepthSlots(int capacity)
        : windows_(static_cast<size_t>(capacity)), handles_(static_cast<size_t>(capacity), 0) {}

    int capacity() const { return static_cast<int>(handles_.size()); }
    // -1 when every slot is taken.
    int FreeSlot() const {
        for (size_t i = 0; i < handles_.size(); ++i) {
            if (handles_[i] == 0) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    void Take(int slot, Window* window, int32_t handle) {
        windows_[static_cast<size_t>(slot)] = window;
        handles_[static_cast<size_t>(slot)] = handle;
    }
    void Free(int slot) {
        if (slot >= 0 && slot < capacity()) {
            windows_[static_cast<size_t>(slot)] = nullptr;
            handles_[static_cast<size_t>(slot)] = 0;
        }
    }
    int Count() const {
        int n = 0;
        for (const int32_t h : handles_) {
            n += h != 0 ? 1 : 0;
        }
        return n;
    }
    Window* At(int slot) const {
        return slot >= 0 && slot < capacity() ? windows_[static_cast<size_t>(slot)].data()
                                              : nullptr;
    }
    int32_t HandleAt(int slot) const {
        return slot >= 0 && slot < capacity() ? handles_[static_cast<size_t>(slot)] : 0;
    }
    int SlotOf(int32_t handle) const {
        for (size_t i = 0; handle != 0 && i < handles_.size(); ++i) {
            if (handles_[i] == handle) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    Window* ByHandle(int32_t handle) const { return At(SlotOf(handle)); }
    template <typename Fn>
    void ForEach(Fn&& fn) const {
        for (size_t i = 0; i < windows_.size(); ++i) {
            if (handles_[i] != 0 && !windows_[i].isNull()) {
                fn(*windows_[i]);
            }
        }
    }

    bool live = true;

private:
    std::vector<QPointer<Window>> windows_;
    std::vector<int32_t> handles_;
};

}  // namespace depth
