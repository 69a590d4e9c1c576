#include "core/forms/FormRegistry.h"
#include "core/forms/WorkspaceActivation.h"

#include <QApplication>
#include <QHash>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <algorithm>

namespace forms {
namespace {

struct Slot {
    std::type_index type;
    int index;
    FormBase* form;
};

// GUI thread only, as the forms themselves.
struct State {
    std::vector<Slot> instances;
    std::vector<FormBase*> all;     // construction order
    std::vector<FormBase*> loaded;  // load order
    QHash<QString, std::function<FormBase*()>> factories;
    QHash<QString, std::function<FormBase*(int)>> instanceFactories;
    QHash<QString, std::function<FormBase*()>> samples;
    QStringList names;  // as registered, for the callers that open every window
    std::vector<std::pair<std::type_index, std::function<void(FormBase&)>>> onBuilt;
    QPointer<QMdiArea> mdiArea;
    std::function<QRect()> workspaceRoom;
    bool fittingMaximised = false;
    bool quitting = false;
};

State& S() {
    static State state;
    return state;
}

void Erase(std::vector<FormBase*>& list, FormBase* form) {
    list.erase(std::remove(list.begin(), list.end(), form), list.end());
}

bool Live(const FormBase* form) {
    return !form->isUnloaded();
}

}  // namespace

FormBase* FormRegistry::Find(std::type_index type, int index) {
    for (const Slot& i : S().instances) {
        if (i.type == type && i.index == index) {
            return i.form;
        }
    }
    return nullptr;
}

void FormRegistry::Adopt(std::type_index type, int index, FormBase* form) {
    S().instances.push_back({type, index, form});
    // By index, each hook copied before it runs: a connection may register another.
    for (size_t i = 0; i < S().onBuilt.size(); ++i) {
        if (S().onBuilt[i].first == type) {
            const auto connect = S().onBuilt[i].second;
            connect(*form);
        }
    }
}

void FormRegistry::OnBuilt(std::type_index type, std::function<void(FormBase&)> connect) {
    for (const Slot& slot : S().instances) {
        if (slot.type == type) {
            connect(*slot.form);
        }
    }
    S().onBuilt.emplace_back(type, std::move(connect));
}

void FormRegistry::Constructed(FormBase* form) {
    S().all.push_back(form);
}

void FormRegistry::Destroyed(FormBase* form) {
    Detach(form);
    Erase(S().all, form);
}

void FormRegistry::Loaded(FormBase* form) {
    S().loaded.push_back(form);
}

void FormRegistry::Detach(FormBase* form) {
    auto& instances = S().instances;
    instances.erase(std::remove_if(instances.begin(), instances.end(),
                                   [form](const Slot& i) { return i.form == form; }),
                    instances.end());
    Erase(S().loaded, form);
}

bool FormRegistry::RegisterFactory(const QString& name, std::function<FormBase*()> create) {
    if (!S().factories.contains(name.toLower())) {
        S().names.append(name);
    }
    S().factories.insert(name.toLower(), std::move(create));
    return true;
}

QStringList FormRegistry::RegisteredNames() {
    QStringList names = S().names;
    names.sort(Qt::CaseInsensitive);
    return names;
}

bool FormRegistry::RegisterSample(const QString& name, std::function<FormBase*()> open) {
    S().samples.insert(name.toLower(), std::move(open));
    return true;
}

FormBase* FormRegistry::SampleByName(const QString& name) {
    const auto it = S().samples.constFind(name.toLower());
    return it == S().samples.constEnd() ? nullptr : (*it)();
}

FormBase* FormRegistry::ForDrawing(const QString& name) {
    FormBase* sample = SampleByName(name);
    return sample != nullptr ? sample : GetByName(name);
}

void FormRegistry::SizeForDrawing(FormBase& form) {
    QWidget* window = form.container();
    if (window->height() == 0 && !window->childrenRect().isEmpty()) {
        window->resize(window->width(), window->childrenRect().bottom() + 1);
    }
}

bool FormRegistry::RegisterInstances(const QString& name, std::function<FormBase*(int)> create) {
    S().instanceFactories.insert(name.toLower(), std::move(create));
    return true;
}

FormBase* FormRegistry::GetInstanceByName(const QString& name, int index) {
    const auto it = S().instanceFactories.constFind(name.toLower());
    if (it == S().instanceFactories.constEnd()) {
        return index == 0 ? GetByName(name) : nullptr;
    }
    return (*it)(index);
}

FormBase* FormRegistry::GetByName(const QString& name) {
    if (FormBase* form = FindByName(name)) {
        return form;
    }
    const auto it = S().factories.constFind(name.toLower());
    return it == S().factories.constEnd() ? nullptr : (*it)();
}

std::vector<FormBase*> FormRegistry::LoadedForms() {
    return S().loaded;
}

bool FormRegistry::IsFormLoaded(const QString& name) {
    return std::any_of(S().loaded.begin(), S().loaded.end(),
                       [&](const FormBase* f) { return f->name() == name; });
}

FormBase* FormRegistry::FindByName(const QString& name) {
    for (FormBase* form : S().all) {
        if (Live(form) && form->name().compare(name, Qt::CaseInsensitive) == 0) {
            return form;
        }
    }
    return nullptr;
}

FormBase* FormRegistry::FindByCaption(const QString& caption) {
    for (FormBase* form : S().all) {
        if (Live(form) && form->Caption() == caption) {
            return form;
        }
    }
    return nullptr;
}

FormBase* FormRegistry::FromWindowId(int32_t id) {
    if (id == 0) {
        return nullptr;
    }
    for (FormBase* form : S().all) {
        if (form->hWnd() == id) {
            return form;
        }
    }
    return nullptr;
}

FormBase* FormRegistry::ActiveForm() {
    QWidget* active = QApplication::activeWindow();
    if (QMdiArea* area = S().mdiArea) {
        // The area keeps naming a window it had active after that window was hidden (a book
        // closed with Escape): a hidden window is nobody's active one.
        QMdiSubWindow* sub = area->activeSubWindow();
        if (sub != nullptr && sub->widget() != nullptr && sub->isVisible() &&
            (active == nullptr || active == area->window())) {
            if (FormBase* form = FormOf(sub->widget())) {
                return form;
            }
        }
    }
    return active ? FormOf(active) : nullptr;
}

QString FormRegistry::ActiveFormName() {
    const FormBase* form = ActiveForm();
    return form ? form->name() : QString();
}

void FormRegistry::SetMdiArea(QMdiArea* area) {
    if (area != nullptr && area != S().mdiArea) {
        KeepActivationOffHidden(*area);
        KeepMinimisedBarsInSight(*area);
    }
    S().mdiArea = area;
}
QMdiArea* FormRegistry::MdiArea() {
    return S().mdiArea;
}

void FormRegistry::SetWorkspaceRoom(std::function<QRect()> room) {
    S().workspaceRoom = std::move(room);
}

QRect FormRegistry::WorkspaceRoom() {
    const QMdiArea* area = S().mdiArea;
    if (area == nullptr) {
        return {};
    }
    const QRect whole = area->viewport()->rect();
    if (!S().workspaceRoom) {
        return whole;
    }
    // Never more than the viewport, and never so little that nothing fits.
    const QRect room = S().workspaceRoom() & whole;
    return room.height() < whole.height() / 4 ? whole : room;
}

QRect FormRegistry::WorkspaceRoomOnScreen() {
    const QMdiArea* area = S().mdiArea;
    if (area == nullptr || !area->isVisible()) {
        return {};
    }
    const QRect room = WorkspaceRoom();
    return {area->viewport()->mapToGlobal(room.topLeft()), room.size()};
}

namespace {
// The least size a minimised workspace window had before, kept on its frame.
constexpr const char* kLeastBeforeMinimised = "pelkLeastBeforeMinimised";
}  // namespace

void FormRegistry::FitWindowsToRoom() {
    QMdiArea* area = S().mdiArea;
    if (area == nullptr) {
        return;
    }
    const QRect room = WorkspaceRoom();
    if (room.isEmpty() || S().fittingMaximised) {
        return;
    }
    // What a window does to its place while it is fitted (a depth window keeps its width and
    // its right edge) is its own: the fit is not made again for it, so none feeds on itself.
    S().fittingMaximised = true;
    // A minimised window is its bar alone, along the room's foot from the left: the area sizes
    // it before its window is hidden, and a window of a fixed least size (a depth window) would
    // keep that much of the workspace covered; the area puts it at the foot of the viewport,
    // under the docked strips.
    QPoint bar = room.bottomLeft() + QPoint(0, 1);
    for (QMdiSubWindow* frame : area->subWindowList(QMdiArea::CreationOrder)) {
        if (!frame->isVisible() || !frame->isMinimized() ||
            frame->windowFlags().testFlag(Qt::FramelessWindowHint)) {
            continue;
        }
        // Its least size is its window's: the bar needs less, and it comes back at the restore.
        if (!frame->property(kLeastBeforeMinimised).isValid()) {
            frame->setProperty(kLeastBeforeMinimised, frame->minimumSize());
            frame->setMinimumSize(0, 0);
        }
        if (QLayout* inFrame = frame->layout()) {
            inFrame->activate();
        }
        const QSize size = frame->minimumSizeHint().expandedTo(frame->minimumSize());
        if (bar.x() > room.left() && bar.x() + size.width() > room.right() + 1) {
            bar = QPoint(room.left(), bar.y() - size.height());
        }
        const QRect place(QPoint(bar.x(), bar.y() - size.height()), size);
        if (frame->geometry() != place) {
            const Qt::WindowStates state = frame->windowState();
            frame->setGeometry(place);
            if (frame->windowState() != state) {
                frame->overrideWindowState(state);
            }
        }
        bar.rx() += size.width();
    }
    for (QMdiSubWindow* frame : area->subWindowList()) {
        if (!frame->isVisible() || frame->isMinimized()) {
            continue;
        }
        if (const QVariant least = frame->property(kLeastBeforeMinimised); least.isValid()) {
            frame->setProperty(kLeastBeforeMinimised, QVariant());
            // Given by its layout, the least size follows the layout again; given by the
            // program, it is given again.
            if (QLayout* inFrame = frame->layout()) {
                inFrame->activate();
            }
            if (frame->minimumSize() != least.toSize()) {
                frame->setMinimumSize(least.toSize());
            }
        }
        // Any other framed window a strip's coming or growing left reaching over it comes back
        // inside the room, no larger than the room (nor than its least size).
        if (!frame->isMaximized()) {
            const QRect g = frame->geometry();
            if (frame->windowFlags().testFlag(Qt::FramelessWindowHint) || room.contains(g)) {
                continue;
            }
            const QSize size =
                g.size()
                    .boundedTo(room.size())
                    .expandedTo(frame->minimumSize().expandedTo(frame->minimumSizeHint()));
            const QPoint at(std::clamp(g.x(), room.left(),
                                       std::max(room.left(), room.right() + 1 - size.width())),
                            std::clamp(g.y(), room.top(),
                                       std::max(room.top(), room.bottom() + 1 - size.height())));
            frame->setGeometry(QRect(at, size));
            continue;
        }
        // As the area sizes a maximised window: never below what its layout needs.
        const QRect fit(
            room.topLeft(),
            room.size().expandedTo(frame->minimumSizeHint()).boundedTo(frame->maximumSize()));
        if (frame->geometry() != fit) {
            // A new size clears the maximised state the area keeps in the window; it is put
            // back as the area itself does after it sizes a maximised window.
            const Qt::WindowStates state = frame->windowState();
            frame->setGeometry(fit);
            if (frame->windowState() != state) {
                frame->overrideWindowState(state);
            }
        }
    }
    S().fittingMaximised = false;
}

bool FormRegistry::FittingWindowsToRoom() {
    return S().fittingMaximised;
}

void FormRegistry::SetQuitting(bool quitting) {
    S().quitting = quitting;
}
bool FormRegistry::Quitting() {
    return S().quitting;
}

void FormRegistry::DestroyAll() {
    while (!S().all.empty()) {
        FormBase* form = S().all.back();
        // Deleting a container removes its form, and the forms inside it, from the list.
        delete form->container();
    }
    S().instances.clear();
    S().loaded.clear();
}

}  // namespace forms
