/*
 * Finds the HttpsClient among the systems the engine holds.
 */
#include "platform/net/HttpsClient.h"

#include "platform/core/Engine.h"

namespace bl {

HttpsClient* HttpsClient::of(Engine& engine) { return engine.system<HttpsClient>(); }

}  // namespace bl
