#include "legacy_dialogs/mail/ZMailCountLabel.h"

#include "events/Daily.h"
#include "platform/canvas/Graphics.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"

void ZMailCountLabel::Describe(Description<ZMailCountLabel>& type) {
    type.Field("label", &ZMailCountLabel::label);
}
REGISTER_COMPONENT(ZMailCountLabel);

void ZMailCountLabel::OnStarted() {
    if (!label)
        label = GetObject()->GetComponent<UiText>();
    GetEventComp().Listen<GameEvents::MailCount>(
        {this, [this](GameEvents::MailCount* mails) { SetCount(mails->count); }});
}

void ZMailCountLabel::SetCount(int32_t count) {
    if (!label)
        return;
    // The text is switched off rather than its object, so that the label goes on hearing the count.
    label->SetEnabled(count > 0);
    if (count > 0)
        label->text = std::to_string(count);
}
