/*
 * Shows one reward letter on an enlarged card and passes its rewards to the award window once the
 * player claims them. The mediator takes the letter from the popup's context, counts the showing
 * and has the view fill the card; the view reports a click on the claim button back through a
 * signal. The mediator holds the letter from showing until claiming, so an empty hold means there
 * is nothing to claim.
 */
#include "live/LetterPopView.h"

#include "live/ZLiveSections.h"
#include "platform/scene/Description.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Visuals.h"
#include "schema/tables/Gifts.h"
#include "schema/tables/Store.h"
#include "store/AwardView.h"
#include "store/ZPopups.h"
#include "tables/Table.h"
#include "ui/localization/ZLocalizationManager.h"
#include "uibindings/Backpack.h"

#include <utility>

REGISTER_COMPONENT(LetterPopView);

namespace {

constexpr int off = 0;
constexpr int on = 1;
constexpr float cardScale = 1.4f;

// An empty key stays empty text without a lookup.
std::string Text(const std::string& key) {
    return key.empty() ? key : LocalizationUtil::Translate(key);
}

// The letter's paper, its sender and, when it names one, its extra picture.
void ShowLetterPictures(Backpack::UI_CompLetter& card, const Config::LetterConfig::Row& row) {
    card.m_backdrop->SetUrl(row.BgPicture);
    card.m_npcIcon->SetUrl(row.RolPicture);
    card.m_ctrl_picture->SetSelectedIndex(row.NextPicture.empty() ? off : on);
    card.m_picture->SetUrl(row.NextPicture);
}

// An item's picture in the letter: its own letter picture where it has one, else its usual one.
std::string LetterIcon(int32_t itemId) {
    const Ref<Config::ItemConfig::Row> item = Config::Table<Config::ItemConfig>::FindBy_Id(itemId);
    return item && !item->InLetterIcon.empty() ? item->InLetterIcon : AwardView::ItemIcon(itemId);
}

} // namespace

// LetterPopView

void LetterPopView::OnCreated() {
    FPopupView::OnCreated();
    node = uiNode ? uiNode->As<Backpack::UI_CompLetter>() : nullptr;
    if (!node)
        return;
    // The backpack's letter card, brought up close: the window is the card alone.
    node->SetPivot({0.5f, 0.5f});
    // With the pivot at the centre the card grows evenly: at 1.4, a card 500 wide spans 700, 100
    // more on each side.
    node->SetScale({cardScale, cardScale});
    SetOnClick(node->m_Claim.Get(), {this, [this] { claimClicked.Dispatch(); }});
}

// Does nothing without the node that OnCreated sets. A letter id without a table row leaves texts
// and pictures untouched, but the reward part is still filled from the letter itself.
void LetterPopView::ShowLetter(const Data::LetterData::Letter& letter) {
    if (!node)
        return;
    node->m_ctrl_show->SetSelectedIndex(on);
    if (const Ref<Config::LetterConfig::Row> row = Config::Table<Config::LetterConfig>::FindBy_Id(letter.letterId)) {
        node->m_Dear->SetText(Text(row->Title));
        node->m_txt->m_txt->SetText(Text(row->Content));
        node->m_NpcName->SetText(Text(row->Final));
        ShowLetterPictures(*node, *row);
    }
    const Ref<Common::Item> first = letter.rewards.empty() ? nullptr : letter.rewards.front();
    node->m_ctrl_prop->SetSelectedIndex(first ? on : off);
    node->m_Claim->m_txt->SetText(Text("TID_BACKPACK_CLAIM"));
    if (!first)
        return;
    node->m_icon->SetUrl(LetterIcon(first->ItemId));
    // An item without a count shows its time instead: Num 3 gives "x3", Num 0 with Time 30 gives
    // "x30".
    node->m_num->SetText("x" + std::to_string(first->Num != 0 ? first->Num : first->Time));
}

// LetterPopMediator

Handle<PopupView> LetterPopMediator::MediatedBasePopupView() const {
    return GetView().As<PopupView>();
}

void LetterPopMediator::OnRegister() {
    BasePopupMediator::OnRegister();
    GetView().As<LetterPopView>()->claimClicked.AddListener({this, &LetterPopMediator::Claim});
}

void LetterPopMediator::OnPopupShown(Handle<PopupView> source) {
    BasePopupMediator::OnPopupShown(source);
    // The pointer form of any_cast gives null, not an exception, when the context holds another
    // type; such a popup closes at once.
    const auto* letter = source ? std::any_cast<Ref<Data::LetterData::Letter>>(&source->Context) : nullptr;
    _letter = letter ? *letter : nullptr;
    if (!_letter) {
        MediatedBasePopupView()->Close();
        return;
    }
    // LetterLogic reads this count: after a sign-in it brings back only a letter with showTimes
    // above 0.
    ++_letter->showTimes;
    ZLiveSections::Current().letter->NotifyDataChange();
    GetView().As<LetterPopView>()->ShowLetter(*_letter);
}

void LetterPopMediator::Claim() {
    // Emptying the field first makes a second click find null and stop, so one showing claims at
    // most once.
    const Ref<Data::LetterData::Letter> letter = std::exchange(_letter, nullptr);
    if (!letter)
        return;
    std::vector<Ref<Common::Item>> rewards = ZLiveSections::Current().letter->ClaimLetter(letter->letterId);
    MediatedBasePopupView()->Close();
    // The award window grants what it shows.
    if (!rewards.empty())
        ZPopups::ShowAtHead(PopupType::Award, AwardContext(std::move(rewards), SlotType::Letter));
}

PopupType LetterPopMediator::GetPopupType() const {
    return PopupType::Letter;
}
