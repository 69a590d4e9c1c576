// One broadcast block per input, through the decoder that FeedReceiver runs on GOTBCAST, with
// every trace level on so that the dumps and the formatted lines run too.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "decoder.h"
#include "pelk/records/broadcast.h"

namespace {

class NullServices final : public pelk::feedreceiver::FeedServices {
public:
    void Publish(const char*, const void* data, int32_t length) override {
        // Touch every byte, as a copying subscriber would.
        const auto* p = static_cast<const uint8_t*>(data);
        for (int32_t i = 0; i < length; ++i) {
            sum_ += p[i];
        }
    }
    bool Logs(int32_t) const override { return true; }
    void Log(int32_t, const char* text) override { sum_ += std::strlen(text); }
    std::string_view ParticipantId() const override { return "PELK"; }
    void NotifyClient() override {}

private:
    size_t sum_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static NullServices services;
    static pelk::feedreceiver::BlockDecoder decoder(services);
    decoder.Decode({data, size});
    return 0;
}
