#pragma once

#include "platform/base/Callback.h"
#include "platform/base/Ref.h"
#include "platform/base/Routine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// One part of a multipart form.
struct HttpFormPart {
    std::string name;
    std::string data;
    // A part with a file name is sent as a file.
    std::string fileName;
    std::string contentType;
};

// What to send. Only http and https addresses are accepted, also after redirects; certificates are always checked.
struct HttpRequest {
    std::string method = "GET";
    std::string url;
    HttpHeaders headers;
    std::string body;
    std::vector<HttpFormPart> multipart;
    // Seconds for the whole exchange.
    float timeout = 30;
    float connectTimeout = 10;
    // An answer with a longer body fails; it is never kept whole.
    int64_t maxBytes = 64 << 20;
    // Asks for the bytes from this offset on (and up to `rangeEnd`, inclusive, when that is not negative).
    int64_t rangeStart = -1;
    int64_t rangeEnd = -1;
    // Off for the services that the game is configured with: an answer that points elsewhere then fails, with a log
    // line, rather than carry the request and its ids to an address that nobody configured.
    bool followRedirects = true;
};

// A request under way, and its answer once it is done. A routine can wait for it.
class HttpTransfer : public Operation {
public:
    bool IsDone() const override { return done; }
    // The server's status; 0 when there was no answer (offline, refused, timed out, aborted, refused address).
    int Status() const { return status; }
    bool Succeeded() const { return status >= 200 && status < 300; }
    // The status line of the answer under way, known before its body has arrived; 0 until then.
    int AnswerStatus() const { return answerStatus; }
    // Why there was no good answer: empty when the status is 2xx.
    const std::string& Error() const { return error; }
    const std::string& Body() const { return body; }
    // The answer's headers, names in lower case.
    const HttpHeaders& Headers() const { return headers; }
    std::string Header(std::string_view name) const;

    int64_t ReceivedBytes() const { return received; }
    // From the answer's length; -1 while it is not known.
    int64_t ExpectedBytes() const { return expected; }
    // 0 to 1; 0 while the length is unknown.
    float Progress() const;

    // Ends the request with status 0 and the error "aborted"; its callback is called in the next poll.
    void Abort();

private:
    friend class Http;
    friend struct HttpCallbacks;

    bool done = false;
    bool answered = false;
    int status = 0;
    int answerStatus = 0;
    std::string error;
    std::string body;
    HttpHeaders headers;
    int64_t received = 0;
    int64_t expected = -1;
    int64_t maxBytes = 0;
    bool abortRequested = false;
    Callback<void(const HttpTransfer&)> onDone;
    Callback<void(const HttpTransfer&)> onProgress;
};

// Web requests that never block the frame: transfers run in the background and are polled in the Poll phase of each
// frame, where their callbacks are called. A service. Every request is answered exactly once, in a later frame,
// whatever happens; a request that cannot even start (no address, a scheme other than http or https) is done at once.
class Http : public Object {
public:
    Http();
    ~Http() override;
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    Ref<HttpTransfer> Send(HttpRequest request, Callback<void(const HttpTransfer&)> done = {},
                           Callback<void(const HttpTransfer&)> progress = {});

    Ref<HttpTransfer> Get(std::string url, Callback<void(const HttpTransfer&)> done = {}, HttpHeaders headers = {});
    Ref<HttpTransfer> Head(std::string url, Callback<void(const HttpTransfer&)> done = {});
    Ref<HttpTransfer> Post(std::string url, std::string body, std::string contentType,
                           Callback<void(const HttpTransfer&)> done = {}, HttpHeaders headers = {});
    // Sends the fields as application/x-www-form-urlencoded, in the given order.
    Ref<HttpTransfer> PostForm(std::string url, const std::vector<std::pair<std::string, std::string>>& fields,
                               Callback<void(const HttpTransfer&)> done = {});
    Ref<HttpTransfer> PostMultipart(std::string url, std::vector<HttpFormPart> parts,
                                    Callback<void(const HttpTransfer&)> done = {});

    // Transfers not yet answered.
    int RunningCount() const;

    // One poll; the frame loop calls it.
    void Poll();

    // Joins a service's base address and a path; empty when the base is, which means offline.
    static std::string JoinUrl(std::string_view base, std::string_view path);
    static std::string EscapeForm(std::string_view text);

private:
    struct Running;

    void Finish(Running& running, int status, std::string error);

    struct State;
    std::unique_ptr<State> state;
};

// A reference resolved against an absolute address by the standard rules; empty when either does not read.
std::string ResolveUrl(const std::string& base, const std::string& relative);
