// What templates may set on the world's drawing, camera and touch components, by field name.
#include "platform/effects/Pictures.h"
#include "platform/input/Colliders.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text.h"
#include "platform/scene/Description.h"

#include <string_view>

// A sprite is named as a picture, "picture:tile/frame", which the content build checks; it loads with the template.
template <>
struct FieldCodec<Ref<Sprite>> {
    // A null value empties the field. Any other value is read as text and its sprite is loaded
    // right here, so the field holds the result before Read returns.
    static void Read(const FieldValue& value, Ref<Sprite>& field) {
        if (value.IsNull()) {
            field = nullptr;
            return;
        }
        constexpr std::string_view prefix = "picture:";
        // Kept in a local because the name below is only a view into it, and the view must stay
        // valid until the load has run.
        const std::string text = value.AsText();
        // The prefix is optional: "picture:coins/2" and "coins/2" both ask for "coins/2". It is
        // cut only from the very start of the text.
        const std::string_view name =
            std::string_view(text).starts_with(prefix) ? std::string_view(text).substr(prefix.size()) : text;
        field = LoadPictureSprite(name);
    }
};

// The strings are the names that templates write, so a member can be renamed freely, but changing
// its string means changing the templates too. The codec above has to be declared before anything
// that would instantiate it for a sprite reference.
void SpriteRenderer::Describe(Description<SpriteRenderer>& type) {
    type.Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("grey", &SpriteRenderer::grey)
        .Field("size", &SpriteRenderer::size)
        .Field("sortingLayer", &SpriteRenderer::sortingLayer)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder);
}
REGISTER_COMPONENT(SpriteRenderer);

void TextRenderer::Describe(Description<TextRenderer>& type) {
    type.Field("text", &TextRenderer::text)
        .Field("family", &TextRenderer::family)
        .Field("fontSize", &TextRenderer::fontSize)
        .Field("color", &TextRenderer::color)
        .Field("outline", &TextRenderer::outline)
        .Field("outlineColor", &TextRenderer::outlineColor)
        .Field("sortingLayer", &TextRenderer::sortingLayer)
        .Field("sortingOrder", &TextRenderer::sortingOrder);
}
REGISTER_COMPONENT(TextRenderer);

void Camera::Describe(Description<Camera>& type) {
    type.Field("orthographicSize", &Camera::orthographicSize)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("viewport", &Camera::viewport)
        .Field("clearColor", &Camera::clearColor);
}
REGISTER_COMPONENT(Camera);

void BoxCollider2D::Describe(Description<BoxCollider2D>& type) {
    type.Field("size", &BoxCollider2D::size).Field("offset", &BoxCollider2D::offset);
}
REGISTER_COMPONENT(BoxCollider2D);
