/*
 * Defines Depot's two static members, one copy for all tests.
 */
#include "ConsoleTestScene.h"

namespace busline::testing {

bl::Handle<Depot> Depot::instance;
int Depot::level = 0;

}  // namespace busline::testing
