#pragma once
// The order tickets as the books' tests answer for them: the test's own recording ticket, or
// none at all (a build without the tickets).

#include "core/forms/FormRegistry.h"
#include "shell/modules/AreaCalls.h"
#include "shell/modules/EntryCalls.h"
#include "shell/modules/OrderEntry.h"

namespace bookstest {

template <typename Window>
class TicketCalls final : public modules::NotLoaded<modules::EntryCalls> {
public:
    TicketCalls() : installed_(*this) {}

    mdlMain::OrderTicket* Ticket(bool specialBoard) override {
        if (specialBoard ? !special : !order) {
            return nullptr;
        }
        auto& ticket = forms::FormRegistry::Get<Window>();
        ticket.ensureLoaded();
        return &ticket;
    }

    mdlMain::OrderTicket* LoadedTicket() override {
        return order ? modules::BuiltWindowOrNull<Window>() : nullptr;
    }

    // Which tickets the build has; the order ticket only, unless a test says otherwise.
    bool order = true;
    bool special = false;

private:
    modules::ScopedAreaCalls<modules::EntryCalls> installed_;
};

}  // namespace bookstest
