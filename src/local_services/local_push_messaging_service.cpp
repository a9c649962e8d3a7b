#include "local_services/local_push_messaging_service.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <system_error>
#include <vector>

#include "engine/log/log.h"

namespace gf {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

constexpr std::size_t kMaxMessageBytes = 64 * 1024;

bool ReadText(const fs::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream out;
    out << in.rdbuf();
    text = out.str();
    return true;
}

std::string NewToken() {
    std::random_device device;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    for (int i = 0; i < 40; ++i) token += kHex[device() % 16];
    return token;
}

// Moves `file` into `folder`, never over an earlier file of the same name.
void MoveInto(const fs::path& file, const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    fs::path target = folder / file.filename();
    for (int n = 1; fs::exists(target, ec) && n < 1000; ++n)
        target = folder / (file.stem().string() + "-" + std::to_string(n) + file.extension().string());
    fs::rename(file, target, ec);
    if (ec) {
        LogError("Push messaging: cannot move " + file.filename().string() +
                 " out of the inbox: " + ec.message() + "; it is removed");
        fs::remove(file, ec);
    }
}

}  // namespace

LocalPushMessagingService::LocalPushMessagingService(Engine& engine, Settings settings)
    : _engine(engine), _settings(std::move(settings)) {
    _token = LoadOrMakeToken();
    if (!_settings.dataDirectory.empty()) _worker = std::thread([this] { Watch(); });
}

LocalPushMessagingService::~LocalPushMessagingService() {
    StopWorkers();
}

void LocalPushMessagingService::StopWorkers() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    if (_worker.joinable()) _worker.join();
}

std::string LocalPushMessagingService::LoadOrMakeToken() {
    if (_settings.dataDirectory.empty()) return NewToken();
    fs::path file = _settings.dataDirectory / "messaging_token";
    std::string text;
    if (ReadText(file, text)) {
        text.erase(std::remove_if(text.begin(), text.end(),
                                  [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }),
                   text.end());
        if (text.size() >= 16) return text;
        LogError("Push messaging: the stored registration token is unreadable; a new one is made");
    }
    std::string token = NewToken();
    std::error_code ec;
    fs::create_directories(_settings.dataDirectory, ec);
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << token << '\n';
        if (!out) LogError("Push messaging: cannot keep the registration token in " + file.string());
    }
    // The token addresses this installation: only its owner reads it.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
    return token;
}

std::optional<PushMessage> LocalPushMessagingService::Parse(std::string_view text, std::string& error) {
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    PushMessage message;
    auto from = json.find("from");
    if (from == json.end() || !from->is_string()) {
        error = "\"from\" must be a text";
        return std::nullopt;
    }
    message.from = from->get<std::string>();
    if (auto n = json.find("notification"); n != json.end()) {
        if (!n->is_object()) {
            error = "\"notification\" must be an object";
            return std::nullopt;
        }
        for (auto [key, out] : {std::pair{"title", &message.title}, std::pair{"body", &message.body}}) {
            auto it = n->find(key);
            if (it == n->end()) continue;
            if (!it->is_string()) {
                error = std::string("\"notification.") + key + "\" must be a text";
                return std::nullopt;
            }
            *out = it->get<std::string>();
        }
    }
    if (auto d = json.find("data"); d != json.end()) {
        if (!d->is_object()) {
            error = "\"data\" must be an object";
            return std::nullopt;
        }
        // The service carries data values as texts.
        for (auto& [key, value] : d->items())
            message.data[key] = value.is_string() ? value.get<std::string>() : value.dump();
    }
    return message;
}

void LocalPushMessagingService::Watch() {
    std::unique_lock lock(_mutex);
    while (!_stop) {
        lock.unlock();
        ScanOnce();
        lock.lock();
        _wake.wait_for(lock, std::chrono::duration<double>(_settings.pollSeconds), [this] { return _stop; });
    }
}

void LocalPushMessagingService::ScanOnce() {
    fs::path inbox = Inbox();
    std::error_code ec;
    if (!fs::is_directory(inbox, ec)) return;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(inbox, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::map<fs::path, std::uintmax_t> sizes;
    for (const fs::path& file : files) {
        std::uintmax_t size = fs::file_size(file, ec);
        if (ec) continue;
        auto seen = _lastSizes.find(file);
        if (seen == _lastSizes.end() || seen->second != size) {
            sizes[file] = size;
            continue;
        }
        std::string name = file.filename().string();
        std::string text, error;
        std::optional<PushMessage> message;
        if (size > kMaxMessageBytes)
            error = "larger than " + std::to_string(kMaxMessageBytes / 1024) + " KB";
        else if (!ReadText(file, text))
            error = "cannot be read";
        else
            message = Parse(text, error);
        if (!message) {
            LogError("Push messaging: inbox/" + name + " is not a message (" + error +
                     "); moved to inbox/rejected/");
            MoveInto(file, inbox / "rejected");
            continue;
        }
        MoveInto(file, inbox / "done");
        _engine.MainThread().Post(
            [this, m = std::move(*message)]() mutable { _waiting.push_back(std::move(m)); });
    }
    _lastSizes = std::move(sizes);
}

void LocalPushMessagingService::OnFrame(FramePhase phase, Engine&) {
    if (phase != FramePhase::Input) return;
    if (!_tokenDelivered && !TokenReceived.Empty()) {
        _tokenDelivered = true;
        TokenReceived.Raise(_token);
    }
    if (MessageReceived.Empty()) return;
    while (!_waiting.empty()) {
        PushMessage message = std::move(_waiting.front());
        _waiting.pop_front();
        MessageReceived.Raise(message);
    }
}

}  // namespace gf
