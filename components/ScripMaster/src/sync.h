#pragma once
// The lock object of the collections and its guard. The lock is re-entrant: a thread inside a
// locked collection operation may call another one.

#include <mutex>

namespace scripmaster {

class SyncObject {
public:
    void Lock() { mutex_.lock(); }
    int Unlock() {
        mutex_.unlock();
        return 0;
    }

private:
    std::recursive_mutex mutex_;
};

// Takes the lock for its scope, also when an exception leaves it.
class ScopedLock {
public:
    explicit ScopedLock(SyncObject* sync) : sync_(sync) { sync_->Lock(); }
    ~ScopedLock() { sync_->Unlock(); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    SyncObject* sync_;
};

}  // namespace scripmaster
