#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Reflection.h"

namespace bl {
class KeyStore;
class Text;
}  // namespace bl

namespace busline {

// The settings' window rows: the desktop game fullscreen or in a window, and the window's size
// among a few offered ones; the choice is kept in the save, and the desktop applies it at
// start and as soon as it changes.
class WindowChoice : public bl::Component {
public:
    struct Setting {
        bool fullscreen = true;
        int width = 1280;
        int height = 720;
        bool operator==(const Setting&) const = default;
    };
    struct Size {
        int width;
        int height;
    };
    static constexpr Size kSizes[] = {{1280, 720}, {1600, 900}, {1920, 1080}};

    bl::Handle<bl::Text> label;  // "Display\nFullscreen" or "Display\nWindow 1280 x 720"

    // Shows the choice the save holds.
    void onFirstFrame() override;

    // 1 for fullscreen, 0 for a window; any other value is refused with a warning.
    void ChooseFullscreen(int fullscreen);
    // The width of one of the offered sizes (its height follows) for the window, which the
    // desktop then leaves fullscreen for; any other width is refused with a warning.
    void ChooseSize(int width);

    // What the save holds; a stored size that is not offered counts as none (the first one).
    static Setting setting(const bl::KeyStore& store);
    // Keeps the fullscreen choice of the desktop's own toggle (F11).
    static void storeFullscreen(bl::KeyStore& store, bool fullscreen);

    static void describe(bl::Table<WindowChoice>& t);

private:
    void show();
};

}  // namespace busline
