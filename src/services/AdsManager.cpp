#include "services/AdsManager.h"

namespace busline {

bl::Handle<AdsManager> AdsManager::instance;

}  // namespace busline
