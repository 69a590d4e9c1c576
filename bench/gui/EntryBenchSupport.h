#pragma once
// What the order-entry benchmarks share: a bus that takes every request at once and counts it,
// and message boxes answered Yes at once and counted (a press that asks is not a measured one).

#include <cstdio>
#include <optional>

#include "core/prompt/Prompt.h"
#include "core/refdata/tests/Fixtures.h"
#include "entry/EntryServices.h"

namespace benchentry {

class QuietServices final : public entry::EntryServices {
public:
    int32_t Send(int32_t, const char*, const void*, int32_t) override {
        ++sent;
        return 0;
    }
    int32_t SessionDate() override { return refdatatest::kSessionDate; }
    bool FnoProductEnabled() override { return true; }
    int32_t OpenPrice(const QString&) override { return 0; }
    bool Preview(const entry::PreviewFields&) override { return true; }
    void Log(const QString&) override {}
    void Message(const QString&) override {}
    int64_t sent = 0;
};

// Boxes are answered at once and counted: a press that asks anything is not a measured press.
class CountingPrompt final : public prompt::IPrompt {
public:
    CountingPrompt() : previous_(prompt::InstallPrompt(this)) {}
    ~CountingPrompt() override { prompt::InstallPrompt(previous_); }
    CountingPrompt(const CountingPrompt&) = delete;
    CountingPrompt& operator=(const CountingPrompt&) = delete;
    prompt::VbMsgBoxResult message(const QString& text, const QString&, prompt::Icon,
                                   prompt::Buttons, int) override {
        if (boxes++ == 0) {
            std::fprintf(stderr, "entry window asked: %s\n", qPrintable(text));
        }
        return prompt::vbYes;
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> saveFile(const prompt::FileRequest&) override { return std::nullopt; }
    std::optional<QString> openFile(const prompt::FileRequest&) override { return std::nullopt; }
    std::optional<QColor> pickColour(const QColor&) override { return std::nullopt; }
    std::optional<QFont> pickFont(const QFont&) override { return std::nullopt; }
    std::optional<QString> pickFolder(const QString&, const QString&) override {
        return std::nullopt;
    }
    void showModal(forms::FormBase&) override {}
    bool printerAvailable() override { return false; }
    int boxes = 0;

private:
    prompt::IPrompt* previous_;
};

}  // namespace benchentry
