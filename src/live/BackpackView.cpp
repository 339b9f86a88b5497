/*
 * Shows the player's skins and letters on two pages of one window and passes reward claims on. The
 * view reads the live skin and letter sections each time a page is drawn, and reports clicks
 * through claimClicked and closeClicked. The mediator picks the first page, claims a letter and
 * has the letters drawn again, and clears the new-skin marks when the window closes. Each list
 * draws from its own copy of the row list, so an added skin or letter appears only after its page
 * is drawn again.
 */
#include "live/BackpackView.h"

#include "live/ZLiveSections.h"
#include "platform/scene/Description.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/List.h"
#include "platform/widgets/Visuals.h"
#include "schema/tables/Gifts.h"
#include "store/AwardView.h"
#include "store/ZPopups.h"
#include "tables/Table.h"
#include "ui/localization/ZLocalizationManager.h"
#include "uibindings/Backpack.h"

#include <utility>
#include <vector>

REGISTER_COMPONENT(BackpackView);

namespace {

constexpr int off = 0;
constexpr int on = 1;

// A key comes back unchanged when it is empty or no localization manager exists.
std::string Text(const std::string& key) {
    const Handle<ZLocalizationManager> texts = ZLocalizationManager::Instance();
    return texts && !key.empty() ? texts->Translate(key) : key;
}

// The letter's paper, its sender and, when it names one, its extra picture.
void ShowLetterPictures(Backpack::UI_CompLetter& card, const Config::LetterConfig::Row& row) {
    card.m_backdrop->SetUrl(row.BgPicture);
    card.m_npcIcon->SetUrl(row.RolPicture);
    card.m_ctrl_picture->SetSelectedIndex(row.NextPicture.empty() ? off : on);
    card.m_picture->SetUrl(row.NextPicture);
}

} // namespace

void BackpackView::OnCreated() {
    FPopupView::OnCreated();
    // node stays null when the window's root is of another type; the buttons are then not wired
    // and ShowPage does nothing.
    node = uiNode ? uiNode->As<Backpack::UI_BackpackMain>() : nullptr;
    if (!node)
        return;
    SetOnClick(node->m_ButtonTile.Get(), {this, [this] { ShowPage(skinPage); }});
    SetOnClick(node->m_ButtonLetter.Get(), {this, [this] { ShowPage(letterPage); }});
    SetOnClick(node->m_CloseButton.Get(), {this, [this] { closeClicked.Dispatch(); }});
}

void BackpackView::ShowPage(int page) {
    if (!node)
        return;
    node->m_ctrl_page->SetSelectedIndex(page);
    page == skinPage ? ShowSkins() : ShowLetters();
}

void BackpackView::ShowSkins() {
    ZSkinData& skins = *ZLiveSections::Current().skin;
    std::vector<std::pair<Ref<Config::SkinConfig::Row>, Ref<Data::SkinData::Skin>>> shown;
    // Only skins the player has an entry for are listed, in the order of the table rather than of
    // the saved data.
    for (const Ref<Config::SkinConfig::Row>& row : Config::Table<Config::SkinConfig>::Rows())
        if (row && skins.Skins().contains(row->Id))
            shown.emplace_back(row, skins.Skins()[row->Id]);
    const int inUse = skins.curSkinId();
    List& list = *node->m_skin->m_list;
    // shown and inUse are captured by value because the renderer outlives this method's local
    // variables.
    list.itemRenderer = {this, [shown, inUse](int index, Container& item) {
                             auto* option = dynamic_cast<Backpack::UI_option*>(&item);
                             if (!option)
                                 return;
                             const auto& [row, skin] = shown.at(static_cast<size_t>(index));
                             if (!row->BackpackIcon.empty())
                                 option->m_useComp->m_useImg->art = row->BackpackIcon;
                             // A skin that is not open yet keeps its pieces but cannot be used.
                             option->m_ctrl_lock->SetSelectedIndex(row->IsOpen ? off : on);
                             option->m_ctrl_show->SetSelectedIndex(row->Id == inUse ? on : off);
                             // The || binds tighter than ?:, so either mark alone turns the New
                             // state on.
                             option->m_ctrl_New->SetSelectedIndex(skin->isNewUnlock || skin->firstUse ? on : off);
                             // The bar's maximum is held at 1 or more, so a NeedCount of 0 cannot
                             // give it an empty range; the text below uses the raw numbers, such
                             // as 3/10.
                             option->m_progress->SetMax(static_cast<float>(std::max(1, row->NeedCount)));
                             option->m_progress->SetValue(static_cast<float>(skin->curCount));
                             option->m_ctrlnum->SetText(std::to_string(skin->curCount) + "/" +
                                                        std::to_string(row->NeedCount));
                         }};
    list.SetNumItems(static_cast<int>(shown.size()));
}

void BackpackView::ShowLetters() {
    ZLetterData& letters = *ZLiveSections::Current().letter;
    std::vector<Ref<Data::LetterData::Letter>> shown;
    for (const auto& [id, letter] : letters._data->letters)
        if (letter)
            shown.push_back(letter);
    List& list = *node->m_letter->m_letterList;
    list.itemRenderer = {
        this, [this, shown](int index, Container& item) {
            auto* card = dynamic_cast<Backpack::UI_CompLetter*>(&item);
            if (!card)
                return;
            // With no letters the list still holds one card, which carries the empty message. This
            // check has to come before shown.at, which would throw on index 0.
            if (shown.empty()) {
                card->m_ctrl_show->SetSelectedIndex(off);
                card->m_ctrl_prop->SetSelectedIndex(off);
                card->m_empty->SetText(Text("TID_BACKPACK_NO_LETTERS"));
                return;
            }
            const Ref<Data::LetterData::Letter>& letter = shown.at(static_cast<size_t>(index));
            card->m_ctrl_show->SetSelectedIndex(on);
            const Ref<Config::LetterConfig::Row> row = Config::Table<Config::LetterConfig>::FindBy_Id(letter->letterId);
            if (row) {
                card->m_Dear->SetText(Text(row->Title));
                card->m_txt->m_txt->SetText(Text(row->Content));
                card->m_NpcName->SetText(Text(row->Final));
                ShowLetterPictures(*card, *row);
            }
            // A reward can be claimed only in the send state. In other states the card still shows
            // the reward, but its button is grey, ignores touches and reads as claimed.
            const bool waiting = letter->rewardState == Data::LetterData::Letter::RewardState::send &&
                                 !letter->rewards.empty() && letter->rewards.front();
            const bool hasReward = !letter->rewards.empty() && letter->rewards.front();
            card->m_ctrl_prop->SetSelectedIndex(hasReward ? on : off);
            if (!hasReward)
                return;
            const Ref<Common::Item>& first = letter->rewards.front();
            card->m_icon->SetUrl(AwardView::ItemIcon(first->ItemId));
            // When Num is 0 the reward's Time is shown instead: Num 0 with Time 1800 gives x1800,
            // while Num 3 gives x3.
            card->m_num->SetText("x" + std::to_string(first->Num != 0 ? first->Num : first->Time));
            card->m_Claim->m_txt->SetText(Text(waiting ? "TID_BACKPACK_CLAIM" : "TID_BACKPACK_CLAIMED"));
            card->m_Claim->SetGrayed(!waiting);
            card->m_Claim->SetTouchable(waiting);
            const int id = letter->letterId;
            SetOnClick(card->m_Claim.Get(), {this, [this, id] { claimClicked.Dispatch(id); }});
        }};
    list.SetNumItems(std::max(1, static_cast<int>(shown.size())));
}

// BackpackMediator

Handle<PopupView> BackpackMediator::MediatedBasePopupView() const {
    return GetView().As<PopupView>();
}

void BackpackMediator::OnRegister() {
    BasePopupMediator::OnRegister();
    const Handle<BackpackView> view = GetView().As<BackpackView>();
    view->claimClicked.AddListener({this, &BackpackMediator::Claim});
    view->closeClicked.AddListener({this, [this] { MediatedBasePopupView()->Close(); }});
    view->RegisterOnClose({this, &BackpackMediator::OnClosed});
}

void BackpackMediator::OnPopupShown(Handle<PopupView> source) {
    BasePopupMediator::OnPopupShown(source);
    // A letter with a reward to collect decides the first page; otherwise the window opens on the
    // skins.
    const bool letterWaiting = !ZLiveSections::Current().letter->rewardLetters().empty();
    GetView().As<BackpackView>()->ShowPage(letterWaiting ? BackpackView::letterPage : BackpackView::skinPage);
}

// An empty result opens no award popup. The letters are drawn again either way, so that the button
// matches the letter's state after the claim.
void BackpackMediator::Claim(int letterId) {
    std::vector<Ref<Common::Item>> rewards = ZLiveSections::Current().letter->ClaimLetter(letterId);
    if (!rewards.empty())
        ZPopups::ShowAtHead(PopupType::Award, AwardContext(std::move(rewards), SlotType::Letter));
    GetView().As<BackpackView>()->ShowLetters();
}

// The marks are cleared on closing rather than on drawing, so they can be seen for as long as the
// window is open. The change is announced once, after the loop, and only if some mark was set.
void BackpackMediator::OnClosed() {
    ZSkinData& skins = *ZLiveSections::Current().skin;
    bool changed = false;
    for (auto& [id, skin] : skins._data->skin)
        if (skin && (skin->isNewUnlock || skin->firstUse)) {
            skin->isNewUnlock = false;
            skin->firstUse = false;
            changed = true;
        }
    if (changed)
        skins.NotifyDataChange();
}

auto BackpackMediator::GetPopupType() const -> PopupType {
    return PopupType::Backpack;
}
