#include "services/AnalyticsScript.h"

namespace busline {

bl::Handle<AnalyticsScript> AnalyticsScript::instance;

}  // namespace busline
