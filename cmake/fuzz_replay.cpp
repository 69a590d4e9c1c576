// Replays every file of a fuzz corpus through LLVMFuzzerTestOneInput, so that GCC builds run
// the corpus as an ordinary test. With --replays N each file is delivered N times in a row: a
// target that keeps its components loaded between inputs may fail only on a repeat.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    int first = 1;
    long replays = 1;
    if (argc > 2 && std::strcmp(argv[1], "--replays") == 0) {
        replays = std::strtol(argv[2], nullptr, 10);
        first = 3;
    }
    if (argc <= first || replays < 1) {
        std::fprintf(stderr, "usage: %s [--replays N] corpus-folder-or-file...\n", argv[0]);
        return 2;
    }
    size_t count = 0;
    auto run = [&count, replays](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        for (long i = 0; i < replays; ++i) {
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        }
        ++count;
    };
    for (int i = first; i < argc; ++i) {
        const std::filesystem::path p(argv[i]);
        if (std::filesystem::is_directory(p)) {
            for (const auto& e : std::filesystem::recursive_directory_iterator(p)) {
                if (e.is_regular_file()) {
                    run(e.path());
                }
            }
        } else if (std::filesystem::is_regular_file(p)) {
            run(p);
        }
    }
    // An empty input is always worth a run.
    LLVMFuzzerTestOneInput(nullptr, 0);
    std::printf("%zu corpus inputs replayed, %ld time(s) each\n", count, replays);
    return 0;
}
