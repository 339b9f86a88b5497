// Draws a contact sheet for each UI package: every component, once per page of each of its controllers, and buttons
// also pressed and disabled, so that a designer sees the whole package at a glance.
//
//     dovecroft-ui-sheets [--out FOLDER] [PACKAGE...]

#include "platform/content/Assets.h"
#include "platform/content/ContentLibrary.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Packages.h"
#include "platform/widgets/Painter.h"
#include "platform/widgets/Stage.h"

#include <glm/gtc/matrix_transform.hpp>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr Vec2 cell{420, 300};
// A component of exactly this size is treated as a screen by ShotsOf, which adds two shots at the
// same height: 960 x 720 is 4:3 and 1680 x 720 is 21:9.
constexpr Vec2 designScreen{1280, 720};
constexpr float captionHeight = 40;
constexpr float margin = 24;
constexpr int columns = 4;
constexpr Color ground{0.984f, 0.953f, 0.886f, 1};
constexpr Color frame{0.945f, 0.886f, 0.769f, 1};

// One picture on the sheet: a component in one state.
struct Shot {
    std::string component;
    std::string caption;
    // Runs on a newly created component before DrawSheet measures it, so a state that changes the
    // size also changes the scale it is drawn at.
    std::function<void(Container&)> prepare;
};

// Lists the states without drawing them. Controllers are varied one at a time while the others
// keep their initial page, so two controllers of three pages add 2 + 2 shots to the plain one, not
// nine combinations.
std::vector<Shot> ShotsOf(Packages& packages, const std::string& package, const std::string& name) {
    std::vector<Shot> shots{{name, name, [](Container&) {}}};
    // The sample serves to read controllers, size and type, and is destroyed on return. The shots
    // run later, so their lambdas capture values and nothing that belongs to the sample.
    const std::unique_ptr<Container> sample = packages.Create(package, name);
    for (const auto& controller : sample->Controllers())
        for (int page = 0; page < controller->PageCount(); ++page) {
            // The plain shot already shows the page that is selected at creation.
            if (page == controller->SelectedIndex())
                continue;
            const std::string controllerName = controller->Name();
            shots.push_back(
                {name, name + "  " + controllerName + "=" + std::to_string(page) + " " + controller->Pages()[page],
                 [controllerName, page](Container& made) {
                     made.GetController(controllerName)->SetSelectedIndex(page);
                 }});
        }
    // Screens are also drawn at the narrowest and the widest shape that the game supports.
    if (sample->Size() == designScreen)
        for (const auto& [shape, width] : {std::pair{"4:3", 960.f}, std::pair{"21:9", 1680.f}})
            shots.push_back(
                {name, name + "  " + shape, [width](Container& made) { made.SetSize({width, designScreen.y}); }});
    if (sample->As<Button>()) {
        shots.push_back({name, name + "  pressed", [](Container& made) {
                             // The press starts at the button's middle, converted to stage
                             // coordinates, and no later phase is sent, so the button is drawn
                             // while still held.
                             made.Cast<Button>().OnPointer(
                                 {0, PointerPhase::Began, made.LocalToStage(made.Size() / 2.f)});
                         }});
        shots.push_back({name, name + "  disabled", [](Container& made) { made.Cast<Button>().SetEnabled(false); }});
    }
    return shots;
}

void DrawSheet(Packages& packages, const std::string& package, const std::filesystem::path& out) {
    std::vector<Shot> shots;
    for (const std::string& name : packages.ComponentNames(package))
        for (Shot& shot : ShotsOf(packages, package, name))
            shots.push_back(std::move(shot));
    // Rounds up to whole rows: nine shots give (9 + 3) / 4 = 3.
    const int rows = (static_cast<int>(shots.size()) + columns - 1) / columns;
    // The width is 24 + 4 * 444 = 1800 for any package; three rows are 72 + 3 * 364 = 1164 high.
    // The first row starts at 60, which leaves the strip above it for the heading.
    const IntVec2 size{static_cast<int>(margin + columns * (cell.x + margin)),
                       static_cast<int>(margin * 3 + rows * (cell.y + captionHeight + margin))};
    // Drawn offscreen by the same renderer and painter as the game's screen.
    Renderer& renderer = Service<Renderer>();
    const Ref<Texture> sheet = Texture::CreateTarget(size.x, size.y);
    const Ref<Texture> previous = renderer.Target();
    renderer.SetTarget(sheet);
    renderer.Clear(ground);
    // The list of missing pictures is shared by all sheets, so its length now marks where this
    // sheet's own entries begin.
    const size_t missingBefore = Service<UiArt>().Missing().size();
    {
        const Rect whole{0, 0, static_cast<float>(size.x), static_cast<float>(size.y)};
        Painter painter(DrawContext{renderer, nullptr, Mat4(1), whole}, Mat4(1));
        const auto at = [](Vec2 point) { return glm::translate(Mat4(1), Vec3(point, 0)); };

        UiTextStyle heading;
        heading.family = "display";
        heading.size = 34;
        heading.color = Color::FromBytes(0x4a, 0x34, 0x24);
        heading.fit = TextFit::Grow;
        painter.SetTransform(at({margin, margin * 0.5f}));
        painter.DrawText(package, heading, {0, 0});

        UiTextStyle caption = heading;
        caption.family = "body";
        caption.size = 18;
        caption.align = TextAlign::Center;
        caption.fit = TextFit::Shrink;
        for (size_t i = 0; i < shots.size(); ++i) {
            const size_t column = i % columns;
            const size_t row = i / columns;
            const Vec2 origin{margin + static_cast<float>(column) * (cell.x + margin),
                              margin * 2.5f + static_cast<float>(row) * (cell.y + captionHeight + margin)};
            // The previous pass left the transform at its caption. The cell is given in sheet
            // coordinates and would be shifted without this reset.
            painter.SetTransform(Mat4(1));
            painter.DrawShape(
                {ShapeType::Rectangle, {origin.x, origin.y, cell.x, cell.y}, frame, Color::Clear(), 0, 16});
            // A new component for each shot keeps one state, such as a press, from showing in the
            // next picture.
            std::unique_ptr<Container> made = packages.Create(package, shots[i].component);
            shots[i].prepare(*made);
            const Vec2 natural = made->Size();
            // Fits the component into the cell with 12 to spare on each side, and never enlarges
            // it. A 1280 x 720 screen gets min(396 / 1280, 276 / 720, 1) = 0.309 and is drawn
            // about 396 x 223.
            const float fit = std::min({(cell.x - 24) / natural.x, (cell.y - 24) / natural.y, 1.f});
            made->SetPivot(Vec2{0});
            made->SetScale(Vec2{fit});
            made->SetPosition(origin + (cell - natural * fit) / 2.f);
            // Cuts off whatever a component draws outside its cell. The clip is popped before the
            // caption, which lies below the cell.
            painter.PushClip({origin.x, origin.y, cell.x, cell.y});
            painter.SetTransform(made->StageMatrix());
            made->Draw(painter, 1);
            painter.PopClip();
            painter.SetTransform(at({origin.x, origin.y + cell.y}));
            painter.DrawText(shots[i].caption, caption, {cell.x, captionHeight});
        }
    }
    // Reads the current target, so it has to come before the previous one is put back.
    const Image picture = renderer.ReadPixels();
    renderer.SetTarget(previous);
    picture.Save(out / (package + ".png"));
    const std::vector<std::string>& missing = Service<UiArt>().Missing();
    for (size_t i = missingBefore; i < missing.size(); ++i)
        std::cerr << package << ": no picture " << missing[i] << "\n";
    std::cout << (out / (package + ".png")).string() << "\n";
}

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path out = "ui-sheets";
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--out" && i + 1 < argc)
            out = argv[++i];
        else
            names.push_back(argument);
    }
    try {
        ContentLibrary& content = Service<ContentLibrary>();
        if (!content.Open(ContentLibrary::FindInstalled()))
            throw std::runtime_error("no built content beside this program");
        // Without names on the command line, the packages are those listed in the content, each
        // named by the "name" value in its file. A file without that value throws and ends the run
        // with 1.
        if (names.empty())
            for (const std::string& path : content.List("assets/arts/ui/packages/"))
                names.push_back(Service<Assets>().Load<JsonAsset>(path)->Get<JsonAsset>()->value.at("name"));
        std::sort(names.begin(), names.end());
        std::filesystem::create_directories(out);
        Packages& packages = Service<Packages>();
        // All packages are added before the first sheet, so the sorted order does not decide which
        // of them are present when a component is created.
        for (const std::string& name : names)
            packages.AddPackage(name);
        for (const std::string& name : names)
            DrawSheet(packages, name, out);
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    ResetServices();
    return 0;
}
