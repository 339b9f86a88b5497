/*
 * Supplies the non-template helpers for web loads: the shared rejection error, the wording of a
 * failed transfer, and the cache-avoiding address.
 */
#include "server/WebUtils.h"

#include "platform/base/Culture.h"
#include "platform/base/TextFormat.h"

namespace Kestrova::Utils {

std::string KTPlatformUtils::ToServerPlatformType(TargetPlatformType sourcePlatformType) {
    return EnumName(sourcePlatformType);
}

namespace Web {

const std::exception_ptr& WebUtils::ExceptionNullUrl() {
    static const std::exception_ptr error = std::make_exception_ptr(std::invalid_argument("url"));
    return error;
}

std::string WebUtils::FetchStringError(const Ref<HttpTransfer>& request) {
    if (!request || !request->IsDone())
        return "!www.isDone";
    // Status 0 means no HTTP answer arrived, so it is told apart from the error range below; 404
    // gives "isHttpError 404" and 302 gives "noError".
    if (request->Status() == 0)
        return fmt::format("isNetworkError responseCode [{}], error{}", request->Status(), request->Error());
    if (request->Status() >= 400)
        return fmt::format("isHttpError {}", request->Status());
    return "noError";
}

std::string WebUtils::UncachedUrl(const std::string& url) {
    return url + "?" + FormatNumber(static_cast<double>(Random::Value()), "", Culture::Current());
}

} // namespace Web
} // namespace Kestrova::Utils
