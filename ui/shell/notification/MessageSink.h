#pragma once
// The hook through which the road writes a line into the message centre (text, tab): the
// message window installs it; without it the line goes to the program's log. GUI thread.

#include <QString>

#include <functional>

namespace notification::MessageSink {

using Writer = std::function<void(const QString& text, int tab)>;
void Install(Writer writer);
void Write(const QString& text, int tab);

}  // namespace notification::MessageSink
