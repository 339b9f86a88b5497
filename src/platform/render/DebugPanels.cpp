/*
 * Runs Dear ImGui inside the frame. The constructor hooks into input, tap targets, the frame loop
 * and the screen's overlays; pointer and key callbacks then write into ImGui's IO, and Draw starts
 * an ImGui frame from it, lets listeners build their panels and replays the resulting triangles
 * through the renderer. ImGui counts y down from the top while pointers and tap targets count up
 * from the bottom, so positions are flipped between the two. ImGui works on one current context,
 * so the input handlers and Draw select theirs first.
 */
#include "platform/render/DebugPanels.h"

#include "platform/base/FrameLoop.h"
#include "platform/base/Service.h"
#include "platform/base/Time.h"
#include "platform/base/Unicode.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"

#include <filesystem>
#include <imgui.h>
#include <imgui_internal.h>

namespace {

// The system font that draws Chinese, merged into ImGui's own for the glyphs that panels name.
constexpr const char* wideFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr float wideFontSize = 14;
constexpr char32_t firstWideGlyph = 0x80;
// ImGui's glyph index is 16-bit.
constexpr char32_t lastAtlasGlyph = 0xffff;

// Our keys that ImGui knows, by its names.
constexpr std::pair<ImGuiKey, Key> keyMap[] = {
    {ImGuiKey_Tab, Key::Tab},           {ImGuiKey_LeftArrow, Key::Left},      {ImGuiKey_RightArrow, Key::Right},
    {ImGuiKey_UpArrow, Key::Up},        {ImGuiKey_DownArrow, Key::Down},      {ImGuiKey_PageUp, Key::PageUp},
    {ImGuiKey_PageDown, Key::PageDown}, {ImGuiKey_Home, Key::Home},           {ImGuiKey_End, Key::End},
    {ImGuiKey_Delete, Key::Delete},     {ImGuiKey_Backspace, Key::Backspace}, {ImGuiKey_Space, Key::Space},
    {ImGuiKey_Enter, Key::Enter},       {ImGuiKey_Escape, Key::Back},
};

} // namespace

DebugPanels::DebugPanels() {
    context = ImGui::CreateContext();
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.BackendRendererName = "dovecroft";
    // KeyMap holds the KeysDown slot that ImGui reads for each of its keys. The slot is our own
    // Key value, so ReadKeys must write to the same slots.
    for (const auto& [imguiKey, key] : keyMap)
        io.KeyMap[imguiKey] = static_cast<int>(key);
    // Needs the current context, and must run here: Draw rebuilds the font only when fontDirty is
    // set, which it isn't at the start.
    BuildFont();

    Service<Input>().AddReceiver(this, *this);
    Service<TapTargets>().AddSource({this, &DebugPanels::ShownItems});
    FrameLoop::AddStep(FramePhase::Input, {this, &DebugPanels::ReadKeys});
    Service<Screen>().AddOverlay({this, &DebugPanels::Draw});
}

// Only a character not seen before marks the font dirty, so naming the same label in every frame
// costs no rebuild. A character above 0xffff, such as U+1F600, is dropped. Called from a build
// listener, it takes effect at the next Draw, because the atlas can't change between NewFrame and
// Render.
void DebugPanels::UseGlyphs(std::string_view text) {
    for (const char32_t c : ToCodePoints(text))
        if (c >= firstWideGlyph && c <= lastAtlasGlyph && glyphs.insert(c).second)
            fontDirty = true;
}

void DebugPanels::BuildFont() {
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    io.Fonts->AddFontDefault();
    if (!glyphs.empty() && std::filesystem::exists(wideFontFile)) {
        ImFontGlyphRangesBuilder builder;
        for (const char32_t c : glyphs)
            builder.AddChar(static_cast<ImWchar>(c));
        ImVector<ImWchar> ranges;
        builder.BuildRanges(&ranges);
        // ImGui keeps only a pointer to the ranges and reads them when the atlas is built below,
        // after the local vector is gone, so they are copied into the member.
        glyphRanges.assign(ranges.begin(), ranges.end());
        ImFontConfig merge;
        // Adds the glyphs to the default font instead of making a second font that panels would
        // have to select.
        merge.MergeMode = true;
        merge.GlyphMinAdvanceX = wideFontSize;
        io.Fonts->AddFontFromFileTTF(wideFontFile, wideFontSize, &merge, glyphRanges.data());
    }
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    // Builds the atlas. The pixels stay ImGui's, hence the copy into our own image.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    Image atlas(width, height);
    std::memcpy(atlas.Data(), pixels, size_t(width) * height * 4);
    fontAtlas = MakeRef<Texture>(std::move(atlas));
    // ImGui stores the bare pointer and hands it back in its draw commands; fontAtlas keeps the
    // texture alive meanwhile.
    io.Fonts->SetTexID(fontAtlas.get());
    fontDirty = false;
}

DebugPanels::~DebugPanels() {
    ImGui::DestroyContext(context);
}

bool DebugPanels::Button(const std::string& label, float width) {
    DebugPanels& panels = Service<DebugPanels>();
    panels.UseGlyphs(label);
    const bool pressed = ImGui::Button(label.c_str(), {width, 0});
    // "Save##2" is noted as "Save"; without "##", find gives npos and substr keeps the whole
    // label. This must directly follow the button, since NoteItem reads the rectangle of ImGui's
    // last item.
    panels.NoteItem(std::string_view(label).substr(0, label.find("##")));
    return pressed;
}

void DebugPanels::NoteItem(std::string_view name) {
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    if (!ImGui::IsItemVisible() || name.empty())
        return;
    noting.emplace_back(std::string(name), Vec2{(min.x + max.x) / 2, (min.y + max.y) / 2});
}

// Reads the last finished frame, not the one being built. On a screen 720 high, a centre at y 100
// from the top becomes 620 from the bottom.
std::vector<TapTarget> DebugPanels::ShownItems() const {
    const float height = Service<Screen>().Size().y;
    std::vector<TapTarget> targets;
    for (const auto& [name, centre] : shown)
        targets.push_back({name, {centre.x, height - centre.y}});
    return targets;
}

bool DebugPanels::Covers(Vec2 screenPoint) const {
    return OverWindow({screenPoint.x, Service<Screen>().Size().y - screenPoint.y});
}

// NewFrame clears Active until a window is begun again, so WasActive covers windows not yet
// rebuilt in this frame. Windows that take no input let the press through to what lies below.
bool DebugPanels::OverWindow(Vec2 point) const {
    // A press that arrives without a hover first still belongs to the window under it.
    for (const ImGuiWindow* window : context->Windows)
        if ((window->Active || window->WasActive) && !window->Hidden && !(window->Flags & ImGuiWindowFlags_NoInputs) &&
            window->Rect().Contains(ImVec2(point.x, point.y)))
            return true;
    return false;
}

bool DebugPanels::TakePointer(const Pointer& pointer) {
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    const Vec2 screen = Service<Screen>().Size();
    io.MousePos = ImVec2(pointer.position.x, screen.y - pointer.position.y);
    // Only the window under the new press counts: ImGui's own wish to capture the mouse still stems from where the
    // last press was, which a touch screen leaves behind without a hover in between.
    if (!OverWindow({io.MousePos.x, io.MousePos.y}))
        return false;
    // Every button other than the right one counts as ImGui's left.
    if (pointer.button == MouseButton::Right)
        io.MouseDown[ImGuiMouseButton_Right] = true;
    else
        io.MouseDown[ImGuiMouseButton_Left] = pressed = true;
    return true;
}

void DebugPanels::FollowPointer(const Pointer& pointer) {
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    const Vec2 screen = Service<Screen>().Size();
    io.MousePos = ImVec2(pointer.position.x, screen.y - pointer.position.y);
    // A cancelled pointer releases the button too; otherwise ImGui would go on seeing it held.
    if (pointer.phase != PointerPhase::Ended && pointer.phase != PointerPhase::Canceled)
        return;
    if (pointer.button == MouseButton::Right)
        io.MouseDown[ImGuiMouseButton_Right] = false;
    else
        io.MouseDown[ImGuiMouseButton_Left] = pressed = false;
}

void DebugPanels::Hover(std::optional<Vec2> position) {
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    const Vec2 screen = Service<Screen>().Size();
    // -FLT_MAX is ImGui's mark for having no mouse, so no item stays highlighted once the pointer
    // has left.
    io.MousePos = position ? ImVec2(position->x, screen.y - position->y) : ImVec2(-FLT_MAX, -FLT_MAX);
}

void DebugPanels::ReadKeys() {
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    const Input& input = Service<Input>();
    for (const auto& [imguiKey, key] : keyMap)
        io.KeysDown[static_cast<int>(key)] = input.IsKeyHeld(key);
    io.KeyCtrl = input.IsKeyHeld(Key::Ctrl);
    // Typed text goes in only while an ImGui text field wants it, so keys meant for the game don't
    // queue up as characters.
    if (io.WantTextInput)
        io.AddInputCharactersUTF8(input.TypedText().c_str());
    io.MouseWheel += input.WheelDelta().y;
}

void DebugPanels::Draw(Renderer& renderer) {
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    const IntVec2 size = renderer.TargetSize();
    io.DisplaySize = ImVec2(float(size.x), float(size.y));
    // ImGui needs a time step above zero, which a frame without elapsed time wouldn't give.
    io.DeltaTime = std::max(Time::UnscaledDelta(), 1e-4f);
    // Has to come before NewFrame, so that the whole frame is laid out and drawn with one atlas.
    if (fontDirty)
        BuildFont();
    ImGui::NewFrame();
    // Listeners fill noting during the dispatch; shown changes only once the list is complete.
    noting.clear();
    build.Dispatch();
    shown = noting;
    ImGui::Render();
    const ImDrawData* data = ImGui::GetDrawData();
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    for (int list = 0; list < data->CmdListsCount; ++list) {
        const ImDrawList& commands = *data->CmdLists[list];
        vertices.clear();
        for (const ImDrawVert& vertex : commands.VtxBuffer) {
            // ImGui packs red in the lowest byte and alpha in the highest: 0xff0000ff is opaque
            // red.
            const ImU32 c = vertex.col;
            vertices.push_back({{vertex.pos.x, vertex.pos.y},
                                Color::FromBytes(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff, (c >> 24) & 0xff),
                                {vertex.uv.x, vertex.uv.y}});
        }
        for (const ImDrawCmd& command : commands.CmdBuffer) {
            if (command.UserCallback)
                continue;
            const ImVec4 clip = command.ClipRect;
            if (clip.z <= clip.x || clip.w <= clip.y)
                continue;
            // ClipRect holds two corners, not a size: (10, 20, 110, 70) becomes a rectangle 100
            // wide and 50 high.
            renderer.SetClip(Rect{clip.x, clip.y, clip.z - clip.x, clip.w - clip.y});
            indices.clear();
            for (unsigned i = 0; i < command.ElemCount; ++i)
                indices.push_back(commands.IdxBuffer[int(command.IdxOffset + i)]);
            // Indices count from the command's own vertex offset, so the span starts there.
            const std::span<const Vertex> used(vertices.data() + command.VtxOffset,
                                               vertices.size() - command.VtxOffset);
            // The texture id is cast back unchecked, so a panel that draws an image must pass a
            // Texture pointer as its id.
            renderer.DrawTriangles(static_cast<Texture*>(command.GetTexID()), used, indices);
        }
    }
    renderer.SetClip(std::nullopt);
}
