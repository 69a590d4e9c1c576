#pragma once
// Answers for a run that has nobody to answer (drawing windows alone): a box is written to the
// error stream and takes its default button, a dialog is cancelled and a modal window is only
// shown.

#include "core/prompt/Prompt.h"

namespace prompt {

class UnattendedPrompt final : public IPrompt {
public:
    VbMsgBoxResult message(const QString& text, const QString& title, Icon, Buttons buttons,
                           int defaultButton) override;
    std::optional<QString> input(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> saveFile(const FileRequest&) override { return std::nullopt; }
    std::optional<QString> openFile(const FileRequest&) override { return std::nullopt; }
    std::optional<QColor> pickColour(const QColor&) override { return std::nullopt; }
    std::optional<QFont> pickFont(const QFont&) override { return std::nullopt; }
    std::optional<QString> pickFolder(const QString&, const QString&) override {
        return std::nullopt;
    }
    void showModal(forms::FormBase& form) override;
    bool printerAvailable() override { return false; }
};

}  // namespace prompt
