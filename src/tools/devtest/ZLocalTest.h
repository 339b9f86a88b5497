#pragma once

#include "platform/base/Callback.h"
#include "platform/scene/Component.h"

#include <string>

// A developer's test screen: eighteen numbered buttons, the first of which posts a test body to a purchase
// verification host (a setting; without one nothing is sent).
class ZLocalTest : public Component {
public:
    static void Describe(Description<ZLocalTest>& description);
    // The setting that names the verification host, empty by default.
    static constexpr const char* verifyHostKey = "ztest.verifyHost";

    void onClick(int buttonID);
    void MakeHTTPRequest(const std::string& url, const std::string& param,
                         Callback<void(bool, std::string)> onRequestResult);
    // Hook points for scripts.
    void testIosVerification();

protected:
    void OnStarted() override;
    void OnFrame() override;
};

// Starts store purchasing with the developer's test settings and writes to the Android log.
class ZTest {
public:
    // The setting that holds the store's public key for the test, empty by default.
    static constexpr const char* storeKeyKey = "ztest.storePublicKey";
    static constexpr const char* testGameId = "dovecroft-iap-test";

    static void test();
    static void Log(const std::string& l);
};
