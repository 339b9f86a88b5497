/*
 * Runs an HTTP server on a thread of its own that plays the game's backend: commands come as
 * protobuf, the small JSON paths come encrypted, and the control paths steer it from outside. A
 * command is decoded, handled by the method for its type, recorded, and only then answered, either
 * well or as the pending misbehaviour says. Handlers run on the server's threads while a test
 * calls in from its own, so the players, the recorded requests, the misbehaviour and the clock are
 * shared under one lock. That lock is not recursive: a method that holds it must not call another
 * that takes it.
 */
#include "support/GameServerStandIn.h"

#include "platform/base/NamedEnum.h"
#include "schema/protocol/Messages.h"
#include "schema/records/UserData.h"
#include "schema/serializer/BackendSerializer.h"
#include "schema/tables/Game.h"
#include "schema/tables/TableConfigs.h"
#include "server/ZHttpClient.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace {

constexpr const char* protobuf = "application/x-protobuf";
constexpr size_t hugeBodyBytes = size_t(40) << 20;
// Bounds a silent answer, so that its handler ends after two minutes even if Stop is not called.
constexpr auto longestSilence = std::chrono::seconds(120);

// Writes seven bits per byte, lowest first, with the top bit set on every byte but the last: 300
// becomes AC 02, and 0 is a single zero byte.
void AppendVarint(std::string& out, uint64_t value) {
    while (value >= 0x80) {
        out += static_cast<char>((value & 0x7f) | 0x80);
        value >>= 7;
    }
    out += static_cast<char>(value);
}

// The save document made of the stored sections: each section is the field of its number.
Ref<Data::UserData> Document(const std::map<int, std::string>& sections) {
    // The message is put together from the stored bytes and parsed once at the end, so an upload
    // needs no decoding of its sections. The map yields them in rising field order.
    std::string wire;
    for (const auto& [order, bytes] : sections) {
        // The tag is the field number shifted past three bits of wire type, where 2 means
        // length-delimited: section 5 gives 5 * 8 + 2 = 42, followed by the length and the bytes.
        AppendVarint(wire, (static_cast<uint64_t>(order) << 3) | 2);
        AppendVarint(wire, bytes.size());
        wire += bytes;
    }
    return BackendSerializer::DeserializeRoot<Data::UserData>(wire);
}

// The time is passed in rather than read here, so a caller can fetch it before taking the lock.
template <class T>
void Envelope(T& answer, proto::ResultCode code, int64_t serverTimestamp) {
    answer._resultCode = code;
    answer._serverTimestamp = serverTimestamp;
}

// Tries the numbers 0 to 8 against the schema's names and gives nothing when none matches; a
// message type above 8 would need a higher bound.
std::optional<proto::MessageType> TypeNamed(const std::string& name) {
    for (int value = 0; value <= 8; ++value) {
        const auto type = static_cast<proto::MessageType>(value);
        if (EnumSchema(type).NameOf(value) == name)
            return type;
    }
    return std::nullopt;
}

} // namespace

GameServerStandIn::GameServerStandIn() {
    Route();
}

// The handlers use the members that are destroyed next, so the server has to end first.
GameServerStandIn::~GameServerStandIn() {
    Stop();
}

void GameServerStandIn::Route() {
    // One answer per connection, so that stopping never waits for an idle client.
    server.set_keep_alive_max_count(1);
    // Bodies above 16 MiB are refused by httplib before a handler sees them.
    server.set_payload_max_length(size_t(16) << 20);
    // The captured group is the command's name, which OnCommand looks up as a message type.
    server.Post(R"(/command/([A-Z_]+)/?)",
                [this](const httplib::Request& request, httplib::Response& response) { OnCommand(request, response); });
    server.Post(R"(/(api|account)/.*)",
                [this](const httplib::Request& request, httplib::Response& response) { OnJson(request, response); });
    server.Get(R"(/control/.*)",
               [this](const httplib::Request& request, httplib::Response& response) { OnControl(request, response); });
}

// Binds before the thread starts, so the port is known and Url is usable once this returns. A
// failed bind leaves the port negative, which becomes an exception.
void GameServerStandIn::Start(int wanted) {
    port =
        wanted == 0 ? server.bind_to_any_port("127.0.0.1") : (server.bind_to_port("127.0.0.1", wanted) ? wanted : -1);
    if (port < 0)
        throw std::runtime_error(fmt::format("port {} cannot be used", wanted));
    thread = std::thread([this] { server.listen_after_bind(); });
    // Waits for the server to run, so that a caller may connect as soon as Start returns.
    while (!server.is_running())
        std::this_thread::yield();
}

// Silent answers are woken before the join, because the server thread ends only after its running
// handlers have. A second call finds nothing left to join, so the destructor may follow an
// explicit Stop.
void GameServerStandIn::Stop() {
    {
        const std::lock_guard guard(lock);
        stopping = true;
    }
    stopped.notify_all();
    server.stop();
    // The id check keeps the server thread from joining itself.
    if (thread.joinable() && thread.get_id() != std::this_thread::get_id())
        thread.join();
}

std::string GameServerStandIn::Url() const {
    return fmt::format("http://127.0.0.1:{}", port);
}

// Replaces whatever was pending, together with its remaining count.
void GameServerStandIn::Misbehave(Misbehaviour given) {
    const std::lock_guard guard(lock);
    misbehaviour = given;
}

void GameServerStandIn::Behave() {
    Misbehave({});
}

// Hands out a copy made under the lock, so a test can walk it while more requests arrive.
std::vector<GameServerStandIn::Seen> GameServerStandIn::Requests() const {
    const std::lock_guard guard(lock);
    return requests;
}

std::vector<GameServerStandIn::Seen> GameServerStandIn::RequestsOf(proto::MessageType type) const {
    // Works on the copy from Requests, which takes the lock itself; locking here as well would
    // deadlock.
    std::vector<Seen> found;
    for (const Seen& seen : Requests())
        if (seen.type == type)
            found.push_back(seen);
    return found;
}

// Searches all players, since they are keyed by device id and not by user id. The result is a
// snapshot that does not follow later logins or uploads.
std::optional<GameServerStandIn::Player> GameServerStandIn::FindPlayer(const std::string& userId) const {
    const std::lock_guard guard(lock);
    for (const auto& [device, player] : playersByDevice)
        if (player.userId == userId)
            return player;
    return std::nullopt;
}

// Checks and counts under one lock, so two requests cannot both take the last misbehaviour. A
// request of another type leaves the count alone. With times at 2, two matching requests get it
// and the second resets the mode to Normal; a negative count is never lowered.
std::optional<GameServerStandIn::Misbehaviour> GameServerStandIn::TakeMisbehaviour(proto::MessageType type) {
    const std::lock_guard guard(lock);
    if (misbehaviour.mode == Mode::Normal || misbehaviour.times == 0)
        return std::nullopt;
    if (misbehaviour.onlyType && *misbehaviour.onlyType != type)
        return std::nullopt;
    // Copied first, because reaching zero below wipes the original.
    Misbehaviour taken = misbehaviour;
    if (misbehaviour.times > 0) {
        --misbehaviour.times;
        if (misbehaviour.times == 0)
            misbehaviour = {};
    }
    return taken;
}

// The predicate covers both spurious wakeups and a Stop that came before the wait began.
void GameServerStandIn::WaitForStop() {
    std::unique_lock guard(lock);
    stopped.wait_for(guard, longestSilence, [this] { return stopping; });
}

// Returns true when it has written the bad answer, and false when the response is still the
// caller's to fill. ResultCode is false because OnCommand builds that answer itself, and OnCommand
// deals with Redirect before calling this.
bool GameServerStandIn::Answer(const Misbehaviour& given, proto::MessageType type, httplib::Response& response) {
    switch (given.mode) {
    case Mode::Normal:
    case Mode::ResultCode: return false;
    case Mode::Silence:
        WaitForStop();
        response.status = 503;
        return true;
    case Mode::Cut:
        // Announces 4096 bytes, sends 3 and returns false, which makes httplib drop the connection
        // with the body incomplete.
        response.set_content_provider(4096, protobuf, [](size_t, size_t, httplib::DataSink& sink) {
            sink.write("\x08\x01\x12", 3);
            return false;
        });
        return true;
    case Mode::Garbage: response.set_content(std::string("\xff\xff\xff\xff\x0f garbage"), protobuf); return true;
    case Mode::Huge: response.set_content(std::string(hugeBodyBytes, '\x08'), protobuf); return true;
    case Mode::WrongType: {
        // A login answer where another was asked for, or the other way round.
        if (type == proto::MessageType::LOGIN_MSG) {
            proto::PurchaseCallBackRes other;
            // The envelope says OK, so the result code gives the client no hint of the mix-up.
            Envelope(other, proto::ResultCode::OK, NowMilliseconds());
            other.state = proto::PurchaseState::WAITING;
            response.set_content(BackendSerializer::SerializeRoot(other), protobuf);
        } else {
            proto::LoginRes other;
            Envelope(other, proto::ResultCode::OK, NowMilliseconds());
            other.userId = "someone-else";
            response.set_content(BackendSerializer::SerializeRoot(other), protobuf);
        }
        return true;
    }
    case Mode::HttpError:
        response.status = 500;
        response.set_content("server error", "text/plain");
        return true;
    case Mode::Redirect: return false;
    }
    return false;
}

void GameServerStandIn::Redirect(const Misbehaviour& given, const httplib::Request& request,
                                 httplib::Response& response) {
    // The query is rebuilt from the parsed parameters: a=1 and b=2 become ?a=1&b=2.
    std::string query;
    for (const auto& [name, value] : request.params)
        query += (query.empty() ? "?" : "&") + name + "=" + value;
    response.status = given.redirectStatus;
    response.set_header("Location", given.redirectTo + request.path + query);
}

// The request is recorded before it is answered, so a test can see it while a silent answer still
// holds the client. Handling also comes before misbehaving: a login whose answer is cut has still
// made its player and changed the token. A body that does not parse gives ParsingError, and a type
// without a case gives InvalidRequest.
void GameServerStandIn::OnCommand(const httplib::Request& request, httplib::Response& response) {
    const std::optional<proto::MessageType> type = TypeNamed(request.matches[1]);
    Seen seen;
    seen.type = type.value_or(proto::MessageType::Message_None);
    seen.path = request.path;
    for (const auto& [name, value] : request.params)
        seen.query += name + (value.empty() ? "" : "=" + value) + ";";
    seen.contentType = request.get_header_value("Content-Type");
    seen.at = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // An unknown command never uses up a misbehaviour.
    const std::optional<Misbehaviour> given = type ? TakeMisbehaviour(*type) : std::nullopt;
    // Known before the handlers run, so a forced failure also keeps an upload from being stored.
    proto::ResultCode code = given && given->mode == Mode::ResultCode ? given->resultCode : proto::ResultCode::OK;

    std::string body;
    try {
        // Notes the shared fields before the handler runs; Login later replaces the user id with
        // that of the player it found or made.
        const auto envelope = [&](const proto::BaseServerRequest& base) {
            seen.sessionToken = base._sessionToken;
            seen.userId = base._userId;
            seen.offlineMessages = base._offlineMessages.size();
            seen.clientTime = base._clientTimestamp;
        };
        switch (seen.type) {
        case proto::MessageType::LOGIN_MSG:
            envelope(*BackendSerializer::DeserializeRoot<proto::LoginReq>(request.body));
            // With a forced code no player is made and no token changes; the empty body leads to
            // the bare answer below.
            if (code == proto::ResultCode::OK)
                body = Login(request.body, seen);
            break;
        case proto::MessageType::SAVE_USER_DATA:
            envelope(*BackendSerializer::DeserializeRoot<proto::SaveUserDataReq>(request.body));
            body = SaveUserData(request.body, seen, code);
            break;
        case proto::MessageType::PURCHASE_CALL_BACK:
            envelope(*BackendSerializer::DeserializeRoot<proto::PurchaseCallBackReq>(request.body));
            body = PurchaseCallBack(request.body, seen, code);
            break;
        case proto::MessageType::REMOVE_BINDING:
            envelope(*BackendSerializer::DeserializeRoot<proto::RemoveBindingReq>(request.body));
            break;
        // Names that TypeNamed did not find arrive here too, as Message_None.
        default: code = proto::ResultCode::InvalidRequest;
        }
    } catch (const std::exception&) {
        code = proto::ResultCode::ParsingError;
    }
    {
        const std::lock_guard guard(lock);
        requests.push_back(seen);
    }
    if (given && given->mode == Mode::Redirect)
        return Redirect(*given, request, response);
    if (given && Answer(*given, seen.type, response))
        return;
    // SaveUserData returns an empty body even on success, so its good answers are made here, as
    // are those for REMOVE_BINDING. A purchase answer built with a failing code is dropped for the
    // bare one.
    if (body.empty() || code != proto::ResultCode::OK) {
        // Every answer class has the same envelope, so any of them carries a bare result.
        proto::SaveUserDataRes bare;
        Envelope(bare, code, NowMilliseconds());
        bare._msg = code == proto::ResultCode::OK ? "" : "stand-in says no";
        body = BackendSerializer::SerializeRoot(bare);
    }
    response.set_content(body, protobuf);
}

// A set clock gives its start plus the steady time since: set to 1000 and asked 2.5 seconds later,
// it gives 1002500. It takes the lock, so callers must not hold it.
int64_t GameServerStandIn::NowMilliseconds() const {
    using std::chrono::duration_cast, std::chrono::milliseconds;
    const std::lock_guard guard(lock);
    if (clockStart)
        return *clockStart * 1000 + duration_cast<milliseconds>(std::chrono::steady_clock::now() - clockSet).count();
    return duration_cast<milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Both values change under one lock, so no answer can pair the new start with the old reference
// point.
void GameServerStandIn::SetClock(int64_t utcSeconds) {
    const std::lock_guard guard(lock);
    clockStart = utcSeconds;
    clockSet = std::chrono::steady_clock::now();
}

// Each login replaces the player's token, and since only the latest is kept, uploads with an
// earlier one are turned away by SaveUserData.
std::string GameServerStandIn::Login(const std::string& body, Seen& seen) {
    const Ref<proto::LoginReq> login = BackendSerializer::DeserializeRoot<proto::LoginReq>(body);
    proto::LoginRes answer;
    Envelope(answer, proto::ResultCode::OK, NowMilliseconds());
    {
        const std::lock_guard guard(lock);
        // try_emplace inserts only for a device id not seen before, and isNew tells which case it
        // was. The first new player becomes p1.
        auto [entry, isNew] = playersByDevice.try_emplace(login->udid);
        Player& player = entry->second;
        if (isNew)
            player.userId = fmt::format("p{}", nextPlayer++);
        // The counter never goes back, so no token repeats. The first login gets token-1-p1, and
        // its session code is code-2, as the counter has moved on by then.
        player.sessionToken = fmt::format("token-{}-{}", nextToken++, player.userId);
        answer.userId = player.userId;
        answer.sessionToken = player.sessionToken;
        answer.sessionCode = fmt::format("code-{}", nextToken);
        answer.publicUserId = "public-" + player.userId;
        answer.udid = login->udid;
        answer.isNewUser = isNew;
        // A player who has uploaded nothing gets no save document, and restored stays false.
        if (!player.sections.empty()) {
            answer.userData = Document(player.sections);
            seen.restored = true;
        }
        seen.userId = player.userId;
    }
    auto game = MakeRef<Config::GameConfig>();
    // Names the single column that the row below fills in.
    game->server_use = {"MaxEnergy"};
    auto row = MakeRef<Config::GameConfig::Row>();
    row->Id = 1;
    row->MaxEnergy = maxEnergy;
    game->rows.push_back(row);
    answer.config = MakeRef<Config::TableConfigs>();
    answer.config->Game = game;
    return BackendSerializer::SerializeRoot(answer);
}

// Finds the player by the current session token and stores the sections there. The outcome travels
// back in code, not in the returned body.
std::string GameServerStandIn::SaveUserData(const std::string& body, Seen& seen, proto::ResultCode& code) {
    const Ref<proto::SaveUserDataReq> save = BackendSerializer::DeserializeRoot<proto::SaveUserDataReq>(body);
    const std::lock_guard guard(lock);
    // Points into the map, so it may be used only while the lock is held.
    Player* owner = nullptr;
    for (auto& [device, player] : playersByDevice)
        if (!save->_sessionToken.empty() && player.sessionToken == save->_sessionToken)
            owner = &player;
    // This replaces a forced result code too, and none of the sections are then noted in seen.
    if (!owner) {
        code = proto::ResultCode::SessionExpired;
        return {};
    }
    for (const auto& data : save->datas) {
        // Noted even when a forced code keeps the section from being stored.
        seen.sections.push_back(data->order);
        // A later upload replaces the same section, and one without data is stored as empty.
        if (code == proto::ResultCode::OK)
            owner->sections[data->order] = data->data.value_or("");
    }
    return {};
}

void GameServerStandIn::OnJson(const httplib::Request& request, httplib::Response& response) {
    bool redirect = false;
    {
        const std::lock_guard guard(lock);
        // Looks before taking, so that a JSON request does not count down a misbehaviour meant for
        // commands. Only a redirect without a type applies here.
        redirect = misbehaviour.mode == Mode::Redirect && !misbehaviour.onlyType && misbehaviour.times != 0;
    }
    // The misbehaviour may change between the look and the take, so the taken value is checked
    // again.
    if (redirect)
        if (const std::optional<Misbehaviour> given = TakeMisbehaviour(proto::MessageType::Message_None))
            return Redirect(*given, request, response);
    const std::string key = ZHttpClient::PayloadKey();
    // Parses without exceptions: text that is not JSON gives a discarded value, which is no
    // object, so the country falls back to US.
    const Json given = Json::parse(Cipher::PayloadCipher::Decrypt(request.body, key), nullptr, false);
    // Stays an empty object for a path that is neither of the two below.
    Json answer = Json::object();
    if (request.path == "/api/is_white")
        answer["is_white"] = false;
    else if (request.path == "/api/country_code")
        answer["country_code"] = given.is_object() ? given.value("country_code", "US") : "US";
    response.set_content(Cipher::PayloadCipher::Encrypt(answer.dump(), key), "application/octet-stream");
}

// Branches that change something fall through to the plain "ok" at the end; errors and the state
// listing return early with their own status or body.
void GameServerStandIn::OnControl(const httplib::Request& request, httplib::Response& response) {
    if (request.path == "/control/behave") {
        Behave();
    } else if (request.path == "/control/misbehave") {
        static const std::map<std::string, Mode> modes = {
            {"code", Mode::ResultCode},      {"silence", Mode::Silence},  {"cut", Mode::Cut},
            {"garbage", Mode::Garbage},      {"huge", Mode::Huge},        {"wrong-type", Mode::WrongType},
            {"http-error", Mode::HttpError}, {"redirect", Mode::Redirect}};
        // A missing or unknown mode ends with status 400 and leaves the current misbehaviour in
        // place.
        const auto mode = modes.find(request.get_param_value("mode"));
        if (mode == modes.end()) {
            response.status = 400;
            return;
        }
        // Parameters that are left out keep their defaults: without times it lasts until told
        // otherwise, and without a type it covers all requests.
        Misbehaviour given;
        given.mode = mode->second;
        if (request.has_param("code"))
            given.resultCode = static_cast<proto::ResultCode>(std::stoi(request.get_param_value("code")));
        if (request.has_param("type"))
            given.onlyType = TypeNamed(request.get_param_value("type"));
        if (request.has_param("times"))
            given.times = std::stoi(request.get_param_value("times"));
        given.redirectTo = request.get_param_value("to");
        if (request.has_param("status"))
            given.redirectStatus = std::stoi(request.get_param_value("status"));
        Misbehave(given);
    } else if (request.path == "/control/clock") {
        // The server's clock jumps to a UTC time in seconds and runs on from there.
        if (!request.has_param("now")) {
            response.status = 400;
            return;
        }
        SetClock(std::stoll(request.get_param_value("now")));
    } else if (request.path == "/control/state") {
        // Lists the requests in the order they were recorded; a receipt shows only as present or
        // not.
        Json state = Json::object();
        Json seen = Json::array();
        for (const Seen& one : Requests())
            seen.push_back({{"type", EnumSchema(one.type).NameOf(static_cast<int>(one.type))},
                            {"at", one.at},
                            {"sections", one.sections},
                            {"clientTime", one.clientTime},
                            {"restored", one.restored},
                            {"offline", one.offlineMessages},
                            {"itemId", one.itemId},
                            {"receipt", !one.receipt.empty()}});
        state["requests"] = seen;
        response.set_content(state.dump(), "application/json");
        return;
    } else {
        response.status = 404;
        return;
    }
    response.set_content("ok", "text/plain");
}

// A forced failing code does not stop the item and receipt from being recorded, though OnCommand
// then discards the answer made here.
std::string GameServerStandIn::PurchaseCallBack(const std::string& body, Seen& seen, proto::ResultCode code) {
    const Ref<proto::PurchaseCallBackReq> report = BackendSerializer::DeserializeRoot<proto::PurchaseCallBackReq>(body);
    seen.itemId = report->itemId;
    seen.receipt = report->data;
    proto::PurchaseCallBackRes answer;
    Envelope(answer, code, NowMilliseconds());
    {
        const std::lock_guard guard(lock);
        answer.state = report->data.empty() ? proto::PurchaseState::CANCEL : purchaseVerdict;
    }
    // A passed check asks the game to count the purchase.
    answer.type = answer.state == proto::PurchaseState::SUCCESS ? 1 : 0;
    return BackendSerializer::SerializeRoot(answer);
}
