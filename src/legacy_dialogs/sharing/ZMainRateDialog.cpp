/*
 * Runs a two-step rating prompt, a share offer and a room photo window. In the prompt, a yes to
 * the first question hands the caller's callback on to the second step by event; the other
 * answers, closing included, end the prompt and run the callback. Work that is due after a window
 * has gone travels in closures holding their own copies, because they must not depend on the
 * dialog's fields. The photo window requests a capture, gets a file path back, shows that file and
 * deletes it after closing. Saving needs both the end of the opening and that path, which arrive
 * separately.
 */
#include "legacy_dialogs/sharing/ZMainRateDialog.h"

#include "analytics/ZPlatformUtils.h"
#include "core/scene/GameObjectUtils.h"
#include "core/time/DateTime.h"
#include "core/time/ZTimeUtils.h"
#include "events/Analytics.h"
#include "events/Sharing.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Selectables.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Painter.h"
#include "ui/dialogs/ZUIManager.h"

#include <algorithm>
#include <filesystem>
#include <fmt/format.h>
#include <system_error>

REGISTER_COMPONENT(ZMainRateADialog);
REGISTER_COMPONENT(ZMainRateBDialog);
REGISTER_COMPONENT(ZMainShareDialog);
REGISTER_COMPONENT(ZMainRoomPhotoDialog);

namespace {

constexpr const char* photoArtPrefix = "photo/";
constexpr const char* shareArt = "photo/share";
constexpr int hoursOnTheClock = 12;

// Pops the dialog and runs `after` once it has gone.
void PopThen(ZGameDialogBase& dialog, Action after) {
    // Without a ZUIManager nothing is popped and `after` does not run.
    if (const Handle<ZUIManager> ui = ZUIManager::Instance())
        ui->PopDialog(Handle<ZGameDialogBase>(&dialog), std::move(after));
}

// The photo keeps the shape of the screen it was taken on: inside the box that the template gives it, the picture and
// the frame around it narrow or flatten to that shape rather than stretch it.
void FitPhoto(UiImage& photo, Vec2 pictureSize) {
    // A picture without width or height has no shape to keep, and the scale below would divide by
    // zero.
    if (pictureSize.x <= 0 || pictureSize.y <= 0)
        return;
    RectTransform& box = RectOf(*photo.GetObject());
    const Vec2 room = box.sizeDelta;
    // The smaller of the two ratios keeps both sides inside the box. A 1600 by 900 picture in a
    // 400 by 300 box gives 0.25 and 0.33, so it is drawn at 0.25, as 400 by 225.
    const Vec2 fitted = pictureSize * std::min(room.x / pictureSize.x, room.y / pictureSize.y);
    if (const Handle<SceneObject> parent = photo.GetObject()->Parent())
        if (const Handle<SceneObject> frame = parent->Find("frame")) {
            RectTransform& around = RectOf(*frame);
            // The frame changes by the same amount as the picture, which keeps the margin between
            // them. In the example above its width stays and its height drops by 75.
            around.sizeDelta += fitted - room;
        }
    box.sizeDelta = fitted;
}

} // namespace

// ZMainRateADialog

void ZMainRateADialog::Describe(Description<ZMainRateADialog>& type) {
    type.Base<ZLegacyDialog>()
        .Handler("OnLoveIt", &ZMainRateADialog::OnLoveIt)
        .Handler("OnNotReally", &ZMainRateADialog::OnNotReally);
}

void ZMainRateADialog::OnCreated() {
    ZLegacyDialog::OnCreated();
    WireButton("panel/love", {this, &ZMainRateADialog::OnLoveIt});
    WireButton("panel/notReally", {this, &ZMainRateADialog::OnNotReally});
    WireButton("panel/close", {this, [this] { OnClose(); }});
}

void ZMainRateADialog::Init(Action onCloseCallback) {
    _onCloseCallback = std::move(onCloseCallback);
}

// Returns true for the first answer only. The callers stop on false, so a repeated tap neither
// pops again nor runs the callback twice.
bool ZMainRateADialog::Answer(const std::string& systemType) {
    // One answer per prompt: a second tap while the window closes records nothing.
    if (_answered)
        return false;
    _answered = true;
    GetEventComp().Send(GameEvents::ZGB_SendSystemTapBi::Create(systemType));
    return true;
}

void ZMainRateADialog::OnLoveIt() {
    if (!Answer("enjoy_yes"))
        return;
    // Copied to a local because the closure runs after the pop and must not read the field through
    // `this`.
    const Action callback = _onCloseCallback;
    // The events go out through the stack, which outlives this dialog.
    PopThen(*this, {Unowned, [callback] {
                        // The callback goes along in the event instead of running here, so that it
                        // is not called between the two steps.
                        if (const Handle<ZUIManager> ui = ZUIManager::Instance())
                            ui->GetEventComp().Send(GameEvents::PopUpRateBDialog::Create(callback));
                    }});
}

void ZMainRateADialog::OnNotReally() {
    if (!Answer("enjoy_no"))
        return;
    const Action callback = _onCloseCallback;
    PopThen(*this, {Unowned, [callback] {
                        if (const Handle<ZUIManager> ui = ZUIManager::Instance())
                            ui->GetEventComp().Send<GameEvents::DontRateIt>();
                        // A no ends the prompt at this step, so the callback runs here, after the
                        // event.
                        callback();
                    }});
}

// Closing counts as a no: it is recorded as "enjoy_no", and the callback still runs.
void ZMainRateADialog::OnClose() {
    OnNotReally();
}

// ZMainRateBDialog

void ZMainRateBDialog::Describe(Description<ZMainRateBDialog>& type) {
    type.Base<ZLegacyDialog>()
        .Handler("OnRate", &ZMainRateBDialog::OnRate)
        .Handler("OnNoThanks", &ZMainRateBDialog::OnNoThanks);
}

void ZMainRateBDialog::OnCreated() {
    ZLegacyDialog::OnCreated();
    WireButton("panel/rate", {this, &ZMainRateBDialog::OnRate});
    WireButton("panel/noThanks", {this, &ZMainRateBDialog::OnNoThanks});
    WireButton("panel/close", {this, [this] { OnClose(); }});
}

void ZMainRateBDialog::Init(Action onCloseCallback) {
    _onCloseCallback = std::move(onCloseCallback);
}

// Both buttons and the close button end here, and the first of them decides. `rate` is captured by
// value to pick the event that is sent once the window has gone.
void ZMainRateBDialog::Answer(const std::string& systemType, bool rate) {
    if (_answered)
        return;
    _answered = true;
    GetEventComp().Send(GameEvents::ZGB_SendSystemTapBi::Create(systemType));
    const Action callback = _onCloseCallback;
    PopThen(*this, {Unowned, [callback, rate] {
                        if (const Handle<ZUIManager> ui = ZUIManager::Instance()) {
                            if (rate)
                                ui->GetEventComp().Send<GameEvents::RateIt>();
                            else
                                ui->GetEventComp().Send<GameEvents::DontRateIt>();
                        }
                        // Stands outside the branches, so the callback follows either answer.
                        callback();
                    }});
}

void ZMainRateBDialog::OnRate() {
    Answer("rate_yes", true);
}

void ZMainRateBDialog::OnNoThanks() {
    Answer("rate_no", false);
}

// As in the first step, closing is a refusal and is recorded as "rate_no".
void ZMainRateBDialog::OnClose() {
    OnNoThanks();
}

// ZMainShareDialog

void ZMainShareDialog::Describe(Description<ZMainShareDialog>& type) {
    type.Base<ZLegacyDialog>()
        .Field("img", &ZMainShareDialog::img)
        .Field("message", &ZMainShareDialog::message)
        .Handler("OnShare", &ZMainShareDialog::OnShare);
}

void ZMainShareDialog::OnCreated() {
    ZLegacyDialog::OnCreated();
    WireButton("panel/share", {this, &ZMainShareDialog::OnShare});
    WireButton("panel/close", {this, [this] { OnClose(); }});
}

void ZMainShareDialog::Init(const std::string& text, Ref<Texture> texture, Action callback) {
    SetRawText(message, text);
    // Without a texture, or without an image to show it, `overrideArt` stays as it was and _art
    // gains no name.
    if (texture && img) {
        // The counter is shared by all share dialogs: the first picture is named "photo/share/1",
        // the next "photo/share/2".
        static int offers = 0;
        // A repeated Init keeps the name and provides the new picture under it, which leaves one
        // name to clear at the end.
        if (_art.empty())
            _art = fmt::format("{}/{}", shareArt, ++offers);
        Service<UiArt>().Provide(_art, std::move(texture));
        img->overrideArt = _art;
    }
    _shareCallback = std::move(callback);
}

void ZMainShareDialog::OnViewDestroyed() {
    // An empty _art means that Init provided no picture, so there is nothing to withdraw.
    if (!_art.empty())
        Service<UiArt>().Provide(_art, nullptr);
    ZLegacyDialog::OnViewDestroyed();
}

void ZMainShareDialog::OnShare() {
    // A hurried second tap shares once.
    if (_shared)
        return;
    // Set before the callback runs, so that a call back into OnShare from inside it is turned away
    // too.
    _shared = true;
    _shareCallback();
    OnClose();
}

// ZMainRoomPhotoDialog

void ZMainRoomPhotoDialog::Describe(Description<ZMainRoomPhotoDialog>& type) {
    type.Base<ZLegacyDialog>()
        .Field("roomPhoto", &ZMainRoomPhotoDialog::roomPhoto)
        .Handler("onSave", &ZMainRoomPhotoDialog::onSave)
        .Handler("onShare", &ZMainRoomPhotoDialog::onShare);
}

void ZMainRoomPhotoDialog::OnCreated() {
    ZLegacyDialog::OnCreated();
    WireButton("panel/save", {this, &ZMainRoomPhotoDialog::onSave});
    WireButton("panel/share", {this, &ZMainRoomPhotoDialog::onShare});
    WireButton("panel/close", {this, [this] { OnClose(); }});
}

std::string ZMainRoomPhotoDialog::PhotoFileName(int64_t unixSeconds, int index) {
    const DateTime local = ZTimeUtils::TimeStampToLocalTime(unixSeconds);
    // On a 12-hour clock the remainder 0 is written as 12: hours 0 and 12 both give 12, and 13
    // gives 1. Seven minutes and nine seconds past midnight on 5 March 2024, with index 0, becomes
    // "p_240305120709_0.jpg".
    const int hour = local.Hour() % hoursOnTheClock == 0 ? hoursOnTheClock : local.Hour() % hoursOnTheClock;
    return fmt::format("p_{:02}{:02}{:02}{:02}{:02}{:02}_{}.jpg", local.Year() % 100, local.Month(), local.Day(), hour,
                       local.Minute(), local.Second(), index);
}

void ZMainRoomPhotoDialog::init() {
    // Cleared before the capture is requested: an answer that came back during the Send would
    // otherwise be wiped. Until a path arrives, onSave does nothing.
    m_filePath.clear();
    m_photoIndex = 0;
    // m_canOperate is left alone: a stack without an open clip finishes the opening inside the push, before this
    // runs, and clearing it then would leave a dialog that can never close.
    const IntVec2 screen = Service<Screen>().Size();
    GetEventComp().Send(GameEvents::ShareCaptureImage::Create(
        PhotoFileName(ZTimeUtils::StableServerTime(), m_photoIndex),
        {this, [this](const std::string& path) { onImageSavedLocally(path); }}, false, screen.x, screen.y));
    PlaySound("ui_photo");
}

void ZMainRoomPhotoDialog::InitByName() {
    init();
    // Without an open clip the delay is 0. The buttons wait for the animation and not for the
    // photo, so they may start to work before there is a file.
    ComponentExt::Delay(*this, openAnim ? openAnim->length : 0, {this, [this] { setCanOperate(); }});
}

void ZMainRoomPhotoDialog::setCanOperate() {
    m_canOperate = true;
}

bool ZMainRoomPhotoDialog::canOperate() const {
    return m_canOperate;
}

const std::string& ZMainRoomPhotoDialog::filePath() const {
    return m_filePath;
}

void ZMainRoomPhotoDialog::onImageSavedLocally(std::string theFilePath) {
    std::error_code error;
    // The error_code form of exists reports a failed check as false instead of throwing, so that
    // case also ends in the warning.
    if (theFilePath.empty() || !std::filesystem::exists(theFilePath, error)) {
        Log::Warning("the room photo was not written: " + theFilePath);
        return;
    }
    // Stored before the texture is loaded, so that a file which cannot be drawn can still be saved
    // and is still deleted on closing.
    m_filePath = theFilePath;
    const Ref<Texture> texture = LoadTexture(theFilePath);
    if (!texture || !roomPhoto)
        return;
    // The file's own name becomes the art name, for example "photo/p_240305120709_0.jpg".
    const std::string art = photoArtPrefix + std::filesystem::path(theFilePath).filename().string();
    Service<UiArt>().Provide(art, texture);
    roomPhoto->overrideArt = art;
    FitPhoto(*roomPhoto, Vec2(static_cast<float>(texture->Width()), static_cast<float>(texture->Height())));
}

void ZMainRoomPhotoDialog::onSave() {
    // Needs the finished opening and a written file, and runs once per dialog, because
    // m_isSavingPhoto stays set afterwards.
    if (!m_canOperate || m_filePath.empty() || m_isSavingPhoto)
        return;
    // The photo the player saved outlives the dialog, which deletes its own file when it closes.
    std::error_code error;
    const std::string copy = SavedCopyName(m_filePath, m_photoIndex);
    // A failed copy is only logged; the gallery still receives the original file.
    std::filesystem::copy_file(m_filePath, copy, std::filesystem::copy_options::overwrite_existing, error);
    if (error)
        Log::Warning("the saved room photo was not copied to " + copy + ": " + error.message());
    ZPlatformUtils::Instance()->SaveImageToGallery(GalleryFolder, m_filePath);
    m_isSavingPhoto = true;
}

std::string ZMainRoomPhotoDialog::SavedCopyName(const std::string& photoPath, int index) {
    // Cutting after the last "_" drops the old index and extension: "p_240305120709_0.jpg" with
    // index 0 becomes "p_240305120709_1.jpg". The differing name is what keeps the copy when
    // OnClose deletes the original.
    const size_t mark = photoPath.find_last_of('_');
    return fmt::format("{}{}.jpg", mark == std::string::npos ? photoPath : photoPath.substr(0, mark + 1), index + 1);
}

void ZMainRoomPhotoDialog::onShare() {
    if (!m_canOperate)
        return;
    GetEventComp().Send<GameEvents::SharePhoto>();
}

void ZMainRoomPhotoDialog::OnClose() {
    // A close before the opening has finished is ignored, and a second one neither pops nor sends
    // the event again.
    if (!m_canOperate || m_closing)
        return;
    m_closing = true;
    // Copied because the file is deleted after the pop. If no photo was written the path is empty,
    // and deleteFile leaves it at that.
    const std::string photo = m_filePath;
    PopThen(*this, {Unowned, [photo] { deleteFile(photo); }});
    GetEventComp().Send<GameEvents::ZGTP_CloseRoomPhotoDialog>();
}

void ZMainRoomPhotoDialog::deleteFile(const std::string& filePath) {
    std::error_code error;
    // A file that is already gone is not an error, and a failed removal is passed over silently.
    if (!filePath.empty() && std::filesystem::exists(filePath, error))
        std::filesystem::remove(filePath, error);
}
