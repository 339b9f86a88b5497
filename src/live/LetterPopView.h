#pragma once

#include "platform/base/Ref.h"
#include "platform/base/Signal.h"
#include "schema/records/Daily.h"
#include "ui/popup/PopupView.h"

namespace Backpack {
class UI_CompLetter;
}

// One reward letter on its card: who wrote it, what they say and the reward, taken with the claim button through the
// award window. Left unclaimed, the letter waits in the backpack.
class LetterPopView : public FPopupView {
public:
    void ShowLetter(const Data::LetterData::Letter& letter);

    Handle<Backpack::UI_CompLetter> node;
    Signal<> claimClicked;

protected:
    void OnCreated() override;
};

class LetterPopMediator : public BasePopupMediator {
public:
    PopupType GetPopupType() const override;
    Handle<PopupView> MediatedBasePopupView() const override;

    void OnRegister() override;

protected:
    void OnPopupShown(Handle<PopupView> source) override;

private:
    void Claim();

    Ref<Data::LetterData::Letter> _letter;
};
