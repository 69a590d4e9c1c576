#pragma once
// The program's forms: one default instance per form class, created hidden on first reference;
// further instances by index; the loaded forms in load order; lookups by name, caption and
// window id; the active form; the MDI area MDI children open in; the quitting flag.

#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <typeindex>
#include <vector>

#include "core/forms/FormBase.h"

class QMdiArea;

namespace forms {

class FormRegistry {
public:
    // The default instance; constructed (hidden, not loaded) on first use.
    template <typename Form>
    static Form& Get() {
        return Instance<Form>(0);
    }
    // Instance `index` of a form class that the program opens several times.
    template <typename Form>
    static Form& Instance(int index) {
        if (FormBase* existing = Find(typeid(Form), index)) {
            return static_cast<Form&>(*existing);
        }
        auto* form = new Form();
        Adopt(typeid(Form), index, form);
        return *form;
    }
    // Whether the instance exists, without creating it.
    template <typename Form>
    static bool Exists(int index = 0) {
        return Find(typeid(Form), index) != nullptr;
    }
    // Makes a form class reachable by name (the screenshot tool, late-bound callers).
    // Its numbered instances become reachable by name too.
    template <typename Form>
    static bool Register(const QString& name) {
        RegisterInstances(name,
                          [](int index) { return static_cast<FormBase*>(&Instance<Form>(index)); });
        return RegisterFactory(name, [] { return static_cast<FormBase*>(&Get<Form>()); });
    }

    static bool RegisterFactory(const QString& name, std::function<FormBase*()> create);
    // A window drawn alone (the screenshot tool) that shows nothing without a session gets
    // sample data of its own: the hook opens and fills it. Null when the name has none.
    static bool RegisterSample(const QString& name, std::function<FormBase*()> open);
    static FormBase* SampleByName(const QString& name);
    // The window a drawing of that name shows: its sample when it has one, else the form.
    static FormBase* ForDrawing(const QString& name);
    // Shown for a drawing, a window that sizes itself only once its session data came (the
    // market-phase strip) is made as tall as its controls.
    static void SizeForDrawing(FormBase& form);
    static bool RegisterInstances(const QString& name, std::function<FormBase*(int)> create);
    // Runs `connect` on every instance of the form class the registry builds, as soon as it is
    // built, and at once on those built before: a window's rows and notices are connected to
    // the window where it is made, not looked up when they arrive.
    static void OnBuilt(std::type_index type, std::function<void(FormBase&)> connect);
    // The existing form of that name, else the default instance of a registered form class.
    static FormBase* GetByName(const QString& name);
    // Instance `index` of the form class registered under that name, created hidden when it
    // does not exist. Index 0 is the default instance even while another instance is open.
    // Null when the name has no numbered instances (index 0 then falls back to GetByName).
    static FormBase* GetInstanceByName(const QString& name, int index);
    // Every name a form class is registered under, sorted without case.
    static QStringList RegisteredNames();

    // The Forms collection: loaded forms in load order.
    static std::vector<FormBase*> LoadedForms();
    static bool IsFormLoaded(const QString& name);
    static FormBase* FindByName(const QString& name);
    static FormBase* FindByCaption(const QString& caption);
    static FormBase* FromWindowId(int32_t id);

    // The active MDI child, else the active top-level form.
    static FormBase* ActiveForm();
    static QString ActiveFormName();

    static void SetMdiArea(QMdiArea* area);
    static QMdiArea* MdiArea();
    // The part of the workspace's viewport a window may take, in its pixels: all of it unless
    // the main window keeps strips of it for the windows it docks (a ticker along the top, the
    // quick order entry over the foot).
    static void SetWorkspaceRoom(std::function<QRect()> room);
    static QRect WorkspaceRoom();
    // The same room in the screen's coordinates, while the main window shows it; empty else.
    static QRect WorkspaceRoomOnScreen();
    // A maximised workspace window takes that room exactly, whatever was placed before and
    // whichever strips show, and every other framed one lies inside it; called again whenever
    // the room may have changed.
    static void FitWindowsToRoom();
    static bool FittingWindowsToRoom();

    // Set while the program closes: closing windows then unload instead of hiding.
    static void SetQuitting(bool quitting);
    static bool Quitting();

    // Destroys every form without asking (the end of the program, tests).
    static void DestroyAll();

private:
    friend class FormBase;
    static FormBase* Find(std::type_index type, int index);
    static void Adopt(std::type_index type, int index, FormBase* form);
    static void Constructed(FormBase* form);
    static void Destroyed(FormBase* form);
    static void Loaded(FormBase* form);
    static void Detach(FormBase* form);
};

}  // namespace forms
