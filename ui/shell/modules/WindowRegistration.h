#pragma once
// One window's registration, a function of its source that its library's Install() calls:
//
//     void RegisterFrmCircuitSym() {
//         modules::RegisterWindow<frmCircuitSym>(kName)
//             .row(notification::rows::UICFTCP(),
//                  &frmCircuitSym::CallResponse)
//             .procedure(QStringLiteral("frmCircuitSym.Refill"), &frmCircuitSym::Refill);
//     }
//
// The form name makes the window reachable by name (through a factory of its own for a window
// opened several times); a row of the notification road runs the window's handler with the row
// as its argument, connected to the window when it is built, and a kind of row's topic is kept
// for the window to subscribe (RowTopics<W>()); the market windows take their price
// notices; a procedure is a name that stored files or the menus' tables hold (an area's typed calls
// are installed beside it, with InstallAreaCalls). The facts the program's tables hold about the
// window (the workspace files' save list and commands, the child-window commands, its menu items,
// the items its market's masters offer) are declared here too, and the tables read them
// (WindowFacts.h):
//
//         .workspace(menus::mniCircuitFilter, modules::Placement::Single)
//         .child(QStringLiteral("fnmniCircuitFilter"))
//         .menu(menus::mniCircuitFilter)
//
// Install() runs at the program's start, after the QApplication exists, on the GUI thread; nothing
// registers while the libraries load.

#include <QObject>
#include <QString>

#include <functional>
#include <type_traits>
#include <utility>

#include "core/forms/FormRegistry.h"
#include "core/notification/PriceRoad.h"
#include "core/notification/RowSignal.h"
#include "shell/modules/AreaCalls.h"
#include "shell/modules/ByNameTables.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WebCalls.h"
#include "shell/modules/WindowFacts.h"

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

    // The road's signal runs `handler` on the window with the signal's arguments: connected to
    // each window of the class when it is built, and running while it is loaded. With
    // Reach::Create the row makes the default window when there is none, so it is connected now.
    template <typename Road, typename... Args>
    WindowRegistration& row(Road& road, void (Road::*signal)(Args...), void (W::*handler)(Args...),
                            Reach reach = Reach::Open) {
        return rowOf<W>(road, signal, handler, reach);
    }
    // A handler the window's class inherits from a base shared by several windows: called on
    // the window as that base.
    template <typename Road, typename Base, typename... Args>
    requires(std::is_base_of_v<Base, W> && !std::is_same_v<Base, W>)
        WindowRegistration& row(Road& road, void (Road::*signal)(Args...),
                                void (Base::*handler)(Args...), Reach reach = Reach::Open) {
        return rowOf<Base>(road, signal, handler, reach);
    }
    // A road's signal that carries one topic's rows names the topic, as a kind of row does: the
    // window subscribes it with its kinds' (RowTopics<W>()), in the order they are registered.
    template <typename Road, typename Owner, typename... Args>
    requires std::is_base_of_v<Owner, W> WindowRegistration& row(Road& road,
                                                                 void (Road::*signal)(Args...),
                                                                 void (Owner::*handler)(Args...),
                                                                 const char* topic,
                                                                 Reach reach = Reach::Open) {
        DeclareRowTopic(typeid(W), form_, QString::fromLatin1(topic));
        return rowOf<Owner>(road, signal, handler, reach);
    }
    // The same for a handler of its own (a window of several instances, a static handler).
    template <typename Road, typename... Args, typename Handler>
    WindowRegistration& row(Road& road, void (Road::*signal)(Args...), Handler handler) {
        QObject::connect(&road, signal, &road, std::move(handler));
        return *this;
    }

    // A kind of row of the road (notification::rows): its handler runs on the window with each
    // row, as a road's signal does above.
    template <typename Item, typename Owner>
    requires std::is_base_of_v<Owner, W> WindowRegistration& row(
        notification::RowSignal<Item>& kind, void (Owner::*handler)(const Item&),
        Reach reach = Reach::Open) {
        return kindOf<Owner>(kind, handler, reach);
    }
    template <typename Item, typename Owner>
    requires std::is_base_of_v<Owner, W> WindowRegistration& row(
        notification::RowSignal<Item>& kind, void (Owner::*handler)(Item),
        Reach reach = Reach::Open) {
        return kindOf<Owner>(kind, handler, reach);
    }
    // The same for a handler of its own.
    template <typename Item, typename Handler>
    requires std::is_invocable_v<Handler, const Item&> WindowRegistration& row(
        notification::RowSignal<Item>& kind, Handler handler) {
        DeclareRowTopic(typeid(W), form_, QString::fromLatin1(kind.topic()));
        kind.connect(&kind, std::move(handler));
        return *this;
    }

    // The price notices of this kind of market window, with the window's id.
    WindowRegistration& prices(notification::PriceWindow kind, notification::PriceHandler take) {
        notification::OnPricesReady(kind, std::move(take));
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

    // Kept by the workspaces: its kind joins the save list. `load` is the menu command that opens
    // it when a workspace loads (empty when the workspace code opens it itself), `place` how the
    // workspace moves it to its saved place.
    WindowRegistration& workspace(const QString& load = {}, Placement place = Placement::None) {
        WindowFacts& f = DeclareFacts(form_);
        f.saved = true;
        f.workspace.load = load;
        f.workspace.place = place;
        return *this;
    }
    // The command that opens it when a workspace already loaded is shown again, when it is not
    // the load command.
    WindowRegistration& workspaceShow(const QString& command) {
        DeclareFacts(form_).workspace.show = command;
        return *this;
    }
    // A child-window command of the main module ("fnmniCashStatement"), opened by the web area's
    // child-window code; the family windows name their instance and caption. A procedure of the
    // same name registered before (the window's own) is kept.
    WindowRegistration& child(const QString& command, ChildOpen open = ChildOpen::Show,
                              int instance = 0, const QString& caption = {}) {
        const QString name = QStringLiteral("mdlMainGenericCode.") + command;
        if (!mdlMainGenericCode::Procedures::Has(name)) {
            mdlMainGenericCode::Procedures::Register(
                name, std::function<void()>([command] { Web().OpenChildWindow(command); }));
        }
        DeclareFacts(form_).children.push_back({command, open, instance, caption});
        DeclareNames(MemberKind::Control, QStringLiteral("web.OpenChildWindow"), form_,
                     ChildControls(open));
        return *this;
    }
    // A menu item of the main window whose command is the procedure MenuItemProcedure(item).
    WindowRegistration& menu(const QString& item) {
        DeclareFacts(form_).menuItems << item;
        return *this;
    }
    // A menu item offered only while the segment's masters are read (and not in
    // `exceptEdition`, when one is named).
    WindowRegistration& segmentItem(
        Segment segment, const QString& item,
        pelk::common::Edition exceptEdition = pelk::common::Edition::None) {
        DeclareFacts(form_).segmentItems.push_back({segment, item, exceptEdition});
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
    template <typename Owner, typename Item, typename Handler>
    WindowRegistration& kindOf(notification::RowSignal<Item>& kind, Handler handler, Reach reach) {
        DeclareRowTopic(typeid(W), form_, QString::fromLatin1(kind.topic()));
        if (reach == Reach::Create) {
            kind.connect(&kind, [handler](const Item& row) {
                Owner& window = forms::FormRegistry::Get<W>();
                (window.*handler)(row);
            });
            return *this;
        }
        forms::FormRegistry::OnBuilt(typeid(W), [&kind, handler](forms::FormBase& built) {
            W* window = static_cast<W*>(&built);
            kind.connect(window, [window, handler](const Item& row) {
                if (!window->isUnloaded()) {
                    Owner& owner = *window;
                    (owner.*handler)(row);
                }
            });
        });
        return *this;
    }
    template <typename Owner, typename Road, typename... Args>
    WindowRegistration& rowOf(Road& road, void (Road::*signal)(Args...),
                              void (Owner::*handler)(Args...), Reach reach) {
        if (reach == Reach::Create) {
            QObject::connect(&road, signal, &road, [handler](Args... args) {
                Owner& window = forms::FormRegistry::Get<W>();
                (window.*handler)(args...);
            });
            return *this;
        }
        forms::FormRegistry::OnBuilt(typeid(W), [&road, signal, handler](forms::FormBase& built) {
            W* window = static_cast<W*>(&built);
            QObject::connect(&road, signal, window, [window, handler](Args... args) {
                if (!window->isUnloaded()) {
                    Owner& owner = *window;
                    (owner.*handler)(args...);
                }
            });
        });
        return *this;
    }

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
