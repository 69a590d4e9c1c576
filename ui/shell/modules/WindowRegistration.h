#pragma once
// One window's registration, written once at the top of its source:
//
//     [[maybe_unused]] const bool kRegistered =
//         modules::RegisterWindow<frmCircuitSym>(kName)
//             .row(notification::MarketRows(), &notification::MarketRowRoad::circuitRow,
//                  &frmCircuitSym::CallResponse)
//             .procedure(QStringLiteral("frmCircuitSym.Refill"), &frmCircuitSym::Refill);
//
// The form name makes the window reachable by name (through a factory of its own for a window
// opened several times); a row of the notification road runs the window's handler with the row
// as its argument; the market windows take their price notices; a procedure is a name that
// stored files or the menus' tables hold; an area's typed calls are installed with its window.
// Runs at static initialisation, on the GUI thread.

#include <QObject>
#include <QString>

#include <functional>
#include <utility>

#include "core/forms/FormRegistry.h"
#include "core/notification/PriceRoad.h"
#include "shell/modules/AreaCalls.h"
#include "shell/modules/Procedures.h"

namespace modules {

// Which window a row or a procedure reaches: the one open under the form's name (nothing when
// none is), or the default instance, created hidden when it does not exist yet.
enum class Reach { Open, Create };

template <typename W>
class WindowRegistration {
public:
    explicit WindowRegistration(QString form) : form_(std::move(form)) {
        forms::FormRegistry::Register<W>(form_);
    }
    // A window whose name reaches the instance `factory` picks (or makes).
    WindowRegistration(QString form, std::function<forms::FormBase*()> factory)
        : form_(std::move(form)) {
        forms::FormRegistry::RegisterFactory(form_, std::move(factory));
    }

    // The road's signal runs `handler` on the window with the signal's arguments.
    template <typename Road, typename... Args>
    WindowRegistration& row(Road& road, void (Road::*signal)(Args...), void (W::*handler)(Args...),
                            Reach reach = Reach::Open) {
        QObject::connect(&road, signal, &road, [form = form_, handler, reach](Args... args) {
            if (W* window = Find(form, reach)) {
                (window->*handler)(args...);
            }
        });
        return *this;
    }
    // The same for a handler of its own (a window of several instances, a static handler).
    template <typename Road, typename... Args, typename Handler>
    WindowRegistration& row(Road& road, void (Road::*signal)(Args...), Handler handler) {
        QObject::connect(&road, signal, &road, std::move(handler));
        return *this;
    }

    // The price notices of this kind of market window, with the window's id.
    WindowRegistration& prices(notification::PriceWindow kind, notification::PriceHandler take) {
        notification::OnPricesReady(kind, std::move(take));
        return *this;
    }

    // The area's typed calls, answered by `Implementation`.
    template <typename Calls, typename Implementation>
    WindowRegistration& calls() {
        InstallAreaCalls<Calls, Implementation>();
        return *this;
    }

    // A procedure reached by name that runs a method of the window.
    WindowRegistration& procedure(const QString& name, void (W::*method)(),
                                  Reach reach = Reach::Create) {
        mdlMainGenericCode::Procedures::Register(
            name, std::function<void()>([form = form_, method, reach] {
                if (W* window = Find(form, reach)) {
                    (window->*method)();
                }
            }));
        return *this;
    }
    // A procedure of its own (one with arguments or a result).
    WindowRegistration& procedure(const QString& name,
                                  mdlMainGenericCode::Procedures::Procedure procedure) {
        mdlMainGenericCode::Procedures::Register(name, std::move(procedure));
        return *this;
    }
    WindowRegistration& procedure(const QString& name, std::function<void()> procedure) {
        mdlMainGenericCode::Procedures::Register(name, std::move(procedure));
        return *this;
    }

    operator bool() const { return true; }  // NOLINT: the registration's constant

    static W* Find(const QString& form, Reach reach) {
        if (reach == Reach::Create) {
            return &forms::FormRegistry::Get<W>();
        }
        return dynamic_cast<W*>(forms::FormRegistry::FindByName(form));
    }

private:
    QString form_;
};

template <typename W>
WindowRegistration<W> RegisterWindow(const QString& form) {
    return WindowRegistration<W>(form);
}
template <typename W>
WindowRegistration<W> RegisterWindow(const QString& form,
                                     std::function<forms::FormBase*()> factory) {
    return WindowRegistration<W>(form, std::move(factory));
}

}  // namespace modules
