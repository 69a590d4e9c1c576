/*
 * Joins the entry windows to the running program: settings and prices come from library functions
 * bound by name, the rest goes to the program's own modules and dialog. Services() gives the
 * installed replacement, or else the program's object, and decides this at each call, so a
 * reference kept across InstallServices may be out of date. A library function that could not be
 * bound answers 0 or false instead of raising an error.
 */
#include "entry/EntryServices.h"

#include <utility>

#include "core/forms/FormRegistry.h"
#include "core/prompt/Prompt.h"
#include "entry/frmOrderPreview.h"
#include "pelk/platform/library.h"
#include "pelk/scripmaster/exports.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/AreaCalls.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/frmAuthentication.h"

namespace entry {
namespace {

// Null when the library does not load, so callers test the pointer before they call through it.
template <typename Fn>
Fn* Bound(const char* library, const char* name) {
    const uint32_t module = platform::LoadLibrary(library);
    return module != 0 ? platform::BindProc<Fn>(module, name) : nullptr;
}

using IntGetter = int32_t();

class ProgramServices final : public EntryServices {
public:
    int32_t Send(int32_t sender, const char* code, const void* data, int32_t length) override {
        return mdlMainGenericCode::Send(sender, code, data, length);
    }
    int32_t SessionDate() override {
        // Bound at the first call and kept from then on, a null included: a library that failed to
        // load at that moment is not tried again.
        static auto* get = Bound<IntGetter>("SettingStore.dll", "GetSYP_Date");
        return get != nullptr ? get() : 0;
    }
    bool FnoProductEnabled() override {
        static auto* get = Bound<IntGetter>("SettingStore.dll", "GetFNOProductEnable");
        return get != nullptr && get() == 1;
    }
    int32_t OpenPrice(const QString& token) override {
        static auto* get =
            Bound<pelk::scripmaster::GetstkopenpriceFn>("ScripMaster.dll", "Getstkopenprice");
        if (get == nullptr) {
            return 0;
        }
        // A local copy, because the function takes a pointer to writable characters; it lives
        // until the call has returned.
        QByteArray text = token.toLatin1();
        return get(text.data());
    }
    // The confirmation dialog is its own window; its Send sets ProceedWithOrder. Closed any
    // other way, the order is not sent.
    bool Preview(const PreviewFields& f) override {
        using L = frmOrderPreview::Line;
        auto& preview = forms::FormRegistry::Get<frmOrderPreview>();
        const std::pair<L, const QString*> texts[] = {
            {L::ClientCode, &f.ClientCode}, {L::DisclosedQty, &f.DisclosedQty},
            {L::OrderType, &f.OrderType},   {L::OrderValue, &f.OrderValue},
            {L::Price, &f.Price},           {L::Quantity, &f.Quantity},
            {L::Symbol, &f.Symbol},         {L::TimeInForce, &f.TimeInForce}};
        for (const auto& [line, text] : texts) {
            preview.Value(line).setText(*text);
        }
        if (f.HideOrderTypeAndDisclosed) {
            preview.HideQuantityRows();
        }
        // A reference to shared state: cleared before the dialog opens, so that an earlier Send
        // cannot answer for this order, and read once the modal call has returned.
        bool& proceed = mdlMain::EntryShared().ProceedWithOrder;
        proceed = false;
        prompt::Prompt().showModal(preview);
        return proceed;
    }
    void Log(const QString& text) override { mdlMainGenericCode::Log(text); }
    void Message(const QString& text) override { messagecentre::RespLogMessages(text, 4); }
};

// Not owned: whoever installs an object keeps it alive until it is replaced.
EntryServices* g_installed = nullptr;

}  // namespace

EntryServices& Services() {
    static ProgramServices program;
    return g_installed != nullptr ? *g_installed : program;
}

// The result is null when the program's own services were in use, so handing it back restores
// either state.
EntryServices* InstallServices(EntryServices* services) {
    EntryServices* previous = g_installed;
    g_installed = services;
    return previous;
}

void HideAuthentication() {
    if (frmAuthentication* auth = modules::LoadedWindowOrNull<frmAuthentication>();
        auth != nullptr && auth->Visible()) {
        auth->Hide();
    }
}

}  // namespace entry
