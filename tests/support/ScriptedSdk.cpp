#include "support/ScriptedSdk.h"

#include "platform/base/Time.h"

void ScriptedSheets::Present(Ref<StoreSheet> sheet) {
    presented.push_back(sheet->Product().id);
    if (choices.empty()) {
        open = std::move(sheet);
        return;
    }
    const bool buy = choices.front();
    choices.pop_front();
    buy ? sheet->Buy() : sheet->Cancel();
}

void ScriptedAdvertViewer::Present(Ref<AdvertPlaceholder> advert) {
    if (choices.empty()) {
        showing = std::move(advert);
        return;
    }
    const bool watch = choices.front();
    choices.pop_front();
    watch ? advert->Watch() : advert->Close();
}

SignInResult ScriptedSocialNetwork::Token(std::string userId, std::string token, int64_t lifeSeconds,
                                          std::vector<std::string> permissions) {
    return {.succeeded = true,
            .userId = std::move(userId),
            .accessToken = std::move(token),
            .expiresAt = Time::UtcSeconds() + lifeSeconds,
            .grantedPermissions = std::move(permissions)};
}

void ScriptedSocialNetwork::Login(std::vector<std::string> permissions, Callback<void(SignInResult)> done) {
    loginRequests.push_back(std::move(permissions));
    SignInResult answer{.cancelled = true};
    if (!logins.empty()) {
        answer = logins.front();
        logins.pop_front();
    }
    if (answer.succeeded && !answer.cancelled)
        current = answer;
    done(answer);
}

void ScriptedSocialNetwork::Logout() {
    logouts++;
    current = {};
}

void ScriptedSocialNetwork::GraphRequest(std::string path, Callback<void(GraphResult)> done) {
    GraphCall(std::move(path), "GET", {}, std::move(done));
}

void ScriptedSocialNetwork::RefreshAccess(Callback<void(SignInResult)> done) {
    refreshes++;
    if (!refreshed)
        return done({.error = "refresh failed"});
    current = *refreshed;
    done(*refreshed);
}

void ScriptedSocialNetwork::GraphCall(std::string path, std::string method,
                                      std::vector<std::pair<std::string, std::string>> form,
                                      Callback<void(GraphResult)> done) {
    graphCalls.push_back({path, method, form});
    std::deque<GraphResult>& answers = graph[path];
    if (answers.empty())
        return done({.error = "no answer scripted"});
    GraphResult answer = answers.front();
    answers.pop_front();
    done(answer);
}

void ScriptedAppleSignIn::SignIn(Callback<void(AppleCredential)> done) {
    requests++;
    AppleCredential answer{.errorCode = 1001, .error = "cancelled"};
    if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
    }
    done(answer);
}
