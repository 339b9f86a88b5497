/*
 * Keeps text widgets in step with the player's level and name as the event bus announces them.
 * Both level forms share one routine, which shows the level at once if there are player data,
 * reads it again after each load and takes it from each level announcement. The name form has no
 * first read, so its text stays as it was until a name is announced.
 */
#include "playerdata/labels/ZUserLevelLabel.h"

#include "app/runtime/ZGameRuntime.h"
#include "events/PlayerData.h"
#include "platform/canvas/Graphics.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Visuals.h"
#include "playerdata/ZUserData.h"
#include "ui/localization/ZLocalizationManager.h"

namespace {

std::string LevelText(const std::string& usedTid, int32_t level) {
    return usedTid.empty() ? std::to_string(level) : LocalizationUtil::Translate(usedTid, level);
}

// Shows the current level now, after each load and at each announcement.
template <class Label>
void FollowLevel(Label& label) {
    if (const Ref<ZUserData> userData = ZGameRuntime::UserData())
        label.SetLevel(userData->GetLevel());
    ZGameEventComponent& events = label.GetEventComp();
    // The level is read afresh from the player data after a load, and skipped if there are still
    // none.
    events.template Listen<GameEvents::UserDataLoaded>({&label, [&label] {
                                                            if (const Ref<ZUserData> data = ZGameRuntime::UserData())
                                                                label.SetLevel(data->GetLevel());
                                                        }});
    events.template Listen<UserDataProps::Level>(
        {&label, [&label](UserDataProps::Level* level) { label.SetLevel(level->level); }});
}

} // namespace

void ZUserLevelLabel::Describe(Description<ZUserLevelLabel>& type) {
    type.Field("usedTid", &ZUserLevelLabel::usedTid);
}
REGISTER_COMPONENT(ZUserLevelLabel);

void ZUserLevelLabel::OnCreated() {
    // FollowLevel calls SetLevel straight away at the start, so the text has to be found before
    // then.
    _levelText = GetObject()->GetComponent<UiText>();
}

void ZUserLevelLabel::OnStarted() {
    FollowLevel(*this);
}

void ZUserLevelLabel::SetLevel(int32_t level) {
    if (!_levelText)
        return;
    std::string text = LevelText(usedTid, level);
    // A load that repeats the same level leaves the widget untouched.
    if (_levelText->text != text)
        _levelText->text = std::move(text);
}

void ZUserLevelLabelF::OnStarted() {
    FollowLevel(*this);
}

void ZUserLevelLabelF::SetLevel(int32_t level) {
    if (!_levelText)
        return;
    std::string text = LevelText(usedTid, level);
    if (_levelText->Text() != text)
        _levelText->SetText(std::move(text));
}

void ZUserNameLabel::Describe(Description<ZUserNameLabel>& type) {
    type.Field("label", &ZUserNameLabel::label);
}
REGISTER_COMPONENT(ZUserNameLabel);

void ZUserNameLabel::OnStarted() {
    // The text on this component's own object replaces whatever `label` held before.
    label = GetObject()->GetComponent<UiText>();
    if (!label)
        return;
    GetEventComp().Listen<UserDataProps::Name>({this, [this](UserDataProps::Name* name) {
                                                    // The widget can be gone by the time a name arrives,
                                                    // so the handle is tested again.
                                                    if (label)
                                                        label->text = name->name;
                                                }});
}
