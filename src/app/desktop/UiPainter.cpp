#include "app/desktop/UiPainter.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <filesystem>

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
constexpr const char* kFontFiles[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};

unsigned rgba(const bl::Color& c, float alpha) {
    auto byte = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha));
}

bool inside(glm::vec4 rect, glm::vec2 p) {
    return p.x >= rect.x && p.y >= rect.y && p.x < rect.x + rect.z && p.y < rect.y + rect.w;
}

bool coversCanvas(glm::vec4 rect) {
    return rect.x <= 0 && rect.y <= 0 && rect.x + rect.z >= UiPainter::kCanvasWidth &&
           rect.y + rect.w >= UiPainter::kCanvasHeight;
}

// The pause button stays out of the keyboard's turn: Escape presses it.
bool callsPause(const bl::Button& button) {
    return std::any_of(button.onClick.begin(), button.onClick.end(),
                       [](const bl::ClickBinding& b) { return b.operation == "Pause"; });
}

}  // namespace

UiPainter::UiPainter() {
    ImGuiIO& io = ImGui::GetIO();
    for (const char* file : kFontFiles) {
        if (std::filesystem::exists(file)) {
            m_font = io.Fonts->AddFontFromFileTTF(file, kFontPixels);
            if (m_font) break;
        }
    }
    // Without a system font the built-in one, scaled, still reads.
    if (!m_font) m_font = io.Fonts->AddFontDefault();
    io.IniFilename = nullptr;
}

glm::vec2 UiPainter::toCanvas(glm::vec2 windowPoint) const { return windowPoint / m_scale; }

glm::vec4 UiPainter::toWindow(glm::vec4 rect) const {
    return {rect.x * m_scale.x, rect.y * m_scale.y, rect.z * m_scale.x, rect.w * m_scale.y};
}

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
}

const UiPainter::Item* UiPainter::hit(glm::vec2 p) const {
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        // Labels let the pointer through to what they are written on.
        if (it->kind != Kind::Text && it->blocks && inside(it->rect, p)) return &*it;
    }
    return nullptr;
}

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

void UiPainter::paint(bl::Engine& engine, glm::vec2 windowSize, bool pointerOpen) {
    m_scale = {windowSize.x / kCanvasWidth, windowSize.y / kCanvasHeight};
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
    for (const Item& item : m_items)
        draw(item, hoveredItem);
}

void UiPainter::handleMouse() {
    ImGuiIO& io = ImGui::GetIO();
    glm::vec2 at = toCanvas({io.MousePos.x, io.MousePos.y});
    const Item* under = hit(at);
    if (io.MouseClicked[0]) {
        m_held = under ? under->widget->object().handle() : nullptr;
        bl::Component* handler = under ? handlerOf(*under) : nullptr;
        m_pressed = handler;
    }
    if (io.MouseDown[0]) {
        m_heldAt = at;
        if (auto* slider = dynamic_cast<bl::Slider*>(m_pressed.get())) {
            float t =
                std::clamp((at.x - slider->rect.x) / std::max(slider->rect.z, 1.0f), 0.0f, 1.0f);
            float v = slider->minValue + t * (slider->maxValue - slider->minValue);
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
    std::vector<bl::Handle<bl::Button>> before = std::move(m_focusable);
    m_focusable.clear();
    size_t from = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        const Item& item = m_items[i];
        if (item.kind == Kind::Image && item.blocks && coversCanvas(item.rect)) from = i;
    }
    for (size_t i = from; i < m_items.size(); ++i) {
        auto* button = dynamic_cast<bl::Button*>(m_items[i].widget);
        if (button && m_items[i].kind == Kind::Button && m_items[i].takesInput &&
            !callsPause(*button))
            m_focusable.push_back(button->handle<bl::Button>());
    }
    // A button that has just come up (the next prompt) takes the keyboard; otherwise the focus
    // stays where it is while its button is still open to it.
    for (const auto& b : m_focusable) {
        if (std::find(before.begin(), before.end(), b) == before.end()) {
            m_focused = b;
            return;
        }
    }
    bool still = std::find(m_focusable.begin(), m_focusable.end(), m_focused) != m_focusable.end();
    if (!still) m_focused = m_focusable.empty() ? nullptr : m_focusable.front();
}

void UiPainter::moveFocus(int step) {
    if (m_focusable.empty()) return;
    auto it = std::find(m_focusable.begin(), m_focusable.end(), m_focused);
    auto n = static_cast<long>(m_focusable.size());
    long i = it == m_focusable.end() ? 0 : (it - m_focusable.begin() + step) % n;
    m_focused = m_focusable[static_cast<size_t>(i < 0 ? i + n : i)];
}

std::string UiPainter::pressFocused() {
    bl::Button* button = m_focused.get();
    if (!button) return "no button has the keyboard";
    return button->click();
}

void UiPainter::drawText(const std::string& text, int fontSize, glm::vec4 rect, unsigned color) {
    if (text.empty()) return;
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    float size = static_cast<float>(fontSize) * m_scale.y;
    float wrap = rect.z;
    ImVec2 extent = m_font->CalcTextSizeA(size, FLT_MAX, wrap, text.c_str());
    ImVec2 at(rect.x + (rect.z - extent.x) / 2, rect.y + (rect.w - extent.y) / 2);
    list->AddText(m_font, size, at, color, text.c_str(), nullptr, wrap);
}

void UiPainter::draw(const Item& item, const Item* hovered) {
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    glm::vec4 r = toWindow(item.rect);
    ImVec2 min(r.x, r.y), max(r.x + r.z, r.y + r.w);
    switch (item.kind) {
        case Kind::Image: {
            auto* image = static_cast<bl::Image*>(item.widget);
            bl::Color c = image->color;
            // A button tints the picture it sits on: lighter under the pointer, dimmer when it
            // takes no input.
            if (auto* button = image->object().get<bl::Button>()) {
                bool open = button->interactable && item.takesInput;
                bool over = hovered && hovered->widget == button;
                float k = !open ? 0.55f : over ? 1.15f : 1.0f;
                c = {c.r * k, c.g * k, c.b * k, c.a};
            }
            float fill = std::clamp(image->fillAmount, 0.0f, 1.0f);
            list->AddRectFilled(min, ImVec2(min.x + (max.x - min.x) * fill, max.y),
                                rgba(c, item.alpha), image->object().get<bl::Button>() ? 8 : 0);
            if (m_focused && m_focused.get() == image->object().get<bl::Button>())
                list->AddRect(min, max, IM_COL32(255, 255, 255, 230), 8, 0, 4);
            break;
        }
        case Kind::Text: {
            auto* text = static_cast<bl::Text*>(item.widget);
            drawText(text->text, text->fontSize, r, rgba(text->color, item.alpha));
            break;
        }
        case Kind::Button:
            // Its picture is its Image; a bare button shows where it is when focused.
            if (!item.widget->object().get<bl::Image>() && m_focused.get() == item.widget)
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
    if (ImGui::InputTextWithHint("##text", field->placeholder.c_str(), &text, flags))
        field->SetText(text);
    m_typing = m_typing || ImGui::IsItemActive();
    ImGui::PopFont();
    ImGui::End();
    ImGui::PopStyleVar();
}

}  // namespace busline
