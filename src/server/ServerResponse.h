#pragma once

#include "platform/base/NamedEnum.h"
#include "platform/base/Ref.h"
#include "schema/serializer/Message.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

NAMED_ENUM(ResponseStatusType, Pending = 0, Ok = 1, Timeout = 2, Fail = 3);

// What the transport made of one request: its state, the raw body of a good answer, or why there was none.
struct ServerResponse {
    // One item per line; the body is given by its size only.
    std::string ToString() const;

    std::string RequestId;
    ResponseStatusType ResponseStatus = ResponseStatusType::Pending;
    // Empty unless the state is Ok.
    std::string ResponseData;
    // Empty when the state is Ok.
    std::string ErrorMessage;
    int RetryCount = 0;
};

// How long one attempt may take and how many attempts a request gets.
struct RequestParameters {
    static constexpr float DEFAULT_TIMEOUT = 20;
    static constexpr int DEFAULT_MAX_RETRIES = 1;
    static const RequestParameters& DefaultParameters();

    float TimeoutSecs = DEFAULT_TIMEOUT;
    int MaxRetries = DEFAULT_MAX_RETRIES;
};

struct CommunicatorSettings {
    static const CommunicatorSettings& Default();
    bool operator==(const CommunicatorSettings&) const = default;

    // Makes each address unique, so that no cache answers in the server's place.
    bool PreventCachedReponses = true;
};

using ServerHeaders = std::vector<std::pair<std::string, std::string>>;

// Raised when a transfer starts.
struct ServerRequestEventArgs {
    std::string RequestId;
    std::string Url;
    std::string PostData;
    ServerHeaders Headers;
};

// The member name of a value of a schema enumeration, such as "SAVE_USER_DATA"; a number without a member is given
// as that number.
template <class Enumeration>
    requires requires(Enumeration value) { EnumSchema(value); }
std::string ProtoName(Enumeration value) {
    return EnumSchema(value).NameOf(static_cast<int32_t>(value));
}

namespace ServerResponseText {

// The decoded message as text, with the session token left out, so that the text can go to a log.
std::string MessageText(const Message& message);

} // namespace ServerResponseText

// The answer to one typed request: the transport record, the decoded message (which may be empty) and facts of the
// exchange.
template <class T>
struct Response {
    Response() = default;
    Response(Ref<::ServerResponse> serverResponse, Ref<T> responseData)
        : ServerResponse(std::move(serverResponse)), ResponseData(std::move(responseData)) {}

    // The same answer with its message taken as another class of the schema.
    template <class U>
    Response<U> As() const {
        Response<U> typed(ServerResponse, ResponseData ? ResponseData.template As<U>() : nullptr);
        typed.SerializedRequest = SerializedRequest;
        typed.RetryCount = RetryCount;
        typed.ExecutionTime = ExecutionTime;
        return typed;
    }

    // "\n[Response]", the transport record and the decoded message, one per line. The session token is never part
    // of it.
    std::string ToString() const {
        std::string text = "\n[Response]";
        if (ServerResponse)
            text += "\n" + ServerResponse->ToString();
        if (ResponseData)
            text += "\n" + ServerResponseText::MessageText(*ResponseData);
        return text;
    }

    bool HasResponseData() const { return ResponseData != nullptr; }
    ResponseStatusType Status() const {
        return ServerResponse ? ServerResponse->ResponseStatus : ResponseStatusType::Pending;
    }

    // The request bytes read as text, or "Not assigned".
    std::string RequestDebugString() const { return SerializedRequest.empty() ? "Not assigned" : SerializedRequest; }

    Ref<::ServerResponse> ServerResponse;
    Ref<T> ResponseData;
    // The request as it was sent.
    std::string SerializedRequest;
    int RetryCount = 0;
    // Seconds that were left before the deadline when the request finished.
    float ExecutionTime = 0;
};
