#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Handle.h"
#include "platform/core/Object.h"

struct ImFont;

namespace bl {
class Button;
class Component;
class Engine;
class InputField;
class Slider;
class Widget;
}  // namespace bl

namespace busline {

// Paints the widgets of every active canvas with Dear ImGui, canvases in sorting order and
// widgets in tree order, their rectangles scaled from the 1920 x 1080 canvas to the window,
// faded by their canvas groups; an image turns with its object's rotation about the screen's
// axis (around its pivot), and a picture name it knows is drawn as an icon. The caption of a
// playing cut-scene is written along the bottom.
//
// It answers the mouse as ImGui sees it: the topmost widget under the pointer takes it, and
// the press goes to the nearest button, slider or input field at or above that widget, as with
// a touch screen. A panel (a picture holding widgets that take input) is modal while it is the
// topmost: nothing drawn before it takes the pointer or the keyboard, wherever it lies.
class UiPainter {
public:
    static constexpr float kCanvasWidth = 1920;
    static constexpr float kCanvasHeight = 1080;

    // Needs an ImGui context; loads the fonts before ImGui's first frame.
    UiPainter();

    // Within an ImGui frame: paints and handles this frame's mouse, unless something in front
    // of the widgets has the pointer (then a press in progress is let go without a click). The
    // canvas fills `area` of the window (all of it when empty), which the banners leave clear,
    // so that no widget lies under one; the window rectangles in `covered` (the banners) take
    // no tap and no widget under them takes the keyboard all the same.
    void paint(bl::Engine& engine, glm::vec2 windowSize, bool pointerOpen = true,
               glm::vec4 area = glm::vec4(0), const std::vector<glm::vec4>& covered = {});
    // The window rectangle a canvas rectangle is drawn at this frame.
    glm::vec4 toWindow(glm::vec4 rect) const;

    glm::vec2 toCanvas(glm::vec2 windowPoint) const;
    // The object of the topmost widget under a held press, empty when nothing is held.
    bl::ObjectHandle held() const { return m_held; }
    glm::vec2 heldAt() const { return m_heldAt; }
    // Whether a text field has the keyboard, so keys are typing, not driving.
    bool typing() const { return m_typing; }

    // The button the keyboard's Enter presses. On a panel: one of the panel's buttons (or those
    // drawn above it), the pause and view buttons aside (Escape and C); Tab moves on. Without a
    // panel only a button that has just appeared (the next prompt) takes it, and nothing does once
    // that one has gone, so Enter while driving presses nothing.
    bl::Handle<bl::Button> focused() const;
    // A panel's text fields take their turn with its buttons: the field with the keyboard's
    // focus is typed into, and Tab or Enter there moves on to the next in turn.
    bl::Handle<bl::InputField> focusedField() const;
    void moveFocus(int step);
    // Presses the focused button (empty when it was pressed, otherwise why not); on a text
    // field, moves on to the next in turn.
    std::string pressFocused();

    // The characters the font is built with: every one the game's texts use.
    static const unsigned short* glyphRanges();
    ImFont* font() const { return m_font; }

private:
    enum class Kind { Image, Text, Button, Slider, InputField };
    // One widget to paint this frame; the pointer lives for this call only.
    struct Item {
        Kind kind;
        bl::Component* widget;
        glm::vec4 rect;
        float alpha;
        bool takesInput;
        bool blocks;
        bool panel = false;  // a picture holding widgets that take input
    };
    struct Layer {
        int sortingOrder;
        bl::Object* canvas;
    };

    void findCanvases(bl::Object& object, std::vector<Layer>& out);
    void gather(bl::Object& object, float alpha, bool takesInput, bool blocks, bool isRoot);
    const Item* hit(glm::vec2 canvasPoint) const;
    // Where the keyboard and the pointer begin: the topmost panel or full-screen picture.
    size_t modalFrom() const;
    bl::Component* handlerOf(const Item& item) const;
    void handleMouse();
    void draw(const Item& item, const Item* hovered);
    void drawImage(const Item& item, const Item* hovered);
    void drawText(const std::string& text, int fontSize, glm::vec4 rect, unsigned color);
    void drawCaption(bl::Engine& engine);
    void drawField(const Item& item);
    void updateFocus();
    // Whether a banner lies over any of that canvas rectangle.
    bool hidden(glm::vec4 rect) const;

    ImFont* m_font = nullptr;
    glm::vec2 m_scale{1, 1};
    glm::vec2 m_origin{0.0f};          // the window point the canvas's corner is drawn at
    std::vector<glm::vec4> m_covered;  // the banners, in window pixels
    glm::vec2 m_window{kCanvasWidth, kCanvasHeight};
    std::vector<Item> m_items;
    bl::ObjectHandle m_held;
    glm::vec2 m_heldAt{0.0f};
    bl::Handle<bl::Component> m_pressed;  // the button or slider the press went to
    bl::Handle<bl::Widget> m_focused;     // a button or a text field
    bl::ObjectHandle m_modal;             // the panel the keyboard was on the frame before, if any
    std::vector<bl::Handle<bl::Widget>> m_focusable;
    std::vector<bl::Handle<bl::Widget>> m_open;   // every button and field the keyboard could reach
    std::vector<bl::Handle<bl::Widget>> m_shown;  // every one taking input, covered or not
    bool m_typing = false;
};

}  // namespace busline
