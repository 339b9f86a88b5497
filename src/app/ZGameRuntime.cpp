/*
 * Keeps the one ZUserData reference in a service whose type is private to this file. Setting an
 * empty reference makes the next UserData call create a new object.
 */
#include "app/ZGameRuntime.h"

#include "platform/base/Service.h"
#include "playerdata/ZUserData.h"

namespace {

struct RuntimeUserData {
    Ref<ZUserData> userData;
};

} // namespace

Ref<ZUserData> ZGameRuntime::UserData() {
    RuntimeUserData& runtime = Service<RuntimeUserData>();
    if (!runtime.userData)
        runtime.userData = MakeRef<ZUserData>();
    return runtime.userData;
}

void ZGameRuntime::SetUserData(Ref<ZUserData> userData) {
    Service<RuntimeUserData>().userData = std::move(userData);
}
