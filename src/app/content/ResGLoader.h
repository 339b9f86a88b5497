#pragma once

#include "platform/content/Assets.h"
#include "platform/widgets/Visuals.h"

// The widget toolkit's loader for pictures named by path, fetched through the asset manager, so that a picture
// shown in a loader is held while it is shown and given back when the loader lets it go. A name that no bundle
// holds is left to the toolkit's own pictures.
class ResGLoader : public Loader {
public:
    ~ResGLoader() override;

    // How many of the loader's own holds are on the picture it shows.
    int UseCount() const { return uses; }

protected:
    void LoadExternal() override;
    void FreeExternal(const Ref<Texture>& texture) override;

private:
    AssetHandle picture;
    int uses = 0;
};
