// The routines other windows reach the instrument search through by name: a market watch's
// add-scrip command, and the caller-mode routines of the watch-list navigation and bulk
// delete windows.

#include <QPushButton>

#include "core/forms/FormRegistry.h"
#include "core/prompt/Prompt.h"
#include "instruments/SearchGlobals.h"
#include "instruments/frmInstrumentSelect.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "watch/frmMW.h"

namespace {

namespace P = mdlMainGenericCode::Procedures;

void AddScripToWatch(int32_t watchHandle) {
    auto* watch = dynamic_cast<frmMW*>(forms::FormRegistry::FromWindowId(watchHandle));
    if (watch == nullptr) {
        return;
    }
    auto& search = forms::FormRegistry::Get<frmInstrumentSelect>();
    search.ensureLoaded();
    instruments::SearchModes& m = instruments::Modes();
    instruments::Globals().AddScripFromWatch = true;
    m.DirectToList = true;
    search.cmdApply().setVisible(false);
    m.CurrentMW = watch->hWnd();
    search.PrepareCall(QStringLiteral("frmMW"));
    m.GetSymbolToBulk = m.GetSymbolToDepth = m.GetSymbolToNBDepth = false;
    m.GetSymbolToPriceGraph = false;
    search.setCaption(QStringLiteral("Add Scrip to Market watch"));
    prompt::Prompt().showModal(search);
}

[[maybe_unused]] const bool kRegistered = [] {
    P::Register(QStringLiteral("frmMW.miAddScrip_Click"), [](const QVariantList& args) {
        AddScripToWatch(args.value(0).toInt());
        return QVariant();
    });
    P::Register(QStringLiteral("frmInstrumentSelect.PrepareCall"), [](const QVariantList& args) {
        forms::FormRegistry::Get<frmInstrumentSelect>().PrepareCall(args.value(0).toString());
        return QVariant();
    });
    P::Register(QStringLiteral("frmInstrumentSelect.ClearCounter"),
                [] { forms::FormRegistry::Get<frmInstrumentSelect>().ClearCounter(); });
    return true;
}();

}  // namespace
