/*
 * Asks the forced value first, then the connectivity service, and otherwise assumes a connection.
 */
#include "server/NetworkStatusManager.h"

#include "app/inject/GameContexts.h"
#include "platform/base/Service.h"
#include "platform/scene/World.h"
#include "server/IConnectivityService.h"

bool NetworkStatusManager::IsInternetReachable() {
    if (const std::optional<bool> forced = Service<NetworkStatusManager>().forced)
        return *forced;
    if (!FindComponent<KTGameRoot>())
        return true;
    try {
        return KTGameRoot::GetInstance<IConnectivityService>()->IsInternetReachable();
    } catch (const std::exception&) {
        // A service that cannot be obtained, or that throws, counts as reachable.
        return true;
    }
}
