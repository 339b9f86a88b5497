/*
 * Implements the widgets that put something on screen: text, shapes, pictures, loaded content and
 * animated rigs. Setup reads a JSON description into members, SetProperty changes them later by
 * name, and Draw combines them with the parent's alpha and hands the result to a Painter. Property
 * names that a widget does not handle itself go on to its base class, ending at Widget. Loaders
 * also hold state that follows their address: changing it drops the old content before the new is
 * fetched, and Draw picks whichever form is present.
 */
#include "platform/widgets/Visuals.h"

#include "platform/base/Service.h"
#include "platform/effects/Rig.h"
#include "platform/render/Hosting.h"
#include "platform/widgets/Packages.h"
#include "platform/widgets/Stage.h"

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include <cmath>

namespace {

// From a y-up scene, one unit to `pixelsPerUnit`, to a widget's y-down space with the origin at `origin`.
Mat4 SceneToWidget(Vec2 origin, float pixelsPerUnit) {
    // The scale acts first, then the move. With the origin at (50, 40) and 100 pixels per unit,
    // the scene point (0.1, 0.2) lands at (60, 20): up in the scene is a smaller y here.
    return glm::scale(glm::translate(Mat4(1), Vec3(origin, 0)), Vec3(pixelsPerUnit, -pixelsPerUnit, 1));
}

// Missing, non-string and unparsable values all give the fallback, so callers pass the current
// colour to leave it unchanged.
Color ReadColor(const Json& value, Color fallback) {
    return value.is_string() ? Color::Parse(value.get<std::string>()).value_or(fallback) : fallback;
}

TextAlign ReadAlign(const std::string& name) {
    return name == "center" ? TextAlign::Center : name == "right" ? TextAlign::Right : TextAlign::Left;
}

// Where the first `count` characters that show end. Tags of rich text come whole with the character after them, so
// that typing never shows half of one.
size_t TypedEnd(const std::u32string& characters, size_t count, bool richText) {
    size_t end = 0;
    for (size_t shown = 0; end < characters.size(); ++end) {
        if (richText && characters[end] == U'<')
            if (const size_t close = characters.find(U'>', end); close != std::u32string::npos) {
                // Moves to the closing bracket, and the loop's own step then passes it. A '<'
                // without a '>' after it counts as an ordinary character.
                end = close;
                continue;
            }
        // Stops at the first visible character beyond the count, so tags right after the last
        // shown one are included. For "<b>Hi" and a count of 1 it stops at "i" and returns 4,
        // which leaves "<b>H".
        if (shown++ == count)
            break;
    }
    return end;
}

// How many characters of a text show, tags of rich text left out.
size_t VisibleCount(const std::u32string& characters, bool richText) {
    // Must skip tags by the same rule as TypedEnd, since the one decides when typing is over and
    // the other where the text is cut.
    size_t count = 0;
    for (size_t i = 0; i < characters.size(); ++i) {
        if (richText && characters[i] == U'<')
            if (const size_t close = characters.find(U'>', i); close != std::u32string::npos) {
                i = close;
                continue;
            }
        ++count;
    }
    return count;
}

TextVAlign ReadVAlign(const std::string& name) {
    return name == "middle" ? TextVAlign::Middle : name == "bottom" ? TextVAlign::Bottom : TextVAlign::Top;
}

} // namespace

// Text

void TextField::SetText(std::string value) {
    text = std::move(value);
}

TextField& TextField::SetVar(const std::string& variable, std::string value) {
    variables[variable] = std::move(value);
    return *this;
}

// Builds the text to draw from the stored template. A placeholder has the form {name=default}:
// "Gold {n=0}" gives "Gold 25" once n is set to "25", and "Gold 0" before that. Inserted values
// are not scanned again, so braces inside them stay as they are.
std::string TextField::ShownText() const {
    std::string shown;
    for (size_t i = 0; i < text.size();) {
        const size_t close = text[i] == '{' ? text.find('}', i) : std::string::npos;
        const size_t equals = close == std::string::npos ? close : text.find('=', i);
        // The '=' must lie inside the braces. Otherwise the '{' is copied as plain text and the
        // scan goes on with the next character.
        if (equals != std::string::npos && equals < close) {
            const std::string variable = text.substr(i + 1, equals - i - 1);
            const auto found = variables.find(variable);
            shown += found != variables.end() ? found->second : text.substr(equals + 1, close - equals - 1);
            i = close + 1;
        } else {
            shown += text[i++];
        }
    }
    // The cut comes after the placeholders are filled in, so it counts characters of the inserted
    // values too. A negative `typed` means that no typing runs and the whole text shows.
    if (typed >= 0) {
        const std::u32string characters = DecodeUtf8(shown);
        shown = EncodeUtf8(std::u32string_view(characters)
                               .substr(0, TypedEnd(characters, static_cast<size_t>(typed), style.richText)));
    }
    return shown;
}

void TextField::StartTyping(float speed) {
    typingSpeed = speed;
    // Starts at 1, so the first character shows at once and not only after the first frame.
    typed = 1;
    CurrentStage().ScheduleTyping(*this);
}

void TextField::AdvanceTyping(float seconds) {
    if (typed < 0)
        return;
    // Kept as a fraction, so slow speeds add up over frames: 20 characters a second over 0.03
    // seconds adds 0.6, and ShownText drops the fraction.
    typed += seconds * typingSpeed;
    const float length = static_cast<float>(VisibleCount(DecodeUtf8(text), style.richText));
    // Back to the negative value that makes ShownText return the text uncut and further calls here
    // return early.
    if (std::floor(typed) >= length)
        typed = -1;
}

TextLayout TextField::Layout() const {
    return LayoutUiText(ShownText(), style, Size());
}

void TextField::Setup(const Json& description) {
    Widget::Setup(description);
    SetTouchable(description.value("touchable", false));
    if (auto found = description.find("style"); found != description.end()) {
        const Json& s = *found;
        style.family = s.value("font", style.family);
        style.size = s.value("size", style.size);
        style.color = ReadColor(s.value("color", Json()), style.color);
        // Falls back to clear and not to the current colour, so a style without "outline" turns
        // the outline off; the next line then sets its width to 0.
        style.outlineColor = ReadColor(s.value("outline", Json()), Color::Clear());
        style.outline = style.outlineColor.a > 0 ? s.value("outlineWidth", style.outline) : 0.f;
        style.align = ReadAlign(s.value("align", std::string("left")));
        style.valign = ReadVAlign(s.value("valign", std::string("top")));
        const std::string fit = s.value("fit", std::string("shrink"));
        style.fit = fit == "grow" ? TextFit::Grow : fit == "wrap" ? TextFit::Wrap : TextFit::Shrink;
    }
    // Stands outside the style block, so a description without "text" empties the field.
    SetText(description.value("text", std::string()));
}

void TextField::Draw(Painter& painter, float parentAlpha) {
    // Works on a copy, because tint and alpha written into `style` would multiply again on each
    // frame.
    UiTextStyle shown = style;
    shown.color = style.color * tint;
    shown.color.a *= parentAlpha * Alpha();
    painter.DrawText(ShownText(), shown, Size());
}

// Text and size throw a JSON type error when the value has the wrong type, while an unreadable
// colour leaves the current one.
void TextField::SetProperty(std::string_view property, const Json& value) {
    if (property == "text")
        SetText(value.get<std::string>());
    else if (property == "color")
        style.color = ReadColor(value, style.color);
    else if (property == "fontSize")
        style.size = value.get<float>();
    else
        Widget::SetProperty(property, value);
}

Json TextField::GetProperty(std::string_view property) const {
    // Gives the stored template with its placeholders, not the filled-in or partly typed text that
    // ShownText returns.
    if (property == "text")
        return text;
    return Widget::GetProperty(property);
}

RichTextField::RichTextField() : TextField(WidgetKind::RichText) {
    // Makes the typing functions treat angle-bracket tags as taking no space in the count.
    style.richText = true;
}

void RichTextField::SetText(std::string value) {
    // Keeps the text as it was given, since the conversion below drops the bold tags and cannot be
    // reversed.
    markup = value;
    // The package's square tags become the text layout's angle tags; anything else stays as it is written.
    std::string tagged;
    for (size_t i = 0; i < value.size();) {
        if (value[i] == '[') {
            const size_t close = value.find(']', i);
            const std::string_view tag =
                close == std::string::npos ? "" : std::string_view(value).substr(i + 1, close - i - 1);
            // Bold tags are removed and their content stays: "[b][color=red]Hi[/color][/b]"
            // becomes "<color=red>Hi</color>".
            if (tag == "b" || tag == "/b") {
                i = close + 1;
                continue;
            }
            if (tag == "/color" || tag == "/size" || tag.starts_with("color=") || tag.starts_with("size=")) {
                tagged += "<" + std::string(tag) + ">";
                i = close + 1;
                continue;
            }
        }
        // Also reached for a '[' that is unclosed or starts an unknown tag. Only that one
        // character is copied, so a known tag further on is still found.
        tagged += value[i++];
    }
    TextField::SetText(std::move(tagged));
}

// Graph

void Graph::Setup(const Json& description) {
    Widget::Setup(description);
    const std::string shapeName = description.value("shape", std::string());
    shape = shapeName == "ellipse"   ? ShapeType::Ellipse
            : shapeName == "polygon" ? ShapeType::Polygon
                                     : ShapeType::Rectangle;
    // Entries that are not arrays of exactly two values are skipped, and the rest keep their
    // order.
    if (const auto found = description.find("points"); found != description.end() && found->is_array())
        for (const Json& point : *found)
            if (point.is_array() && point.size() == 2)
                points.emplace_back(point[0].get<float>(), point[1].get<float>());
    fill = ReadColor(description.value("fill", Json()), fill);
    line = ReadColor(description.value("line", Json()), line);
    lineWidth = description.value("lineWidth", lineWidth);
    cornerRadius = description.value("corner", cornerRadius);
}

void Graph::Draw(Painter& painter, float parentAlpha) {
    const float shownAlpha = parentAlpha * Alpha();
    const Color shown = fill * tint;
    // The tint colours only the fill, while the alpha fades both fill and line.
    painter.DrawShape({shape,
                       {0, 0, Size().x, Size().y},
                       shown.WithAlpha(shown.a * shownAlpha),
                       line.WithAlpha(line.a * shownAlpha),
                       lineWidth,
                       cornerRadius,
                       points});
    // Drawn after the shape, so the scene lies on top of it. Its origin is the middle of the
    // widget: (100, 50) for a size of 200 by 100.
    if (hosted)
        painter.DrawScene(*hosted, SceneToWidget(Size() / 2.f, hostedPixelsPerUnit));
}

void Graph::SetHosted(SceneObject* root) {
    hosted = root;
    // A null root clears the hosted scene. Hosting the same root again finds the component already
    // there and does not add a second one.
    if (root)
        root->GetOrAddComponent<HostedDrawing>();
}

void Graph::SetProperty(std::string_view property, const Json& value) {
    if (property == "color" || property == "fill")
        fill = ReadColor(value, fill);
    else
        Widget::SetProperty(property, value);
}

Json Graph::GetProperty(std::string_view property) const {
    return Widget::GetProperty(property);
}

// Picture

void Picture::Setup(const Json& description) {
    Widget::Setup(description);
    SetTouchable(description.value("touchable", false));
    art = description.value("art", art);
    // Needs at least four entries: at() throws for an index past the end of the array.
    if (auto found = description.find("slices"); found != description.end())
        slices = {found->at(0), found->at(1), found->at(2), found->at(3)};
    // Missing and unknown names both give None.
    const std::string method = description.value("fill", std::string());
    fill = method == "horizontal" ? FillMethod::Horizontal
           : method == "vertical" ? FillMethod::Vertical
           : method == "radial"   ? FillMethod::Radial
                                  : FillMethod::None;
    fillAmount = description.value("amount", fillAmount);
    flipX = description.value("flipX", flipX);
}

void Picture::Draw(Painter& painter, float parentAlpha) {
    Color shown = tint;
    shown.a *= parentAlpha * Alpha();
    painter.DrawImage({art, {0, 0, Size().x, Size().y}, slices, shown, IsGrayed(), fill, fillAmount, flipX});
}

// "color" replaces the tint itself, as a picture has no colour of its own. Text fields and loaders
// instead keep a separate colour that the tint multiplies.
void Picture::SetProperty(std::string_view property, const Json& value) {
    if (property == "art" || property == "icon")
        art = value.get<std::string>();
    else if (property == "amount")
        fillAmount = value.get<float>();
    else if (property == "color")
        tint = ReadColor(value, tint);
    else
        Widget::SetProperty(property, value);
}

Json Picture::GetProperty(std::string_view property) const {
    if (property == "art" || property == "icon")
        return art;
    return Widget::GetProperty(property);
}

// Loader

Loader::~Loader() {
    content.reset();
}

void Loader::SetUrl(std::string value) {
    // The same address does nothing, so setting it again does not retry a failed load.
    if (value == url)
        return;
    url = std::move(value);
    content.reset();
    // The member is already null when FreeExternal runs, so the loader no longer refers to the
    // texture being given up.
    if (const Ref<Texture> shown = std::exchange(external, nullptr))
        FreeExternal(shown);
    // A failure belongs to the former address; left set, it would keep Draw from showing the new
    // one.
    externalFailed = false;
    if (url.starts_with("ui://")) {
        content = Service<Packages>().CreateFromUrl(url);
        if (content)
            content->SetSize(Size());
    } else if (!url.empty()) {
        LoadExternal();
    }
}

void Loader::OnExternalLoaded(Ref<Texture> texture) {
    external = std::move(texture);
    // A null texture counts as a failure, and Draw then shows nothing.
    externalFailed = !external;
}

void Loader::OnExternalLoadFailed() {
    external = nullptr;
    externalFailed = true;
}

void Loader::Setup(const Json& description) {
    Widget::Setup(description);
    SetTouchable(description.value("touchable", false));
    keepAspect = description.value("keepAspect", keepAspect);
    color = ReadColor(description.value("color", Json()), color);
    SetUrl(description.value("url", std::string()));
}

void Loader::Draw(Painter& painter, float parentAlpha) {
    if (content) {
        content->Draw(painter, parentAlpha * Alpha());
        return;
    }
    if (url.empty() || externalFailed)
        return;
    Rect box{0, 0, Size().x, Size().y};
    // Until an external texture is there, the size comes from the painter's art of that name.
    const Vec2 natural = external ? Vec2(external->Width(), external->Height()) : painter.ArtSize(url);
    if (keepAspect && natural.x > 0 && natural.y > 0) {
        // The smaller ratio fits the whole image, and the rest is split evenly: 50 by 50 in a box
        // of 200 by 100 scales by 2 to 100 by 100, placed at x 50. The check above avoids dividing
        // by zero; art without a known size fills the box.
        const float fit = std::min(box.width / natural.x, box.height / natural.y);
        const Vec2 shown = natural * fit;
        box = {(box.width - shown.x) / 2, (box.height - shown.y) / 2, shown.x, shown.y};
    }
    Color shown = color * tint;
    shown.a *= parentAlpha * Alpha();
    ImageDraw image{url, box, {}, shown, IsGrayed()};
    image.texture = external;
    painter.DrawImage(image);
}

Widget* Loader::HitTest(Vec2 localPoint) {
    return Widget::HitTest(localPoint);
}

void Loader::SetProperty(std::string_view property, const Json& value) {
    if (property == "url" || property == "icon")
        SetUrl(value.get<std::string>());
    else if (property == "color")
        color = ReadColor(value, color);
    else
        Widget::SetProperty(property, value);
}

Json Loader::GetProperty(std::string_view property) const {
    if (property == "url" || property == "icon")
        return url;
    return Widget::GetProperty(property);
}

RigLoader::~RigLoader() {
    Drop();
}

void RigLoader::Setup(const Json& description) {
    // Read before any address is set, because Show starts the rig with both values.
    animation = description.value("animation", animation);
    loop = description.value("loop", loop);
    Loader::Setup(description);
    // The poster stands in only when the description gave no address.
    if (Url().empty())
        SetUrl(description.value("poster", std::string()));
}

// The order matters: the old rig goes first, and Show reads the address that Loader::SetUrl has
// stored. Setting the same address again still rebuilds the rig, which starts its animation anew.
void RigLoader::SetUrl(std::string value) {
    Drop();
    Loader::SetUrl(std::move(value));
    Show();
}

void RigLoader::SetProperty(std::string_view property, const Json& value) {
    if (property == "animation") {
        // Stored even without a rig, so that one created later by Show starts with it.
        animation = value.get<std::string>();
        if (rig)
            rig->SetAnimation(0, animation, loop);
    } else {
        Loader::SetProperty(property, value);
    }
}

// Creates the rig if the address names a RigAsset under "assets/arts/". On each early return `rig`
// stays null, and Draw falls back to the plain loader.
void RigLoader::Show() {
    const std::string path = "assets/arts/" + Url();
    if (Url().empty() || Url().starts_with("ui://") || !Service<Assets>().Exists(typeid(RigAsset), path))
        return;
    const AssetHandle load = Service<Assets>().Load<RigAsset>(path);
    const Ref<RigAsset> asset = load->Get<RigAsset>();
    if (!asset)
        return;
    // A scene object of its own, so that the rig runs its frames; the loader draws it and ends it.
    holder = SceneObject::Create("rig: " + Url());
    holder->KeepAcrossScenes();
    holder->AddComponent<HostedDrawing>();
    rig = holder->AddComponent<Rig>();
    rig->SetData(asset->data);
    if (!animation.empty())
        rig->SetAnimation(0, animation, loop);
}

// Can be called repeatedly and without a rig. Both members are cleared together, because the rig
// is a component of the holder and ends with it, and because Draw tests `rig` before it uses the
// holder.
void RigLoader::Drop() {
    if (holder)
        holder->Destroy();
    holder = nullptr;
    rig = nullptr;
}

void RigLoader::Draw(Painter& painter, float parentAlpha) {
    if (!rig) {
        Loader::Draw(painter, parentAlpha);
        return;
    }
    Color shown = color * tint;
    shown.a *= parentAlpha * Alpha();
    // DrawScene takes no colour, so tint and alpha reach the rig this way before it is drawn.
    rig->SetColor(shown);
    // The rig's origin sits at the middle of the lower edge, (150, 400) for a size of 300 by 400,
    // so it stands on the bottom of the widget and extends upwards.
    painter.DrawScene(*holder, SceneToWidget({Size().x / 2, Size().y}, pixelsPerUnit));
}

// Group

void Group::AddMember(Widget& member) {
    // Links both ways: the group lists the widget and the widget points back to the group. There
    // is no check for one already listed, so a second call lists it twice.
    members.emplace_back(&member);
    member.group = this;
}

void Group::SetProperty(std::string_view property, const Json& value) {
    Widget::SetProperty(property, value);
}
