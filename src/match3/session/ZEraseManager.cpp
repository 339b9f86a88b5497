/*
 * Keeps the reference to the running controller and resolves picture and prefab names with its
 * help. Skin lookups go through ExtraData to the session's extra map data and fall back to the
 * element's own resource or the goal table. With no controller set the lookups still answer, with
 * defaults or empty strings, so the controller has to be set before views ask for skins.
 */
#include "match3/session/ZEraseManager.h"

#include "match3/view/ZEraseMapBoard.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "ui/components/ZUICamera.h"
#include "ui/framework/UiTemplates.h"

#include "match3/rules/board/ZEraseElement.h"
#include "match3/rules/flow/ZEraseGoal.h"
#include "match3/rules/flow/ZEraseRuntimeData.h"
#include "match3/rules/level/ZEraseMapExtraData.h"
#include "match3/session/ZEraseMapController.h"
#include "platform/base/Log.h"
#include "schema/tables/Match3.h"
#include "tables/Table.h"

void ZEraseManager::Describe(Description<ZEraseManager>& description) {
    description.Field("path", &ZEraseManager::path);
}

const Ref<ZEraseMapController>& ZEraseManager::eraseController() const {
    return _eraseController;
}

// Shares ownership of the controller, so ZEraseLogic has to pass null at the end of a session for
// the controller to be freed.
void ZEraseManager::SetEraseController(Ref<ZEraseMapController> controller) {
    _eraseController = std::move(controller);
}

bool ZEraseManager::isInChallengeM3() const {
    return _isInChallengeM3;
}

void ZEraseManager::SetIsInChallengeM3(bool value) {
    _isInChallengeM3 = value;
}

namespace {

// The pointer is borrowed from the runtime, so callers use it at once and do not keep it. It is
// null without a session, without a runtime or when the level has no extra data.
const ZEraseMapExtraData* ExtraData(const Ref<ZEraseMapController>& controller) {
    if (!controller || !controller->eraseRuntime())
        return nullptr;
    return controller->eraseRuntime()->extraMapData().get();
}

} // namespace

std::string ZEraseManager::GetElementResource(const ZEraseElement& element) const {
    if (const ZEraseMapExtraData* extra = ExtraData(_eraseController)) {
        // An empty skin means that the festival does not restyle this element, and the element's
        // own resource is used.
        const std::string& skin = extra->GetM3ElementResource(element.name());
        if (!skin.empty())
            return skin;
    }
    return element.resource();
}

// A festival currency piece carries its prefab name in its param; other elements use their prefab
// field.
std::string ZEraseManager::GetElementPrefab(const ZEraseElement& element) const {
    return element.IsFestivalCurrency() ? element.param() : element.prefab();
}

std::string ZEraseManager::GetFestivalCurrencyElementIcon() const {
    const ZEraseMapExtraData* extra = ExtraData(_eraseController);
    return extra ? extra->currencyIcon() : std::string();
}

std::string ZEraseManager::GetCurrencyTargetElementResource(const ZEraseElement& element) const {
    if (!element.IsFestivalCurrency() || !_eraseController)
        return {};
    return GetFestivalCurrencyElementIcon();
}

// A festival picture is looked up only for a normal element while the session's runtime reports a
// festival activity. In other cases the string stays empty, which sends GetNormalTargetResource to
// the goal table.
std::string ZEraseManager::GetTargetResource(ZLvTarget target) const {
    const ZElementName name = ZTargetHelper::GetTargetName(target);
    std::string festivalResource;
    if (_eraseController && _eraseController->eraseRuntime() &&
        _eraseController->eraseRuntime()->hasFestivalActivity() && ZEraseDefine::IsNormalElement(name))
        if (const ZEraseMapExtraData* extra = ExtraData(_eraseController))
            festivalResource = extra->GetM3ElementResource(name);
    return GetNormalTargetResource(target, festivalResource);
}

std::string ZEraseManager::GetNormalTargetResource(ZLvTarget target, const std::string& festivalResource) const {
    std::string resource = festivalResource;
    if (resource.empty()) {
        // Rows are found by the enum value's name, so renaming a ZLvTarget value also needs the
        // table's ids changed.
        if (const auto row = Config::Table<Config::M3GoalConfig>::FindBy_Id(EnumName(target)))
            resource = row->Resource;
        if (resource.empty())
            Log::Error("target Resource is empty");
    }
    // The result carries the folder prefix, unlike that of GetElementResource: a resource "a"
    // gives "Match3/Texture/elements/a". An empty resource is logged and leaves the bare folder.
    return path + resource;
}

REGISTER_COMPONENT(ZEraseManager);

Handle<Camera> ZEraseManager::match3Camera() const {
    const Handle<ZUICamera> ui = ZUICamera::Instance();
    return ui ? ui->UICamera() : nullptr;
}

Handle<ZEraseMapBoard> ZEraseManager::LoadMapBoard() const {
    // The explicit template argument selects the template overload; without it this function would
    // call itself.
    return LoadMapBoard<ZEraseMapBoard>();
}

Handle<SceneObject> ZEraseManager::LoadMapBoardObject() const {
    static constexpr const char* BOARD_TEMPLATE = "Dialogs/Game_Map_Board";
    // A missing template is an error like one that fails to build: the session cannot show its board.
    const Handle<SceneObject> board = UiTemplates::Instantiate(BOARD_TEMPLATE);
    if (!board)
        Log::Error("Load map Game_Map_Board failed!");
    return board;
}
