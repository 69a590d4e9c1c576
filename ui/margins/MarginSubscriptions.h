#pragma once
// Whether a margin window subscribes to its reply topics as it opens: asked by its menu command
// or by the log-on, and taken (cleared) by the window's opening. GUI thread only.

#include "shell/modules/MarginCalls.h"

namespace margins {

struct SubscribeMarks {
    bool byMenu = false;
    bool atLogon = false;
};
SubscribeMarks& SubscribeMarksOf(modules::MarginWindow window);
// Whether the window subscribes as it opens; clears both marks.
bool TakeSubscribe(modules::MarginWindow window);

// What the other areas call.
class MarginSubscriptions final : public modules::MarginCalls {
public:
    void SubscribeWhenOpened(modules::MarginWindow window) override;
    void SubscribeAfterLogon(bool subscribe) override;
    void ForgetStatementRequest() override;
};

}  // namespace margins
