#include "app/content/ResGLoader.h"

#include "app/content/AssetManager.h"
#include "platform/base/Service.h"

ResGLoader::~ResGLoader() {
    if (External())
        FreeExternal(External());
}

void ResGLoader::LoadExternal() {
    // A name that no bundle holds may be a picture made in code; the toolkit's own way finds those, and notes the
    // names that are missing everywhere.
    if (!Service<Assets>().Exists(typeid(PictureAsset), AssetManager::FixedPathName<Sprite>(url)))
        return;
    const Ref<Sprite> sprite = AssetManager::Instance()->LoadSync<Sprite>(url, false, picture);
    if (!sprite) {
        OnExternalLoadFailed();
        return;
    }
    OnExternalLoaded(sprite->texture);
    ++uses;
}

void ResGLoader::FreeExternal(const Ref<Texture>& texture) {
    static_cast<void>(texture);
    if (uses == 0)
        return;
    if (--uses == 0 && picture) {
        picture->Release();
        picture = nullptr;
    }
}
