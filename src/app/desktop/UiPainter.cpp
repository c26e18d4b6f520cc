#include "app/desktop/UiPainter.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/anim/CutScene.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace busline {

namespace {

// Text is rasterised once at this size and scaled to each label's.
constexpr float kFontPixels = 48;
// Tried in order, the bold face first.
constexpr const char* kFontFiles[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};

// The clamp matters for tinted colours: a channel of 0.9 lightened by 1.15 is 1.035 and must stop
// at 255 rather than spill into the next byte.
unsigned rgba(const bl::Color& c, float alpha) {
    auto byte = [](float v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha));
}

// The right and bottom edges are outside, so two rectangles that touch never both hold the same
// point.
bool inside(glm::vec4 rect, glm::vec2 p) {
    return p.x >= rect.x && p.y >= rect.y && p.x < rect.x + rect.z && p.y < rect.y + rect.w;
}

// Latin with its supplement, general punctuation (dashes, quotes, the ellipsis), superscripts,
// the euro sign, arrows and the geometric shapes the HUD writes.
constexpr ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x2010, 0x205E, 0x2070, 0x209F, 0x20AC,
                                    0x20AC, 0x2190, 0x21FF, 0x25A0, 0x25FF, 0};

// The turn of an object about the screen's axis, radians, anticlockwise.
float screenTurn(const bl::Object& o) {
    // Reads only the part of the rotation about z: a quarter turn has z and w both near 0.707, and
    // twice their arctangent is 90 degrees.
    glm::quat q = o.rotation();
    return 2.0f * std::atan2(q.z, q.w);
}

// A point of a shape drawn in a unit square (0..1 from the top left), placed in a rectangle
// and turned about its pivot. The canvas's y runs down, so anticlockwise on screen is -angle.
struct Placement {
    ImVec2 min;
    ImVec2 size;
    ImVec2 pivot;
    float c = 1, s = 0;
    // For a 100 pixel square at the origin with its pivot in the middle and a quarter turn (c 0, s
    // 1), the point (1, 0.5) is 50 right of the pivot and lands at (50, 0), the middle of the top
    // edge.
    ImVec2 operator()(float u, float v) const {
        float x = min.x + u * size.x - pivot.x, y = min.y + v * size.y - pivot.y;
        return ImVec2(pivot.x + x * c + y * s, pivot.y - x * s + y * c);
    }
};

// Sends each corner through the placement, so the rectangle turns with its object, which a plain
// AddRectFilled could not do.
void quad(ImDrawList* list, const Placement& at, float u0, float v0, float u1, float v1,
          unsigned color) {
    list->AddQuadFilled(at(u0, v0), at(u1, v0), at(u1, v1), at(u0, v1), color);
}

// Changes only the alpha bits and rounds down: an alpha of 235 at 0.5 becomes 117.
unsigned scaled(unsigned color, float alpha) {
    unsigned a = (color >> IM_COL32_A_SHIFT) & 0xFF;
    return (color & ~IM_COL32_A_MASK) |
           (static_cast<unsigned>(static_cast<float>(a) * std::clamp(alpha, 0.0f, 1.0f))
            << IM_COL32_A_SHIFT);
}

// The pictures the game names, drawn as shapes over the image's own colour; false for a name
// this painter has no drawing of.
bool drawIcon(ImDrawList* list, const std::string& sprite, const Placement& at, float alpha) {
    const unsigned ink = scaled(IM_COL32(255, 255, 255, 235), alpha);
    const unsigned shade = scaled(IM_COL32(20, 32, 46, 200), alpha);
    if (sprite == "arrow-left" || sprite == "arrow-right") {
        bool left = sprite == "arrow-left";
        // Both arrows share the numbers of the right one; the left one mirrors them across the
        // middle.
        auto u = [left](float x) { return left ? 1 - x : x; };
        list->AddTriangleFilled(at(u(0.72f), 0.5f), at(u(0.38f), 0.2f), at(u(0.38f), 0.8f), ink);
        // Mirroring turns 0.2 and 0.4 into 0.8 and 0.6, so min and max put the edges back in left
        // to right order.
        quad(list, at, std::min(u(0.2f), u(0.4f)), 0.4f, std::max(u(0.2f), u(0.4f)), 0.6f, ink);
        return true;
    }
    if (sprite == "guide") {
        // An arrow pointing up the screen: straight ahead.
        list->AddTriangleFilled(at(0.5f, 0.0f), at(0.05f, 0.55f), at(0.95f, 0.55f), ink);
        quad(list, at, 0.32f, 0.5f, 0.68f, 1.0f, ink);
        return true;
    }
    if (sprite == "pedal") {
        for (int k = 0; k < 4; ++k) {
            // Four bars, starting at 0.2, 0.38, 0.56 and 0.74 of the height.
            float v = 0.2f + 0.18f * static_cast<float>(k);
            quad(list, at, 0.2f, v, 0.8f, v + 0.07f, shade);
        }
        return true;
    }
    if (sprite == "wheel") {
        ImVec2 c = at(0.5f, 0.5f);
        // The shorter side sets the radius, so the rim stays a circle when the window stretches
        // the canvas unevenly.
        float r = std::min(at.size.x, at.size.y) * 0.42f;
        list->AddCircle(c, r, ink, 48, r * 0.16f);
        list->AddCircleFilled(c, r * 0.18f, ink, 24);
        // Three spokes a third of a turn apart. They go through the placement, so they are what
        // shows the wheel turning; the rim and hub look the same at any angle.
        for (float a : {0.0f, 2.094f, 4.189f}) {
            ImVec2 rim = at(0.5f + 0.42f * std::sin(a), 0.5f + 0.42f * std::cos(a));
            list->AddLine(c, rim, ink, r * 0.12f);
        }
        return true;
    }
    if (sprite == "dial") {
        ImVec2 c = at(0.5f, 0.5f);
        float r = std::min(at.size.x, at.size.y) * 0.46f;
        // Ticks from 0 (lower left) to the end stop (lower right), every tenth of the sweep.
        for (int k = 0; k <= 10; ++k) {
            // Runs from 120 degrees at k = 0 through 0, straight up, at k = 5 to -120 at k = 10.
            // The direction is worked out here without the placement's turn, so the scale stays
            // upright.
            float a = glm::radians(120.0f - 24.0f * static_cast<float>(k));
            ImVec2 d(-std::sin(a), -std::cos(a));
            // The first, middle and last ticks are longer, as they begin nearer the centre.
            float inner = k % 5 == 0 ? 0.72f : 0.82f;
            list->AddLine(ImVec2(c.x + d.x * r * inner, c.y + d.y * r * inner),
                          ImVec2(c.x + d.x * r, c.y + d.y * r), ink, r * 0.04f);
        }
        list->AddCircleFilled(c, r * 0.08f, ink, 16);
        return true;
    }
    if (sprite == "fuel-light") {
        ImVec2 c = at(0.5f, 0.5f);
        list->AddCircle(c, std::min(at.size.x, at.size.y) * 0.42f, ink, 24, 2);
        return true;
    }
    return false;
}

// A five-pointed star filling the unit square, in the picture's own colour with a dark rim:
// a fan of triangles from the centre, since the outline is not convex.
void drawStar(ImDrawList* list, const Placement& at, unsigned color, float alpha) {
    ImVec2 rim[10];
    for (int k = 0; k < 10; ++k) {
        const float a = glm::pi<float>() * static_cast<float>(k) / 5;
        const float r = k % 2 == 0 ? 0.5f : 0.2f;
        rim[k] = at(0.5f + r * std::sin(a), 0.53f - r * std::cos(a));
    }
    const ImVec2 centre = at(0.5f, 0.53f);
    for (int k = 0; k < 10; ++k)
        list->AddTriangleFilled(centre, rim[k], rim[(k + 1) % 10], color);
    list->AddPolyline(rim, 10, scaled(IM_COL32(90, 60, 10, 220), alpha), ImDrawFlags_Closed,
                      std::max(1.0f, at.size.y * 0.03f));
}

// True only when the rectangle reaches all four edges of the canvas; one that falls short on a
// single side does not count.
bool coversCanvas(glm::vec4 rect) {
    return rect.x <= 0 && rect.y <= 0 && rect.x + rect.z >= UiPainter::kCanvasWidth &&
           rect.y + rect.w >= UiPainter::kCanvasHeight;
}

// Buttons with a key of their own stay out of the keyboard's turn: Escape presses the pause
// button, C the camera's view button, and a button may say so itself (the horn's H).
bool hasOwnKey(const bl::Button& button) {
    return !button.navigable ||
           std::any_of(button.onClick.begin(), button.onClick.end(), [](const bl::ClickBinding& b) {
               return b.operation == "Pause" || b.operation == "NextView";
           });
}

}  // namespace

UiPainter::UiPainter() {
    ImGuiIO& io = ImGui::GetIO();
    // The font is drawn scaled from a large size, so sideways oversampling adds nothing to be
    // seen but triples the atlas.
    ImFontConfig config;
    config.OversampleH = 1;
    for (const char* file : kFontFiles) {
        if (std::filesystem::exists(file)) {
            m_font = io.Fonts->AddFontFromFileTTF(file, kFontPixels, &config, kGlyphRanges);
            if (m_font) break;
        }
    }
    // Without a system font the built-in one, scaled, still reads.
    if (!m_font) m_font = io.Fonts->AddFontDefault();
    io.IniFilename = nullptr;
}

const unsigned short* UiPainter::glyphRanges() { return kGlyphRanges; }

glm::vec2 UiPainter::toCanvas(glm::vec2 windowPoint) const {
    return (windowPoint - m_origin) / m_scale;
}

glm::vec4 UiPainter::toWindow(glm::vec4 rect) const {
    return {m_origin.x + rect.x * m_scale.x, m_origin.y + rect.y * m_scale.y, rect.z * m_scale.x,
            rect.w * m_scale.y};
}

bool UiPainter::hidden(glm::vec4 rect) const {
    const glm::vec4 r = toWindow(rect);
    return std::any_of(m_covered.begin(), m_covered.end(), [&r](glm::vec4 b) {
        return r.x < b.x + b.z && b.x < r.x + r.z && r.y < b.y + b.w && b.y < r.y + r.w;
    });
}

// Goes on below a canvas it has found, so a nested canvas becomes a layer of its own with its own
// sorting order. An inactive object hides its whole subtree.
void UiPainter::findCanvases(bl::Object& object, std::vector<Layer>& out) {
    if (!object.activeInHierarchy()) return;
    if (auto* canvas = object.get<bl::Canvas>(); canvas && canvas->activeAndEnabled())
        out.push_back({canvas->sortingOrder, &object});
    for (const auto& child : object.children())
        findCanvases(*child, out);
}

void UiPainter::gather(bl::Object& object, float alpha, bool takesInput, bool blocks, bool isRoot) {
    if (!object.activeInHierarchy()) return;
    // A canvas inside a canvas is a layer of its own.
    if (!isRoot && object.get<bl::Canvas>()) return;
    if (auto* group = object.get<bl::CanvasGroup>(); group && group->activeAndEnabled()) {
        alpha *= group->alpha;
        takesInput = takesInput && group->interactable;
        blocks = blocks && group->blocksRaycasts;
    }
    auto add = [&](Kind kind, bl::Component* widget, glm::vec4 rect, bool interactable) {
        if (widget->activeAndEnabled())
            m_items.push_back({kind, widget, rect, alpha, takesInput && interactable, blocks});
    };
    const size_t first = m_items.size();
    if (auto* image = object.get<bl::Image>()) add(Kind::Image, image, image->rect, true);
    if (auto* button = object.get<bl::Button>())
        add(Kind::Button, button, button->rect, button->interactable);
    if (auto* slider = object.get<bl::Slider>())
        add(Kind::Slider, slider, slider->rect, slider->interactable);
    if (auto* field = object.get<bl::InputField>())
        add(Kind::InputField, field, field->rect, field->interactable);
    if (auto* text = object.get<bl::Text>()) add(Kind::Text, text, text->rect, true);
    for (const auto& child : object.children())
        gather(*child, alpha, takesInput, blocks, false);
    // A picture that is no button but holds one (or a slider or a field) below it is a panel;
    // a text field's own background is none.
    if (first < m_items.size() && m_items[first].kind == Kind::Image &&
        &m_items[first].widget->object() == &object && !object.get<bl::Button>()) {
        m_items[first].panel = std::any_of(
            m_items.begin() + static_cast<long>(first) + 1, m_items.end(), [&](const Item& i) {
                return i.kind != Kind::Image && i.kind != Kind::Text &&
                       &i.widget->object() != &object;
            });
    }
}

// The index of the last blocking panel or canvas-wide picture, from which items can be reached.
// Zero also stands for no such item, so a caller that must tell the two apart has to look at item
// 0 itself, as updateFocus() does.
size_t UiPainter::modalFrom() const {
    size_t from = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        const Item& item = m_items[i];
        if (item.kind == Kind::Image && item.blocks && (item.panel || coversCanvas(item.rect)))
            from = i;
    }
    return from;
}

const UiPainter::Item* UiPainter::hit(glm::vec2 p) const {
    // A tap on a banner is the banner's.
    if (hidden({p.x, p.y, 0.001f, 0.001f})) return nullptr;
    const size_t from = modalFrom();
    for (size_t i = m_items.size(); i-- > from;) {
        const Item& item = m_items[i];
        // Labels let the pointer through to what they are written on.
        if (item.kind != Kind::Text && item.blocks && inside(item.rect, p)) return &item;
    }
    return nullptr;
}

// Climbs from the item's object to its canvas and returns the nearest control that takes input. A
// press on an icon inside a button thus goes to the button, while a control that takes no input is
// passed over in favour of one further up.
bl::Component* UiPainter::handlerOf(const Item& item) const {
    for (bl::Object* o = &item.widget->object(); o; o = o->parent()) {
        for (const Item& candidate : m_items) {
            if (&candidate.widget->object() != o || !candidate.takesInput) continue;
            if (candidate.kind == Kind::Button || candidate.kind == Kind::Slider ||
                candidate.kind == Kind::InputField)
                return candidate.widget;
        }
        if (o->get<bl::Canvas>()) break;
    }
    return nullptr;
}

void UiPainter::paint(bl::Engine& engine, glm::vec2 windowSize, bool pointerOpen, glm::vec4 area,
                      const std::vector<glm::vec4>& covered) {
    if (area.z <= 0 || area.w <= 0) area = {0, 0, windowSize.x, windowSize.y};
    m_origin = {area.x, area.y};
    m_scale = {area.z / kCanvasWidth, area.w / kCanvasHeight};
    m_covered = covered;
    m_window = windowSize;
    std::vector<Layer> layers;
    for (bl::Scene* scene : {&engine.activeScene(), &engine.persistentScene()}) {
        for (const auto& root : scene->roots())
            findCanvases(*root, layers);
    }
    std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) {
        return a.sortingOrder < b.sortingOrder;
    });
    m_items.clear();
    for (const Layer& layer : layers)
        gather(*layer.canvas, 1, true, true, true);

    if (pointerOpen) {
        handleMouse();
    } else {
        m_pressed = nullptr;
        m_held = nullptr;
    }
    updateFocus();

    ImVec2 mouse = ImGui::GetIO().MousePos;
    const Item* under = hit(toCanvas({mouse.x, mouse.y}));
    bl::Component* hovered = under ? handlerOf(*under) : nullptr;
    const Item* hoveredItem = nullptr;
    for (const Item& item : m_items) {
        if (item.widget == hovered) hoveredItem = &item;
    }
    m_typing = false;
    drawCaption(engine);
    for (const Item& item : m_items)
        draw(item, hoveredItem);
}

// Shows the first active cut scene with a caption, searching the active scene depth first; the
// check on playing ends the search once one is found.
void UiPainter::drawCaption(bl::Engine& engine) {
    const bl::CutScene* playing = nullptr;
    std::function<void(const bl::Object&)> find = [&](const bl::Object& o) {
        if (playing || !o.activeInHierarchy()) return;
        if (auto* cut = o.get<bl::CutScene>();
            cut && cut->activeAndEnabled() && !cut->caption.empty())
            playing = cut;
        for (const auto& child : o.children())
            find(*child);
    };
    for (const auto& root : engine.activeScene().roots())
        find(*root);
    if (!playing) return;
    // A band along the bottom, clear of the skip button's corner, like film subtitles.
    const glm::vec4 band = toWindow({260, 880, 1400, 150});
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    list->AddRectFilled(ImVec2(band.x, band.y), ImVec2(band.x + band.z, band.y + band.w),
                        IM_COL32(10, 16, 24, 200), 12 * m_scale.y);
    drawText(playing->caption, 38,
             {band.x + 30 * m_scale.x, band.y, band.z - 60 * m_scale.x, band.w},
             IM_COL32(255, 255, 255, 255));
}

// Handles press, hold and release in that order, so a press and release that fall in the same
// frame still make a click.
void UiPainter::handleMouse() {
    ImGuiIO& io = ImGui::GetIO();
    glm::vec2 at = toCanvas({io.MousePos.x, io.MousePos.y});
    const Item* under = hit(at);
    if (io.MouseClicked[0]) {
        // Remembers the object under the pointer whether or not it is a control; m_pressed is set
        // only when a control answers for it.
        m_held = under ? under->widget->object().handle() : nullptr;
        bl::Component* handler = under ? handlerOf(*under) : nullptr;
        m_pressed = handler;
    }
    if (io.MouseDown[0]) {
        m_heldAt = at;
        // The slider keeps the drag after the pointer leaves it, because m_pressed changes only on
        // a new press or a release.
        if (auto* slider = dynamic_cast<bl::Slider*>(m_pressed.get())) {
            // A slider at x 100 and 200 wide, pressed at 150, gives 0.25, which on a range of 0 to
            // 10 is 2.5. The lower limit on the width avoids a division by zero.
            float t =
                std::clamp((at.x - slider->rect.x) / std::max(slider->rect.z, 1.0f), 0.0f, 1.0f);
            float v = slider->minValue + t * (slider->maxValue - slider->minValue);
            // SetValue is called only for a real change, not on each frame the button is held.
            if (v != slider->value) slider->SetValue(v);
        }
    }
    if (io.MouseReleased[0]) {
        // A press counts as a click when it is let go over the same button.
        auto* button = dynamic_cast<bl::Button*>(m_pressed.get());
        if (button && under && handlerOf(*under) == button) button->click();
        m_pressed = nullptr;
        m_held = nullptr;
    }
}

void UiPainter::updateFocus() {
    const size_t from = modalFrom();
    const bool onPanel = from < m_items.size() && m_items[from].kind == Kind::Image &&
                         (m_items[from].panel || coversCanvas(m_items[from].rect));
    bl::Object* modal = onPanel ? &m_items[from].widget->object() : nullptr;
    auto within = [](const bl::Component& w, const bl::Object* scope) {
        for (const bl::Object* o = &w.object(); o; o = o->parent()) {
            if (o == scope) return true;
        }
        return false;
    };
    // What the keyboard can land on: buttons without a key of their own, and text fields.
    auto focusable = [this](const Item& item) -> bl::Widget* {
        if (!item.takesInput || hidden(item.rect)) return nullptr;
        if (item.kind == Kind::InputField) return static_cast<bl::InputField*>(item.widget);
        auto* button = dynamic_cast<bl::Button*>(item.widget);
        return item.kind == Kind::Button && button && !hasOwnKey(*button) ? button : nullptr;
    };
    // A picture with no buttons of its own is a panel's background (the menu's buttons are
    // drawn on theirs) or a cover (a loading screen): then the keyboard keeps to the buttons
    // of the panel it lies in, not one of another drawn above it, such as the coin counter's.
    bool ownButtons = false;
    for (size_t i = from + 1; modal && !ownButtons && i < m_items.size(); ++i) {
        const bl::Widget* w = focusable(m_items[i]);
        ownButtons = w && within(*w, modal);
    }
    const bl::Object* scope = modal && !ownButtons ? modal->parent() : modal;
    // A button counts as new when it was not there at all the frame before; one that was
    // only hidden under a panel comes back without taking the keyboard.
    std::vector<bl::Handle<bl::Widget>> before = std::move(m_shown);
    m_shown.clear();
    m_open.clear();
    for (size_t i = 0; i < m_items.size(); ++i) {
        bl::Widget* w = focusable(m_items[i]);
        if (!w) continue;
        m_shown.push_back(w->handle<bl::Widget>());
        if (i < from || (modal && !ownButtons && !within(*w, scope))) continue;
        m_open.push_back(w->handle<bl::Widget>());
    }
    auto firstOwn = [&] {
        auto own = std::find_if(m_open.begin(), m_open.end(),
                                [&](const bl::Handle<bl::Widget>& w) { return within(*w, scope); });
        return own != m_open.end() ? *own : bl::Handle<bl::Widget>();
    };
    // Another panel on top (or one uncovered by an overlay that goes) gives the keyboard to its
    // own first button or field rather than to one drawn above it.
    const bool panelChanged = modal != m_modal.get();
    m_modal = modal ? modal->handle() : nullptr;
    bool moved = false;
    if (panelChanged && modal && firstOwn()) {
        m_focused = firstOwn();
        moved = true;
    }
    // Off panels, a button that has just come up (the next prompt) takes the keyboard. On a
    // panel the focus stays where the player put it: a button that comes up there (the
    // garage's Buy for a locked bus) takes nothing from it.
    for (size_t i = 0; !moved && !modal && i < m_open.size(); ++i) {
        if (m_open[i].as<bl::Button>() &&
            std::find(before.begin(), before.end(), m_open[i]) == before.end()) {
            m_focused = m_open[i];
            moved = true;
        }
    }
    bool still = std::find(m_open.begin(), m_open.end(), m_focused) != m_open.end();
    if (!moved && !still) m_focused = modal ? firstOwn() : nullptr;
    m_focusable.clear();
    if (modal) {
        m_focusable = m_open;
    } else if (m_focused) {
        m_focusable.push_back(m_focused);
    }
}

bl::Handle<bl::Button> UiPainter::focused() const { return m_focused.as<bl::Button>(); }

bl::Handle<bl::InputField> UiPainter::focusedField() const {
    return m_focused.as<bl::InputField>();
}

// Wraps at both ends. With four buttons, a step of -1 from the first gives -1, to which 4 is added
// to reach the last. The arithmetic is signed because of that, and a focus not in the list goes to
// the first.
void UiPainter::moveFocus(int step) {
    if (m_focusable.empty()) return;
    auto it = std::find(m_focusable.begin(), m_focusable.end(), m_focused);
    auto n = static_cast<long>(m_focusable.size());
    long i = it == m_focusable.end() ? 0 : (it - m_focusable.begin() + step) % n;
    m_focused = m_focusable[static_cast<size_t>(i < 0 ? i + n : i)];
}

std::string UiPainter::pressFocused() {
    if (focusedField()) {
        moveFocus(1);
        return {};
    }
    bl::Button* button = focused().get();
    if (!button) return "no button has the keyboard";
    return button->click();
}

// Centres the text in a rectangle given in window pixels, while the font size is still in canvas
// units and is scaled here: 38 at a vertical scale of 0.5 is drawn at 19 pixels. Text too tall for
// the rectangle runs over equally above and below.
void UiPainter::drawText(const std::string& text, int fontSize, glm::vec4 rect, unsigned color) {
    if (text.empty()) return;
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    float size = static_cast<float>(fontSize) * m_scale.y;
    float wrap = rect.z;
    ImVec2 extent = m_font->CalcTextSizeA(size, FLT_MAX, wrap, text.c_str());
    ImVec2 at(rect.x + (rect.z - extent.x) / 2, rect.y + (rect.w - extent.y) / 2);
    // Large titles get a dark outline, so they read over any picture or colour.
    if (fontSize >= 56) {
        const float o = std::max(1.0f, size * 0.05f);
        // The outline takes on the text's alpha, so both fade together.
        const unsigned edge =
            scaled(IM_COL32(12, 18, 26, 230),
                   static_cast<float>((color >> IM_COL32_A_SHIFT) & 0xFF) / 255.0f);
        // Eight copies, an eighth of a turn apart, are laid down first and the text itself goes
        // over them.
        for (int k = 0; k < 8; ++k) {
            float a = static_cast<float>(k) * 0.785398f;
            list->AddText(m_font, size, ImVec2(at.x + o * std::cos(a), at.y + o * std::sin(a)),
                          edge, text.c_str(), nullptr, wrap);
        }
    }
    list->AddText(m_font, size, at, color, text.c_str(), nullptr, wrap);
}

void UiPainter::draw(const Item& item, const Item* hovered) {
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    glm::vec4 r = toWindow(item.rect);
    ImVec2 min(r.x, r.y), max(r.x + r.z, r.y + r.w);
    switch (item.kind) {
        case Kind::Image: drawImage(item, hovered); break;
        case Kind::Text: {
            auto* text = static_cast<bl::Text*>(item.widget);
            drawText(text->text, text->fontSize, r, rgba(text->color, item.alpha));
            break;
        }
        case Kind::Button:
            // Its picture is its Image; a bare button shows where it is when focused.
            if (!item.widget->object().get<bl::Image>() && focused().get() == item.widget)
                list->AddRect(min, max, IM_COL32(255, 255, 255, 230), 8, 0, 4);
            break;
        case Kind::Slider: {
            auto* slider = static_cast<bl::Slider*>(item.widget);
            float span = slider->maxValue - slider->minValue;
            float t = span != 0 ? std::clamp((slider->value - slider->minValue) / span, 0.0f, 1.0f)
                                : 0.0f;
            auto a = [&](int v) { return static_cast<int>(static_cast<float>(v) * item.alpha); };
            list->AddRectFilled(min, max, IM_COL32(20, 32, 46, a(200)), r.w / 2);
            list->AddRectFilled(min, ImVec2(min.x + r.z * t, max.y), IM_COL32(242, 169, 59, a(255)),
                                r.w / 2);
            if (slider->interactable) {
                list->AddCircleFilled(ImVec2(min.x + r.z * t, min.y + r.w / 2), r.w * 0.75f,
                                      IM_COL32(255, 255, 255, a(255)));
            }
            break;
        }
        case Kind::InputField: drawField(item); break;
    }
}

void UiPainter::drawImage(const Item& item, const Item* hovered) {
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    auto* image = static_cast<bl::Image*>(item.widget);
    glm::vec4 r = toWindow(item.rect);
    bl::Color c = image->color;
    auto* button = image->object().get<bl::Button>();
    // A button tints the picture it sits on: lighter under the pointer, dimmer when it takes
    // no input.
    if (button) {
        bool open = button->interactable && item.takesInput;
        bool over = hovered && hovered->widget == button;
        float k = !open ? 0.55f : over ? 1.15f : 1.0f;
        c = {c.r * k, c.g * k, c.b * k, c.a};
    }
    float fill = std::clamp(image->fillAmount, 0.0f, 1.0f);
    float turn = screenTurn(image->object());
    // A picture over the whole canvas (a screen's background, a cover) fills the whole window,
    // also the bands beside a canvas made smaller for a banner.
    if (coversCanvas(item.rect) && fill >= 1 && std::abs(turn) < 1e-4f)
        r = {0, 0, m_window.x, m_window.y};
    Placement at{ImVec2(r.x, r.y), ImVec2(r.z, r.w),
                 ImVec2(r.x + r.z * image->pivot.x, r.y + r.w * image->pivot.y), std::cos(turn),
                 std::sin(turn)};
    if (image->sprite == "star") {
        drawStar(list, at, rgba(c, item.alpha), item.alpha);
    } else if (std::abs(turn) < 1e-4f) {
        list->AddRectFilled(at.min, ImVec2(r.x + r.z * fill, r.y + r.w), rgba(c, item.alpha),
                            button ? 8 : 0);
    } else {
        quad(list, at, 0, 0, fill, 1, rgba(c, item.alpha));
    }
    if (!image->sprite.empty()) drawIcon(list, image->sprite, at, item.alpha);
    if (button && focused().get() == button)
        list->AddRect(at.min, ImVec2(r.x + r.z, r.y + r.w), IM_COL32(255, 255, 255, 230), 8, 0, 4);
}

void UiPainter::drawField(const Item& item) {
    auto* field = static_cast<bl::InputField*>(item.widget);
    glm::vec4 r = toWindow(item.rect);
    std::string id = "##field" + std::to_string(field->slot());
    ImGui::SetNextWindowPos(ImVec2(r.x, r.y));
    ImGui::SetNextWindowSize(ImVec2(r.z, r.w));
    ImGui::SetNextWindowBgAlpha(0);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::Begin(id.c_str(), nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBackground);
    ImGui::PushFont(m_font);
    ImGui::SetWindowFontScale(std::max(r.w * 0.6f, 8.0f) / kFontPixels);
    ImGui::SetNextItemWidth(r.z);
    std::string text = field->text;
    ImGuiInputTextFlags flags = item.takesInput ? 0 : ImGuiInputTextFlags_ReadOnly;
    // The keyboard's turn reaching the field starts the typing there; leaving it ends it.
    const bool wanted = m_focused.get() == field;
    if (wanted && ImGui::GetActiveID() != ImGui::GetID("##text")) ImGui::SetKeyboardFocusHere();
    if (ImGui::InputTextWithHint("##text", field->placeholder.c_str(), &text, flags))
        field->SetText(text);
    if (ImGui::IsItemActive() && !wanted) {
        // A click into the field brings the keyboard's turn there; otherwise the turn has moved
        // on (a late activation included), and the typing ends.
        if (ImGui::IsItemActivated() && ImGui::GetIO().MouseClicked[0]) {
            m_focused = field->handle<bl::Widget>();
        } else {
            ImGui::ClearActiveID();
        }
    }
    m_typing = m_typing || ImGui::IsItemActive();
    ImGui::PopFont();
    ImGui::End();
    ImGui::PopStyleVar();
}

}  // namespace busline
