/*
 * Plays the part of an app store for the game's update flow, driven by a settings file that is
 * read again at each request for information and each start. RequestInfo, Start and Complete each
 * queue an Operation and return its request object, which the caller polls until isDone; OnFrame
 * moves the queued operations through their phases. An immediate update goes from the store page
 * through download and install to a restart, while a flexible one stops after its download until
 * Complete installs it. Install sets the settings file aside, so later reads find no update.
 */
#include "local_services/local_app_update_service.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/core/application_lifecycle.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/files/data_files.h"
#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/shrink_to_fit.h"
#include "engine/ui/text.h"
#include "json/json_read.h"
#include "local_services/system_overlay.h"
#include "ui/theme.h"

namespace gf {

namespace {

using Json = nlohmann::json;
namespace so = system_overlay;

constexpr float kTrackWidth = 760;
constexpr const char* kScreenName = "StoreUpdateScreen";
constexpr const char* kPageName = "Page";
// The page's column, about the window's middle: from the Quit button's bottom to the icon's top.
constexpr gf::Rect kPageContent{-450, -500, 900, 1170};
constexpr float kPageMargin = 40;

std::string Quoted(std::string_view key) {
    // Appended, not "literal" + string: GCC 12 at -O2 reports a false -Wrestrict on that.
    std::string quoted;
    quoted.reserve(key.size() + 2);
    quoted += '"';
    quoted += key;
    quoted += '"';
    return quoted;
}

}  // namespace

// Lenient field by field: a wrong value is logged and leaves that field's default, and a missing
// field is left alone without a word. Only text that is not a JSON object gives no settings at
// all.
std::optional<LocalUpdateSettings> LocalUpdateSettings::Parse(std::string_view text,
                                                              std::string_view source) {
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // for the next test.
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        LogError("Update settings " + std::string(source) + " is not a JSON object; no update is offered");
        return std::nullopt;
    }
    LocalUpdateSettings s;
    auto bad = [&](std::string_view key, std::string_view want) {
        LogError("Update settings " + std::string(source) + ": " + Quoted(key) + " must be " +
                 std::string(want) + "; the default stands");
    };
    if (auto it = json.find("availability"); it != json.end()) {
        std::string v = it->is_string() ? it->get<std::string>() : "";
        if (v == "none")
            s.availability = UpdateAvailability::UpdateNotAvailable;
        else if (v == "available")
            s.availability = UpdateAvailability::UpdateAvailable;
        else if (v == "in_progress")
            s.availability = UpdateAvailability::DeveloperTriggeredUpdateInProgress;
        else
            bad("availability", "\"none\", \"available\" or \"in_progress\"");
    }
    if (auto it = json.find("stalenessDays"); it != json.end() && !it->is_null()) {
        if (auto days = json_read::AsWholeNumberIn(*it, 0, 1000000))
            s.stalenessDays = *days;
        else
            bad("stalenessDays", "a whole number of days, 0 or more");
    }
    if (auto it = json.find("priority"); it != json.end()) {
        if (auto priority = json_read::AsWholeNumberIn(*it, 0, 5))
            s.priority = *priority;
        else
            bad("priority", "a whole number from 0 to 5");
    }
    for (auto [key, out] : {std::pair{"flexibleAllowed", &s.flexibleAllowed},
                            std::pair{"immediateAllowed", &s.immediateAllowed}}) {
        auto it = json.find(key);
        if (it == json.end()) continue;
        if (it->is_boolean())
            *out = it->get<bool>();
        else
            bad(key, "true or false");
    }
    if (auto it = json.find("downloadSeconds"); it != json.end()) {
        if (auto seconds = json_read::AsNumberIn(*it, 0, 3600))
            s.downloadSeconds = *seconds;
        else
            bad("downloadSeconds", "a number of seconds from 0 to 3600");
    }
    if (auto it = json.find("finalStatus"); it != json.end()) {
        std::string v = it->is_string() ? it->get<std::string>() : "";
        if (v == "downloaded")
            s.finalStatus = AppUpdateStatus::Downloaded;
        else if (v == "failed")
            s.finalStatus = AppUpdateStatus::Failed;
        else if (v == "canceled")
            s.finalStatus = AppUpdateStatus::Canceled;
        else
            bad("finalStatus", "\"downloaded\", \"failed\" or \"canceled\"");
    }
    if (auto it = json.find("infoError"); it != json.end()) {
        if (auto code =
                json_read::AsWholeNumberIn(*it, 0, static_cast<int>(AppUpdateErrorCode::ErrorAppNotOwned)))
            s.infoError = *code;
        else
            bad("infoError", "an error code from 0 to " +
                                 std::to_string(static_cast<int>(AppUpdateErrorCode::ErrorAppNotOwned)));
    }
    return s;
}

// No path and no file are the ordinary case of a store without an update and stay silent; any
// other failed read is logged. The caller sees nullopt in both cases.
std::optional<LocalUpdateSettings> LocalUpdateSettings::Load(const std::filesystem::path& file) {
    if (file.empty()) return std::nullopt;
    FileRead read = ReadRegularFile(file, kMaxFileBytes);
    if (read.status == FileRead::Status::Missing) return std::nullopt;
    if (!read.Ok()) {
        LogError("Update settings " + file.string() + " cannot be read (it " + read.error + "); no update is offered");
        return std::nullopt;
    }
    return Parse(read.text, file.string());
}

// One call in progress. Info goes from Answering to Done, Flexible from Downloading to Done,
// Immediate through Offered, Downloading and Installing, and Complete from Installing to Done. The
// request is shared with the caller, who sees its fields change from frame to frame. elapsed
// counts the seconds of the current phase.
struct LocalAppUpdateService::Operation {
    enum class Kind { Info, Flexible, Immediate, Complete };
    enum class Phase { Answering, Offered, Downloading, Installing, Done };
    Kind kind = Kind::Info;
    Phase phase = Phase::Answering;
    std::shared_ptr<AppUpdateRequest> request = std::make_shared<AppUpdateRequest>();
    LocalUpdateSettings settings;
    double elapsed = 0;

    void Finish(AppUpdateStatus status, AppUpdateErrorCode error) {
        phase = Phase::Done;
        request->status = status;
        request->error = error;
        request->isDone = true;
    }
};

// Forwards to the service by reference and keeps no state, so the service must outlive the
// managers it creates.
class LocalAppUpdateManager final : public IAppUpdateManager {
public:
    explicit LocalAppUpdateManager(LocalAppUpdateService& service) : _service(service) {}
    std::shared_ptr<const AppUpdateRequest> GetAppUpdateInfo() override { return _service.RequestInfo(); }
    std::shared_ptr<const AppUpdateRequest> StartUpdate(const AppUpdateInfo& info,
                                                        AppUpdateType type) override {
        return _service.Start(info, type);
    }
    std::shared_ptr<const AppUpdateRequest> CompleteUpdate() override { return _service.Complete(); }

private:
    LocalAppUpdateService& _service;
};

LocalAppUpdateService::LocalAppUpdateService(Engine& engine, Settings settings)
    : _engine(engine), _settings(std::move(settings)) {}

LocalAppUpdateService::~LocalAppUpdateService() = default;

std::unique_ptr<IAppUpdateManager> LocalAppUpdateService::CreateManager() {
    return std::make_unique<LocalAppUpdateManager>(*this);
}

std::shared_ptr<const AppUpdateRequest> LocalAppUpdateService::RequestInfo() {
    auto op = std::make_shared<Operation>();
    op->kind = Operation::Kind::Info;
    // The store answers on a later frame, as a real one answers over the network.
    auto settings = LocalUpdateSettings::Load(_settings.file);
    // Install has to rename the settings file to mark the update done, so an update that could not
    // be marked is withheld before it is offered. The log line appears once for the service,
    // however often the game asks.
    if (settings && settings->availability == UpdateAvailability::UpdateAvailable && !CanMarkInstalled()) {
        if (!_unwritableNoted)
            LogInfo("Local store: " + _settings.file.parent_path().string() +
                    " cannot be written, so an installed update could not be marked done; none is offered");
        _unwritableNoted = true;
        settings.reset();
    }
    if (settings) {
        op->settings = *settings;
        AppUpdateInfo& info = op->request->info;
        info.availability = settings->availability;
        info.clientVersionStalenessDays = settings->stalenessDays;
        info.updatePriority = settings->priority;
        info.flexibleAllowed = settings->flexibleAllowed;
        info.immediateAllowed = settings->immediateAllowed;
        // The error is stored now but isDone stays false; Advance hands the same value to Finish
        // when it answers. Without settings the request keeps its initial values and is still
        // answered.
        op->request->error = static_cast<AppUpdateErrorCode>(settings->infoError);
    }
    _operations.push_back(op);
    return op->request;
}

std::shared_ptr<const AppUpdateRequest> LocalAppUpdateService::Start(const AppUpdateInfo& info,
                                                                     AppUpdateType type) {
    auto op = std::make_shared<Operation>();
    _operations.push_back(op);
    // Read again, because the file may have changed or gone since the caller got its info. The
    // allowed types are judged by that info, the download by the fresh settings.
    auto settings = LocalUpdateSettings::Load(_settings.file);
    if (!settings || info.availability == UpdateAvailability::UpdateNotAvailable) {
        // Refusals are finished before they are returned, so the caller must be ready for a
        // request that is done at once.
        op->Finish(AppUpdateStatus::Unknown, AppUpdateErrorCode::ErrorUpdateUnavailable);
        return op->request;
    }
    if (!info.IsUpdateTypeAllowed(type)) {
        op->Finish(AppUpdateStatus::Unknown, AppUpdateErrorCode::ErrorUpdateNotAllowed);
        return op->request;
    }
    op->settings = *settings;
    // A flexible download starts without a screen, while an immediate one waits in Offered until
    // the player presses Update.
    if (type == AppUpdateType::Flexible) {
        op->kind = Operation::Kind::Flexible;
        op->phase = Operation::Phase::Downloading;
        op->request->status = AppUpdateStatus::Pending;
    } else {
        op->kind = Operation::Kind::Immediate;
        op->phase = Operation::Phase::Offered;
        op->request->status = AppUpdateStatus::Pending;
        ShowStoreScreen(*op);
    }
    return op->request;
}

std::shared_ptr<const AppUpdateRequest> LocalAppUpdateService::Complete() {
    auto op = std::make_shared<Operation>();
    op->kind = Operation::Kind::Complete;
    _operations.push_back(op);
    // _downloadedFrom is set only by a flexible download that ended as Downloaded, and Install
    // clears it.
    if (!_downloadedFrom) {
        op->Finish(AppUpdateStatus::Unknown, AppUpdateErrorCode::ErrorDownloadNotPresent);
        return op->request;
    }
    op->settings = *_downloadedFrom;
    op->phase = Operation::Phase::Installing;
    op->request->status = AppUpdateStatus::Installing;
    ShowInstalling();
    return op->request;
}

void LocalAppUpdateService::OnFrame(FramePhase phase, Engine& engine) {
    if (phase != FramePhase::Input) return;
    // Unscaled time keeps downloads and installs moving while the game's time scale is 0.
    double dt = engine.GetTime().UnscaledDeltaTime();
    auto running = _operations;  // Advance may start a restart that asks for more
    for (auto& op : running) Advance(*op, dt);
    std::erase_if(_operations, [](const std::shared_ptr<Operation>& op) { return op->request->isDone; });
    // Handled after the loop and the clean-up, so no operation is halfway through Advance when the
    // restart begins. The flag is cleared first, so the restart is asked for once.
    if (_restartDue) {
        _restartDue = false;
        CloseScreen();
        LogInfo("Local store: the update is installed; the game restarts");
        if (_restart) _restart();
    }
}

// Moves one operation on by dt seconds. Offered waits for a press and not for time, so it stays
// put here.
void LocalAppUpdateService::Advance(Operation& op, double dt) {
    using Phase = Operation::Phase;
    switch (op.phase) {
        case Phase::Answering:
            op.Finish(AppUpdateStatus::Unknown, op.request->error);
            return;
        case Phase::Offered:
        case Phase::Done:
            return;
        case Phase::Downloading: {
            op.elapsed += dt;
            double total = op.settings.downloadSeconds;
            op.request->status = AppUpdateStatus::Downloading;
            // With 4 seconds to download and 1.5 elapsed the progress is 0.375. A total of 0 would
            // divide by zero, so it counts as complete and the download ends on its first step.
            op.request->downloadProgress =
                total <= 0 ? 1.0f : static_cast<float>(std::min(1.0, op.elapsed / total));
            if (op.kind == Operation::Kind::Immediate) RefreshScreen(op);
            if (op.elapsed < total) return;
            AppUpdateStatus final = op.settings.finalStatus;
            if (op.kind == Operation::Kind::Flexible) {
                // Keeps the settings for Complete, which may come much later or not at all. A
                // failed or canceled download is told by its status, with NoError as the error.
                if (final == AppUpdateStatus::Downloaded) _downloadedFrom = op.settings;
                op.Finish(final, AppUpdateErrorCode::NoError);
                return;
            }
            if (final == AppUpdateStatus::Downloaded) {
                op.phase = Phase::Installing;
                // elapsed also timed the download, so it starts again from 0; otherwise the
                // install would count that time as its own.
                op.elapsed = 0;
                op.request->status = AppUpdateStatus::Installing;
                ShowInstalling();
                return;
            }
            // The page goes before the request is finished, so the game gets its screen back along
            // with the result.
            CloseScreen();
            op.Finish(final, final == AppUpdateStatus::Canceled ? AppUpdateErrorCode::ErrorUserCanceled
                                                                : AppUpdateErrorCode::ErrorUpdateFailed);
            return;
        }
        case Phase::Installing:
            op.elapsed += dt;
            if (op.elapsed < _settings.installSeconds) return;
            if (!Install()) {
                CloseScreen();
                op.Finish(AppUpdateStatus::Failed, AppUpdateErrorCode::ErrorUpdateFailed);
                return;
            }
            op.Finish(AppUpdateStatus::Installed, AppUpdateErrorCode::NoError);
            _restartDue = true;
            return;
    }
}

bool LocalAppUpdateService::Install() {
    // Cleared even when the rename below fails, so another Complete needs a new download.
    _downloadedFrom.reset();
    if (_settings.file.empty()) return true;
    std::filesystem::path installed = _settings.file;
    // A file update.json becomes update.installed.json. Load then finds no file at the old path
    // and offers nothing.
    installed.replace_extension(".installed.json");
    // Setting the file aside is what marks the update done: one that cannot be marked would be
    // installed again at every start, so it is not installed at all.
    if (::rename(_settings.file.c_str(), installed.c_str()) != 0) {
        LogError("Local store: cannot set " + _settings.file.string() + " aside (" + std::strerror(errno) +
                 "); the update is not installed");
        return false;
    }
    return true;
}

bool LocalAppUpdateService::CanMarkInstalled() const {
    // Renaming changes the folder and not the file, so the folder's permission counts. A bare file
    // name has an empty parent, which stands for the current folder.
    const std::filesystem::path folder = _settings.file.parent_path();
    return ::access(folder.empty() ? "." : folder.c_str(), W_OK) == 0;
}

Object* LocalAppUpdateService::StoreScreen() const {
    return _screen.Get();
}

void LocalAppUpdateService::PressUpdateOnStoreScreen() {
    // Only an operation still in Offered moves on, so a second press during the download does not
    // restart it.
    for (auto& op : _operations)
        if (op->kind == Operation::Kind::Immediate && op->phase == Operation::Phase::Offered) {
            op->phase = Operation::Phase::Downloading;
            op->elapsed = 0;
            RefreshScreen(*op);
        }
}

void LocalAppUpdateService::PressQuitOnStoreScreen() {
    LogInfo("Local store: the player quit instead of updating");
    // Quit stays on the page during the download, so running downloads are canceled as well as
    // offers. Requests are finished before the quit is asked for, so callers can see the canceled
    // result.
    for (auto& op : _operations)
        if (op->kind == Operation::Kind::Immediate && op->phase != Operation::Phase::Done)
            op->Finish(AppUpdateStatus::Canceled, AppUpdateErrorCode::ErrorUserCanceled);
    CloseScreen();
    _engine.RequestQuit();
}

// One slot holds either the store page or the installing card, so both builders call this first.
// It destroys nothing when no screen is up.
void LocalAppUpdateService::CloseScreen() {
    if (Object* screen = _screen.Get()) screen->Destroy();
    _screen = {};
}

void LocalAppUpdateService::ShowStoreScreen(Operation& op) {
    CloseScreen();
    Object* root = so::BuildRoot(_engine.PersistentScene(), kScreenName, Color::White());
    _screen = root;
    // One column about the middle of the window, shrunk as a whole where the window is too short
    // for it (a landscape window), so nothing ever covers anything else.
    Object* page = root->CreateChild(kPageName);
    page->Rect().Stretch();
    page->AddComponent<ShrinkToFit>(kPageContent, kPageMargin);
    const Vec2 middle{0.5f, 0.5f};
    // Positions are centres measured from the window's middle: the icon's top is 560 + 110 = 670
    // and the Quit button's bottom is -430 - 70 = -500, the two ends of kPageContent. Moving or
    // resizing either means changing that rectangle too.
    Object* icon = so::Place(*page, "AppIcon", middle, {220, 220}, {0, 560});
    so::AddRounded(*icon, {220, 220}, 54, {0.259f, 0.647f, 0.961f, 1.0f});
    so::AddLabel(*icon, "Letter", kTheme.fonts.bold, 150, Color::White())->SetText("G");
    Object* name = so::Place(*page, "AppName", middle, {900, 110}, {0, 380});
    so::AddLabel(*name, "Text", kTheme.fonts.bold, 80, so::kInk)->SetText("Glyphfield");
    Object* headline = so::Place(*page, "Headline", middle, {900, 90}, {0, 280});
    so::AddLabel(*headline, "Text", kTheme.fonts.bold, 56, so::kSystemAccent)->SetText("Update available");
    Object* body = so::Place(*page, "Body", middle, {860, 220}, {0, 110});
    Text* bodyText = so::AddLabel(*body, "Text", kTheme.fonts.regular, 52, so::kInk);
    bodyText->SetKeepWordsWhole(true);
    bodyText->SetBalancedLines(true);
    bodyText->SetText("To keep playing, install the newest version of Glyphfield. It takes only a moment.");
    Object* status = so::Place(*page, "Status", middle, {860, 80}, {0, -60});
    so::AddLabel(*status, "Text", kTheme.fonts.regular, 52, so::kInk)->SetText("");
    Object* track = so::Place(*page, "Progress", middle, {kTrackWidth, 24}, {0, -130});
    so::AddRounded(*track, {kTrackWidth, 24}, 12, {0.11f, 0.11f, 0.13f, 0.10f});
    Object* fill = track->CreateChild("Fill");
    // Anchored and pivoted at the left edge, so a growing width fills the track from left to
    // right.
    fill->Rect().SetAnchors({0, 0.5f}, {0, 0.5f});
    fill->Rect().SetPivot({0, 0.5f});
    fill->Rect().SetSizeDelta({0, 24});
    so::AddRounded(*fill, {0, 24}, 12, so::kSystemAccent);
    track->SetActive(false);
    Button* update = so::AddButton(*page, "UpdateButton", {760, 140}, {0, -260}, "Update", so::kSystemAccent,
                                   Color::White(), middle);
    Button* quit = so::AddButton(*page, "QuitButton", {760, 140}, {0, -430}, "Quit",
                                 {0.11f, 0.11f, 0.13f, 0.06f}, so::kInk, middle);
    update->onClick.Add(*root, [this] { PressUpdateOnStoreScreen(); }).Release();
    // The store's page is left only by updating or by quitting.
    ApplicationLifecycle::Of(_engine).AddBackHandler(*root, [] { return true; }).Release();
    quit->onClick.Add(*root, [this] { PressQuitOnStoreScreen(); }).Release();
    RefreshScreen(op);
}

// Finds the parts by the names ShowStoreScreen gave them, so an object renamed there would
// silently stop updating. Parts that are not found are skipped.
void LocalAppUpdateService::RefreshScreen(const Operation& op) {
    Object* root = _screen.Get();
    if (!root) return;
    bool downloading = op.phase == Operation::Phase::Downloading;
    if (Object* track = root->Find("Page/Progress")) {
        track->SetActive(downloading);
        if (Object* fill = track->Find("Fill")) {
            // At a progress of 0.375 the fill is 285 wide out of 760. The material is given the
            // new width as well as the rectangle, with the corner radius staying 12.
            float width = kTrackWidth * std::clamp(op.request->downloadProgress, 0.0f, 1.0f);
            fill->Rect().SetSizeDelta({width, 24});
            if (auto* image = fill->GetComponent<Image>())
                image->GetMaterial().SetVector("_WidthHeightRadius", {width, 24, 12, 0});
        }
    }
    if (Object* status = root->Find("Page/Status/Text"))
        if (auto* text = status->GetComponent<Text>())
            text->SetText(downloading
                              ? "Downloading... " +
                                    std::to_string(static_cast<int>(op.request->downloadProgress * 100)) + "%"
                              : "");
    if (Object* update = root->Find("Page/UpdateButton")) update->SetActive(!downloading);
}

// Shared by the immediate update and by Complete, where no store page was up before. The card has
// no buttons and its back handler takes the back action, so the player waits it out; OnFrame
// closes it on success and Advance on failure.
void LocalAppUpdateService::ShowInstalling() {
    CloseScreen();
    Object* root =
        so::BuildRoot(_engine.PersistentScene(), "StoreInstallingScreen", {0.06f, 0.07f, 0.12f, 0.92f});
    _screen = root;
    ApplicationLifecycle::Of(_engine).AddBackHandler(*root, [] { return true; }).Release();
    Object* card = so::Place(*root, "Card", {0.5f, 0.5f}, {820, 420}, {0, 0});
    so::AddRounded(*card, {820, 420}, 48, Color::White());
    Object* title = so::Place(*card, "Title", {0.5f, 1}, {740, 110}, {0, -110});
    so::AddLabel(*title, "Text", kTheme.fonts.bold, 64, so::kInk)->SetText("Installing update...");
    Object* body = so::Place(*card, "Body", {0.5f, 0}, {740, 160}, {0, 120});
    so::AddLabel(*body, "Text", kTheme.fonts.regular, 44, so::kInk)
        ->SetText("Glyphfield restarts in a moment.");
}

}  // namespace gf
