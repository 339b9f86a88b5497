#pragma once

#include "platform/base/OrderedMap.h"
#include "platform/base/Signal.h"
#include "ui/dialogs/ZGameDialogBase.h"
#include "ui/popup/PopupView.h"

#include <string>
#include <utility>
#include <vector>

class Container;
class List;
class UiButton;
template <class T>
class Description;

namespace Setting {
class UI_LanguagePanel;
}

// The list of the languages the game offers, of which the available ones are shown. Choosing one switches the
// game to it, keeps it for the next start and signs in again, so that every screen is built anew in it.
class LanguagePanelView : public FPopupView {
public:
    // Display name to language code, in the order the items show them. The item pages follow the same order.
    static const OrderedMap<std::string, std::string>& LangDict();

    void InitView();
    // Fills the list with the available languages.
    void OnInit();
    void RenderListItem(int index, Container& obj);
    // Applies the language of the shown entry.
    void OnLanguage(int index);

    Handle<Setting::UI_LanguagePanel> node;
    Signal<> btnCloseSignal;
    Handle<List> _languageList;
    std::string _lang;
    // The languages shown, in list order: display name and code.
    std::vector<std::pair<std::string, std::string>> kvList;
    bool change = false;

protected:
    void OnCreated() override;
};

class LanguagePanelMediator : public BasePopupMediator {
public:
    PopupType GetPopupType() const override;
    Handle<PopupView> MediatedBasePopupView() const override;

    void Inject(Injector& inject) override;
    void OnRegister() override;
    void OnRemove() override;

    Handle<LanguagePanelView> view;

protected:
    void OnPopupShown(Handle<PopupView> source) override;

private:
    void OnClickClose();
};

class LanguagePanelSignals {};

// The older language dialog of the engine-UI stack: switches the language in place, shows a tip and closes. It keeps
// the choice only in the game settings and does not sign in again.
class ZMainLanguageDialog : public ZGameDialogBase {
public:
    static void Describe(Description<ZMainLanguageDialog>& type);

    // One per language; each is named by its code and has the children "not_open" and "chose".
    std::vector<Handle<UiButton>> languageButtons;

    void OnLanguage();

protected:
    void OnCreated() override;
};
