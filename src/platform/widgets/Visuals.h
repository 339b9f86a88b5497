#pragma once

#include "platform/scene/SceneObject.h"
#include "platform/widgets/Container.h"
#include "platform/widgets/Painter.h"

#include <map>
#include <memory>
#include <string>

class Rig;

// Text in one style. "{name=default}" in the text is a variable that SetVar fills in.
class TextField : public Widget {
public:
    explicit TextField(WidgetKind kind = WidgetKind::Text) : Widget(kind) {}

    const std::string& Text() const { return text; }
    virtual void SetText(std::string value);
    // Fills a "{name=...}" variable; the text is shown with every variable filled.
    TextField& SetVar(const std::string& variable, std::string value);
    // The text as shown, variables filled and typing applied.
    std::string ShownText() const;

    // Reveals the text a character at a time, `speed` characters a second, the first at once.
    void StartTyping(float speed = 30);
    bool IsTyping() const { return typed >= 0; }
    void FinishTyping() { typed = -1; }

    UiTextStyle style;

    // The lines as drawn at the current size, in the widget's units.
    TextLayout Layout() const;

    void Setup(const Json& description) override;
    void Draw(Painter& painter, float parentAlpha) override;
    void SetProperty(std::string_view property, const Json& value) override;
    Json GetProperty(std::string_view property) const override;
    // For the stage: moves the typing effect on.
    void AdvanceTyping(float seconds);

private:
    std::string text;
    std::map<std::string, std::string, std::less<>> variables;
    float typed = -1;
    float typingSpeed = 30;
};

// Text with inline markup: [color=#rrggbb]...[/color] colours a run, [size=N]...[/size] sizes it and [b]...[/b]
// is taken out; tags nest.
class RichTextField : public TextField {
public:
    RichTextField();
    void SetText(std::string value) override;
    const std::string& Markup() const { return markup; }

private:
    std::string markup;
};

// A plain drawn shape, used as a mask, a touch area, a placeholder or a coloured panel.
class Graph : public Widget {
public:
    Graph() : Widget(WidgetKind::Graph) {}

    ShapeType shape = ShapeType::Rectangle;
    // The corners of a polygon, in the graph's own space.
    std::vector<Vec2> points;
    Color fill = Color::White();
    Color line = Color::Clear();
    float lineWidth = 0;
    float cornerRadius = 0;

    void Setup(const Json& description) override;
    void Draw(Painter& painter, float parentAlpha) override;
    void SetProperty(std::string_view property, const Json& value) override;
    Json GetProperty(std::string_view property) const override;

    // Shows a scene subtree (particles, a rig, sprites) over the shape, in the graph's place in the drawing order:
    // its world origin at the graph's centre, y up, one world unit to `hostedPixelsPerUnit` pixels. The subtree is
    // marked so that cameras leave it to the graph; it stays the caller's to destroy. Null shows nothing.
    void SetHosted(SceneObject* root);
    Handle<SceneObject> Hosted() const { return hosted; }
    float hostedPixelsPerUnit = 100;

private:
    Handle<SceneObject> hosted;
};

// A picture from the package's art, whole, sliced or partly filled.
class Picture : public Widget {
public:
    Picture() : Widget(WidgetKind::Picture) {}

    std::string art;
    Slices slices;
    FillMethod fill = FillMethod::None;
    float fillAmount = 1;
    bool flipX = false;

    void Setup(const Json& description) override;
    void Draw(Painter& painter, float parentAlpha) override;
    void SetProperty(std::string_view property, const Json& value) override;
    Json GetProperty(std::string_view property) const override;
};

// Shows a picture or a component named by "ui://" address or by asset path, scaled to fit its box.
class Loader : public Widget {
public:
    Loader(WidgetKind kind = WidgetKind::Loader) : Widget(kind) {}
    ~Loader() override;

    const std::string& Url() const { return url; }
    virtual void SetUrl(std::string value);
    // The component shown for a "ui://" address, or null.
    Container* Content() const { return content.get(); }

    // Keeps the picture's proportions inside the box.
    bool keepAspect = true;
    Color color = Color::White();

    void Setup(const Json& description) override;
    void Draw(Painter& painter, float parentAlpha) override;
    Widget* HitTest(Vec2 localPoint) override;
    void SetProperty(std::string_view property, const Json& value) override;
    Json GetProperty(std::string_view property) const override;

protected:
    // How a picture address is fetched. The toolkit's own way reads the picture by name as it draws; a loader class
    // of the game's (Packages::SetLoaderClass) fetches it here and answers with OnExternalLoaded or
    // OnExternalLoadFailed. FreeExternal gives back what OnExternalLoaded was handed, when the address changes; a
    // subclass also calls it from its destructor.
    virtual void LoadExternal() {}
    virtual void FreeExternal(const Ref<Texture>& texture) { static_cast<void>(texture); }
    void OnExternalLoaded(Ref<Texture> texture);
    void OnExternalLoadFailed();
    const Ref<Texture>& External() const { return external; }

    std::string url;
    std::unique_ptr<Container> content;

private:
    Ref<Texture> external;
    bool externalFailed = false;
};

// Shows an animated rig by its content path, such as "effects/bird", playing a named animation, its root bone at the
// middle of the box's bottom edge. A path that names no rig is drawn as a picture, which is how a poster shows.
class RigLoader : public Loader {
public:
    RigLoader() : Loader(WidgetKind::RigLoader) {}
    ~RigLoader() override;
    std::string animation;
    bool loop = true;
    // World units of the rig to pixels of the box.
    float pixelsPerUnit = 100;

    void Setup(const Json& description) override;
    void SetUrl(std::string value) override;
    void Draw(Painter& painter, float parentAlpha) override;
    void SetProperty(std::string_view property, const Json& value) override;
    // Null while no rig is shown.
    Handle<Rig> GetRig() const { return rig; }

private:
    void Show();
    void Drop();

    Handle<SceneObject> holder;
    Handle<Rig> rig;
};

// A set of siblings that are shown, hidden and moved together. The members stay children of the group's parent, so
// lookups find them there.
class Group : public Widget {
public:
    Group() : Widget(WidgetKind::Group) {}
    void AddMember(Widget& member);
    const std::vector<Handle<Widget>>& Members() const { return members; }

    void Draw(Painter&, float) override {}
    Widget* HitTest(Vec2) override { return nullptr; }
    void SetProperty(std::string_view property, const Json& value) override;

private:
    std::vector<Handle<Widget>> members;
};
