#include "ui/prompts/ZCommonPromptLayer.h"

#include "events/HomeScreen.h"
#include "events/Settings.h"
#include "events/Sharing.h"
#include "events/Story.h"
#include "platform/base/Log.h"
#include "platform/base/TextFormat.h"
#include "platform/canvas/Graphics.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "ui/framework/TutorialGate.h"
#include "ui/framework/UiTemplates.h"

#include <stdexcept>

void ZFlyResIcon::Describe(Description<ZFlyResIcon>& type) {
    type.Field("icon", &ZFlyResIcon::icon)
        .Field("countLabel", &ZFlyResIcon::countLabel)
        .Field("moveDelay", &ZFlyResIcon::moveDelay);
}
REGISTER_COMPONENT(ZFlyResIcon);

void ZFlyResIcon::Init(const std::string& iconArt, int64_t count) {
    if (icon && !iconArt.empty())
        icon->overrideArt = iconArt;
    if (!countLabel)
        return;
    countLabel->GetObject()->SetActive(count >= 2);
    if (count >= 2)
        countLabel->text = "x" + FormatNumber(count, "F0");
}

void ZCommonPromptLayer::ScreenFadeConfig::Describe(Description<ScreenFadeConfig>& type) {
    type.Field("type", &ScreenFadeConfig::type)
        .Field("dialog", &ScreenFadeConfig::dialog)
        .Field("fadeInAnim", &ScreenFadeConfig::fadeInAnim)
        .Field("fadeOutAnim", &ScreenFadeConfig::fadeOutAnim);
}

void ZCommonPromptLayer::Describe(Description<ZCommonPromptLayer>& type) {
    type.Field("screenFadeCfgs", &ZCommonPromptLayer::screenFadeCfgs)
        .Field("promptLabel", &ZCommonPromptLayer::promptLabel)
        .Field("tip", &ZCommonPromptLayer::tip)
        .Field("promptTipLabel", &ZCommonPromptLayer::promptTipLabel)
        .Field("coinFlyPrefab", &ZCommonPromptLayer::coinFlyPrefab)
        .Field("gemFlyPrefab", &ZCommonPromptLayer::gemFlyPrefab)
        .Field("itemFlyPrefab", &ZCommonPromptLayer::itemFlyPrefab)
        .Field("beatyFlyPrefab", &ZCommonPromptLayer::beatyFlyPrefab);
}
REGISTER_COMPONENT(ZCommonPromptLayer);

void ZCommonPromptLayer::OnCreated() {
    tipGo = tip;
    if (tipGo) {
        tipGo->SetActive(false);
        tipHeight = tipGo->localPosition.y;
    }
    for (const Handle<ZFlyResIcon>& icon : {coinFlyPrefab, gemFlyPrefab, itemFlyPrefab, beatyFlyPrefab})
        if (icon)
            icon->GetObject()->SetActive(false);
    ZGameEventComponent& events = GetEventComp();
    events.Listen<GameEvents::PromptShowTip>({this, [this](GameEvents::PromptShowTip* event) {
                                                  const std::string text = event->text;
                                                  Tweens::Kill(TIP_SEQUENCE, true);
                                                  ShowTip(text);
                                              }});
    events.Listen<GameEvents::CloseTip>({this, [this] {
                                             Tweens::Kill(TIP_SEQUENCE, false);
                                             HideTip();
                                         }});
    events.Listen<GameEvents::FlyUserResourceAnim>({this, [this](GameEvents::FlyUserResourceAnim* event) {
                                                        FlyResource(event->itemId, event->count, event->curveType,
                                                                    event->fromPos, event->onFinish, event->isReverse);
                                                    }});
    events.Listen<GameEvents::ScreenFade>({this, [this](GameEvents::ScreenFade* event) {
                                               ScreenFade(event->fadeType, event->onFadeInFinish,
                                                          event->onFadeOutFinish);
                                           }});
}

void ZCommonPromptLayer::FlyResource(int32_t itemId, int32_t count, FlyCurveType curveType, Vec3 fromPos,
                                     Action onFinish, bool isReverse) {
    (void)itemId;
    (void)count;
    (void)curveType;
    (void)fromPos;
    (void)isReverse;
    // No counter offers itself as a fly target yet, so the flight ends without an icon. It still ends after the
    // sender's own frame, as a flight would: a purchase sends it before it has applied what it bought.
    if (onFinish)
        Delay(0, [onFinish] { onFinish(); });
}

void ZCommonPromptLayer::HideTip() {
    if (tipGo)
        tipGo->SetActive(false);
}

void ZCommonPromptLayer::ShowTip(const std::string& text) {
    if (Service<TutorialGate>().IsIntroRunning())
        return;
    GetEventComp().Send(GameEvents::PlaySound::Create("ui_tips", 1.0f, nullptr, false));
    GetEventComp().Send(GameEvents::IntroPause::Create(false));
    if (promptTipLabel)
        promptTipLabel->text = text;
    if (tipGo) {
        tipGo->localRotation = Vec3(0);
        tipGo->localScale = Vec3(1);
        tipGo->localPosition = {0, tipHeight, 0};
        tipGo->SetActive(true);
    }
    PlayAnimation("form_tips_open", {});
    Tweens::NewSequence()
        .AppendInterval(TIP_OPEN_SECONDS)
        .AppendCallback({this,
                         [this] {
                             PlayAnimation("form_tips_close", {});
                             GetEventComp().Send(GameEvents::IntroResume::Create());
                         }})
        .AppendInterval(TIP_CLOSE_SECONDS)
        .OnComplete({this, &ZCommonPromptLayer::HideTip})
        .SetId(TIP_SEQUENCE);
}

void ZCommonPromptLayer::ShowText(PromptUnit promptUnit) {
    if (!promptLabel)
        return;
    promptLabel->text = promptUnit.text;
    SceneObject& label = *promptLabel->GetObject();
    label.SetActive(true);
    label.localScale = Vec3(0.5f);
    label.localRotation = Vec3(0);
    Tweens::NewSequence()
        .Append(Tweens::Scale(label, Vec3(1.2f), 0.3f))
        .Append(Tweens::Scale(label, Vec3(1.0f), 0.1f))
        .AppendInterval(1.6f)
        .OnComplete({this, [this, promptUnit] {
                         if (promptLabel)
                             promptLabel->GetObject()->SetActive(false);
                         promptUnit.callback(promptUnit.text);
                     }});
}

void ZCommonPromptLayer::OnLanguageChange(const std::string& lang) {
    if (promptLabel)
        promptLabel->style.family = lang == "KR" ? "Fonts/GodoB" : "Fonts/Arial";
}

const ZCommonPromptLayer::ScreenFadeConfig& ZCommonPromptLayer::GetScreenFadeCfg(ScreenFadeType type) const {
    if (screenFadeCfgs.empty())
        throw std::logic_error("The prompt layer has no screen fades");
    for (const ScreenFadeConfig& config : screenFadeCfgs)
        if (config.type == type)
            return config;
    return screenFadeCfgs.front();
}

void ZCommonPromptLayer::ScreenFade(ScreenFadeType type, Callback<void(Action)> onFadeInFinish,
                                    Action onFadeOutFinish) {
    if (!onFadeInFinish)
        throw std::invalid_argument("onFadeInFinish");
    const ScreenFadeConfig config = GetScreenFadeCfg(type);
    const Handle<SceneObject> screen = UiTemplates::Instantiate(config.dialog, GetObject());
    if (!screen)
        return;
    screen->name = EnumName(type);
    const Handle<ZComponentBase> fade = screen->GetOrAddComponent<ZComponentBase>();
    fade->PlayAnimation(config.fadeInAnim,
                        {fade.Get(), [fade, config, onFadeInFinish, onFadeOutFinish] {
                             const Action uncover{fade.Get(), [fade, config, onFadeOutFinish] {
                                                      fade->PlayAnimation(config.fadeOutAnim,
                                                                          {Unowned, [fade, onFadeOutFinish] {
                                                                               if (fade)
                                                                                   fade->GetObject()->Destroy();
                                                                               onFadeOutFinish();
                                                                           }});
                                                  }};
                             onFadeInFinish(uncover);
                         }});
}

// ZImagePromptLayer

REGISTER_COMPONENT(ZImagePromptLayer);

void ZImagePromptLayer::OnCreated() {
    for (const Handle<SceneObject>& child : GetObject()->Children())
        child->SetActive(false);
}

void ZImagePromptLayer::OnStarted() {
    GetEventComp().Listen<GameEvents::PromptShowImage>({this, [this](GameEvents::PromptShowImage* event) {
                                                            const Callback<void()> done = event->callback;
                                                            ShowText({{Unowned, [done] { done(); }}, event->text});
                                                        }});
}

void ZImagePromptLayer::ShowText(PromptUnit promptUnit) {
    _promptTextQueue.push_back(std::move(promptUnit));
}

void ZImagePromptLayer::OnFrame() {
    if (_promptTextQueue.empty() || (target && target->IsActiveSelf()))
        return;
    PromptUnit unit = std::move(_promptTextQueue.front());
    _promptTextQueue.pop_front();
    target = GetObject()->Find(unit.text);
    if (!target)
        return;
    target->SetActive(true);
    Delay(SHOW_SECONDS, [this, unit] { EndShowing(unit); });
}

void ZImagePromptLayer::EndShowing(PromptUnit unit) {
    if (target)
        target->SetActive(false);
    unit.callback(unit.text);
}
