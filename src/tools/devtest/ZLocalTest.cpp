/*
 * Runs two developer tests. The screen component wires its numbered buttons when it starts; a
 * press logs the button's number, and button 1 also posts a fixed body to the configured host and
 * logs the answer. The second class stands apart from the screen: it starts the store with test
 * identifiers and can write a line to the Android log.
 */
#include "tools/devtest/ZLocalTest.h"

#include "core/performance/BuildSettings.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/Selectables.h"
#include "platform/content/Settings.h"
#include "platform/scene/Description.h"
#include "platform/sdk/JavaBridge.h"
#include "store/ZIAP.h"
#include "toolkit/http/ZHttpManager.h"

#include <fmt/format.h>
#include <memory>

namespace {

constexpr int buttonCount = 18;
constexpr int32_t requestTimeoutSeconds = 60;
constexpr int nativeVersion = 9;
constexpr const char* verifyPath = "/v1/iap/verify_iap";
constexpr const char* testBody = "tttest";
constexpr const char* applicationId = "com.dovecroft.game";

} // namespace

void ZLocalTest::Describe(Description<ZLocalTest>& description) {}

void ZLocalTest::OnStarted() {
    // Ids run from 1 because they are also part of the scene objects' names: id 3 looks up
    // "btnList/btnInit (3)". An object or component that is not found is skipped, so a scene with
    // fewer buttons still starts.
    for (int id = 1; id <= buttonCount; ++id) {
        const std::string path = fmt::format("btnList/btnInit ({0})", id);
        if (const Handle<SceneObject> text = GetObject()->Find(path + "/Text"))
            if (const Handle<UiText> label = text->GetComponent<UiText>())
                label->text = std::to_string(id);
        if (const Handle<SceneObject> button = GetObject()->Find(path))
            if (const Handle<UiButton> control = button->GetComponent<UiButton>())
                control->onClick.AddListener({this, [this, id]() { onClick(id); }});
    }
}

void ZLocalTest::OnFrame() {}

void ZLocalTest::testIosVerification() {}

void ZLocalTest::onClick(int buttonID) {
    ::Log::Info(std::to_string(buttonID));
    if (buttonID != 1)
        return;
    // The host is read on each press, so a changed setting counts from the next press on.
    const std::string host = Service<Settings>().GetString(verifyHostKey);
    MakeHTTPRequest(host.empty() ? std::string() : host + verifyPath, testBody,
                    {this, [](bool ok, std::string text) {
                         ::Log::Info(fmt::format("server set user properties return :{0} with message: {1}",
                                                 ok ? "True" : "False", text));
                     }});
}

// The routine shares ownership of the request, which therefore outlives this call; the answer
// comes later through `onRequestResult`.
void ZLocalTest::MakeHTTPRequest(const std::string& url, const std::string& param,
                                 Callback<void(bool, std::string)> onRequestResult) {
    // Without a host the request fails at once, and the callback hears why.
    auto request = std::make_shared<ZNetworkHttpRequest>(
        url, param, false,
        HttpResultCallback(this, [onRequestResult](bool ok, const std::string& text) { onRequestResult(ok, text); }),
        requestTimeoutSeconds);
    StartRoutine(ZNetworkHttpRequest::Perform(std::move(request)));
}

void ZTest::test() {
    const std::shared_ptr<BuildSettings> build = BuildSettings::Current();
    ZIAPCommonField common("uid", testGameId, std::to_string(nativeVersion), build->buildEnv(),
                           std::to_string(build->buildNumber), Service<Settings>().GetString(storeKeyKey));
    // The two product ids are the application id with ".con1" and ".sub1" appended.
    ZIAP::Instance().Init(std::move(common),
                          {std::string(applicationId) + ".con1", std::string(applicationId) + ".sub1"});
}

// Nothing is written when the bridge finds no such Java class.
void ZTest::Log(const std::string& l) {
    if (const std::shared_ptr<JavaClass> log = Service<JavaBridge>().FindClass("android.util.Log"))
        log->CallStatic("d", {std::string("iap"), l});
}

REGISTER_COMPONENT(ZLocalTest);
