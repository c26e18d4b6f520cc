#include "app/desktop/FrameThrottle.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <cstdint>

namespace busline {

namespace {
// A frame that takes longer than this to draw is not waited for any more.
constexpr uint64_t kLongestWaitNs = 1'000'000'000;
}  // namespace

FrameThrottle::~FrameThrottle() {
    if (m_previous) glDeleteSync(static_cast<GLsync>(m_previous));
}

void FrameThrottle::frameSent() {
    GLsync sent = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (m_previous) {
        auto before = static_cast<GLsync>(m_previous);
        glClientWaitSync(before, GL_SYNC_FLUSH_COMMANDS_BIT, kLongestWaitNs);
        glDeleteSync(before);
    }
    m_previous = sent;
}

}  // namespace busline
