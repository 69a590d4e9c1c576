#pragma once
// What other areas ask of the workspace: its five files saved, loaded and shown again, the last
// one remembered, and the docked windows put back in their places.

#include <QString>

#include "shell/modules/AreaCalls.h"

namespace modules {

// The configuration window opened by the main window's menu, by name.
inline constexpr char kOpenConfigWindowProcedure[] = "mdlMainGenericCode.OpenConfigWindow";

class WorkspaceCalls {
public:
    virtual ~WorkspaceCalls() = default;
    // The windows of workspace n written to its file; false when it could not be written.
    virtual bool fnSaveWorkSpace(int n) = 0;
    // The number of the last workspace read back as the current one.
    virtual void fngetLastWorkSpace() = 0;
    // The current workspace saved and its number recorded as the last one.
    virtual void fnSetLastWorkSpace() = 0;
    // The windows of workspace n opened from its file, then put at their saved places.
    virtual void fnLoadWorkSpace(int n) = 0;
    virtual void fnSetFormPosition(int n) = 0;
    // The current workspace's windows hidden; those of a loaded workspace n shown again.
    virtual void fnHideWSForms() = 0;
    virtual void fnShowWSForms(int n) = 0;
    // The market watches workspace n's file holds (they count against the maximum).
    virtual int CheckWSMWCount(int n) = 0;
    // The watches saved in the other workspaces counted before they open.
    virtual void CheckWorkSpaceWatchState() = 0;
    // The tickers stacked, the market and board watches fitted, the message centre widened.
    virtual void RepositionForms() = 0;
};

template <>
class NotLoaded<WorkspaceCalls> : public WorkspaceCalls {
public:
    bool fnSaveWorkSpace(int) override {
        NotAvailable(QStringLiteral("mdlGenericCodes.fnSaveWorkSpace"));
        return false;
    }
    void fngetLastWorkSpace() override {
        NotAvailable(QStringLiteral("mdlGenericCodes.fngetLastWorkSpace"));
    }
    void fnSetLastWorkSpace() override {
        NotAvailable(QStringLiteral("mdlGenericCodes.fnSetLastWorkSpace"));
    }
    void fnLoadWorkSpace(int) override {
        NotAvailable(QStringLiteral("mdlGenericCodes.fnLoadWorkSpace"));
    }
    void fnSetFormPosition(int) override {
        NotAvailable(QStringLiteral("mdlGenericCodes.fnSetFormPosition"));
    }
    void fnHideWSForms() override { NotAvailable(QStringLiteral("mdlGenericCodes.fnHideWSForms")); }
    void fnShowWSForms(int) override {
        NotAvailable(QStringLiteral("mdlGenericCodes.fnShowWSForms"));
    }
    int CheckWSMWCount(int) override {
        NotAvailable(QStringLiteral("mdlGenericCodes.CheckWSMWCount"));
        return 0;
    }
    void CheckWorkSpaceWatchState() override {
        NotAvailable(QStringLiteral("mdlGenericCodes.CheckWorkSpaceWatchState"));
    }
    void RepositionForms() override {
        NotAvailable(QStringLiteral("mdlGenericCodes.RepositionForms"));
    }
};

inline WorkspaceCalls& Workspace() {
    return AreaCalls<WorkspaceCalls>::Get();
}

}  // namespace modules
