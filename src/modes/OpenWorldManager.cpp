#include "modes/OpenWorldManager.h"

namespace busline {

bl::Handle<OpenWorldManager> OpenWorldManager::instance;

}  // namespace busline
