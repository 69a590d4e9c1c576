#pragma once
// A copy of the registry file that only this process reads and writes, for a test that sets a
// value the tests running beside it must not see (a one-second query timeout, say): every test
// process shares the test root's registry file. The shared file is used again afterwards.

#include <filesystem>

namespace pelk::testing {

class PrivateRegistry {
public:
    PrivateRegistry();
    ~PrivateRegistry();
    PrivateRegistry(const PrivateRegistry&) = delete;
    PrivateRegistry& operator=(const PrivateRegistry&) = delete;

private:
    std::filesystem::path file_;
};

}  // namespace pelk::testing
