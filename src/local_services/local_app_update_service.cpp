#include "local_services/local_app_update_service.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/core/application_lifecycle.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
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

std::optional<LocalUpdateSettings> LocalUpdateSettings::Parse(std::string_view text,
                                                              std::string_view source) {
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

std::optional<LocalUpdateSettings> LocalUpdateSettings::Load(const std::filesystem::path& file) {
    std::error_code ec;
    if (file.empty() || !std::filesystem::exists(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    if (!in || !(text << in.rdbuf())) {
        LogError("Update settings " + file.string() + " cannot be read; no update is offered");
        return std::nullopt;
    }
    return Parse(text.str(), file.string());
}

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
    if (auto settings = LocalUpdateSettings::Load(_settings.file)) {
        op->settings = *settings;
        AppUpdateInfo& info = op->request->info;
        info.availability = settings->availability;
        info.clientVersionStalenessDays = settings->stalenessDays;
        info.updatePriority = settings->priority;
        info.flexibleAllowed = settings->flexibleAllowed;
        info.immediateAllowed = settings->immediateAllowed;
        op->request->error = static_cast<AppUpdateErrorCode>(settings->infoError);
    }
    _operations.push_back(op);
    return op->request;
}

std::shared_ptr<const AppUpdateRequest> LocalAppUpdateService::Start(const AppUpdateInfo& info,
                                                                     AppUpdateType type) {
    auto op = std::make_shared<Operation>();
    _operations.push_back(op);
    auto settings = LocalUpdateSettings::Load(_settings.file);
    if (!settings || info.availability == UpdateAvailability::UpdateNotAvailable) {
        op->Finish(AppUpdateStatus::Unknown, AppUpdateErrorCode::ErrorUpdateUnavailable);
        return op->request;
    }
    if (!info.IsUpdateTypeAllowed(type)) {
        op->Finish(AppUpdateStatus::Unknown, AppUpdateErrorCode::ErrorUpdateNotAllowed);
        return op->request;
    }
    op->settings = *settings;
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
    double dt = engine.GetTime().UnscaledDeltaTime();
    auto running = _operations;  // Advance may start a restart that asks for more
    for (auto& op : running) Advance(*op, dt);
    std::erase_if(_operations, [](const std::shared_ptr<Operation>& op) { return op->request->isDone; });
    if (_restartDue) {
        _restartDue = false;
        CloseScreen();
        LogInfo("Local store: the update is installed; the game restarts");
        if (_restart) _restart();
    }
}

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
            op.request->downloadProgress =
                total <= 0 ? 1.0f : static_cast<float>(std::min(1.0, op.elapsed / total));
            if (op.kind == Operation::Kind::Immediate) RefreshScreen(op);
            if (op.elapsed < total) return;
            AppUpdateStatus final = op.settings.finalStatus;
            if (op.kind == Operation::Kind::Flexible) {
                if (final == AppUpdateStatus::Downloaded) _downloadedFrom = op.settings;
                op.Finish(final, AppUpdateErrorCode::NoError);
                return;
            }
            if (final == AppUpdateStatus::Downloaded) {
                op.phase = Phase::Installing;
                op.elapsed = 0;
                op.request->status = AppUpdateStatus::Installing;
                ShowInstalling();
                return;
            }
            CloseScreen();
            op.Finish(final, final == AppUpdateStatus::Canceled ? AppUpdateErrorCode::ErrorUserCanceled
                                                                : AppUpdateErrorCode::ErrorUpdateFailed);
            return;
        }
        case Phase::Installing:
            op.elapsed += dt;
            if (op.elapsed < _settings.installSeconds) return;
            Install();
            op.Finish(AppUpdateStatus::Installed, AppUpdateErrorCode::NoError);
            _restartDue = true;
            return;
    }
}

void LocalAppUpdateService::Install() {
    _downloadedFrom.reset();
    if (_settings.file.empty()) return;
    std::filesystem::path installed = _settings.file;
    installed.replace_extension(".installed.json");
    std::error_code ec;
    std::filesystem::rename(_settings.file, installed, ec);
    if (ec)
        LogError("Local store: cannot set " + _settings.file.string() +
                 " aside after installing: " + ec.message());
}

Object* LocalAppUpdateService::StoreScreen() const {
    return _screen.Get();
}

void LocalAppUpdateService::PressUpdateOnStoreScreen() {
    for (auto& op : _operations)
        if (op->kind == Operation::Kind::Immediate && op->phase == Operation::Phase::Offered) {
            op->phase = Operation::Phase::Downloading;
            op->elapsed = 0;
            RefreshScreen(*op);
        }
}

void LocalAppUpdateService::PressQuitOnStoreScreen() {
    LogInfo("Local store: the player quit instead of updating");
    for (auto& op : _operations)
        if (op->kind == Operation::Kind::Immediate && op->phase != Operation::Phase::Done)
            op->Finish(AppUpdateStatus::Canceled, AppUpdateErrorCode::ErrorUserCanceled);
    CloseScreen();
    _engine.RequestQuit();
}

void LocalAppUpdateService::CloseScreen() {
    if (Object* screen = _screen.Get()) screen->Destroy();
    _screen = {};
}

void LocalAppUpdateService::ShowStoreScreen(Operation& op) {
    CloseScreen();
    Object* root = so::BuildRoot(_engine.PersistentScene(), kScreenName, Color::White());
    _screen = root;
    Object* icon = so::Place(*root, "AppIcon", {0.5f, 1}, {260, 260}, {0, -330});
    so::AddRounded(*icon, {260, 260}, 64, {0.259f, 0.647f, 0.961f, 1.0f});
    so::AddLabel(*icon, "Letter", kTheme.fonts.bold, 170, Color::White())->SetText("G");
    Object* name = so::Place(*root, "AppName", {0.5f, 1}, {900, 110}, {0, -560});
    so::AddLabel(*name, "Text", kTheme.fonts.bold, 80, so::kInk)->SetText("Glyphfield");
    Object* headline = so::Place(*root, "Headline", {0.5f, 1}, {900, 90}, {0, -680});
    so::AddLabel(*headline, "Text", kTheme.fonts.bold, 56, so::kSystemAccent)->SetText("Update available");
    Object* body = so::Place(*root, "Body", {0.5f, 1}, {860, 260}, {0, -860});
    so::AddLabel(*body, "Text", kTheme.fonts.regular, 46, so::kInk)
        ->SetText("To keep playing, install the newest version of Glyphfield. It takes only a moment.");
    Object* status = so::Place(*root, "Status", {0.5f, 0.5f}, {860, 80}, {0, -120});
    so::AddLabel(*status, "Text", kTheme.fonts.regular, 44, so::kInk)->SetText("");
    Object* track = so::Place(*root, "Progress", {0.5f, 0.5f}, {kTrackWidth, 24}, {0, -200});
    so::AddRounded(*track, {kTrackWidth, 24}, 12, {0.11f, 0.11f, 0.13f, 0.10f});
    Object* fill = track->CreateChild("Fill");
    fill->Rect().SetAnchors({0, 0.5f}, {0, 0.5f});
    fill->Rect().SetPivot({0, 0.5f});
    fill->Rect().SetSizeDelta({0, 24});
    so::AddRounded(*fill, {0, 24}, 12, so::kSystemAccent);
    track->SetActive(false);
    Button* update = so::AddButton(*root, "UpdateButton", {760, 140}, {0, 420}, "Update", so::kSystemAccent,
                                   Color::White(), {0.5f, 0});
    Button* quit = so::AddButton(*root, "QuitButton", {760, 140}, {0, 240}, "Quit",
                                 {0.11f, 0.11f, 0.13f, 0.06f}, so::kInk, {0.5f, 0});
    update->onClick.Add(*root, [this] { PressUpdateOnStoreScreen(); }).Release();
    // The store's page is left only by updating or by quitting.
    ApplicationLifecycle::Of(_engine).AddBackHandler(*root, [] { return true; }).Release();
    quit->onClick.Add(*root, [this] { PressQuitOnStoreScreen(); }).Release();
    RefreshScreen(op);
}

void LocalAppUpdateService::RefreshScreen(const Operation& op) {
    Object* root = _screen.Get();
    if (!root) return;
    bool downloading = op.phase == Operation::Phase::Downloading;
    if (Object* track = root->Find("Progress")) {
        track->SetActive(downloading);
        if (Object* fill = track->Find("Fill")) {
            float width = kTrackWidth * std::clamp(op.request->downloadProgress, 0.0f, 1.0f);
            fill->Rect().SetSizeDelta({width, 24});
            if (auto* image = fill->GetComponent<Image>())
                image->GetMaterial().SetVector("_WidthHeightRadius", {width, 24, 12, 0});
        }
    }
    if (Object* status = root->Find("Status/Text"))
        if (auto* text = status->GetComponent<Text>())
            text->SetText(downloading
                              ? "Downloading... " +
                                    std::to_string(static_cast<int>(op.request->downloadProgress * 100)) + "%"
                              : "");
    if (Object* update = root->Find("UpdateButton")) update->SetActive(!downloading);
}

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
