#pragma once
// The prompt service for tests: answers come from queues per kind of call, every call is
// recorded (text, title, icon, buttons), and a call nobody scripted fails the test. Installs
// itself while it lives. For re-entrancy tests a box can keep the nested event loop running
// until a condition holds before it answers.

#include <QStringList>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "core/prompt/Prompt.h"

namespace uitest {

class ScriptedPrompt : public prompt::IPrompt {
public:
    enum class Kind { Message, Input, SaveFile, OpenFile, Colour, Font, Folder, Modal, StockInput };
    struct Call {
        Kind kind;
        QString text;
        QString title;
        prompt::Icon icon = prompt::Icon::None;
        prompt::Buttons buttons = prompt::Buttons::OK;
        int defaultButton = 1;
        QString formName;
    };

    ScriptedPrompt();
    ~ScriptedPrompt() override;
    ScriptedPrompt(const ScriptedPrompt&) = delete;
    ScriptedPrompt& operator=(const ScriptedPrompt&) = delete;

    // Answers of boxes with a choice; OK-only boxes take none.
    void answerMessage(prompt::VbMsgBoxResult answer) { messages_.push_back(answer); }
    void answerInput(std::optional<QString> answer) { inputs_.push_back(std::move(answer)); }
    void answerSaveFile(std::optional<QString> path) { saves_.push_back(std::move(path)); }
    void answerOpenFile(std::optional<QString> path) { opens_.push_back(std::move(path)); }
    void answerColour(std::optional<QColor> colour) { colours_.push_back(colour); }
    void answerFont(std::optional<QFont> font) { fonts_.push_back(std::move(font)); }
    void answerFolder(std::optional<QString> folder) { folders_.push_back(std::move(folder)); }
    // What the user does in the next modal form (it must hide the form to end it).
    void onModal(std::function<void(forms::FormBase&)> action) {
        modals_.push_back(std::move(action));
    }
    void setPrinterAvailable(bool available) { printer_ = available; }
    // The next message box runs the event loop until `until` holds (at most maxMs).
    void holdNextMessage(std::function<bool()> until, int maxMs = 2000) {
        hold_ = std::move(until);
        holdMs_ = maxMs;
    }

    const std::vector<Call>& calls() const { return calls_; }
    QStringList messageTexts() const;

    prompt::VbMsgBoxResult message(const QString& text, const QString& title, prompt::Icon icon,
                                   prompt::Buttons buttons, int defaultButton) override;
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& defaultText) override;
    // Answered from the same queue as input.
    std::optional<QString> stockInput(const QString& prompt, const QString& title,
                                      const QString& defaultText) override;
    std::optional<QString> saveFile(const prompt::FileRequest& request) override;
    std::optional<QString> openFile(const prompt::FileRequest& request) override;
    std::optional<QColor> pickColour(const QColor& initial) override;
    std::optional<QFont> pickFont(const QFont& initial) override;
    std::optional<QString> pickFolder(const QString& title, const QString& initialDir) override;
    void showModal(forms::FormBase& form) override;
    bool printerAvailable() override { return printer_; }

private:
    template <typename T>
    T next(std::deque<T>& queue, Kind kind, const QString& what);

    prompt::IPrompt* previous_ = nullptr;
    std::vector<Call> calls_;
    std::deque<prompt::VbMsgBoxResult> messages_;
    std::deque<std::optional<QString>> inputs_;
    std::deque<std::optional<QString>> saves_;
    std::deque<std::optional<QString>> opens_;
    std::deque<std::optional<QColor>> colours_;
    std::deque<std::optional<QFont>> fonts_;
    std::deque<std::optional<QString>> folders_;
    std::deque<std::function<void(forms::FormBase&)>> modals_;
    std::function<bool()> hold_;
    int holdMs_ = 0;
    bool printer_ = false;
};

}  // namespace uitest
