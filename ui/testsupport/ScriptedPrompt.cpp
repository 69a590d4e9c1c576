/*
 * Answers the program's prompts from scripted queues, so code that would stop for a user runs on
 * unattended. A test fills the queues first; the code under test then reaches the overrides
 * through the installed prompt service. An override records its call before it looks for an
 * answer, so an unscripted call is still in the record. Message boxes can first run a nested wait,
 * and modal forms run for real with a scripted action inside their loop.
 */
#include "testsupport/ScriptedPrompt.h"

#include <memory>

#include <QTimer>

#include <gtest/gtest.h>

#include "core/forms/FormBase.h"
#include "testsupport/QtTestEnvironment.h"

namespace uitest {

ScriptedPrompt::ScriptedPrompt() {
    previous_ = prompt::InstallPrompt(this);
}

// Puts back whatever was installed before, so nested instances must end in the reverse order of
// their creation.
ScriptedPrompt::~ScriptedPrompt() {
    prompt::InstallPrompt(previous_);
}

QStringList ScriptedPrompt::messageTexts() const {
    QStringList texts;
    for (const Call& c : calls_) {
        if (c.kind == Kind::Message) {
            texts << c.text;
        }
    }
    return texts;
}

// Takes the oldest answer of a queue. An empty queue fails the test but does not stop it: the
// caller gets T{}, which is an empty optional, or for a modal form an empty action. The kind is
// printed as its number, so an unscripted stockInput reads "unscripted prompt: 8".
template <typename T>
T ScriptedPrompt::next(std::deque<T>& queue, Kind kind, const QString& what) {
    if (queue.empty()) {
        ADD_FAILURE() << "unscripted prompt: " << static_cast<int>(kind) << " "
                      << what.toStdString();
        return T{};
    }
    T answer{};
    std::swap(answer, queue.front());
    queue.pop_front();
    return answer;
}

prompt::VbMsgBoxResult ScriptedPrompt::message(const QString& text, const QString& title,
                                               prompt::Icon icon, prompt::Buttons buttons,
                                               int defaultButton) {
    calls_.push_back({Kind::Message, text, title, icon, buttons, defaultButton, {}});
    if (hold_) {
        // The hold is taken out and cleared before the wait, because a second box may open in the
        // nested loop and must not wait on the same condition. That inner box also takes its
        // answer first: with Yes and No queued, it gets Yes and the held box gets No.
        const std::function<bool()> until = std::move(hold_);
        hold_ = nullptr;
        WaitFor(until, holdMs_);
    }
    if (buttons == prompt::Buttons::OK) {
        return prompt::vbOK;  // the only answer there is
    }
    if (messages_.empty()) {
        ADD_FAILURE() << "unscripted question: " << text.toStdString();
        return prompt::vbCancel;
    }
    const prompt::VbMsgBoxResult answer = messages_.front();
    messages_.pop_front();
    return answer;
}

std::optional<QString> ScriptedPrompt::input(const QString& prompt, const QString& title,
                                             const QString& /*defaultText*/) {
    calls_.push_back({Kind::Input, prompt, title, {}, {}, 1, {}});
    return next(inputs_, Kind::Input, prompt);
}

std::optional<QString> ScriptedPrompt::stockInput(const QString& prompt, const QString& title,
                                                  const QString& /*defaultText*/) {
    calls_.push_back({Kind::StockInput, prompt, title, {}, {}, 1, {}});
    return next(inputs_, Kind::StockInput, prompt);
}

// The record's text holds the file filter, since a file dialog has no message of its own.
std::optional<QString> ScriptedPrompt::saveFile(const prompt::FileRequest& request) {
    calls_.push_back({Kind::SaveFile, request.filter, request.title, {}, {}, 1, {}});
    saveRequests_.push_back(request);
    return next(saves_, Kind::SaveFile, request.title);
}

std::optional<QString> ScriptedPrompt::openFile(const prompt::FileRequest& request) {
    calls_.push_back({Kind::OpenFile, request.filter, request.title, {}, {}, 1, {}});
    return next(opens_, Kind::OpenFile, request.title);
}

std::optional<QColor> ScriptedPrompt::pickColour(const QColor& /*initial*/) {
    calls_.push_back({Kind::Colour, {}, {}, {}, {}, 1, {}});
    return next(colours_, Kind::Colour, {});
}

std::optional<QFont> ScriptedPrompt::pickFont(const QFont& /*initial*/) {
    calls_.push_back({Kind::Font, {}, {}, {}, {}, 1, {}});
    return next(fonts_, Kind::Font, {});
}

std::optional<QString> ScriptedPrompt::pickFolder(const QString& title,
                                                  const QString& /*initialDir*/) {
    calls_.push_back({Kind::Folder, {}, title, {}, {}, 1, {}});
    return next(folders_, Kind::Folder, title);
}

void ScriptedPrompt::showModal(forms::FormBase& form) {
    calls_.push_back({Kind::Modal, {}, form.Caption(), {}, {}, 1, form.name()});
    std::function<void(forms::FormBase&)> action = next(modals_, Kind::Modal, form.name());
    QPointer<QWidget> window = form.widget();
    // The action runs inside the real modal loop, as the user would act in the form: once it is
    // on the screen with the keyboard (a click before that, which opens a drop-down, would keep
    // the window system's activation from reaching it).
    // Only this showing is watched: the same form shown modally again later is another one.
    const auto over = std::make_shared<bool>(false);
    // Queued before RunModal, which blocks until the form closes; the timer fires once the modal
    // loop turns. With the window as context, it is dropped if the window is destroyed first.
    QTimer::singleShot(0, window, [action, &form, window, over] {
        WaitFor([window] { return !window || !window->isVisible() || window->isActiveWindow(); },
                1000);
        if (action) {
            action(form);
        }
        // A script that leaves the form open must not hang the test.
        QTimer::singleShot(5000, window, [window, over] {
            // A timer left from an earlier showing finds its own flag set and leaves a later
            // showing of the same form alone.
            if (!*over && window && window->isVisible()) {
                ADD_FAILURE() << "the scripted modal form stayed open";
                window->hide();
            }
        });
    });
    prompt::RunModal(form);
    *over = true;
}

}  // namespace uitest
