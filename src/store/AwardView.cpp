/*
 * Grants a list of items to the player and shows them in a window that closes on a click. The
 * popup's Context carries the items together with the slot they came from; the mediator unpacks it
 * and hands it to the view. The view grants once per popup request, then lays the items out in one
 * centred row or in two. Closing sends an event, so other code can go on once the award is gone.
 */
#include "store/AwardView.h"

#include "core/ZEventManager.h"
#include "events/Tile.h"
#include "platform/scene/Description.h"
#include "platform/widgets/List.h"
#include "platform/widgets/Visuals.h"
#include "schema/records/Common.h"
#include "schema/tables/Store.h"
#include "store/ZGrant.h"
#include "tables/Table.h"
#include "uibindings/Shop.h"

#include <algorithm>

REGISTER_COMPONENT(AwardView);

namespace {

// The width of one listed item.
constexpr float iconWidth = 140;

} // namespace

void AwardView::OnCreated() {
    FPopupView::OnCreated();
    node = uiNode ? uiNode->As<Shop::UI_ShopAward>() : nullptr;
    if (node)
        SetOnClick(node->m_clickArea.Get(), {this, [this] { clicked.Dispatch(); }});
}

std::string AwardView::ItemIcon(int itemId) {
    // The theme's pictures, as the packages address them.
    static constexpr std::string_view themeFolder = "ui/theme/";
    const Ref<Config::ItemConfig::Row> item = Config::Table<Config::ItemConfig>::FindBy_Id(itemId);
    const auto picture = [](std::string_view name) { return std::string(themeFolder) + std::string(name); };
    // An item missing from the table is treated as invalid and gets the gift picture, like any
    // type without a picture of its own.
    switch (item ? item->Type : Common::ItemType::invalid) {
    case Common::ItemType::coin: return picture("coin");
    case Common::ItemType::gem: return picture("gem");
    case Common::ItemType::energy:
    case Common::ItemType::unlimited_energy: return picture("energy");
    case Common::ItemType::booster: return picture("booster");
    default: return picture("gift");
    }
}

void AwardView::ShowAward(const AwardContext& award) {
    // Granting is tied to the popup request, so showing the same request again only redraws the
    // rows. Without PopupData nothing is granted, though the items are still displayed.
    if (PopupData && _grantedRequest != PopupData) {
        _grantedRequest = PopupData;
        const std::string slot = SlotName(award.second);
        // Null entries are skipped. An item with Num 0 is granted by its Time instead: Num 0 and
        // Time 1800 grant 1800, the same number that FillRows displays.
        for (const Ref<Common::Item>& item : award.first)
            if (item)
                ZGrant::AddItem(item->ItemId, item->Num != 0 ? item->Num : item->Time, slot);
    }
    FillRows(award.first);
    PlaySound(sound);
}

void AwardView::FillRows(const std::vector<Ref<Common::Item>>& items) {
    if (!node || !node->m_list)
        return;
    Shop::UI_list& rows = *node->m_list;
    const int count = static_cast<int>(items.size());
    const bool twoRows = count > itemsInOneRow;
    // Rounds up so that the upper row takes the odd item: 7 items in two rows are split into 4 and
    // 3.
    const int firstRow = twoRows ? (count + 1) / 2 : count;
    const float rowWidth = rows.Size().x;
    const auto fill = [&items, rowWidth](List& list, int from, int number) {
        list.SetVisible(number > 0);
        // Makes the list just as wide as its items, but no wider than the row. With a spacing of
        // 10, three items take 3 * 140 + 2 * 10 = 440; in a row of 600 the list then starts at
        // (600 - 440) / 2 = 80.
        const float width = std::min(rowWidth, number * iconWidth + std::max(0, number - 1) * list.spacing);
        list.SetSize({width, list.Size().y});
        list.SetPosition({(rowWidth - width) / 2, list.Position().y});
        // Copies the items, because the renderer stays with the list and may run after the
        // caller's vector is gone. The offset turns a list index into an item index: with 4 items
        // above, index 0 of the lower list is item 4.
        list.itemRenderer = {Unowned, [items, from](int index, Container& item) {
                                 const Ref<Common::Item>& shown = items.at(from + index);
                                 auto* icon = dynamic_cast<Shop::UI_icon*>(&item);
                                 if (!icon || !shown)
                                     return;
                                 icon->m_icon->SetUrl(ItemIcon(shown->ItemId));
                                 icon->m_num->SetText("x" + std::to_string(shown->Num != 0 ? shown->Num : shown->Time));
                             }};
        // Set last, since the list needs the new renderer and size when it builds its items.
        list.SetNumItems(number);
    };
    // All three lists are filled each time, the unused ones with 0, so nothing remains visible
    // from an earlier award with another layout.
    fill(*rows.m_listone, 0, twoRows ? 0 : count);
    fill(*rows.m_list1, 0, twoRows ? firstRow : 0);
    fill(*rows.m_list2, firstRow, twoRows ? count - firstRow : 0);
}

// AwardMediator

Handle<PopupView> AwardMediator::MediatedBasePopupView() const {
    return GetView().As<PopupView>();
}

void AwardMediator::OnRegister() {
    BasePopupMediator::OnRegister();
    const Handle<AwardView> view = GetView().As<AwardView>();
    view->clicked.AddListener({this, [this] { MediatedBasePopupView()->Close(); }});
    // The event hangs on the closing itself, so it is sent however the window is closed, not only
    // after a click.
    view->RegisterOnClose({this, &AwardMediator::OnClosed});
}

void AwardMediator::OnPopupShown(Handle<PopupView> source) {
    BasePopupMediator::OnPopupShown(source);
    // Gives null when Context holds another type; nothing is then granted or drawn.
    const AwardContext* award = std::any_cast<AwardContext>(&source->Context);
    if (award)
        GetView().As<AwardView>()->ShowAward(*award);
}

void AwardMediator::OnClosed() {
    if (const Handle<ZEventManager> events = ZEventManager::Instance())
        events->Send<Home::Windows::Award::OnAwardWindowClosed>();
}

auto AwardMediator::GetPopupType() const -> PopupType {
    return PopupType::Award;
}
