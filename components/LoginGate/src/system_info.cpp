// The start-of-day chain after an accepted log-on: the server addresses and system parameters,
// the reconnection, the instrument list, the system information with the master-file download
// (or the local master files), the margin groups and the order-book download request.

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "gate.h"
#include "pelk/common/client_notify.h"
#include "pelk/common/code_tables.h"
#include "pelk/common/strings.h"
#include "pelk/platform/bstr.h"
#include "pelk/platform/paths.h"
#include "pelk/scripfiles/scripfiles.h"
#include "text_routines.h"

namespace pelk::logingate {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMfMissing = "   MF File not Found/Corrupt..Hence MF Product Disabled ";
// Where the local master files are looked for when the server answers 8000.
constexpr const char* kLocalDataFolder = "c:\\corvane\\pelk\\data";

std::string Text(std::string_view text) {
    return std::string(text);
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// Beside a user's own file in the data folder, hidden from the folder's listings: the user it
// was fetched for. The local names are the same for every user of the installation.
fs::path OwnerFile(const fs::path& folder, std::string_view dataFile) {
    return folder / ("." + Text(dataFile) + ".user");
}

// The user the file was fetched for; empty when the folder records none (a file put there by
// hand).
std::string OwnerOf(const fs::path& folder, std::string_view dataFile) {
    std::ifstream in(OwnerFile(folder, dataFile));
    std::string owner;
    std::getline(in, owner);
    return owner;
}

}  // namespace

// ---- System parameters ---------------------------------------------------------------------

int32_t LoginGateHandler::OnSystemParamReply(std::string_view topic, const void* data,
                                             size_t length) {
    Reply reply;
    if (data == nullptr || !ReadReply(topic, data, length, reply) ||
        !TakeAwaited(topic, awaitingSystemParams_)) {
        return 0;
    }
    if (reply.responseCode != 0) {
        // The log-on window would otherwise wait for ever.
        Logf("SYSPRMRP response code %d: the log-on ends", reply.responseCode);
        PublishChainRefusal(reply.responseCode);
        return 0;
    }
    return ApplyServerParameters(reply.body);
}

int32_t LoginGateHandler::ApplyServerParameters(common::ConstBytes body) {
    common::TRegistryInfoRsp p;
    if (!UnpackBody(body, p)) {
        ReportInvalidReply("SYSPRMRP");
        return 0;
    }
    instrumentationFlag_ = p.GetInstrumentationFlag();
    if (store_.loaded()) {
        const SettingStore& s = store_;
        s.SetInt("SetConnStatus", p.GetConnectStatus());
        s.SetText("SetPrimaryIPAddress", common::TrimPad(p.GetPrimaryHostAddress(), ' '));
        s.SetInt("SetPrimaryIPPort", p.GetPrimaryHostPort());
        s.SetText("SetBackUpIPAddress", p.GetBackupHostAddress());
        s.SetInt("SetBackUpIPPort", p.GetBackupHostPort());
        s.SetText("SetDownLoadIPAddress", p.GetDownLoadHostAddress());
        s.SetInt("SetDownLoadIPPort", p.GetDownLoadHostPort());
        s.SetText("SetMulticastIPAddress", p.GetMultiCastAddress());
        s.SetInt("SetMulticastIPPort", p.GetMultiCastPort());
        s.SetText("SetPriceQryIPAddress", p.GetPriceQueryAddress());
        s.SetInt("SetPriceQryIPPort", p.GetPriceQueryPort());
        s.Call<int32_t(char)>("SetPriceQryFlag", p.GetPriceQueryFlag());
        s.SetInt("SetReconnAttempts", p.GetReconnectAttempts());
        s.SetInt("SetReconnAttemptsInterval", p.GetReconnectInterval());
        s.SetInt("SetMaxMWs", p.GetMaxMarketWatch());
        s.SetInt("SetMaxStks", p.GetMaxStockPerMarketWatch());
        s.SetInt("SetNotifyInterval", p.GetNotifyInterval());
        s.SetInt("SetPriceQryInterval", p.GetPriceInterval());
        s.SetInt("SetPriceIndexRatio", p.GetPriceIndexRatio());
        s.SetInt("SetSystemCurrentTime", p.GetSystemCurrentTime());
        s.SetInt("SetPollStartCount", p.GetPollStartCount());
        s.SetInt("SetPollEndCount", p.GetPollEndCount());
        s.SetInt("SetLoginSystemTime", p.GetSystemCurrentTime());
        s.SetInt("SetWebIPPort", p.GetWebPort());
        s.SetText("SetWebIPAdress", p.GetWebURL());
        s.Call<void(const char*)>("SetStramQryIP", Text(p.GetStreamQueryAddress()).c_str());
        s.Call<void(int32_t)>("SetStramQryPort", p.GetStreamQueryPort());
        // The server configures the request throttle.
        s.SetInt("SetIndicatorCount", p.GetIndicatorCount());
        s.Call<int32_t(char)>("SetIsInstrumentationEnable", p.GetInstrumentationFlag());
    }
    // LinkAdapter reconnects to the servers just named, inside this publication.
    PublishInt("RECONN", 0);
    return 0;
}

// ---- The chain to the system information ---------------------------------------------------

int32_t LoginGateHandler::OnReconnected(std::string_view, const void*, size_t) {
    chainRunning_ = true;
    return RequestSystemInfo();
}

int32_t LoginGateHandler::OnMenuSystemInfo(std::string_view, const void*, size_t) {
    menuDownloadFlag_ = true;
    if (chainRunning_.exchange(true)) {
        // The running chain's system information serves the menu too.
        Log("Master download asked while the system information is on its way; joined");
        return 0;
    }
    return RequestSystemInfo();
}

int32_t LoginGateHandler::RequestSystemInfo() {
    const char flag =
        static_cast<char>(std::toupper(static_cast<unsigned char>(instrumentationFlag_.load())));
    return flag == 'Y' ? SendAwaited("INSTAPIQ", awaitingInstrumentList_)
                       : SendAwaited("SYSINFOQ", awaitingSystemInfo_);
}

int32_t LoginGateHandler::OnInstrumentList(std::string_view topic, const void* data,
                                           size_t length) {
    Reply reply;
    if (data == nullptr || !ReadReply(topic, data, length, reply) ||
        !TakeAwaited(topic, awaitingInstrumentList_)) {
        return 0;
    }
    if (reply.responseCode != 0) {
        Logf("INSTAPIP response code %d: no system information asked", reply.responseCode);
        chainRunning_ = false;
        if (LoggingOn()) {
            PublishChainRefusal(reply.responseCode);
        }
        return 0;
    }
    return ApplyInstrumentList(reply.body);
}

int32_t LoginGateHandler::ApplyInstrumentList(common::ConstBytes body) {
    common::TInstrSeqNoP list;
    if (!UnpackBody(body, list)) {
        chainRunning_ = false;
        ReportInvalidReply("INSTAPIP");
        return 0;
    }
    store_.SetInt("SetInstrType", list.GetInstrType());
    store_.SetInt("SetSeqNo", list.GetLastSeqNo());
    const uint32_t gate = requestGate_;
    auto* setInstrList =
        gate != 0 ? platform::BindProc<int32_t(const char*)>(gate, "SetInstrList") : nullptr;
    for (size_t i = 0; i < list.EntryCount(); ++i) {
        const std::string name(list.GetEntry(static_cast<int16_t>(i))->GetApiName());
        if (setInstrList != nullptr) {
            setInstrList(name.c_str());
        }
    }
    SendAwaited("SYSINFOQ", awaitingSystemInfo_);
    return 0;
}

// ---- Margin groups and the order-book download ---------------------------------------------

int32_t LoginGateHandler::OnMarginGroupReply(std::string_view topic, const void* data,
                                             size_t length) {
    Reply reply;
    if (data == nullptr || !ReadReply(topic, data, length, reply)) {
        return 0;
    }
    // The day's orders are asked for even when the margin groups fail.
    if (reply.responseCode != 0) {
        Logf("MRNGPRP response code %d: no margin groups", reply.responseCode);
    } else if (DeliverMarginGroups(reply.body) != 0) {
        Log("MRNGPRP: the margin groups could not be delivered");
    }
    SendOrderDownloadRequest();
    return 0;
}

// ---- System information --------------------------------------------------------------------

int32_t LoginGateHandler::OnSystemInfoReply(std::string_view topic, const void* data,
                                            size_t length) {
    Reply reply;
    if (data == nullptr || !ReadReply(topic, data, length, reply) ||
        !TakeAwaited(topic, awaitingSystemInfo_)) {
        return 0;
    }
    // The chain's answer is here: a menu request from now on asks again.
    chainRunning_ = false;
    if (reply.responseCode == 0) {
        HandleSystemInfo(reply.body);
    } else if (reply.responseCode == kLocalMasterFiles) {
        UseLocalMasterFiles(reply.body);
    } else {
        WriteLogObject(2, 2, LastResponse());
        PublishChainRefusal(reply.responseCode);
    }
    return 0;
}

int32_t LoginGateHandler::Download(const std::string& remote, const std::string& local,
                                   bool fresh) {
    const uint32_t library = platform::LoadLibrary("ScripFiles.dll");
    auto* download =
        library != 0 ? platform::BindProc<scripfiles::GetFileDownloadFn>(library, "GetFileDownload")
                     : nullptr;
    if (download == nullptr) {
        return scripfiles::kDownloadFailed;
    }
    std::vector<char> localPath(local.begin(), local.end());
    localPath.push_back('\0');
    return download(remote.c_str(), localPath.data(), fresh ? 1 : 0);
}

void LoginGateHandler::SwitchOff(std::initializer_list<bool SegmentSwitches::*> segments,
                                 std::initializer_list<const char*> setters) {
    {
        const std::lock_guard lock(mutex_);
        for (bool SegmentSwitches::*segment : segments) {
            switches_.*segment = false;
        }
    }
    for (const char* setter : setters) {
        store_.SetInt(setter, 0);
    }
}

bool LoginGateHandler::ReadFundFiles(const std::string& folder, const FundFileNames& names) {
    const std::lock_guard lock(fundMutex_);
    if (!fundCatalog_.ReadFundFiles(platform::MapPath(folder), names.pmf, names.mf, names.nav,
                                    names.mfexh)) {
        Log("MF file with too many fields: mutual funds disabled");
        SwitchOff({&SegmentSwitches::mutualFunds}, {"SetMFEnabled"});
        return false;
    }
    return true;
}

void LoginGateHandler::WriteFundCatalog(const std::string& folder) {
    const std::lock_guard lock(fundMutex_);
    const auto file = platform::MapPath(folder) / std::string(kFundCatalogFileName);
    if (!fundCatalog_.WriteFundCatalogFile(file)) {
        std::puts("Error in creating the file");
        LogError("Error in creating the file " + file.string());
    }
}

void LoginGateHandler::SwitchOffProduct(int32_t product) {
    switch (product) {
        case 2:
            SwitchOff({&SegmentSwitches::bse, &SegmentSwitches::nseEquity},
                      {"SetBseEnabled", "SetNseEQEnabled"});
            SendUserMessage("   Equity File not Found/Corrupt. Hence Product is Disabled ");
            break;
        case 5:
            SwitchOff({&SegmentSwitches::nseFno}, {"SetNseFnoEnabled"});
            SendUserMessage(
                "   F&O Derivative File not Found/Corrupt. Hence Product is "
                "Disabled ");
            break;
        case 0:
        case 9:
            SwitchOff({&SegmentSwitches::commodity}, {"SetMCDEnabled", "SetNCDEnabled"});
            SendUserMessage(
                "   Commodity Derivative File not Found/Corrupt. Hence Product is "
                "Disabled ");
            break;
        case 1:
        case 8:
            SwitchOff({&SegmentSwitches::currency, &SegmentSwitches::mcx},
                      {"SetCUREnabled", "SetMCXEnabled"});
            SendUserMessage(
                "   Currency Derivative File not Found/Corrupt. Hence Product is "
                "Disabled ");
            break;
        case 7:
            SwitchOff({&SegmentSwitches::ipo}, {"SetIPOEnabled"});
            SendUserMessage("   IPO File not Found/Corrupt. Hence Product is Disabled ");
            break;
        case 4:
            break;
        default:
            SendUserMessage("   File not Found/Corrupt. Hence Product is Disabled ");
            break;
    }
}

int32_t LoginGateHandler::Fetch(SystemInfoRun& run, std::string_view name, bool fresh) {
    int32_t result = scripfiles::kDownloadFailed;
    if (run.safeFolder && IsSafeServerName(name)) {
        result = Download(run.remoteFolder + Text(name),
                          run.localFolder + Text(AfterLastSlash(name)), run.menu || fresh);
    } else if (run.safeFolder) {
        LogError("Master file name refused: " + Text(name));
    }
    if (result != scripfiles::kDownloadDone) {
        run.failed.push_back(Text(AfterLastSlash(name)));
    }
    return result;
}

bool LoginGateHandler::FetchOwn(SystemInfoRun& run, std::string_view name) {
    const bool fetched = Fetch(run, name, true) == scripfiles::kDownloadDone;
    const fs::path folder = platform::MapPath(run.localFolder);
    const std::string dataFile = DatForm(AfterLastSlash(name));
    const std::string user(TrimEnd(LastResponse().GetUserName()));
    if (fetched) {
        std::ofstream(OwnerFile(folder, dataFile), std::ios::trunc) << user << '\n';
        return true;
    }
    std::error_code ec;
    if (!user.empty() && OwnerOf(folder, dataFile) == user &&
        fs::is_regular_file(folder / dataFile, ec)) {
        Log(dataFile + " did not come; the last good copy of " + user + "'s own is used");
        return true;
    }
    Log(dataFile + " did not come, and the data folder holds no copy of " + user + "'s own");
    return false;
}

void LoginGateHandler::HandleSystemInfoEntry(SystemInfoRun& run,
                                             const common::TSysInfoRspEntries& entry) {
    const std::string name(TrimEnd(entry.GetFileNamePath()));
    if (name.empty()) {
        run.emptyName = true;
        return;
    }
    const std::string display(TrimEnd(entry.GetDisplayExhnage()));
    const SegmentSwitches s = Switches();
    const bool fundEntry = name.starts_with("MF");
    if ((name.starts_with("IPO") && !s.ipo) || (fundEntry && !s.mutualFunds)) {
        return;
    }
    int32_t product = entry.GetProduct();
    const int32_t exchange = entry.GetExDestination();
    const std::string exchangeName(common::ExchangeToCode(exchange));
    store_.Call<int32_t(int32_t, const char*, int32_t)>("SetDisplayExch", exchange, display.c_str(),
                                                        product);
    Logf("exchange %s, DisplayExch %s, product %s  exch-->%ld product->%ld  phase %ld",
         exchangeName.c_str(), display.c_str(), Text(common::ProductToCode(product)).c_str(),
         static_cast<long>(exchange), static_cast<long>(product),
         static_cast<long>(entry.GetMarketPhase()));
    if ((product == 2 && !(s.nseEquity || s.bse || s.rixSl || s.rixDaka)) ||
        (product == 5 && !s.nseFno)) {
        return;
    }
    bool fetchIt = true;
    if (Contains(name, "CU")) {
        product = 1;
        fetchIt = s.currency || s.mcx;
    }
    if (Contains(name, "CO")) {
        product = 0;
        fetchIt = s.commodity;
    }

    std::string local;
    std::string remote = run.remoteFolder + name;
    if (fundEntry) {
        const size_t dash = name.find('-');
        const std::string first = name.substr(0, dash);
        const std::string second =
            dash == std::string::npos ? std::string() : name.substr(dash + 1);
        for (const std::string& part : {first, second.substr(0, second.find('-'))}) {
            if (part.empty()) {
                continue;
            }
            const std::string file(CutAfterDat(part));
            if (Fetch(run, file) == scripfiles::kDownloadFailed) {
                SwitchOff({&SegmentSwitches::mutualFunds}, {"SetMFEnabled"});
                SendUserMessage(kMfMissing);
            }
            Log("After File DownLoad");
            const std::string dat = DatForm(AfterLastSlash(file));
            if (dat.starts_with("PMF")) {
                store_.SetText("SetPMF_PathName", dat);
                run.funds.pmf = dat;
            } else if (dat.starts_with("MF")) {
                store_.SetText("SetMF_PathName", dat);
                run.funds.mf = dat;
                Logf("LDate --%s, Sypdate %s", run.day.c_str(), std::to_string(run.date).c_str());
                Logf("piInsPathName %s; lNAVFileName %s;", run.remoteFolder.c_str(),
                     ("NAV" + run.day + ".zip").c_str());
                Fetch(run, "NAV" + run.day + ".zip");
                run.funds.nav = "NAV" + run.day + ".dat";
                store_.SetText("SetMFNAV_PathName", run.funds.nav);
                Logf("piInsPathName %s; lMFEXFileName %s;", run.remoteFolder.c_str(), "MFEXH.zip");
                if (Fetch(run, "MFEXH.zip") == scripfiles::kDownloadFailed) {
                    SendUserMessage(kMfMissing);
                }
                run.funds.mfexh = "MFEXH.dat";
                store_.SetText("SetMFEXH_PathName", run.funds.mfexh);
            }
        }
    } else if (product != 10) {
        const std::string file(CutAfterDat(name));
        remote = run.remoteFolder + file;
        local = Text(AfterLastSlash(file));
        if (fetchIt && Fetch(run, file) == scripfiles::kDownloadFailed) {
            SwitchOffProduct(product);
        }
        Log("After File DownLoad");
        Logf("lFileName %s; Product %ld", local.c_str(), static_cast<long>(product));
    }

    // The local name, in its .dat form; the data folder holds no subfolders.
    const std::string stored = DatForm(local.empty() ? AfterLastSlash(name) : local);
    const bool fundOrIpo = fundEntry || name.starts_with("IPO");
    bool announced = true;
    if (name.starts_with("IPO")) {
        store_.SetText("SetIPO_PathName", stored);
        announced = false;
    } else if (product == 2 && !fundOrIpo && (exchange == 1 || exchange == 7 || exchange == 8)) {
        store_.SetText("SetBSE_EQPathName", stored);
    } else if (product == 2 && !fundOrIpo && exchange == 0) {
        store_.SetText("SetNSE_EQPathName", stored);
    } else if (product == 5 && !fundOrIpo && exchange == 0) {
        store_.SetText("SetNSE_FNOPathName", stored);
    } else if (product == 1) {
        store_.SetText("SetCurrncyPathName", stored);
    } else if (product == 0) {
        store_.SetText("SetCommodityPathName", stored);
    } else if (product != 10) {
        announced = false;
    }
    Log("Instrument File " + stored);
    Logf("Exchange %s, product %s %s mkt phase %ld", display.c_str(),
         Text(common::ProductToCode(product)).c_str(), exchangeName.c_str(),
         static_cast<long>(entry.GetMarketPhase()));

    if (!announced || run.menu) {
        return;
    }
    const char* changed = store_.Get<const char*>("GetFiledownloadForScripFiles", nullptr);
    if (changed != nullptr && std::string_view(changed) == "FCHANG" && run.funds.Complete() &&
        !fundFilesRead_.exchange(true)) {
        Log("Before File Read");
        const bool read = ReadFundFiles(run.localFolder, run.funds);
        Log("After File Read");
        Log("LoginGate --->Before File Write ");
        if (read) {
            WriteFundCatalog(run.localFolder);
        }
        Log("LoginGate --->After File Write ");
    }
    Log("LoginGate --->Before Send Message ");
    const platform::Bstr value = common::CharToWide(run.eightByteValue);
    const platform::Bstr path = common::CharToWide(remote);
    const platform::Bstr shown = common::CharToWide(display);
    records::SysInfoEntryRec rec{};
    rec.Product = product;
    rec.Exchange = exchange;
    rec.MarketPhase = entry.GetMarketPhase();
    rec.SystemDate = run.date;
    rec.MaxOrderQty = run.maxOrderQty;
    rec.MinDisclosedQty = entry.GetMinDisclosedQty();
    rec.EightByteValue = value.get();
    rec.RemotePath = path.get();
    rec.DisplayExchange = shown.get();
    SendMsg("UISYSINFO", &rec, sizeof rec);
    Log("LoginGate --->After Send Message ");
    common::NotifyClientWindow(0);
}

int32_t LoginGateHandler::HandleSystemInfo(common::ConstBytes body) {
    const uint32_t scripFiles = platform::LoadLibrary("ScripFiles.dll");
    if (auto* setHandle = scripFiles != 0 ? platform::BindProc<scripfiles::SetWndHandleFn>(
                                                scripFiles, "SetWndHandle")
                                          : nullptr) {
        setHandle(BusId());
    }
    Log("<-- Inside sysinfo response -->");
    common::TSysInfoRsp info;
    if (!UnpackBody(body, info)) {
        ReportInvalidReply("SYSINFOP");
        return 0;
    }
    const bool menu = menuDownloadFlag_;
    const int32_t date = info.GetSystemDate();
    store_.SetInt("SetSYP_Date", date);
    const std::string investorNames(TrimEnd(info.GetInvestorFileName()));
    if (investorNames.empty() || date <= 0) {
        WriteLogObject(2, 2, LastResponse());
        if (menu) {
            SendUserMessage(" InvestorFile Name is Empty");
        } else {
            PublishLogonFailure(kInvestorFileEmpty, common::TLogonResponse(), ResultNumbers::None);
        }
        return 0;
    }

    SystemInfoRun run;
    run.remoteFolder = TrimEnd(info.GetFacilityFilePath());
    // Every file is fetched from it: a folder that is not a safe one fails them all, each with
    // its message.
    run.safeFolder = IsSafeServerFolder(run.remoteFolder);
    if (!run.safeFolder) {
        LogError("Master file folder refused: " + run.remoteFolder);
    }
    bool defaultFolder = false;
    run.localFolder = LocalFilePath(&defaultFolder);
    if (defaultFolder) {
        Log("LOCALFILEPATH is not set; the master files go to " + run.localFolder);
    }
    run.day = MonthDay(date);
    run.date = date;
    run.maxOrderQty = info.GetMaxorderqty();
    run.eightByteValue = std::to_string(info.GetEightByteValue());
    run.menu = menu;

    // The investor and settlor files are the user's own: another user's copy of the same day,
    // complete as it may be, is never his. Without either the session has no investor master,
    // and the user is told, settlor or not; an investor file alone that did not come is told
    // also when his own last copy stands in.
    bool ownFiles = true;
    if (store_.loaded()) {
        store_.SetText("SetLocalPath", run.localFolder);
        const size_t semicolon = investorNames.find(';');
        const std::string investor = investorNames.substr(0, semicolon);
        store_.SetInt("SetSystemDate", date);
        Log("InvestorFile DownLoad");
        const size_t failedBefore = run.failed.size();
        ownFiles = FetchOwn(run, investor);
        const bool investorCame = run.failed.size() == failedBefore;
        store_.SetText("SetInvestorFileName", DatForm(AfterLastSlash(investor)));
        if (semicolon != std::string::npos) {
            const std::string settlor = DatForm(investorNames.substr(semicolon + 1));
            if (settlor.empty()) {
                Log("settlor file name is empty");
            } else {
                Log("settlor file DownLoad");
                ownFiles = FetchOwn(run, settlor) && ownFiles;
                store_.SetText("SetSettlorFileName", AfterLastSlash(settlor));
            }
        }
        if (!ownFiles || (semicolon == std::string::npos && !investorCame)) {
            SendUserMessage(" Investor File not Found/Corrupt ");
        }
    }
    const SegmentSwitches at = Switches();
    // The sector file also names the broadcast's indices, which every dealer's index windows
    // show: it is fetched whatever the segments; only the Rix markets need it to start.
    Fetch(run, "SECT" + run.day + ".dat");
    store_.SetText("SetSectorFileName", "SECT" + run.day + ".dat");
    if (at.rixDaka) {
        Fetch(run, "CUST" + run.day + ".dat");
        store_.SetText("SetCustFileName", "CUST" + run.day + ".dat");
    }
    const std::string roleFile = "ROLE" + run.day + ".dat";
    if (Fetch(run, roleFile) == scripfiles::kDownloadDone) {
        ApplyRoleFile(run.localFolder + roleFile);
    }
    if (!ownFiles) {
        store_.SetText("SetInvestorFileName", "");
    }
    Log("InvestorFile " + investorNames);

    for (size_t i = 0; i < info.EntryCount(); ++i) {
        HandleSystemInfoEntry(run, *info.GetEntry(static_cast<int16_t>(i)));
    }

    Log("LoginGate --->After For Loop ");
    const FundFileNames& funds = run.funds;
    if (funds.Complete()) {
        ReadFundFiles(run.localFolder, funds);
    }
    if (menu && !funds.mf.empty() && !funds.pmf.empty() && !funds.nav.empty() &&
        ReadFundFiles(run.localFolder, funds)) {
        WriteFundCatalog(run.localFolder);
    }

    if (!Switches().Any() || run.emptyName) {
        if (menu) {
            SendUserMessage(" MASTER FILENAME EMPTY  !!! ");
        } else {
            PublishLogonFailure(kMasterFileNameEmpty, LastResponse(), ResultNumbers::All,
                                ResultStrings::Values);
        }
        return 0;
    }
    if (menu) {
        Log("------------ Master Download Thuru menu End ---------------------------   ");
        PublishMenuDownloadEnd(run.failed);
        return 0;
    }
    const common::TLogonResponse last = LastResponse();
    if (last.GetLogUserStatus() == common::kUserLoggedIn) {
        chainSession_ = false;
        SetLoginStatus(0);
        PublishResult("UILOGONP", 0, last, ResultNumbers::All, ResultStrings::Success);
        WriteLogObject(2, 2, last);
    }
    return 0;
}

int32_t LoginGateHandler::UseLocalMasterFiles(common::ConstBytes body) {
    std::vector<std::string> names;
    ListFilesByExtension(names, platform::MapPath(kLocalDataFolder), "dat", true);
    std::sort(names.begin(), names.end());
    const std::string user(TrimEnd(LastResponse().GetUserName()));
    const SegmentSwitches s = Switches();
    SegmentSwitches found;
    for (const std::string& name : names) {
        if (Contains(name, "Kvo") && s.mutualFunds) {
            found.mutualFunds = true;
        }
        if (Contains(name, "INSF") && s.nseFno) {
            store_.SetText("SetNSE_FNOPathName", name);
            found.nseFno = true;
        }
        if (Contains(name, "INSE") && (s.nseEquity || s.bse || s.rixSl || s.rixDaka)) {
            store_.SetText("SetNSE_EQPathName", name);
            store_.SetText("SetBSE_EQPathName", name);
            found.nseEquity = found.nseEquity || s.nseEquity;
            found.bse = found.bse || s.bse;
        }
        // Never one the folder records as fetched for another user.
        const std::string owner =
            Contains(name, "INV") ? OwnerOf(platform::MapPath(kLocalDataFolder), name) : "";
        if (Contains(name, "INV") && (owner.empty() || owner == user)) {
            store_.SetText("SetInvestorFileName", name);
        }
        if (Contains(name, "IPO") && s.ipo) {
            store_.SetText("SetIPO_PathName", name);
            found.ipo = true;
        }
        if (Contains(name, "INSCU") && (s.currency || s.mcx)) {
            store_.SetText("SetCurrncyPathName", name);
            found.currency = true;
        }
        if (Contains(name, "INSCO") && s.commodity) {
            store_.SetText("SetCommodityPathName", name);
            found.commodity = true;
        }
        if (Contains(name, "INSE") && s.rixSl) {
            store_.SetText("SetBSE_EQPathName", name);
        }
        if (Contains(name, "INCU") && s.rixDaka) {
            store_.SetText("SetBSE_EQPathName", name);
        }
    }
    using S = SegmentSwitches;
    if (s.mutualFunds && !found.mutualFunds) {
        SwitchOff({&S::mutualFunds}, {"SetMFEnabled"});
    }
    if (s.nseFno && !found.nseFno) {
        SwitchOff({&S::nseFno}, {"SetNseFnoEnabled"});
    }
    if (s.nseEquity && !found.nseEquity) {
        SwitchOff({&S::nseEquity}, {"SetNseEQEnabled"});
    }
    if (s.bse && !found.bse) {
        SwitchOff({&S::bse}, {"SetBseEnabled"});
    }
    if (s.ipo && !found.ipo) {
        SwitchOff({&S::ipo}, {"SetIPOEnabled"});
    }
    if ((s.currency || s.mcx) && !found.currency) {
        SwitchOff({&S::currency, &S::mcx}, {"SetCUREnabled", "SetMCXEnabled"});
    }
    if (s.commodity && !found.commodity) {
        SwitchOff({&S::commodity}, {"SetMCDEnabled", "SetNCDEnabled"});
    }
    if (!DeliverSystemInfo(body)) {
        ReportInvalidReply("SYSINFOP");
        return 0;
    }
    PublishInt("UISYSP", 34);
    common::NotifyClientWindow(0);
    if (!menuDownloadFlag_) {
        const common::TLogonResponse last = LastResponse();
        if (Switches().AnyButRix()) {
            chainSession_ = false;
            SetLoginStatus(0);
            PublishResult("UILOGONP", 0, last, ResultNumbers::AllButTime, ResultStrings::Blanks);
        } else {
            PublishLogonFailure(kMasterFileNotFound, last, ResultNumbers::AllButTime);
        }
        common::NotifyClientWindow(0);
    }
    return 0;
}

bool LoginGateHandler::DeliverSystemInfo(common::ConstBytes body) {
    common::TSysInfoRsp info;
    if (!UnpackBody(body, info)) {
        return false;
    }
    store_.SetInt("SetSYP_Date", info.GetSystemDate());
    store_.SetInt("SetSystemDate", info.GetSystemDate());
    const platform::Bstr value = common::CharToWide(std::to_string(info.GetEightByteValue()));
    const platform::Bstr folder = common::CharToWide(info.GetFacilityFilePath());
    for (size_t i = 0; i < info.EntryCount(); ++i) {
        const common::TSysInfoRspEntries& entry = *info.GetEntry(static_cast<int16_t>(i));
        const std::string display(TrimEnd(entry.GetDisplayExhnage()));
        const int32_t exchange = entry.GetExDestination();
        const int32_t product = entry.GetProduct();
        store_.Call<int32_t(int32_t, const char*, int32_t)>("SetDisplayExch", exchange,
                                                            display.c_str(), product);
        Logf("exchange %s, DisplayExch %s, product %s  exch-->%ld product->%ld phase-> %ld",
             Text(common::ExchangeToCode(exchange)).c_str(), display.c_str(),
             Text(common::ProductToCode(product)).c_str(), static_cast<long>(exchange),
             static_cast<long>(product), static_cast<long>(entry.GetMarketPhase()));
        const platform::Bstr shown = common::CharToWide(display);
        records::SysInfoEntryRec rec{};
        rec.Product = product;
        rec.Exchange = exchange;
        rec.MarketPhase = entry.GetMarketPhase();
        rec.SystemDate = info.GetSystemDate();
        rec.MaxOrderQty = info.GetMaxorderqty();
        rec.MinDisclosedQty = entry.GetMinDisclosedQty();
        rec.EightByteValue = value.get();
        rec.RemotePath = folder.get();
        rec.DisplayExchange = shown.get();
        Log("LoginGate --->Before Send Message ");
        SendMsg("UISYSINFO", &rec, sizeof rec);
        Log("LoginGate --->After Send Message ");
        common::NotifyClientWindow(0);
    }
    return true;
}

}  // namespace pelk::logingate
