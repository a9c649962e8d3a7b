/*
 * A worker thread polls the inbox and parses each settled JSON file, while OnFrame raises the
 * token and the messages from the frame loop. A message goes from ScanOnce through Parse, its file
 * is moved out of the inbox, and the result is posted to the main thread, where it waits in a
 * queue for a listener. That queue and the token flag belong to the main thread, the size and
 * leftover records to the worker; the mutex guards just the stop flag. StopWorkers ends the worker
 * and is called again from the destructor.
 */
#include "local_services/local_push_messaging_service.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <system_error>
#include <vector>

#include "engine/files/data_files.h"
#include "engine/log/log.h"

namespace gf {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

constexpr std::size_t kMaxMessageBytes = 64 * 1024;

// The token is 40 hexadecimal digits and a line break.
constexpr std::size_t kMaxTokenFileBytes = 1024;

// Each draw modulo 16 picks one digit. Forty of them pass ParseToken's minimum of 16, so a token
// written to the file reads back unchanged.
std::string NewToken() {
    std::random_device device;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    for (int i = 0; i < 40; ++i) token += kHex[device() % 16];
    return token;
}

// Moves `file` into the inbox's `folder` ("done" or "rejected"), never over an earlier file of the
// same name and never out of the data folder. False (logged) when the file stays where it is.
bool MoveInto(const fs::path& dataDirectory, const fs::path& file, const char* folder) {
    const std::string name = file.filename().string();
    std::string error = MakeFolderWithin(dataDirectory, fs::path("inbox") / folder);
    fs::path target = dataDirectory / "inbox" / folder / file.filename();
    // Tries the plain name first, then numbered ones: with a.json taken it goes on to a-1.json,
    // a-2.json and so on up to a-999.json. Only a name already taken leads to another try; a
    // different error ends the loop.
    for (int n = 1; error.empty(); ++n) {
        error = MoveRegularFile(file, target);
        if (error.empty()) return true;
        if (error != std::strerror(EEXIST) || n >= 1000) break;
        error.clear();
        target = target.parent_path() / (file.stem().string() + "-" + std::to_string(n) + file.extension().string());
    }
    std::error_code ec;
    // A file that cannot be moved is deleted. That costs the kept copy but gets it out of the
    // inbox, so it counts as success: it will not be read again.
    if (fs::remove(file, ec)) {
        LogError("Push messaging: cannot move inbox/" + name + " to inbox/" + folder + "/ (" + error +
                 "); it is removed");
        return true;
    }
    LogError("Push messaging: cannot move inbox/" + name + " to inbox/" + folder + "/ (" + error +
             ") nor remove it; it is not delivered again while it stays as it is");
    return false;
}
}  // namespace

LocalPushMessagingService::LocalPushMessagingService(Engine& engine, Settings settings)
    : _engine(engine), _settings(std::move(settings)) {
    _token = LoadOrMakeToken();
    // Started in the body, when every member the worker uses is built. Without a data folder no
    // thread exists, and StopWorkers finds nothing to join.
    if (!_settings.dataDirectory.empty()) _worker = std::thread([this] { Watch(); });
}

LocalPushMessagingService::~LocalPushMessagingService() {
    StopWorkers();
}

void LocalPushMessagingService::StopWorkers() {
    {
        std::lock_guard lock(_mutex);
        // Set under the mutex so that the worker cannot check the flag, miss the notification and
        // then sleep out its whole interval.
        _stop = true;
    }
    _wake.notify_all();
    if (_worker.joinable()) _worker.join();
}

std::string LocalPushMessagingService::LoadOrMakeToken() {
    if (_settings.dataDirectory.empty()) return NewToken();
    fs::path file = _settings.dataDirectory / "messaging_token";
    FileRead read = ReadRegularFile(file, kMaxTokenFileBytes);
    if (read.Ok()) {
        if (auto token = ParseToken(read.text)) {
            // The token addresses this installation: only its owner reads it.
            if (std::string error = NarrowMode(file, kPrivateFileMode); !error.empty())
                LogError("Push messaging: cannot make " + file.string() + " readable by its owner alone: " + error);
            return *token;
        }
        LogError("Push messaging: the stored registration token is unreadable; a new one is made");
    } else if (read.status != FileRead::Status::Missing) {
        LogError("Push messaging: " + file.string() + " cannot be read (it " + read.error + "); a new token is made");
    }
    std::string token = NewToken();
    // Created readable by its owner alone from the first byte on.
    if (std::string error = WriteFileAtomically(file, token + "\n", kPrivateFileMode); !error.empty())
        LogError("Push messaging: cannot keep the registration token in " + file.string() + ": " + error);
    return token;
}

std::optional<std::string> LocalPushMessagingService::ParseToken(std::string_view text) {
    std::string token;
    // Drops the line break and any other separator. The cast is needed because isalnum is
    // undefined for negative char values. A file with "abc-123" gives abc123, six characters, and
    // is refused as too short.
    for (char c : text)
        if (std::isalnum(static_cast<unsigned char>(c))) token.push_back(c);
    if (token.size() < 16) return std::nullopt;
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
    // A member 5 is kept as the text 5 and a nested object as its JSON text, while a string loses
    // its quotes.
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
        // The pause counts from the end of a scan. The predicate ends it at once on a stop and
        // ignores spurious wake-ups.
        _wake.wait_for(lock, std::chrono::duration<double>(_settings.pollSeconds), [this] { return _stop; });
    }
}

void LocalPushMessagingService::ScanOnce() {
    fs::path inbox = Inbox();
    std::error_code ec;
    // Looks at the entry itself without following a link, so a linked folder is told apart from a
    // real one.
    const auto kind = fs::symlink_status(inbox, ec).type();
    if (kind == fs::file_type::not_found) return;
    if (kind != fs::file_type::directory) {
        // A link to another folder would have the player's own files there moved away.
        if (!_inboxRefused)
            LogError("Push messaging: " + inbox.string() + " is not a folder of its own (" +
                     (kind == fs::file_type::symlink ? "a symlink" : "another kind of file") +
                     "); messages are not read from it");
        _inboxRefused = true;
        return;
    }
    _inboxRefused = false;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(inbox, ec))
        if (entry.symlink_status(ec).type() == fs::file_type::regular && entry.path().extension() == ".json")
            files.push_back(entry.path());
    // Messages found at the same look go out in name order, compared as text: 10.json comes before
    // 2.json.
    std::sort(files.begin(), files.end());
    std::map<fs::path, std::uintmax_t> sizes;
    std::set<Delivered> stillThere;
    for (const fs::path& file : files) {
        std::uintmax_t size = fs::file_size(file, ec);
        if (ec) continue;
        const Delivered seen{file.filename().string(), size, fs::last_write_time(file, ec)};
        if (_stuck.contains(seen)) {
            stillThere.insert(seen);
            continue;
        }
        // A size of 100 at the first look and 180 at the second are just noted; a third look that
        // finds 180 again reads the file.
        auto last = _lastSizes.find(file);
        if (last == _lastSizes.end() || last->second != size) {
            sizes[file] = size;
            continue;
        }
        std::string name = file.filename().string();
        std::string error;
        std::optional<PushMessage> message;
        FileRead read = ReadRegularFile(file, kMaxMessageBytes);
        if (read.status == FileRead::Status::TooLarge)
            error = "larger than " + std::to_string(kMaxMessageBytes / 1024) + " KB";
        else if (!read.Ok())
            error = read.error;
        else
            message = Parse(read.text, error);
        if (!message) {
            LogError("Push messaging: inbox/" + name + " is not a message (" + error +
                     "); moved to inbox/rejected/");
            if (!MoveInto(_settings.dataDirectory, file, "rejected")) stillThere.insert(seen);
            continue;
        }
        // The message is delivered even if its file cannot be moved; the record made here keeps
        // the next look from delivering it twice.
        if (!MoveInto(_settings.dataDirectory, file, "done")) stillThere.insert(seen);
        _engine.MainThread().Post(
            [this, m = std::move(*message)]() mutable { _waiting.push_back(std::move(m)); });
    }
    // Replaced, not merged, so files that are gone or already read drop out of the record.
    _lastSizes = std::move(sizes);
    // A file that went, or changed, is forgotten: a new message by that name is read again.
    _stuck = std::move(stillThere);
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
        // Taken off the queue before raising, so a listener that throws cannot make the same
        // message come twice.
        _waiting.pop_front();
        MessageReceived.Raise(message);
    }
}

}  // namespace gf
