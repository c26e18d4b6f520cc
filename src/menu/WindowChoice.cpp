/*
 * Keeps the display choice as three integers in the key store and turns them back into the label's
 * text. Each operation checks its argument, writes the keys and then calls show(), which reads the
 * store again, so the label tells what was saved and the component holds no copy of the choice.
 */
#include "menu/WindowChoice.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/KeyStore.h"
#include "platform/ui/Text.h"
#include "state/Keys.h"

namespace busline {

namespace {

// A height of 0 matches any height, which lets ChooseSize look up by width alone: offered(1600, 0)
// finds 1600 x 900, while offered(1600, 800) gives null. The pointer goes into the static table,
// so it stays valid.
const WindowChoice::Size* offered(int width, int height) {
    for (const auto& size : WindowChoice::kSizes) {
        if (size.width == width && (height == 0 || size.height == height)) return &size;
    }
    return nullptr;
}

}  // namespace

void WindowChoice::onFirstFrame() { show(); }

void WindowChoice::ChooseFullscreen(int fullscreen) {
    if (fullscreen != 0 && fullscreen != 1) {
        log().warning("The window is fullscreen (1) or not (0), not " + std::to_string(fullscreen) +
                      "; the display stays as it was.");
        return;
    }
    storeFullscreen(engine().store(), fullscreen == 1);
    show();
}

void WindowChoice::ChooseSize(int width) {
    const Size* size = offered(width, 0);
    if (!size) {
        log().warning("No window size " + std::to_string(width) +
                      " wide is offered (1280, 1600 or 1920); the size stays as it was.");
        return;
    }
    bl::KeyStore& store = engine().store();
    store.writeInt(Keys::WindowWidth, size->width);
    store.writeInt(Keys::WindowHeight, size->height);
    // Choosing a size asks for a window of that size.
    storeFullscreen(store, false);
    show();
}

WindowChoice::Setting WindowChoice::setting(const bl::KeyStore& store) {
    Setting s;
    // With no stored value the choice is fullscreen, and any value but 0 counts as fullscreen.
    s.fullscreen = store.readInt(Keys::WindowFullscreen, 1) != 0;
    // An unknown pair leaves the defaults of Setting, 1280 x 720.
    if (const Size* size =
            offered(store.readInt(Keys::WindowWidth, 0), store.readInt(Keys::WindowHeight, 0))) {
        s.width = size->width;
        s.height = size->height;
    }
    return s;
}

void WindowChoice::storeFullscreen(bl::KeyStore& store, bool fullscreen) {
    store.writeInt(Keys::WindowFullscreen, fullscreen ? 1 : 0);
}

void WindowChoice::show() {
    bl::Text* text = label.get();
    // The label is optional: without it the choice is still stored.
    if (!text) return;
    const Setting s = setting(engine().store());
    text->text = s.fullscreen ? "Display\nFullscreen"
                              : "Display\nWindow " + std::to_string(s.width) + " x " +
                                    std::to_string(s.height);
}

void WindowChoice::describe(bl::Table<WindowChoice>& t) {
    t.field("label", &WindowChoice::label)
        .operation("ChooseFullscreen", &WindowChoice::ChooseFullscreen)
        .operation("ChooseSize", &WindowChoice::ChooseSize);
}

}  // namespace busline
