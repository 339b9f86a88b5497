#pragma once

#include "schema/protocol/Envelope.h"

#include <condition_variable>
#include <httplib.h>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// A game server for tests and for trying the game by hand, on 127.0.0.1 only. It signs players in by device id
// (a new id makes a new player), keeps the sections they upload, sends them back with the next login together with
// one config column, and answers the small JSON paths. It can be told to misbehave, in code or through
// "/control/misbehave?mode=…", and its clock can be set through "/control/clock?now=SECONDS".
class GameServerStandIn {
public:
    // What the next answers do instead of a good answer.
    enum class Mode {
        Normal,
        // The result code given, with an otherwise good answer.
        ResultCode,
        // No answer until the stand-in stops.
        Silence,
        // The connection ends in the middle of the body.
        Cut,
        // Bytes that are no message.
        Garbage,
        // A body far larger than any answer.
        Huge,
        // The answer of another message type.
        WrongType,
        // HTTP status 500.
        HttpError,
        // A redirect to the same path at another address; the JSON paths too, unless a type is named.
        Redirect,
    };

    struct Misbehaviour {
        Mode mode = Mode::Normal;
        proto::ResultCode resultCode = proto::ResultCode::OK;
        // Only requests of this type misbehave; all when empty.
        std::optional<proto::MessageType> onlyType;
        // How many answers misbehave; negative for all until told otherwise.
        int times = -1;
        // Where a redirect points: a base address, to which the request's path and query are added.
        std::string redirectTo;
        int redirectStatus = 307;
    };

    // One request as it arrived.
    struct Seen {
        proto::MessageType type{};
        std::string path;
        std::string query;
        std::string contentType;
        std::string sessionToken;
        std::string userId;
        size_t offlineMessages = 0;
        std::vector<int> sections;
        // A login whose answer carried the player's stored sections.
        bool restored = false;
        // What a purchase report carried.
        int itemId = 0;
        std::string receipt;
        // The game's server-corrected time in milliseconds, as the request carried it.
        int64_t clientTime = 0;
        // Seconds since the stand-in started.
        double at = 0;
    };

    struct Player {
        std::string userId;
        std::string sessionToken;
        std::map<int, std::string> sections;
    };

    // The column that logins send: GameConfig row 1, MaxEnergy.
    static constexpr int defaultMaxEnergy = 42;

    GameServerStandIn();
    GameServerStandIn(const GameServerStandIn&) = delete;
    ~GameServerStandIn();

    // Port 0 takes any free port.
    void Start(int port = 0);
    void Stop();
    int Port() const { return port; }
    // The base address a game is given with --server.
    std::string Url() const;

    void Misbehave(Misbehaviour misbehaviour);
    void Behave();

    std::vector<Seen> Requests() const;
    std::vector<Seen> RequestsOf(proto::MessageType type) const;
    std::optional<Player> FindPlayer(const std::string& userId) const;
    int maxEnergy = defaultMaxEnergy;
    // The verdict on a reported purchase that carries a receipt; one without a receipt is cancelled.
    proto::PurchaseState purchaseVerdict = proto::PurchaseState::SUCCESS;
    // Sets the server's clock to a UTC time in seconds, from where it runs on; until then it shows the real time.
    void SetClock(int64_t utcSeconds);

private:
    void Route();
    void OnCommand(const httplib::Request& request, httplib::Response& response);
    void OnControl(const httplib::Request& request, httplib::Response& response);
    void OnJson(const httplib::Request& request, httplib::Response& response);
    // The misbehaviour for this request, counted; nothing when it answers well.
    std::optional<Misbehaviour> TakeMisbehaviour(proto::MessageType type);
    bool Answer(const Misbehaviour& misbehaviour, proto::MessageType type, httplib::Response& response);
    static void Redirect(const Misbehaviour& misbehaviour, const httplib::Request& request,
                         httplib::Response& response);
    // The time that answers carry, in milliseconds.
    int64_t NowMilliseconds() const;
    std::string Login(const std::string& body, Seen& seen);
    std::string SaveUserData(const std::string& body, Seen& seen, proto::ResultCode& code);
    std::string PurchaseCallBack(const std::string& body, Seen& seen, proto::ResultCode code);
    void WaitForStop();

    httplib::Server server;
    std::thread thread;
    int port = 0;
    mutable std::mutex lock;
    std::condition_variable stopped;
    bool stopping = false;
    Misbehaviour misbehaviour;
    std::vector<Seen> requests;
    std::map<std::string, Player> playersByDevice;
    int nextPlayer = 1;
    int nextToken = 1;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    std::optional<int64_t> clockStart;
    std::chrono::steady_clock::time_point clockSet;
};
