/*
 * Shows loading tips in random order and changes them after a fixed pause. The load signal brings
 * tips to the mediator, which adds them to the model and starts a cycle of drawing a tip,
 * displaying it and scheduling the next. Removing the mediator ends the cycle.
 */
#include "app/preloader/LoadingTips.h"

#include "core/DelayedDispatcher.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/canvas/Graphics.h"
#include "platform/inject/Binder.h"

const std::vector<std::shared_ptr<LoadingTipItem>>& LoadingTipsModel::Tips() const {
    return _tips;
}

bool LoadingTipsModel::IsTipsListEmpty() const {
    return _tips.empty();
}

void LoadingTipsModel::LoadTips(std::vector<std::shared_ptr<LoadingTipItem>> tipsToAdd) {
    // Tips are added to those already held. Null entries are dropped here because GetRandomTip
    // dereferences its choice unchecked.
    for (std::shared_ptr<LoadingTipItem>& tip : tipsToAdd)
        if (tip)
            _tips.push_back(std::move(tip));
}

std::string LoadingTipsModel::GetRandomTip() {
    if (_tips.empty()) {
        Log::Warning("Tips items list is null or empty");
        return "";
    }
    if (_tips.size() == 1)
        return _tips.front()->Tip;
    // Draws without repeats until every tip was seen, then starts over. With three tips, three
    // draws show each once; the fourth picks from all three again and may repeat the third.
    std::vector<std::shared_ptr<LoadingTipItem>> unseen;
    for (const std::shared_ptr<LoadingTipItem>& tip : _tips)
        if (!_viewedTips.contains(tip))
            unseen.push_back(tip);
    if (unseen.empty()) {
        _viewedTips.clear();
        unseen = _tips;
    }
    const std::shared_ptr<LoadingTipItem> chosen = unseen.at(size_t(Random::Range(0, int(unseen.size()))));
    _viewedTips.insert(chosen);
    return chosen->Tip;
}

void LoadingTipsView::UpdateTip(const std::string& tip) {
    if (_tipText)
        _tipText->text = tip;
}

void LoadingTipsMediator::Inject(Injector& inject) {
    inject(LoadingTipsModel);
    inject(DelayedDispatcher);
    inject(loadLoadingTipsSignal);
}

void LoadingTipsMediator::OnRegister() {
    loadLoadingTipsSignal->AddListener({this, &LoadingTipsMediator::SetupTips});
}

void LoadingTipsMediator::OnRemove() {
    loadLoadingTipsSignal->RemoveListener({this, &LoadingTipsMediator::SetupTips});
    // The pending callback points at this mediator, so it must not outlive the removal. The
    // exchange empties the token, so a second removal cancels nothing.
    if (!_delayedDispatcherToken.empty())
        DelayedDispatcher->Cancel(std::exchange(_delayedDispatcherToken, std::string()));
}

void LoadingTipsMediator::SetupTips(std::vector<std::shared_ptr<LoadingTipItem>> tipsItems) {
    LoadingTipsModel->LoadTips(std::move(tipsItems));
    DelayedSwitchTips();
}

void LoadingTipsMediator::DelayedSwitchTips() {
    DisplayTip(LoadingTipsModel->GetRandomTip());
    // Each run schedules the next, and the stored token is replaced so that OnRemove cancels the
    // latest one.
    _delayedDispatcherToken =
        DelayedDispatcher->Dispatch({this, &LoadingTipsMediator::DelayedSwitchTips}, PAUSE_BEFORE_NEXT_TIP);
}

void LoadingTipsMediator::DisplayTip(const std::string& tipText) {
    MediatedView()->UpdateTip(tipText);
}
