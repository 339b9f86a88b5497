#include "app/preloader/PreloaderUIView.h"

#include "app/Version.h"
#include "app/context/ApplicationContext.h"
#include "app/inject/GameContexts.h"
#include "app/loading/KTLoadingService.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/base/Service.h"
#include "platform/base/Time.h"
#include "platform/content/Settings.h"
#include "platform/render/Shapes.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text.h"
#include "platform/scene/SceneObject.h"
#include "ui/localization/ZLocalizationManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace {

const Color cream = Color::FromBytes(0xf7, 0xef, 0xdc);
const Color wood = Color::FromBytes(0x9c, 0x6b, 0x43);
const Color teal = Color::FromBytes(0x2f, 0x8f, 0x88);
const Color gold = Color::FromBytes(0xe9, 0xb8, 0x3a);
const Color ink = Color::FromBytes(0x4a, 0x34, 0x28);
const Color terracotta = Color::FromBytes(0xc8, 0x6b, 0x4a);

constexpr int pixelsPerUnit = 100;
constexpr float barWidth = 6.0f;
constexpr float barHeight = 0.36f;
constexpr float barFull = 100;
constexpr float fadeStartBar = 99;
constexpr float titleDotInterval = 0.1f;
constexpr int titleDotCount = 4;
constexpr int messageKeyCount = 4;

const std::array<const char*, 2> messagesEN = {"Wait a moment. We are moving the furniture.",
                                               "Wait a moment. We are contacting the decorator."};
const std::array<const char*, 2> messagesES = {"Espera un momento. Estamos contactando con el decorador.",
                                               "Espera un momento. Estamos moviendo los muebles."};
const std::array<const char*, 2> messagesPT = {"Espere um momento. Estamos a contactar o decorador.",
                                               "Aguarde um momento. Estamos a mudar o mobiliário de sítio."};
const std::array<const char*, 2> messagesTR = {"Biraz bekle. Dekoratörle iletişime geçiyoruz.",
                                               "Biraz bekle. Mobilyaları taşıyoruz."};
const std::array<const char*, 2> messagesChs = {"请稍等.我们正在打扫房间", "请稍等，我们正在装修家具"};
const std::array<const char*, 2> messagesKR = {"잠시만요. 우리는 방을 청소합니다.",
                                               "잠시만요. 우리는 물건을 계산하고 있습니다."};

std::string LowerCase(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string StoredLanguage() {
    return Service<Settings>().GetString("UserSetLanguage", "EN");
}

Ref<Sprite> Panel(Vec2 size, float radius) {
    const IntVec2 pixels = size * float(pixelsPerUnit);
    return Sprite::Whole(MakeRef<Texture>(Shapes::RoundedRect(pixels.x, pixels.y, int(radius * pixelsPerUnit), 1.5f)),
                         pixelsPerUnit);
}

Handle<SpriteRenderer> AddShape(SceneObject* parent, const std::string& name, Ref<Sprite> sprite, Vec3 position,
                                Color color, int order) {
    const Handle<SceneObject> object = SceneObject::Create(name, parent);
    object->localPosition = position;
    const Handle<SpriteRenderer> shape = object->AddComponent<SpriteRenderer>();
    shape->sprite = std::move(sprite);
    shape->color = color;
    shape->sortingLayer = SortingLayer::UI;
    shape->sortingOrder = order;
    return shape;
}

Handle<TextRenderer> AddText(SceneObject* parent, const std::string& name, const std::string& text, Vec3 position,
                             float size, Color color) {
    const Handle<SceneObject> object = SceneObject::Create(name, parent);
    object->localPosition = position;
    const Handle<TextRenderer> label = object->AddComponent<TextRenderer>();
    label->text = text;
    label->fontSize = size;
    label->color = color;
    label->sortingLayer = SortingLayer::UI;
    label->sortingOrder = 10;
    return label;
}

Handle<SceneObject> AddButton(SceneObject* parent, const std::string& name, const std::string& text, Vec3 position,
                              Color face, KTSessionType kind, PreloaderUIView& view) {
    const Handle<SceneObject> button = SceneObject::Create(name, parent);
    button->localPosition = position;
    const Vec2 size{3.2f, 0.8f};
    button->AddComponent<BoxCollider2D>()->size = size;
    AddShape(button.Get(), "Shade", Panel(size, 0.4f), {0.04f, -0.07f, 0}, ink.WithAlpha(0.2f), 2);
    AddShape(button.Get(), "Face", Panel(size, 0.4f), {0, 0, 0}, face, 3);
    AddText(button.Get(), "Label", text, {0, 0, 0}, 0.36f, Color::White());
    const Handle<PreloaderUISessionSelectButton> select = button->AddComponent<PreloaderUISessionSelectButton>();
    select->_sessionType = kind;
    select->_onClickEvent.AddListener({&view, &PreloaderUIView::SelectSessionType});
    return button;
}

} // namespace

void PreloaderUISessionSelectButton::OnPointerDown(const Pointer& pointer) {
    GetObject()->localScale = Vec3(0.94f, 0.94f, 1);
}

void PreloaderUISessionSelectButton::OnPointerUp(const Pointer& pointer) {
    GetObject()->localScale = Vec3(1);
}

void PreloaderUISessionSelectButton::OnPointerClick(const Pointer& pointer) {
    _onClickEvent.Dispatch(_sessionType);
}

void PreloaderUIView::Build() {
    SceneObject* root = GetObject();
    AddShape(root, "Ground", Panel({30, 12}, 0.1f), {0, 0, 1}, cream, -10);
    AddShape(root, "Sun", Sprite::Whole(Shapes::DiscTexture()), {4.8f, 2.4f, 0}, gold.WithAlpha(0.8f), -9)
        ->GetObject()
        ->localScale = Vec3(1.3f, 1.3f, 1);
    AddShape(root, "Shelf", Panel({9, 0.4f}, 0.2f), {0, -0.4f, 0}, wood, -8);
    AddText(root, "Name", "Dovecroft", {0, 1.6f, 0}, 1.2f, ink);
    version = AddText(root, "version", "", {-5.6f, -3.3f, 0}, 0.26f, wood);
    userName = AddText(root, "userName", "", {5.2f, -3.3f, 0}, 0.26f, wood);

    message = SceneObject::Create("message", root);
    message->localPosition = {0, 0.4f, 0};
    messageText = AddText(message.Get(), "message", "", {0, 0, 0}, 0.34f, ink);

    loadingNode = SceneObject::Create("loadingNode", root);
    loadingNode->localPosition = {0, -1.6f, 0};
    title = AddText(loadingNode.Get(), "title", "", {0, 0.5f, 0}, 0.32f, wood);
    const Handle<SceneObject> bar = SceneObject::Create("progressBar", loadingNode.Get());
    AddShape(bar.Get(), "Track", Panel({barWidth, barHeight}, barHeight / 2), {0, 0, 0}, wood.WithAlpha(0.35f), 1);
    barFill = AddShape(bar.Get(), "Fill", Panel({barWidth, barHeight}, barHeight / 2), {0, 0, 0}, teal, 2);

    fbButton = AddButton(root, "fbButton", "Facebook", {-1.8f, -1.6f, 0}, terracotta, KTSessionType::Facebook, *this);
    guestButton = AddButton(root, "guestButton", "Play as guest", {1.8f, -1.6f, 0}, teal, KTSessionType::Device, *this);
    Apple = AddButton(root, "Apple", "Apple", {0, -2.6f, 0}, ink, KTSessionType::Apple, *this);
}

void PreloaderUIView::OnViewStarted() {
    loadingNode->SetActive(false);
    message->SetActive(false);
    SetBar(0);
    userName->text.clear();
    version->text = fmt::format("V{}.{}", GameVersion(), "0");
    // The language switch of the screen: its second page serves Chinese.
    if (LowerCase(StoredLanguage()) == "chs")
        Log::Info("the preloader shows its Chinese page");
    Apple->SetActive(false);
    StepTitleDots();
    Repeat(titleDotInterval, &PreloaderUIView::StepTitleDots);
}

void PreloaderUIView::StepTitleDots() {
    dots = dots % titleDotCount + 1;
    title->text = "Loading" + std::string(size_t(dots), '.');
}

void PreloaderUIView::HideLoginSelectionControls() {
    fbButton->SetActive(false);
    guestButton->SetActive(false);
    Apple->SetActive(false);
    message->SetActive(true);
    UpdateMessage();
    Repeat(UPDATE_MESSAGE_DURATION, &PreloaderUIView::UpdateMessage);
}

void PreloaderUIView::ShowLoginSelectionControls() {
    guestButton->SetActive(true);
    fbButton->SetActive(true);
    Apple->SetActive(false);
}

void PreloaderUIView::UpdateMessage() {
    if (ZLocalizationManager::IsInited()) {
        messageText->text =
            LocalizationUtil::Translate(fmt::format("TID_LOADING_{0}", Random::Range(1, messageKeyCount + 1)));
        return;
    }
    std::string language = LowerCase(StoredLanguage());
    if (ApplicationContext::Instance().IsChinese())
        language = "chs";
    const std::array<const char*, 2>& messages = language == "es"    ? messagesES
                                                 : language == "pt"  ? messagesPT
                                                 : language == "tr"  ? messagesTR
                                                 : language == "chs" ? messagesChs
                                                 : language == "kr"  ? messagesKR
                                                                     : messagesEN;
    messageText->text = messages.at(size_t(Random::Range(0, int(messages.size()))));
}

void PreloaderUIView::SetProgressSliderValue(float value) {
    SetProgressSliderValueImmediate(value);
}

void PreloaderUIView::SetProgressSliderValueImmediate(float value) {
    if (value > 0)
        loadingNode->SetActive(true);
    if (value >= 1)
        SetBar(barFull);
    _destinationValue = std::max(value, _destinationValue);
    StepBar();
}

void PreloaderUIView::OnFrame() {
    StepBar();
}

void PreloaderUIView::StepBar() {
    const float a = _barValue / barFull;
    const float dt = Time::Delta();
    const float t = std::clamp(_tweenLerpCoefficient * dt, 0.0f, 1.0f);
    const float c1 = a + (_destinationValue - a) * t;
    const float speed = _minMoveSpeedStart + (_minMoveSpeedEnd - _minMoveSpeedStart) * std::clamp(a, 0.0f, 1.0f);
    const float c2 = a + speed * dt;
    const float c3 = _destinationValue - _maxBehind;
    SetBar(std::max({c1, c2, c3}) * barFull);
}

void PreloaderUIView::SetBar(float value) {
    _barValue = std::clamp(value, 0.0f, barFull);
    const float fraction = _barValue / barFull;
    barFill->GetObject()->localScale = Vec3(std::max(fraction, 0.001f), 1, 1);
    barFill->GetObject()->localPosition = Vec3(-barWidth * (1 - fraction) / 2, 0, 0);
}

void PreloaderUIView::SetAlpha(float alpha) {
    for (const Handle<SpriteRenderer>& sprite : GetObject()->GetComponentsInChildren<SpriteRenderer>())
        sprite->color = sprite->color.WithAlpha(alpha);
    for (const Handle<TextRenderer>& text : GetObject()->GetComponentsInChildren<TextRenderer>())
        text->color = text->color.WithAlpha(alpha);
}

void PreloaderUIView::FadeOut(Action onEnd) {
    _destinationValue = 1;
    StartRoutine(Fade(std::move(onEnd)));
}

Routine PreloaderUIView::Fade(Action onEnd) {
    co_await Until([this] { return _barValue >= fadeStartBar; });
    loadingNode->SetActive(false);
    const double began = Time::Real();
    while (true) {
        const float elapsed = std::min(_fadeOutTime, float(Time::Real() - began));
        SetAlpha(1 - elapsed / _fadeOutTime);
        if (elapsed >= _fadeOutTime) {
            onEnd();
            co_return;
        }
        co_await NextFrame();
    }
}

void PreloaderUIView::SelectSessionType(KTSessionType sessionType) {
    OnSessionTypeSelect.Dispatch(sessionType);
}

void PreloaderUIMediator::Inject(Injector& inject) {
    inject(preStartSignal);
}

void PreloaderUIMediator::OnInjected() {
    MediatedView()->HideLoginSelectionControls();
    StartRoutine(SetupRoutine());
    Service<KTLoadingService>().Reset();
}

void PreloaderUIMediator::OnRegister() {
    KTLoadingService& loading = Service<KTLoadingService>();
    loading.ProgressUpdated.AddListener({this, &PreloaderUIMediator::OnProgressUpdated});
    loading.ProgressComplete.AddListener({this, &PreloaderUIMediator::OnProgressComplete});
    MediatedView()->OnSessionTypeSelect.AddListener({this, &PreloaderUIMediator::SelectSessionType});
    // The screen stays through the load of the main scene, so that its bar follows the login.
    if (const Handle<KTPreloaderBootstrap> bootstrap = FindComponent<KTPreloaderBootstrap>())
        bootstrap->GetObject()->KeepAcrossScenes();
}

void PreloaderUIMediator::OnRemove() {}

KTSessionType PreloaderUIMediator::GetAutomaticLoginSessionType() {
    if (const std::optional<KTSessionType> left = KTLogoutContext::AutoUseSessionType())
        return *left;
    return PreloaderUtils::LoadLastUsedSessionType().value_or(KTSessionType::ManualLoginSelection);
}

Routine PreloaderUIMediator::SetupRoutine() {
    co_await Seconds(PAUSE_BEFORE_LOGIN_CONTROLS);
    const KTSessionType kind = GetAutomaticLoginSessionType();
    if (kind == KTSessionType::ManualLoginSelection) {
        Log::Info("Displaying login selection options");
        MediatedView()->ShowLoginSelectionControls();
        co_return;
    }
    Log::Info("Auto-connecting to to session: " + EnumName(kind));
    SelectSessionType(kind);
}

void PreloaderUIMediator::SelectSessionType(KTSessionType sessionType) {
    KTLoadingContext::SetSessionType(sessionType);
    PreloaderUtils::SaveLastUsedSessionType(sessionType);
    MediatedView()->HideLoginSelectionControls();
    preStartSignal->Dispatch();
    MediatedView()->SetProgressSliderValue(0);
}

void PreloaderUIMediator::OnProgressUpdated(float progress) {
    MediatedView()->SetProgressSliderValue(progress);
}

void PreloaderUIMediator::OnProgressComplete() {
    MediatedView()->FadeOut({this, &PreloaderUIMediator::OnFadeOutComplete});
}

void PreloaderUIMediator::OnFadeOutComplete() {
    if (const Handle<KTPreloaderBootstrap> bootstrap = FindComponent<KTPreloaderBootstrap>())
        bootstrap->GetObject()->Destroy();
}
