/*
 * Runs web requests through curl's multi interface, so that no call waits for the network. Send
 * turns a request into a curl handle and keeps it in a list, together with the memory that curl
 * reads from later. Poll lets curl move the transfers on, and curl meanwhile hands status,
 * headers, body and progress to the HttpTransfer through HttpCallbacks. Poll then records the
 * results, frees the finished entries and only after that calls the users' callbacks. The list
 * entry holds its own reference to the transfer, so a caller may drop the one that Send returned.
 */
#include "platform/net/Http.h"

#include "platform/base/FrameLoop.h"
#include "platform/base/Log.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <curl/curl.h>
#include <fmt/format.h>
#include <list>

namespace {

constexpr const char* allowedSchemes = "http,https";
constexpr long maxRedirects = 5;

bool HasAllowedScheme(std::string_view url) {
    const size_t colon = url.find("://");
    if (colon == std::string_view::npos)
        return false;
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    return scheme == "http" || scheme == "https";
}

// 304 is left out because it answers a conditional request and points nowhere else.
bool IsRedirect(long status) {
    return status >= 300 && status < 400 && status != 304;
}

// An address for the log: what it names, without the values that its query may carry.
std::string WithoutQuery(std::string_view url) {
    return std::string(url.substr(0, url.find_first_of("?#")));
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

} // namespace

// Stored names are already in lower case, so only the wanted one is lowered. With repeated headers
// the first one wins; a missing header and one with an empty value both give an empty string.
std::string HttpTransfer::Header(std::string_view name) const {
    const std::string wanted = Lower(name);
    for (const auto& [key, value] : headers)
        if (key == wanted)
            return value;
    return {};
}

// A finished answer counts as 1 even when its length was never known. Otherwise 50 bytes received
// of 200 expected give 0.25, and a request that failed with status 0 stays at the share it had
// reached.
float HttpTransfer::Progress() const {
    if (done && status != 0)
        return 1;
    return expected > 0 ? std::min(1.0f, static_cast<float>(received) / static_cast<float>(expected)) : 0.0f;
}

// Only sets a flag, so it can be called from within a callback. The curl callbacks or the next
// Poll act on it; a transfer that is already done keeps its result.
void HttpTransfer::Abort() {
    abortRequested = true;
}

// What one request needs until curl is done with it. curl keeps bare pointers to the body, the
// header list, the form and this entry itself, so none of them may move or go before the handle
// does.
struct Http::Running {
    Ref<HttpTransfer> transfer;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    curl_mime* mime = nullptr;
    std::string body;
    // An answer that never reached curl: given in the next poll.
    bool failedEarly = false;
    bool followRedirects = true;
    std::string url;
};

// The entries sit in a std::list because each handle stores the address of its own entry; a vector
// would move them as it grows.
struct Http::State {
    CURLM* multi = nullptr;
    std::list<Running> running;
};

// The callbacks that curl calls reach the transfer's private parts through this.
struct HttpCallbacks {
    // Returning fewer bytes than were offered makes curl end the transfer with CURLE_WRITE_ERROR,
    // which Poll then reads as an abort or as too large an answer. The limit is tested before
    // appending, so the body never grows past maxBytes even when the server names no length.
    static size_t Body(char* data, size_t size, size_t count, void* user) {
        auto& transfer = *static_cast<HttpTransfer*>(user);
        const size_t bytes = size * count;
        if (transfer.abortRequested || transfer.received + static_cast<int64_t>(bytes) > transfer.maxBytes)
            return 0;
        transfer.body.append(data, bytes);
        transfer.received += static_cast<int64_t>(bytes);
        return bytes;
    }

    // curl calls this once for each header line, with the line's end still on it. The blank line
    // that closes the headers has no colon and is passed over. Anything but the full length as the
    // result would end the transfer.
    static size_t Header(char* data, size_t size, size_t count, void* user) {
        auto& transfer = *static_cast<HttpTransfer*>(user);
        const std::string_view line(data, size * count);
        if (line.starts_with("HTTP/")) {
            // A new answer begins, after a redirect or an interim status.
            transfer.headers.clear();
            // The three characters after the first space are the status: "HTTP/1.1 404 Not Found"
            // and "HTTP/2 404" both give 404.
            const size_t space = line.find(' ');
            transfer.answerStatus =
                space == std::string_view::npos ? 0 : std::atoi(std::string(line.substr(space + 1, 3)).c_str());
            return line.size();
        }
        const size_t colon = line.find(':');
        if (colon != std::string_view::npos) {
            // Trims both ends, which also drops the line break: "Content-Type: text/html" is
            // stored as "content-type" and "text/html". Only the first colon splits, so a value
            // may contain more of them.
            std::string_view value = line.substr(colon + 1);
            while (!value.empty() && std::isspace(static_cast<unsigned char>(value.front())))
                value.remove_prefix(1);
            while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back())))
                value.remove_suffix(1);
            transfer.headers.emplace_back(Lower(line.substr(0, colon)), std::string(value));
        }
        return line.size();
    }

    // A result other than 0 makes curl end the transfer with CURLE_ABORTED_BY_CALLBACK. curl gives
    // 0 while it does not know the length, so `expected` keeps its -1 until a real length comes.
    static int Progress(void* user, curl_off_t expected, curl_off_t received, curl_off_t, curl_off_t) {
        auto& transfer = *static_cast<HttpTransfer*>(user);
        if (expected > 0)
            transfer.expected = expected;
        return transfer.abortRequested || (expected > transfer.maxBytes) ? 1 : 0;
    }
};

Http::Http() : state(std::make_unique<State>()) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    state->multi = curl_multi_init();
    FrameLoop::AddStep(FramePhase::Poll, {this, &Http::Poll});
}

// Each handle leaves the multi handle before it is cleaned up, and the multi handle goes last. The
// header list and the form are freed after the handle that points to them.
Http::~Http() {
    for (Running& running : state->running) {
        if (running.easy) {
            curl_multi_remove_handle(state->multi, running.easy);
            curl_easy_cleanup(running.easy);
        }
        curl_slist_free_all(running.headerList);
        curl_mime_free(running.mime);
    }
    curl_multi_cleanup(state->multi);
}

// Puts an entry in the list first, so that a request that fails here is also answered by Poll like
// any other. The callback is therefore never called from within Send, and the caller has the
// transfer in hand before its answer comes.
Ref<HttpTransfer> Http::Send(HttpRequest request, Callback<void(const HttpTransfer&)> done,
                             Callback<void(const HttpTransfer&)> progress) {
    auto transfer = MakeRef<HttpTransfer>();
    transfer->onDone = std::move(done);
    transfer->onProgress = std::move(progress);
    transfer->maxBytes = request.maxBytes;
    Running& running = state->running.emplace_back();
    running.transfer = transfer;

    // The entry stays in the list with `done` set and status 0. The caller can read the error at
    // once, while the callback waits for the next Poll, which also frees whatever was built so
    // far.
    auto failEarly = [&](std::string error) {
        running.failedEarly = true;
        transfer->done = true;
        transfer->error = std::move(error);
        return transfer;
    };
    if (request.url.empty())
        return failEarly("no address: offline");
    if (!HasAllowedScheme(request.url))
        return failEarly("only http and https addresses are accepted");

    CURL* easy = running.easy = curl_easy_init();
    if (!easy)
        return failEarly("cannot start a request");
    // Moved into the entry because curl does not copy the body given by CURLOPT_POSTFIELDS; it
    // must outlive this call.
    running.body = std::move(request.body);
    running.url = request.url;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, allowedSchemes);
    // HasAllowedScheme sees only the first address, so curl itself has to hold redirects to the
    // same schemes.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, allowedSchemes);
    running.followRedirects = request.followRedirects;
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, maxRedirects);
    // The first option checks that the certificate comes from a trusted issuer, the second, at 2,
    // that it was issued for the host in the address.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps curl from using signals for its time-outs, which does not go well with a program that
    // has several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // curl takes whole milliseconds: 30 seconds become 30000. A value of 0 means no limit at all
    // to curl here, and its own default for the connection below.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout * 1000));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeout * 1000));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpCallbacks::Body);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpCallbacks::Header);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    // curl calls the progress function only while this option is off.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &HttpCallbacks::Progress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    // Lets curl give up before the body when the server names too great a length. Body does the
    // counting for answers that name none.
    if (request.maxBytes > 0)
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));

    const std::string method = Lower(request.method);
    if (method == "head") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else if (!request.multipart.empty()) {
        // A request with parts sends those and ignores `body`. curl copies the data of each part,
        // but the form itself must live as long as the handle.
        running.mime = curl_mime_init(easy);
        for (const HttpFormPart& part : request.multipart) {
            curl_mimepart* added = curl_mime_addpart(running.mime);
            curl_mime_name(added, part.name.c_str());
            curl_mime_data(added, part.data.data(), part.data.size());
            if (!part.fileName.empty())
                curl_mime_filename(added, part.fileName.c_str());
            if (!part.contentType.empty())
                curl_mime_type(added, part.contentType.c_str());
        }
        curl_easy_setopt(easy, CURLOPT_MIMEPOST, running.mime);
    } else if (method == "post" || method == "put") {
        // The size is given on its own because the body may hold zero bytes, at which curl would
        // otherwise stop.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, running.body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(running.body.size()));
    }
    // This changes only the word sent as the method. A PUT is thus set up like a POST above, with
    // its body, and renamed here.
    if (method != "get" && method != "head" && method != "post")
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());

    // Both ends are inclusive: 0 and 99 ask for "0-99", the first 100 bytes. A start of 100 with
    // no end gives "100-", everything from there on.
    if (request.rangeStart >= 0) {
        const std::string range = request.rangeEnd >= 0 ? fmt::format("{}-{}", request.rangeStart, request.rangeEnd)
                                                        : fmt::format("{}-", request.rangeStart);
        curl_easy_setopt(easy, CURLOPT_RANGE, range.c_str());
    }
    for (const auto& [name, value] : request.headers) {
        // A header must not smuggle in another one.
        if (name.find_first_of("\r\n:") != std::string::npos || value.find_first_of("\r\n") != std::string::npos)
            return failEarly(fmt::format("the header '{}' is malformed", name));
        running.headerList = curl_slist_append(running.headerList, fmt::format("{}: {}", name, value).c_str());
    }
    // An empty body carries no type unless the caller names one; curl would otherwise call it a form.
    const bool typed = std::any_of(request.headers.begin(), request.headers.end(),
                                   [](const auto& header) { return Lower(header.first) == "content-type"; });
    // A name with a colon and nothing after it tells curl to leave out the header that it would
    // add by itself.
    if ((method == "post" || method == "put") && request.multipart.empty() && running.body.empty() && !typed)
        running.headerList = curl_slist_append(running.headerList, "Content-Type:");
    if (running.headerList)
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, running.headerList);
    // Poll gets only the curl handle back from a finished transfer and finds its entry through
    // this pointer.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &running);
    // Nothing is sent yet; the transfer starts to move when Poll next runs curl.
    curl_multi_add_handle(state->multi, easy);
    return transfer;
}

Ref<HttpTransfer> Http::Get(std::string url, Callback<void(const HttpTransfer&)> done, HttpHeaders headers) {
    return Send({.url = std::move(url), .headers = std::move(headers)}, std::move(done));
}

Ref<HttpTransfer> Http::Head(std::string url, Callback<void(const HttpTransfer&)> done) {
    return Send({.method = "HEAD", .url = std::move(url)}, std::move(done));
}

Ref<HttpTransfer> Http::Post(std::string url, std::string body, std::string contentType,
                             Callback<void(const HttpTransfer&)> done, HttpHeaders headers) {
    // Passed as an ordinary header, so Send sees that a type was named and keeps it even for an
    // empty body.
    headers.emplace_back("Content-Type", std::move(contentType));
    return Send({.method = "POST", .url = std::move(url), .headers = std::move(headers), .body = std::move(body)},
                std::move(done));
}

// Names and values are both escaped, so that "=" and "&" stay separators only: the fields a = "1
// 2" and b = "x&y" become "a=1+2&b=x%26y".
Ref<HttpTransfer> Http::PostForm(std::string url, const std::vector<std::pair<std::string, std::string>>& fields,
                                 Callback<void(const HttpTransfer&)> done) {
    std::string body;
    for (const auto& [name, value] : fields)
        body += fmt::format("{}{}={}", body.empty() ? "" : "&", EscapeForm(name), EscapeForm(value));
    return Post(std::move(url), std::move(body), "application/x-www-form-urlencoded", std::move(done));
}

Ref<HttpTransfer> Http::PostMultipart(std::string url, std::vector<HttpFormPart> parts,
                                      Callback<void(const HttpTransfer&)> done) {
    return Send({.method = "POST", .url = std::move(url), .multipart = std::move(parts)}, std::move(done));
}

// Includes requests that failed in Send and wait for their callback. Poll removes an entry before
// it calls back, so a callback no longer finds its own request counted.
int Http::RunningCount() const {
    return static_cast<int>(std::count_if(state->running.begin(), state->running.end(),
                                          [](const Running& running) { return !running.transfer->answered; }));
}

// Records the result but neither calls back nor frees anything; the second half of Poll does both.
// With status 0 the body is dropped, so nobody takes half an answer for a whole one. An error
// status such as 404 keeps the body that the server sent.
void Http::Finish(Running& running, int status, std::string error) {
    HttpTransfer& transfer = *running.transfer;
    transfer.done = true;
    transfer.status = status;
    transfer.error = std::move(error);
    if (status == 0)
        transfer.body.clear();
}

void Http::Poll() {
    int active = 0;
    // Does what can be done without waiting and returns. The functions in HttpCallbacks run inside
    // this call.
    curl_multi_perform(state->multi, &active);
    int left = 0;
    // Results are only recorded here. A message does not outlive the removal of its handle from
    // the multi handle, so that waits for the loop over the entries.
    while (CURLMsg* message = curl_multi_info_read(state->multi, &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        Running* running = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &running);
        HttpTransfer& transfer = *running->transfer;
        if (message->data.result == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(message->easy_handle, CURLINFO_RESPONSE_CODE, &status);
            // To curl an unfollowed redirect is a success, so it has to be told apart here. It
            // keeps its status, such as 302, and gets an error text.
            if (!running->followRedirects && IsRedirect(status)) {
                const std::string error = fmt::format("the server answered {} to send the request elsewhere, which "
                                                      "is not followed for {}",
                                                      status, WithoutQuery(running->url));
                Log::Warning(error);
                Finish(*running, static_cast<int>(status), error);
            } else {
                Finish(*running, static_cast<int>(status),
                       status >= 200 && status < 300 ? "" : fmt::format("the server answered {}", status));
            }
        } else if (transfer.abortRequested) {
            // Tested before the size limit, because an abort also makes Body return 0 and so can
            // arrive as a write error.
            Finish(*running, 0, "aborted");
        } else if (message->data.result == CURLE_WRITE_ERROR || message->data.result == CURLE_FILESIZE_EXCEEDED ||
                   (message->data.result == CURLE_ABORTED_BY_CALLBACK && transfer.expected > transfer.maxBytes)) {
            // The limit shows in three ways: Body refused more bytes, curl saw too great a length
            // itself, or Progress did.
            Finish(*running, 0, fmt::format("the answer is larger than {} bytes", transfer.maxBytes));
        } else {
            Finish(*running, 0, curl_easy_strerror(message->data.result));
        }
    }

    // Answers go out after curl is done with this poll, as a callback may send new requests or abort others.
    std::vector<Ref<HttpTransfer>> answers;
    for (auto it = state->running.begin(); it != state->running.end();) {
        HttpTransfer& transfer = *it->transfer;
        // Catches an aborted transfer on which curl has not reported, for instance one still
        // waiting for its server. Its handle is then removed below in mid-transfer, which curl
        // allows.
        if (!transfer.done && transfer.abortRequested)
            Finish(*it, 0, "aborted");
        if (!transfer.done) {
            // Comes in each poll once bytes have arrived, whether or not there are new ones since
            // the last.
            if (transfer.onProgress && transfer.received > 0)
                answers.push_back(it->transfer);
            ++it;
            continue;
        }
        // Null when the request failed before a handle was made. The handle goes before the header
        // list and the form, as it still points to them.
        if (it->easy) {
            curl_multi_remove_handle(state->multi, it->easy);
            curl_easy_cleanup(it->easy);
        }
        curl_slist_free_all(it->headerList);
        curl_mime_free(it->mime);
        // Tells the last loop which callback is due. The entry is erased next, and the reference
        // in `answers` keeps the transfer alive until its callback has run.
        transfer.answered = true;
        answers.push_back(it->transfer);
        it = state->running.erase(it);
    }
    for (const Ref<HttpTransfer>& transfer : answers)
        Log::Guard([&] {
            // The done callback is taken out of the transfer before it is called, so it cannot run
            // twice, and what it holds is released right after the call.
            if (!transfer->answered)
                transfer->onProgress(*transfer);
            else
                std::exchange(transfer->onDone, nullptr)(*transfer);
        });
}

// Exactly one slash ends up between the two, however many either side had: "base//" and "/path"
// give "base/path". An empty path leaves "base/".
std::string Http::JoinUrl(std::string_view base, std::string_view path) {
    if (base.empty())
        return {};
    while (base.ends_with('/'))
        base.remove_suffix(1);
    while (path.starts_with('/'))
        path.remove_prefix(1);
    return fmt::format("{}/{}", base, path);
}

// Works byte by byte, so a character of several bytes in UTF-8 becomes several escapes: "é" gives
// "%C3%A9". A space becomes "+", as form encoding has it, and a real plus sign "%2B".
std::string Http::EscapeForm(std::string_view text) {
    std::string escaped;
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~')
            escaped += static_cast<char>(c);
        else if (c == ' ')
            escaped += '+';
        else
            escaped += fmt::format("%{:02X}", c);
    }
    return escaped;
}

std::string ResolveUrl(const std::string& base, const std::string& relative) {
    CURLU* url = curl_url();
    if (!url)
        return {};
    std::string resolved;
    char* text = nullptr;
    // Setting a relative reference on a handle that already holds an absolute address makes curl
    // resolve it: with a base path of "/a/b", "c" gives "/a/c" and "/c" gives "/c". The order of
    // the two calls matters for that.
    if (curl_url_set(url, CURLUPART_URL, base.c_str(), 0) == CURLUE_OK &&
        curl_url_set(url, CURLUPART_URL, relative.c_str(), 0) == CURLUE_OK &&
        curl_url_get(url, CURLUPART_URL, &text, 0) == CURLUE_OK) {
        resolved = text;
        // curl allocated the text, so curl has to free it, after it was copied.
        curl_free(text);
    }
    curl_url_cleanup(url);
    return resolved;
}
