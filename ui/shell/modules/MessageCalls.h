#pragma once
// What the shared modules ask of the message window.

#include <QString>

#include "shell/modules/AreaCalls.h"

namespace modules {

class MessageCalls {
public:
    virtual ~MessageCalls() = default;
    // The font size of the boxes and the news grid, the window loaded (not shown).
    virtual void ApplyMessageFontSize(int size) = 0;
    // The hidden window's "Configure" item greyed or usable again while the main menus are
    // locked.
    virtual void SetIndexConfigEnabled(bool enabled) = 0;
    // For the next user: the order, alert and log panes and the news emptied (the two news
    // panes keep theirs), and an enlarged window back to its strip.
    virtual void ClearForNextUser() = 0;
};

template <>
class NotLoaded<MessageCalls> : public MessageCalls {
public:
    void ApplyMessageFontSize(int) override { NotAvailable(QStringLiteral("frmMessageWindow")); }
    void SetIndexConfigEnabled(bool) override { NotAvailable(QStringLiteral("frmDummy")); }
    void ClearForNextUser() override { NotAvailable(QStringLiteral("frmMessageWindow")); }
};

inline MessageCalls& Messages() {
    return AreaCalls<MessageCalls>::Get();
}

}  // namespace modules
